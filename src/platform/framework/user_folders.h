// The user's base folders as the desktop names them: the variable when it holds an
// absolute path (a relative one is ignored), else a folder under $HOME.
#pragma once

#include <cstdlib>
#include <string>

// "$XDG_STATE_HOME", else "$HOME/.local/state" for ("XDG_STATE_HOME", ".local/state");
// empty when neither is set.
inline std::string UserBaseFolder(const char* variable, const char* underHome)
{
    if (const char* set = std::getenv(variable); set && set[0] == '/')
        return set;
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::string base(home);
        if (base.back() != '/')
            base += '/';
        return base + underHome;
    }
    return {};
}
