// The picture commands beside the flips: quarter turns, Invert, Greyscale, Crop to
// Selection and Autocrop. Each is one step of the history.
#include <algorithm>

#include "canvas/color_room.h"
#include "canvas/picture_crop.h"
#include "canvas/picture_rotate.h"
#include "canvas/smooth_resize.h"
#include "document/daubery_doc.h"
#include "document/image_command_dialogs.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wait_cursor.h"

// Carries out the picture commands, mostly along one path: leave an empty picture alone, close the
// open step with EndChange, build the result in a separate bitmap, and hand that to
// ReplacePicture. When building fails, a message is shown and ReplacePicture is not reached, so no
// step is added. Toning part of a picture, or one deeper than 8 bits, instead edits the pixels in
// place and does the history calls itself. The menu handlers only choose arguments, ask the dialog
// or find the rectangle before calling these methods.
bool CDauberyDoc::FitsMemoryCap(std::int64_t width, std::int64_t height, int bitCount)
{
    if (width <= 0 || height <= 0)
        return false;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which become 4
    // units, or 16 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    return stride <= GetDibMemoryCap() && stride * static_cast<std::uint64_t>(height) <= GetDibMemoryCap();
}

void CDauberyDoc::ApplyTurn(int quarters)
{
    if (m_picture.IsEmpty())
        return;
    // Height and width are swapped because a quarter turn exchanges them, which can change the row
    // padding.
    if (!FitsMemoryCap(m_picture.Height(), m_picture.Width(), m_picture.BitCount())) {
        AfxOutOfMemoryMessage();
        return;
    }
    CWaitCursor wait;
    EndChange();
    CDIBSectionLite turned;
    if (!m_picture.TurnInto(turned, quarters)) {
        AfxOutOfMemoryMessage();
        return;
    }
    ReplacePicture(turned);
}

void CDauberyDoc::ApplyTone(Tone tone, const RECT* rect)
{
    if (m_picture.IsEmpty())
        return;
    const RECT whole{0, 0, m_picture.Width(), m_picture.Height()};
    RECT r = rect ? *rect : whole;
    // Clips to the picture: on a width of 10, a span of -5 to 20 becomes 0 to 10. A rectangle
    // wholly outside ends up with left >= right or top >= bottom and is ignored without a beep.
    r.left = std::max(r.left, whole.left);
    r.top = std::max(r.top, whole.top);
    r.right = std::min(r.right, whole.right);
    r.bottom = std::min(r.bottom, whole.bottom);
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    CWaitCursor wait;
    EndChange();
    const bool all = r.left == 0 && r.top == 0 && r.right == whole.right && r.bottom == whole.bottom;
    if (all && m_picture.BitCount() <= 8) {
        // The table's entries change, so the palette and every index stay.
        CDIBSectionLite toned;
        if (!ToneTableInto(m_picture, toned, tone)) {
            AfxOutOfMemoryMessage();
            return;
        }
        ReplacePicture(toned);
        return;
    }
    // The step must be open before HoldColors, so that a change of the picture's form is undone
    // together with the toning.
    BeginChange();
    // A part of a paletted picture needs entries for its toned colours.
    const std::vector<COLORREF> colors = TonedColorsIn(m_picture, r, tone);
    HoldColors(colors);
    // Has to come before ToneRect, while the old pixels are still there to be kept for Undo.
    WillChange(r);
    ToneRect(m_picture, r, tone);
    EndChange();
    // ReplacePicture marks the picture modified and tells the views; this in-place path must do
    // both itself.
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::ApplyCrop(const RECT& rect)
{
    if (m_picture.IsEmpty())
        return;
    const RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                 std::min<LONG>(rect.right, m_picture.Width()),
                 std::min<LONG>(rect.bottom, m_picture.Height())};
    if (r.left >= r.right || r.top >= r.bottom) {
        MessageBeep(MB_OK);
        return;
    }
    CWaitCursor wait;
    EndChange();
    CDIBSectionLite cropped;
    if (!CropInto(m_picture, cropped, r)) {
        AfxOutOfMemoryMessage();
        return;
    }
    ReplacePicture(cropped);
}

void CDauberyDoc::ApplyRotate(int tenths, COLORREF background)
{
    if (m_picture.IsEmpty())
        return;
    std::int64_t width = 0, height = 0;
    RotatedSize(m_picture.Width(), m_picture.Height(), tenths, width, height);
    // 900 tenths are a quarter turn, measured at the picture's own depth; 450 (45 degrees) is
    // measured at 32 bits.
    const bool quarter = tenths % 900 == 0;
    if (!FitsMemoryCap(width, height, quarter ? m_picture.BitCount() : 32)) {
        AfxOutOfMemoryMessage();
        return;
    }
    CWaitCursor wait;
    EndChange();
    CDIBSectionLite turned;
    if (!RotateInto(m_picture, turned, tenths, background)) {
        AfxOutOfMemoryMessage();
        return;
    }
    ReplacePicture(turned);
}

void CDauberyDoc::ApplySmoothResize(int width, int height)
{
    if (m_picture.IsEmpty())
        return;
    // Measured at 32 bits whatever the picture's depth: 1000 by 1000 counts as 4,000,000 bytes. A
    // zero or negative size is refused here too, with the same message.
    if (!FitsMemoryCap(width, height, 32)) {
        AfxOutOfMemoryMessage();
        return;
    }
    CWaitCursor wait;
    EndChange();
    CDIBSectionLite resized;
    if (!SmoothResizeInto(m_picture, resized, width, height)) {
        AfxOutOfMemoryMessage();
        return;
    }
    ReplacePicture(resized);
}

void CDauberyDoc::OnImageResize()
{
    IImageCommandDialogs* dialogs = GetImageCommandDialogs();
    if (m_picture.IsEmpty() || !dialogs)
        return;
    // The dialog starts from the current size and changes these variables in place.
    int width = m_picture.Width(), height = m_picture.Height();
    bool smooth = true;
    if (!dialogs->AskResize(width, height, smooth))
        return;
    if (smooth)
        ApplySmoothResize(width, height);
    else
        ApplyResize(width, height, true);
}

void CDauberyDoc::OnImageRotateLeft()
{
    ApplyTurn(3);
}

void CDauberyDoc::OnImageRotateRight()
{
    ApplyTurn(1);
}

void CDauberyDoc::OnImageRotate180()
{
    ApplyTurn(2);
}

void CDauberyDoc::OnImageInvert()
{
    ApplyTone(Tone::Invert, nullptr);
}

void CDauberyDoc::OnImageGreyscale()
{
    ApplyTone(Tone::Grey, nullptr);
}

void CDauberyDoc::OnImageAutocrop()
{
    if (m_picture.IsEmpty())
        return;
    const RECT kept = AutocropRect(m_picture);
    // A picture of one colour has nothing to cut away.
    if (kept.left >= kept.right || kept.top >= kept.bottom) {
        MessageBeep(MB_OK);
        return;
    }
    // Nothing would be cut, so it stops before ApplyCrop records a step that changes nothing.
    if (kept.left == 0 && kept.top == 0 && kept.right == m_picture.Width() &&
        kept.bottom == m_picture.Height())
        return;
    ApplyCrop(kept);
}
