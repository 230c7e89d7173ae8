// Opening a file to read only when it is a regular file. A pipe, a device or a socket
// given a picture's name would otherwise hold the program in open() or read() for as
// long as no one writes to it.
#pragma once

#include <cstdio>
#include <string>

// Whether `path` exists (links followed) and is neither a regular file nor a folder.
bool IsSpecialFile(const std::string& path);
// The file open for reading, or null (errno set; EINVAL for a file that is not regular).
// The open never waits, and the file's kind is checked on the open descriptor, so a
// file swapped for a pipe after a check by name is still refused.
std::FILE* OpenRegularFile(const std::string& path);
