// A word as a script line takes it back: in double quotes, with \" \\ and \n escaped.
#pragma once

#include <string>

inline std::string QuoteScriptWord(const std::string& word)
{
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}
