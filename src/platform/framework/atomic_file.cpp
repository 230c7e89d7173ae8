#include "platform/framework/atomic_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

AtomicFile::~AtomicFile()
{
    Abandon();
}

bool AtomicFile::Open(const std::string& target)
{
    Abandon();
    m_target = target;
    // The temporary file lies in the target's folder, so the rename cannot cross file
    // systems: "dir/name" becomes "dir/.name.XXXXXX".
    std::string::size_type slash = target.rfind('/');
    std::string::size_type start = slash == std::string::npos ? 0 : slash + 1;
    std::string pattern = slash == std::string::npos ? std::string("./") : target.substr(0, start);
    pattern.append(".").append(target, start, std::string::npos).append(".XXXXXX");
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    m_temp = pattern;
    m_failed = false;
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (!m_stream || m_failed)
        return false;
    if (size && std::fwrite(data, 1, size, m_stream) != size)
        m_failed = true;
    return !m_failed;
}

bool AtomicFile::Commit()
{
    if (!m_stream)
        return false;
    bool ok = !m_failed && std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    ok = ok && fsync(fileno(m_stream)) == 0;
    // A replaced file keeps its permissions; a new one gets the usual ones rather than
    // mkstemp's private ones.
    if (ok) {
        struct stat old {};
        mode_t mode;
        if (stat(m_target.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        fchmod(fileno(m_stream), mode);
    }
    ok = std::fclose(m_stream) == 0 && ok;
    m_stream = nullptr;
    if (ok && std::rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        return true;
    }
    unlink(m_temp.c_str());
    m_temp.clear();
    return false;
}

void AtomicFile::Abandon()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}
