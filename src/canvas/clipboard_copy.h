// Putting a packed DIB block (CF_DIB) on the clipboard.
#pragma once

#include <functional>
#include <vector>

#include "platform/gdi/win_types.h"

class CWnd;

// Opens and empties the clipboard, then gives it the block `makeBlock` makes. False
// when the clipboard could not be opened or emptied (the user is told); no memory for
// the block leaves it empty with a beep and counts as done.
bool PutBlockOnClipboard(CWnd* owner, const std::function<std::vector<BYTE>()>& makeBlock);
