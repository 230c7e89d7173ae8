#pragma once
// The ids layer is where the numbers are written.
constexpr unsigned ID_NEW = 57600, ID_SAVE = 57603, ID_EXIT = 57665, ID_FIRST = 0xE100;
inline const auto kOwn = {CmdEntry(57600, nullptr)};
