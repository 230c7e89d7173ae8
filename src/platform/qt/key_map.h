// Translation of Qt key events into the framework's virtual-key codes and modifier bits.
#pragma once

#include <Qt>

#include "platform/framework/window_system.h"

// The virtual key for a Qt key, or 0 for a key the program has no code for.
UINT VirtualKeyFromQt(int qtKey);
UINT ModifiersFromQt(Qt::KeyboardModifiers modifiers);
