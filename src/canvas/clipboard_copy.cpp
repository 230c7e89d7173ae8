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

bool PutBlockOnClipboard(CWnd* owner, std::uint64_t size, const std::function<bool(BYTE*)>& fill)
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
    bool noRoom = ClipboardAllocationFailsForTest() || size == 0 || size > SIZE_MAX;
    if (!noRoom && !SetClipboardDib(static_cast<std::size_t>(size), fill, noRoom) && !noRoom)
        AfxMessageBox(Tr("Unable to set Clipboard data (CF_DIB)."));
    // No memory for the block: the clipboard stays empty, as the user can hear.
    if (noRoom)
        MessageBeep(MB_OK);
    CloseClipboard();
    return true;
}
