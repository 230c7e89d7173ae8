// The picture a command line names.
#pragma once

#include <string>
#include <vector>

// The first word that is neither an option nor an option's value ("--language de"),
// any word after "--" counting as a name; empty when there is none.
std::string PictureArgument(const std::vector<std::string>& args);
