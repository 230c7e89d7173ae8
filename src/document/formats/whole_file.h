// Reading a whole picture file into memory, for the formats whose libraries decode from
// memory.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

// The file's bytes, when it is a regular file that is not empty and no larger than the
// memory cap; false otherwise.
bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes);
