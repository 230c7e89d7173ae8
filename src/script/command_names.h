// Command ids by their names, so a script can say `command ID_EDIT_UNDO`.
#pragma once

#include <string_view>

// The id the name stands for (ID_EDIT_UNDO, ID_TOOL_PEN, ...); 0 when no command has it.
unsigned CommandIdByName(std::string_view name);
