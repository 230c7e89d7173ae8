// Putting the canvas on the clipboard as a packed DIB (CF_DIB).
#include "canvas/clipboard_copy.h"

#include <cstdint>
#include <cstring>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/packed_dib.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"

bool CDIBSectionLiteEx::CopyToClipboard(CWnd* owner)
{
    return PutBlockOnClipboard(owner, PackedDibSize(*this), [this](BYTE* out) {
        return WritePackedDib(*this, [&out](const BYTE* data, std::size_t size) {
            std::memcpy(out, data, size);
            out += size;
            return true;
        });
    });
}

namespace {
// Opens and empties the clipboard, then hands the picture over through `give`, which
// sets `noRoom` when memory ran out.
bool PutOnClipboard(CWnd* owner, bool noRoom, const std::function<bool(bool& noRoom)>& give)
{
    if (!OpenClipboard(owner)) {
        AfxMessageBox(Tr("Cannot open the Clipboard"));
        return false;
    }
    if (!EmptyClipboard()) {
        AfxMessageBox(Tr("Cannot empty the Clipboard"));
        CloseClipboard();
        return false;
    }
    noRoom = ClipboardAllocationFailsForTest() || noRoom;
    if (!noRoom && !give(noRoom) && !noRoom)
        AfxMessageBox(Tr("Unable to set Clipboard data (CF_DIB)."));
    // No memory for the block: the clipboard stays empty, as the user can hear.
    if (noRoom)
        MessageBeep(MB_OK);
    CloseClipboard();
    return true;
}
} // namespace

bool PutBlockOnClipboard(CWnd* owner, std::uint64_t size, const std::function<bool(BYTE*)>& fill)
{
    return PutOnClipboard(owner, size == 0 || size > SIZE_MAX, [&](bool& noRoom) {
        return SetClipboardDib(static_cast<std::size_t>(size), fill, noRoom);
    });
}

bool PutPictureOnClipboard(CWnd* owner, std::shared_ptr<const CClipboardPicture> picture)
{
    const bool empty = !picture || picture->Size() == 0 || picture->Size() > SIZE_MAX;
    return PutOnClipboard(owner, empty,
                          [&](bool& noRoom) { return SetClipboardPicture(std::move(picture), noRoom); });
}
