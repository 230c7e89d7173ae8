// The main menu and accelerator table (both IDR_MAINFRAME) and the string table.
#pragma once

#include <vector>

#include "platform/framework/frame_wnd.h"

std::vector<MenuItem> MakeMainMenu();
std::vector<ACCEL> MakeAccelerators();
// Registers the strings and the artwork; safe to call more than once.
void RegisterAppResources();
