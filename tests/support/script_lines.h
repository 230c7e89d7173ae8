// Script text built from the program's ids, so a test names what it issues.
#pragma once

#include <string>

#include "ids/daubery_ids.h"

// The script line that issues command `id`.
inline std::string CommandLine(unsigned id)
{
    return "command " + std::to_string(id) + "\n";
}

// The state line's key for command or control `id`, with its colon.
inline std::string StateKey(unsigned id)
{
    std::string key = "\"";
    key += std::to_string(id);
    return key + "\":";
}

// A dialog answer's "id=value" field.
inline std::string DialogField(unsigned id, const std::string& value)
{
    return std::to_string(id) + "=" + value;
}
