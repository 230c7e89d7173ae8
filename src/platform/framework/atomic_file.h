// Writing a file safely: the bytes go to a temporary file in the target's folder,
// which replaces the target only when everything was written. A failed or abandoned
// write leaves an existing target as it was and no partial file behind.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false when the folder cannot take it.
    bool Open(const std::string& target);
    std::FILE* Stream() const { return m_stream; }
    bool Write(const void* data, std::size_t size);
    // Flushes, syncs and renames over the target; false (temporary removed) on error.
    bool Commit();
    // Removes the temporary file without touching the target.
    void Abandon();

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_stream = nullptr;
    bool m_failed = false;
};
