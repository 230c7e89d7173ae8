// The picture commands that work on the selection: the view knows where it lies.
#include "document/daubery_doc.h"
#include "document/image_command_dialogs.h"
#include "platform/framework/rect_tracker.h"
#include "tools/tool_settings.h"
#include "view/daubery_view.h"

bool CDauberyView::SelectedRect(RECT& rect) const
{
    if (!m_pTracker || m_piece.IsEmpty())
        return false;
    rect = m_rcPlaced;
    return true;
}

void CDauberyView::OnImageCrop()
{
    RECT rect;
    if (!SelectedRect(rect))
        return;
    // EndSelection empties m_rcPlaced, so the crop works from the copy taken above.
    EndSelection(true);
    GetDocument()->ApplyCrop(rect);
}

void CDauberyView::ToneSelection(Tone tone)
{
    RECT rect;
    const bool selected = SelectedRect(rect);
    // Must follow SelectedRect: it deletes the tracker and empties the place, and the copy and the
    // flag are all that remain of them.
    EndSelection(true);
    CDauberyDoc* doc = GetDocument();
    doc->ApplyTone(tone, selected ? &rect : nullptr);
    if (!selected)
        return;
    CRect kept;
    // A moved piece may hang over the picture's edge; only the part on it is selected again. A
    // piece from 80 to 130 across a picture 100 wide leaves 80 to 100.
    kept.IntersectRect(CRect(rect), CRect(0, 0, doc->m_picture.Width(), doc->m_picture.Height()));
    if (!kept.IsRectEmpty())
        SelectCanvasRect(kept, CanvasToWindow(kept));
}

void CDauberyView::OnImageInvert()
{
    ToneSelection(Tone::Invert);
}

void CDauberyView::OnImageGreyscale()
{
    ToneSelection(Tone::Grey);
}

void CDauberyView::OnImageRotate()
{
    IImageCommandDialogs* dialogs = GetImageCommandDialogs();
    int tenths = 900;
    if (!dialogs || !dialogs->AskRotate(tenths))
        return;
    // Waits for the dialog's consent, so a cancelled rotation leaves the selection standing.
    EndSelection(true);
    GetDocument()->ApplyRotate(tenths, Settings()->m_crBack);
}

void CDauberyView::OnImageAttributes()
{
    GetDocument()->AskAttributes(Settings()->m_crBack);
}
