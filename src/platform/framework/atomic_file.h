// Writing a file safely: the bytes go to a temporary file in the target's folder,
// which replaces the target only when everything was written. A failed or abandoned
// write leaves an existing target as it was and no partial file behind.
//
// The target is the file a symbolic link leads to (a loop of links is refused). A file
// with other hard links, or one whose folder we may not write, cannot be replaced by a
// rename: its new content is first written completely to a staged file, sealed, and
// then copied over it in place; a copy cut off by a kill is finished by the next save
// into that folder or the next start (staged_copy.h). A file the user may not write
// (or one marked read-only) is refused.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false when the target cannot be written.
    bool Open(const std::string& target);
    std::FILE* Stream() const { return m_stream; }
    // Large writes go out in slices, each handed to the disk as it is written.
    bool Write(const void* data, std::size_t size);
    // Starts writing to the disk what the stream has taken since the last call, without
    // waiting: a big save then streams to the disk as it goes, and the sync at Commit
    // has little left to wait for. For writers that use Stream().
    void StartWriteBack();
    // Flushes, syncs and puts the content in place; false (temporary removed) on error.
    bool Commit();
    // Removes the temporary file without touching the target.
    void Abandon();
    // The errno of the first failure, 0 when none was seen.
    int Error() const { return m_error; }
    // The file the content goes to once links are followed.
    const std::string& Target() const { return m_target; }

private:
    bool Fail(int error);
    bool CopyInPlace();

    std::string m_target;
    std::string m_temp;
    std::FILE* m_stream = nullptr;
    int m_targetFd = -1;
    bool m_failed = false;
    int m_error = 0;
    // Where the part of the file already handed to the disk ends.
    long long m_writeBackEnd = 0;
    // Where the part of the file whose pages were given back ends.
    long long m_droppedEnd = 0;
};

// Whether `name` (a bare file name) is a temporary file of ours.
bool IsAtomicTemporaryName(const std::string& name);
// The temporary name for `target`'s file name, with the random part still "XXXXXX";
// never longer than NAME_MAX.
std::string AtomicTemporaryPattern(const std::string& fileName);
