// The desktop's list of recently used files: the XBEL file that GTK and KDE programs
// share, into which each program merges its own entries.
#pragma once

#include <string>

// $XDG_DATA_HOME/recently-used.xbel, or ~/.local/share/recently-used.xbel.
std::string RecentlyUsedPath();
// A file: URI for an absolute path, its bytes percent-encoded where a URI needs it.
std::string FileUri(const std::string& path);
// The picture's type by its name's extension, "application/octet-stream" when unknown.
std::string PictureMimeType(const std::string& path);

// Records that this program used `path` at `isoTime` (such as "2027-01-04T21:00:00Z"):
// the file's entry is added, or its times renewed and this program's count raised,
// leaving every other entry as it is. A file that is there but does not read as such a
// list is left alone. Written crash-safely; false when nothing was written.
bool AddToRecentlyUsed(const std::string& xbelPath, const std::string& path, const std::string& isoTime);
// The present time in that form.
std::string IsoTimeNow();
