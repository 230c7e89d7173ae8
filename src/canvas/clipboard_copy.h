// Putting a packed DIB block (CF_DIB) on the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/framework/clipboard_picture.h"
#include "platform/gdi/win_types.h"

class CWnd;

// Opens and empties the clipboard, then gives it a block of `size` bytes that `fill`
// writes straight into the clipboard's storage. False when the clipboard could not be
// opened or emptied (the user is told); no memory for the block leaves it empty with a
// beep and counts as done.
bool PutBlockOnClipboard(CWnd* owner, std::uint64_t size, const std::function<bool(BYTE* block)>& fill);
// The same for a picture the clipboard reads when another program asks, with no block
// kept.
bool PutPictureOnClipboard(CWnd* owner, std::shared_ptr<const CClipboardPicture> picture);
