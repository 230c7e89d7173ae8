/*
 * Holds a short list of picture paths and moves it to and from a text file. Add makes a path
 * absolute, drops an equal entry through Remove and puts the new one in front; Save and Load keep
 * that order.
 */
#include "app/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/framework/atomic_file.h"

namespace {
constexpr const char* kHeader = "# Daubery recent files 1";
} // namespace

void CRecentFiles::Load(const std::string& path)
{
    m_paths.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A first line that differs from kHeader leaves the list empty, as it was cleared above.
    if (!in || !std::getline(in, line) || line != kHeader)
        return;
    // Relative paths and repeats are skipped and use up none of kMax.
    while (m_paths.size() < kMax && std::getline(in, line))
        if (!line.empty() && line[0] == '/' &&
            std::find(m_paths.begin(), m_paths.end(), line) == m_paths.end())
            m_paths.push_back(line);
}

bool CRecentFiles::Save(const std::string& path) const
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::string text = std::string(kHeader) + "\n";
    for (const std::string& p : m_paths)
        text += p + "\n";
    AtomicFile file;
    if (!file.Open(path) || !file.Write(text.data(), text.size())) {
        file.Abandon();
        return false;
    }
    return file.Commit();
}

void CRecentFiles::Add(const std::string& path)
{
    // A name with a line break would read back as two entries.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos)
        return;
    std::error_code ec;
    std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec)
        full = path;
    // The old entry goes before the insertion, so a full list of eight loses nothing when one of
    // its own is added again.
    Remove(full);
    m_paths.insert(m_paths.begin(), full);
    if (m_paths.size() > kMax)
        m_paths.resize(kMax);
}

void CRecentFiles::Remove(const std::string& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}
