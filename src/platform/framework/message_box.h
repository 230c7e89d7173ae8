// The application message box (modal, warning icon, caption "Daubery WindowsMobile
// 5.0") and the beeps.
#pragma once

#include <string>

#include "platform/framework/window_system.h"

// Shows `text`; returns the button pressed (IDOK, IDYES, IDNO, IDCANCEL).
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
void MessageBeep(UINT type);
// The framework's message for memory that could not be had: "Out of memory."
void AfxOutOfMemoryMessage();
