/*
 * Turns the state of the frame, its view and its document into the strings of the status bar.
 * Small formatters make the texts from plain numbers, and CollectStatusTexts gathers those
 * numbers, leaving a string empty when there is nothing to show for it.
 */
#include "app/status_texts.h"

#include <cmath>
#include <cstdio>

#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"
#include "view/daubery_view.h"

std::string CursorText(int x, int y)
{
    return std::to_string(x) + ", " + std::to_string(y);
}

std::string PictureText(int width, int height, int bitCount, bool alpha)
{
    return Fill(alpha ? Tr("%d \u00D7 %d, %d-bit with alpha") : Tr("%d \u00D7 %d, %d-bit"),
                {std::to_string(width), std::to_string(height), std::to_string(bitCount)});
}

std::string SelectionText(int width, int height, bool textBox)
{
    return Fill(textBox ? Tr("Text box %d \u00D7 %d") : Tr("Selection %d \u00D7 %d"),
                {std::to_string(width), std::to_string(height)});
}

std::string ZoomText(double factor)
{
    // Two decimals at most, and none that are zeros: the levels below actual size
    // halve down to 1/64.
    const double percent = std::round(factor * 10000.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", percent);
    std::string s = text;
    // The decimal point stops the stripping, so zeros of the whole part stay: a factor of 1 goes
    // from "100.00" through "100." to "100%". For 1/64 the product 156.25 rounds to 156, which
    // gives "1.56%".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s + "%";
}

StatusTexts CollectStatusTexts(const CMainFrame& frame)
{
    StatusTexts t;
    CDauberyView* view = frame.View();
    auto* doc = dynamic_cast<CDauberyDoc*>(frame.GetActiveDocument());
    // A picture still loading has no pixels to point at yet.
    if (!view || !doc || doc->m_picture.IsEmpty() || doc->IsLoading())
        return t;
    const CDIBSectionLite& picture = doc->m_picture;
    const CRect bounds(0, 0, picture.Width(), picture.Height());
    t.picture = PictureText(picture.Width(), picture.Height(), picture.BitCount(), picture.HasAlpha());
    t.zoom = ZoomText(view->ZoomFactor());
    POINT at{};
    if (Framework::PointerAt(&frame, at)) {
        // The pointer goes from frame to screen coordinates, then to the view's client area, and
        // last to canvas pixels.
        POINT screen{at.x + frame.m_ptScreenOrigin.x, at.y + frame.m_ptScreenOrigin.y};
        view->ScreenToClient(&screen);
        CRect client;
        view->GetClientRect(&client);
        const CPoint canvas = view->WindowToCanvas(CPoint(screen));
        // Both tests are needed: a point outside the client area can still map to a canvas pixel
        // that is scrolled out of sight. PtInRect leaves out the right and bottom edges, so x ends
        // at 639 in a picture 640 wide.
        if (client.PtInRect(CPoint(screen)) && bounds.PtInRect(canvas))
            t.cursor = CursorText(canvas.x, canvas.y);
    }
    if (view->m_pTracker) {
        CRect band = view->m_pTracker->m_rect;
        // A rectangle with its edges swapped would count as empty in the intersection below.
        band.NormalizeRect();
        CRect shown;
        // Clipped to the picture: a band over canvas columns -10 to 50 counts as 50 wide.
        shown.IntersectRect(view->WindowToCanvasRect(band), bounds);
        // A lifted piece keeps its size wherever it is moved, partly off the picture too.
        const CSize size =
            view->m_piece.IsEmpty() ? shown.Size() : CSize(view->m_piece.Width(), view->m_piece.Height());
        t.selection = SelectionText(size.cx, size.cy, frame.m_nCurrentTool == static_cast<int>(ID_TOOL_TEXT));
    }
    return t;
}
