// The main menu and accelerator table (both IDR_MAINFRAME) and the string table.
#pragma once

#include <vector>

#include "platform/framework/frame_wnd.h"

// The File menu lists `recent` (full paths, newest first) above Exit.
std::vector<MenuItem> MakeMainMenu(const std::vector<std::string>& recent = {});
std::vector<ACCEL> MakeAccelerators();
// Registers the strings and the artwork; safe to call more than once.
void RegisterAppResources();
