// Recovery copies that a process left behind when it ended, found in the recovery
// folder. Only what the user alone could have put there is trusted: a regular file of
// the user's, mode 0600 and with no other name, in the user's own folder of mode 0700,
// opened without following links and checked on the open descriptor. Anything else is
// left alone and never read.
#pragma once

#include <string>
#include <vector>

struct RecoveryCopy;

// One copy, held open and locked while it is in hand, so that no other start offers
// it meanwhile; letting go of it (or the end of the process) releases it.
class AbandonedCopy {
public:
    AbandonedCopy(int folder, std::string name, int fd);
    ~AbandonedCopy();
    AbandonedCopy(AbandonedCopy&& other) noexcept;
    AbandonedCopy& operator=(AbandonedCopy&&) = delete;
    AbandonedCopy(const AbandonedCopy&) = delete;

    // The file's name in the folder.
    const std::string& Name() const { return m_name; }
    bool Read(RecoveryCopy& copy, bool headOnly = false) const;
    void Remove();
    // Kept, but under a name that is never offered again: NAME.unreadable.
    void SetAside();

private:
    int m_folder = -1;
    std::string m_name;
    int m_fd = -1;
};

// The copies in `folder` that no running process holds, the most recent first. Copies
// that are not whole are set aside, and temporary files of writes that were cut off
// are removed.
std::vector<AbandonedCopy> AbandonedRecoveryCopies(const std::string& folder);

// Whether `path` is one the user may write without it leading somewhere another user
// chose: an existing file of the user's, or a new name in a folder of the user's.
bool PathIsTheUsers(const std::string& path);
