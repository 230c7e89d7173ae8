// Reading a whole picture file into memory, for the formats whose libraries decode from
// memory.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

// The file's bytes, when it is a regular file that is not empty and no larger than the
// memory cap; false otherwise.
bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes);

// A descriptor of its own for a regular file, for libraries that read from one; -1 when
// the file is not a regular one or cannot be opened. The library closes it.
int OpenRegularDescriptor(const std::string& path);
