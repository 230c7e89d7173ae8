/*
 * Keeps settings as text in a map and moves them to and from disk. The typed setters and getters
 * pass through Set and Get, so the form of a number or colour is checked when it is asked for, not
 * when the file is read. Reading fills a separate map and hands it over once every line has
 * parsed; writing builds the whole text in memory before the file is opened.
 */
#include "app/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/framework/atomic_file.h"
#include "platform/framework/user_folders.h"

namespace {
constexpr const char* kHeader = "# Daubery settings 1";
// A settings file is small; anything larger is not one.
constexpr std::uintmax_t kMaxBytes = 1 << 20;
} // namespace

bool CSettingsFile::Read(const std::string& path, std::string& why)
{
    // Cleared before any check, so a refused or missing file leaves no values behind rather than
    // the earlier ones.
    m_values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxBytes) {
        why = "not a settings file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader) {
        why = "its first line is not \"" + std::string(kHeader) + "\"";
        return false;
    }
    std::map<std::string, std::string> values;
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty())
            continue;
        // Only the first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || line.find('\0') != std::string::npos) {
            why = "line " + std::to_string(number) + " is not key=value";
            return false;
        }
        // A value may be empty, and a repeated key keeps its last value.
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    m_values = std::move(values);
    return true;
}

bool CSettingsFile::Write(const std::string& path) const
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : m_values)
        text += key + "=" + value + "\n";
    AtomicFile file;
    if (!file.Open(path))
        return false;
    if (!file.Write(text.data(), text.size())) {
        file.Abandon();
        return false;
    }
    return file.Commit();
}

void CSettingsFile::Set(const std::string& key, const std::string& value)
{
    // A refused pair leaves any earlier value of the key in place. An '=' inside a key would move
    // the split that Read makes.
    if (value.find_first_of("\r\n") == std::string::npos && key.find_first_of("=\r\n") == std::string::npos)
        m_values[key] = value;
}

void CSettingsFile::SetColor(const std::string& key, COLORREF color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    Set(key, text);
}

std::optional<std::string> CSettingsFile::Get(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> CSettingsFile::GetInt(const std::string& key, int low, int high) const
{
    const std::optional<std::string> text = Get(key);
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // The parse stops at the first character that is no digit, so "12px" leaves `end` on the 'p'
    // and is refused. errno catches overflow, and the range test comes before the narrowing to
    // int.
    const long long v = std::strtoll(text->c_str(), &end, 10);
    if (errno || *end || v < low || v > high)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<COLORREF> CSettingsFile::GetColor(const std::string& key) const
{
    const std::optional<std::string> text = Get(key);
    if (!text || text->size() != 7 || (*text)[0] != '#')
        return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text->c_str() + 1, &end, 16);
    // strtoul by itself would take a sign or a leading space.
    if (*end || text->find_first_of("+- ") != std::string::npos)
        return std::nullopt;
    // "#FF8000" parses to 0xFF8000 and gives red 255, green 128, blue 0.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::string ConfigFolder()
{
    const std::string base = UserBaseFolder("XDG_CONFIG_HOME", ".config");
    return (base.empty() ? std::string("./.config") : base) + "/daubery";
}
