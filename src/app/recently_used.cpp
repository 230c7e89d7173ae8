/*
 * Adds a picture to the desktop's shared list by editing its XML as text instead of parsing it, so
 * the other bookmarks keep their bytes. AddToRecentlyUsed reads the list, or starts an empty one,
 * and turns the picture's path into a URI and a type. Merge then inserts a new bookmark or renews
 * the one found under that URI, and the result is written through AtomicFile. Merge works with
 * positions in the text, so the order of its searches and edits matters.
 */
#include "app/recently_used.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/framework/atomic_file.h"
#include "platform/framework/user_folders.h"

namespace {

constexpr const char* kApp = "Daubery";
// Goes into an attribute as it stands, so its quotes are already written as XML entities.
constexpr const char* kExec = "&apos;daubery %u&apos;";
constexpr const char* kBookmarkNs =
    "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"";
constexpr const char* kMimeNs = "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"";
// A list this long is not one we should rewrite.
constexpr std::uintmax_t kMaxBytes = 64u << 20;

// The values are put in without escaping, so they must already be valid attribute text.
std::string Application(const std::string& time, int count)
{
    return "          <bookmark:application name=\"" + std::string(kApp) + "\" exec=\"" + kExec +
           "\" modified=\"" + time + "\" count=\"" + std::to_string(count) + "\"/>\n";
}

// A new entry carries the one time throughout and starts this program's count at 1.
std::string Bookmark(const std::string& uri, const std::string& mime, const std::string& time)
{
    return "  <bookmark href=\"" + uri + "\" added=\"" + time + "\" modified=\"" + time + "\" visited=\"" +
           time +
           "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n        <mime:mime-type "
           "type=\"" +
           mime + "\"/>\n        <bookmark:applications>\n" + Application(time, 1) +
           "        </bookmark:applications>\n      </metadata>\n    </info>\n  </bookmark>\n";
}

// Sets attribute `name` of the tag that starts at `tag` (its first '<'), when the tag has it.
void SetAttribute(std::string& text, std::size_t tag, const std::string& name, const std::string& value)
{
    // The end of the tag bounds the search: a match after it belongs to a later tag and is not
    // touched.
    const std::size_t end = text.find('>', tag);
    const std::size_t at = text.find(" " + name + "=\"", tag);
    if (at == std::string::npos || at > end)
        return;
    // Skips the space, the name, the equals sign and the opening quote: for "count" that is 5 + 3
    // = 8 characters.
    const std::size_t from = at + name.size() + 3;
    const std::size_t to = text.find('"', from);
    if (to != std::string::npos && to < end)
        text.replace(from, to - from, value);
}

// Finds the value the way SetAttribute does but copies it out; a missing attribute gives an empty
// string.
std::string AttributeOf(const std::string& text, std::size_t tag, const std::string& name)
{
    const std::size_t end = text.find('>', tag);
    const std::size_t at = text.find(" " + name + "=\"", tag);
    if (at == std::string::npos || at > end)
        return {};
    const std::size_t from = at + name.size() + 3;
    const std::size_t to = text.find('"', from);
    return to == std::string::npos || to > end ? std::string() : text.substr(from, to - from);
}

// Merges the entry into an existing list; false when the text is not one.
bool Merge(std::string& text, const std::string& uri, const std::string& mime, const std::string& time)
{
    // The text needs an opening root tag with a closing one after it; anything else, an empty file
    // included, is refused before a change is made.
    const std::size_t root = text.find("<xbel");
    const std::size_t close = text.rfind("</xbel>");
    if (root == std::string::npos || close == std::string::npos || close < root)
        return false;
    // The closing quote is part of the search, so a path ending in "a.pn" does not match the entry
    // of "a.png".
    const std::size_t href = text.find("<bookmark href=\"" + uri + "\"", root);
    if (href == std::string::npos) {
        // The entry goes in before the root tag is touched: an insertion at the root would move
        // the closing tag and make `close` stale.
        text.insert(close, Bookmark(uri, mime, time));
        // The entry's prefixes need their declarations on the root.
        const std::size_t rootEnd = text.find('>', root);
        for (const char* ns : {kMimeNs, kBookmarkNs})
            if (text.substr(root, rootEnd - root)
                    .find(std::string(ns).substr(0, std::string(ns).find('='))) == std::string::npos)
                text.insert(root + 5, std::string(" ") + ns);
        return true;
    }
    const std::size_t end = text.find("</bookmark>", href);
    if (end == std::string::npos)
        return false;
    SetAttribute(text, href, "modified", time);
    SetAttribute(text, href, "visited", time);
    const std::size_t ours = text.find("<bookmark:application name=\"" + std::string(kApp) + "\"", href);
    const std::size_t list = text.find("</bookmark:applications>", href);
    // Both searches run on from `href` into later bookmarks, so a hit counts only before this
    // one's end.
    if (ours != std::string::npos && ours < end) {
        // A count of "7" is written back as "8"; one that is negative or not a number is taken as
        // 0 and becomes 1.
        const int count = std::max(0, std::atoi(AttributeOf(text, ours, "count").c_str()));
        SetAttribute(text, ours, "modified", time);
        SetAttribute(text, ours, "count", std::to_string(count + 1));
    } else if (list != std::string::npos && list < end) {
        const std::size_t lineStart = text.rfind('\n', list);
        text.insert(lineStart == std::string::npos ? list : lineStart + 1, Application(time, 1));
    }
    return true;
}

} // namespace

std::string RecentlyUsedPath()
{
    // Without a base folder the path is relative to the working directory.
    const std::string base = UserBaseFolder("XDG_DATA_HOME", ".local/share");
    return (base.empty() ? std::string("./.local/share") : base) + "/recently-used.xbel";
}

std::string FileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) ||
            std::string_view("-._~/!$'()*+,;=:@").find(static_cast<char>(c)) != std::string::npos)
            uri += static_cast<char>(c);
        else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// The extension is compared in lower case, so "A.JPG" counts as a JPEG too.
std::string PictureMimeType(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png")
        return "image/png";
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")
        return "image/jpeg";
    if (ext == ".bmp" || ext == ".dib")
        return "image/bmp";
    if (ext == ".webp")
        return "image/webp";
    if (ext == ".ico")
        return "image/vnd.microsoft.icon";
    if (ext == ".cur")
        return "image/x-win-bitmap";
    return "application/octet-stream";
}

bool AddToRecentlyUsed(const std::string& xbelPath, const std::string& path, const std::string& isoTime)
{
    std::error_code ec;
    std::string text;
    if (std::filesystem::exists(xbelPath, ec)) {
        // file_size returns the largest possible value on failure, so a size that cannot be read
        // also ends here.
        if (!std::filesystem::is_regular_file(xbelPath, ec) ||
            std::filesystem::file_size(xbelPath, ec) > kMaxBytes)
            return false;
        std::ifstream in(xbelPath, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        if (!in)
            return false;
        text = all.str();
    } else {
        // The new list declares both prefixes itself, so Merge has only the bookmark to add.
        text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n      ") +
               kBookmarkNs + "\n      " + kMimeNs + "\n>\n</xbel>\n";
        std::filesystem::create_directories(std::filesystem::path(xbelPath).parent_path(), ec);
    }
    // The merge is done in memory before the file is opened for writing, so a refused list stays
    // untouched on disk.
    if (!Merge(text, FileUri(path), PictureMimeType(path), isoTime))
        return false;
    AtomicFile file;
    if (!file.Open(xbelPath) || !file.Write(text.data(), text.size())) {
        file.Abandon();
        return false;
    }
    return file.Commit();
}

std::string IsoTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The time is taken in UTC, as the closing Z in the format says.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
