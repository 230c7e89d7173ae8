// The pictures opened or saved last, newest first, kept in a file of their own: one
// path a line under a first line that names the format, written crash-safely.
#pragma once

#include <string>
#include <vector>

class CRecentFiles {
public:
    static constexpr std::size_t kMax = 8;

    // A missing or damaged file gives an empty list.
    void Load(const std::string& path);
    bool Save(const std::string& path) const;

    // Puts `path` first; an older entry of it goes, and the oldest beyond kMax.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    void Clear() { m_paths.clear(); }
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};
