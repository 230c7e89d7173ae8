// The settings file: "key=value" lines under a first line that names the format. Read
// whole or not at all, so a damaged file changes nothing; written crash-safely.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/gdi/win_types.h"

class CSettingsFile {
public:
    // False, with the reason in `why`, for a file that is there but damaged; true (and
    // nothing read) for a missing one.
    bool Read(const std::string& path, std::string& why);
    // Makes the folder when it is missing; false when the file could not be written.
    bool Write(const std::string& path) const;

    void Clear() { m_values.clear(); }
    bool Empty() const { return m_values.empty(); }
    // A value may not hold a line break; such a value is not kept.
    void Set(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, long long value) { Set(key, std::to_string(value)); }
    void SetColor(const std::string& key, COLORREF color);

    std::optional<std::string> Get(const std::string& key) const;
    // Null when the key is missing or its value is not a number in [low, high].
    std::optional<int> GetInt(const std::string& key, int low, int high) const;
    std::optional<COLORREF> GetColor(const std::string& key) const;

private:
    std::map<std::string, std::string> m_values;
};

// $XDG_CONFIG_HOME/daubery, or ~/.config/daubery.
std::string ConfigFolder();
