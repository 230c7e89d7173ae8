// Putting the canvas on the clipboard as a packed DIB (CF_DIB).
#include "canvas/clipboard_copy.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas/packed_dib.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"

bool CDIBSectionLiteEx::CopyToClipboard(CWnd* owner)
{
    return PutBlockOnClipboard(owner, [this] { return MakePackedDib(*this); });
}

bool PutBlockOnClipboard(CWnd* owner, const std::function<std::vector<BYTE>()>& makeBlock)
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
    std::vector<BYTE> block;
    if (!ClipboardAllocationFailsForTest())
        block = makeBlock();
    if (block.empty()) {
        // No memory for the block: the clipboard stays empty, as the user can hear.
        MessageBeep(MB_OK);
        CloseClipboard();
        return true;
    }
    if (!SetClipboardData(CF_DIB, std::move(block)))
        AfxMessageBox(Tr("Unable to set Clipboard data (CF_DIB)."));
    CloseClipboard();
    return true;
}
