// Roll-forward for files written in place (a file with other hard links, or one in a
// folder we may not write). Their new content is first written whole to a staged file
// beside the target (or, where the folder takes no new file, in the user's state
// folder), sealed with a record of the target, and only then copied over the target.
// A kill during the copy leaves the sealed file behind; the next save into that folder,
// or the next start, copies it over the target again, so the target ends as the old
// content or the new one, never a mix. The saver holds its staged file locked, so no
// one finishes a copy still under way.
#pragma once

#include <string>
#include <sys/types.h>

struct stat;

// Whether `name` (a bare file name) is a sealed staged file of ours.
bool IsStagedCopyName(const std::string& name);

// Seals the open staged file `fd`, whose first `size` bytes are the new content of
// `target` (`targetStat` its identity), and gives it its sealed name; `path` is its
// path, updated. Returns 0 or the errno of the failure.
int SealStagedCopy(int fd, off_t size, const std::string& target, const struct stat& targetStat,
                   std::string& path);
// Copies the first `size` bytes of `from` over `to`, cut to that size and synced. Space
// is reserved first where the file system can, so a full disk fails before the old
// content is touched. Returns 0 or the errno; `touched` says whether `to` was written
// into before a failure.
int CopyContent(int from, off_t size, int to, bool* touched = nullptr);
// Forgets a sealed file once its copy is done.
void RemoveStagedCopy(const std::string& path);

// Finishes every interrupted copy whose sealed file is in `folder`.
void FinishStagedCopiesIn(const std::string& folder);
// Finishes every interrupted copy the state folder knows of, wherever it is (at start).
void FinishStagedCopies();
// The user's folder for staged files whose target's folder takes no new file; empty
// when there is none to be had.
std::string StagingStateFolder();
