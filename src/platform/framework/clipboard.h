// The system clipboard as the program uses it: opened and closed within one command,
// holding device-independent bitmaps (CF_DIB, the packed block).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

class CWnd;
class CClipboardPicture;

constexpr UINT CF_DIB = 8;

bool OpenClipboard(CWnd* owner);
bool EmptyClipboard();
bool CloseClipboard();
// Hands the block over; false if the clipboard is not open by us.
bool SetClipboardData(UINT format, std::vector<BYTE> block);
// A CF_DIB block of `size` bytes written by `fill` straight into the clipboard's
// storage; false if the clipboard is not open by us, the hand-over is refused, or there
// is no memory for it (then `noRoom` is set).
bool SetClipboardDib(std::size_t size, const std::function<bool(BYTE* block)>& fill, bool& noRoom);
// The same for a picture the clipboard reads when asked (clipboard_picture.h).
bool SetClipboardPicture(std::shared_ptr<const CClipboardPicture> picture, bool& noRoom);
// The block of that format, or false when there is none.
bool GetClipboardData(UINT format, std::vector<BYTE>& block);
bool IsClipboardFormatAvailable(UINT format);

// The text clipboard of edit fields, used without opening the clipboard: UTF-8 text
// put on it (replacing what it held) or read from it. False when another program holds
// the clipboard open, or, when reading, it holds no text.
bool SetClipboardText(const std::string& utf8);
bool GetClipboardText(std::string& utf8);
// For tests: makes the next block allocation fail, the next hand-over be refused, or
// the next emptying fail.
void SetClipboardFailureForTest(bool failAllocation, bool refuseData, bool failEmpty = false);
bool ClipboardAllocationFailsForTest();
