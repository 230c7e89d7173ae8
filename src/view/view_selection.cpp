// The view's rectangular selection and its clipboard commands. The canvas always
// shows the piece at the frame's place; m_under holds what lies beneath it.
#include <algorithm>

#include "canvas/clipboard_copy.h"
#include "canvas/color_room.h"
#include "canvas/packed_dib.h"
#include "canvas/transparency.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/message_box.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/translation.h"
#include "tools/tool_settings.h"
#include "view/daubery_view.h"
#include "view/view_tools.h"

namespace {
// Two values at this limit still add up inside a signed 32-bit range: 0x3FFFFFFF twice is
// 0x7FFFFFFE.
constexpr long long kFar = 0x3FFFFFFF;

// A canvas length in window pixels, a reduced one rounded up.
LONG Zoomed(long long v, int zoom, int shrink)
{
    // The product is formed in long long and clamped before it is narrowed to LONG. At zoom 1 and
    // shrink 2 a length of 5 gives (5 + 1) / 2 = 3; at shrink 1 nothing is added, so 5 at zoom 4
    // gives 20.
    return static_cast<LONG>(std::clamp((v * zoom + shrink - 1) / shrink, -kFar, kFar));
}
} // namespace

bool CDauberyView::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    static const std::vector<CommandEntry<CDauberyView>> map = {
        CmdEntry(ID_EDIT_CUT, &CDauberyView::OnEditCut),
        CmdUpdate(ID_EDIT_CUT, &CDauberyView::OnUpdateNeedSelection),
        CmdEntry(ID_EDIT_COPY, &CDauberyView::OnEditCopy),
        CmdUpdate(ID_EDIT_COPY, &CDauberyView::OnUpdateNeedSelection),
        CmdEntry(ID_EDIT_CLEAR, &CDauberyView::OnEditClear),
        CmdUpdate(ID_EDIT_CLEAR, &CDauberyView::OnUpdateNeedSelection),
        CmdEntry(ID_EDIT_PASTE, &CDauberyView::OnEditPaste),
        CmdUpdate(ID_EDIT_PASTE, &CDauberyView::OnUpdateEditPaste),
        CmdEntry(ID_EDIT_SELECT_ALL, &CDauberyView::OnEditSelectAll),
        CmdUpdate(ID_EDIT_SELECT_ALL, &CDauberyView::OnUpdateEditSelectAll),
        CmdEntry(ID_FONT_INFO, &CDauberyView::OnFontInfo),
        CmdEntry(ID_IMAGE_CROP, &CDauberyView::OnImageCrop),
        CmdUpdate(ID_IMAGE_CROP, &CDauberyView::OnUpdateNeedSelection),
        CmdEntry(ID_IMAGE_INVERT, &CDauberyView::OnImageInvert),
        CmdEntry(ID_IMAGE_ROTATE, &CDauberyView::OnImageRotate),
        CmdEntry(ID_IMAGE_ATTRIBUTES, &CDauberyView::OnImageAttributes),
        CmdEntry(ID_IMAGE_GREYSCALE, &CDauberyView::OnImageGreyscale),
        CmdEntry(ID_VIEW_FIT, &CDauberyView::OnViewFit),
        CmdUpdate(ID_VIEW_FIT, &CDauberyView::OnUpdateViewFit),
        CmdEntry(ID_VIEW_ACTUAL_SIZE, &CDauberyView::OnViewActualSize),
        CmdUpdate(ID_VIEW_ACTUAL_SIZE, &CDauberyView::OnUpdateViewActualSize),
        CmdEntry(ID_VIEW_ZOOM_8, &CDauberyView::OnViewZoom8),
        CmdUpdate(ID_VIEW_ZOOM_8, &CDauberyView::OnUpdateViewZoom8),
        CmdEntry(ID_VIEW_ZOOM_16, &CDauberyView::OnViewZoom16),
        CmdUpdate(ID_VIEW_ZOOM_16, &CDauberyView::OnUpdateViewZoom16),
        CmdEntry(ID_VIEW_ZOOM_32, &CDauberyView::OnViewZoom32),
        CmdUpdate(ID_VIEW_ZOOM_32, &CDauberyView::OnUpdateViewZoom32),
        CmdEntry(ID_VIEW_GRID, &CDauberyView::OnViewGrid),
        CmdUpdate(ID_VIEW_GRID, &CDauberyView::OnUpdateViewGrid),
    };
    return DispatchCommandMap(this, map, id, mode, ui) || CScrollView::OnCmdMsg(id, mode, ui);
}

// The whole zoomed picture in window coordinates, including what is scrolled out of sight.
// Scrolled by (30, 10), a zoomed size of 344 x 200 gives (-30, -10, 314, 190).
CRect CDauberyView::PictureWindowRect() const
{
    CPoint s = GetDeviceScrollPosition();
    CSize z = ZoomedSize();
    return CRect(-s.x, -s.y, z.cx - s.x, z.cy - s.y);
}

// Takes its place from the frame but its size from m_piece, so resizing the frame does not scale
// the piece. Without a frame or a piece it is empty, so callers must ask before EndSelection drops
// both.
CRect CDauberyView::PieceWindowRect() const
{
    if (!m_pTracker || m_piece.IsEmpty())
        return CRect();
    CRect r = WindowToCanvasRect(m_pTracker->m_rect);
    auto far = [](long long v) { return static_cast<LONG>(std::clamp(v, -kFar, kFar)); };
    // Added in long long and clamped, because a corner far out plus the piece's size could
    // overflow a LONG.
    CRect piece(r.left, r.top, far(static_cast<long long>(r.left) + m_piece.Width()),
                far(static_cast<long long>(r.top) + m_piece.Height()));
    return CanvasToWindow(piece);
}

bool CDauberyView::PlacePiece(bool withPiece, CPoint at)
{
    CDauberyDoc* doc = GetDocument();
    // The hole about to be cut takes the background colour, which a paletted picture
    // may first need an entry for; before anything else of the step is kept.
    if (!m_bHoleCut) {
        const COLORREF back = Settings()->m_crBack;
        HoldPictureColors(std::span<const COLORREF>(&back, 1));
    }
    // A lifted piece keeps the picture's tiles under it before the hole is cut; the
    // step shares them as the hole's old content. Later the hole holds its colour and
    // is kept as it is.
    if (withPiece && !m_piece.Freeze()) {
        AfxOutOfMemoryMessage();
        return false;
    }
    const bool cutting = !m_bHoleCut;
    CDIBSectionLiteEx& pic = doc->m_picture;
    // The background differs from the picture only at the hole and where the piece
    // lies now; with the piece's new place, that is all this changes.
    const CRect next =
        withPiece ? CRect(at.x, at.y, at.x + m_piece.Width(), at.y + m_piece.Height()) : CRect();
    // A piece frozen earlier (by a Copy) shares its tiles only while the picture has its
    // form still.
    if (cutting && m_piece.FormOf(pic))
        doc->WillChange(m_rcHole, m_piece.Tiles());
    else
        doc->WillChange(m_rcHole);
    doc->WillChange(m_rcPlaced);
    doc->WillChange(next);
    const CRect placed = m_rcPlaced;
    m_rcPlaced = next;
    // What lay under the piece goes back; the hole is cut on the first placing. Inside
    // the hole the background is its one colour, filled again rather than kept.
    if (m_under.Fits(pic))
        m_under.CopyInto(pic);
    if (!m_bHoleCut) {
        m_bHoleCut = true;
        m_crHole = Settings()->m_crBack;
        FillBackground(m_rcHole, m_crHole);
    } else {
        CRect under;
        if (under.IntersectRect(m_rcHole, placed))
            FillBackground(under, m_crHole);
    }
    m_under = CChangedTiles(pic);
    m_under.Keep(pic, next, m_rcHole);
    if (withPiece)
        m_piece.DrawInto(pic, at);
    return true;
}

void CDauberyView::LiftPiece(const CRect& rect)
{
    const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    CRect inside;
    inside.IntersectRect(rect, CRect(0, 0, pic.Width(), pic.Height()));
    m_piece.Lift(pic, inside);
    m_rcHole = m_rcPlaced = inside;
    m_bHoleCut = false;
}

void CDauberyView::FillBackground(const RECT& r, COLORREF color)
{
    CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    if (CDC* dc = pic.GetDrawingDC(nullptr, true)) {
        CBrush brush;
        brush.CreateSolidBrush(color);
        dc->FillRect(&r, &brush);
    }
    pic.ReleaseDrawingDC();
}

CRect& CSelectTool::OnPress(CRect& dirty, CToolHost&, CPoint window)
{
    m_view.SelectionDown(window);
    // The tracking repainted what it moved.
    dirty.SetRectEmpty();
    return dirty;
}

void CDauberyView::SelectionDown(CPoint p)
{
    CDauberyDoc* doc = GetDocument();
    if (m_pTracker && m_pTracker->HitTest(p) == CRectTracker::hitNothing) {
        EndSelection(true);
        UpdateWindow();
    }
    if (m_pTracker) {
        CRect oldArea = m_pTracker->HitRect();
        CRect oldPiece = PieceWindowRect();
        if (m_pTracker->Track(this, p, true)) {
            if (m_bUndoPending) {
                doc->BeginChange();
                m_bUndoPending = false;
            }
            CRect r = WindowToCanvasRect(m_pTracker->m_rect);
            if (!PlacePiece(true, r.TopLeft())) {
                EndSelection(true);
                m_bPressed = false;
                return;
            }
            doc->SetModifiedFlag(true);
            MarkChanged(WindowToCanvasRect(oldPiece));
            MarkChanged(WindowToCanvasRect(PieceWindowRect()));
            CRect newArea = m_pTracker->HitRect();
            InvalidateRect(&oldArea, true);
            InvalidateRect(&newArea, true);
            // After a resize the piece keeps its size and may reach past the frame.
            CRect newPiece = PieceWindowRect();
            InvalidateRect(&oldPiece, true);
            InvalidateRect(&newPiece, true);
            UpdateWindow();
            doc->UpdateAllViews(this, 0, nullptr);
        }
    } else {
        CRect empty(p.x, p.y, p.x, p.y);
        m_pTracker = new CRectTracker(&empty, CRectTracker::dottedLine);
        m_bUndoPending = true;
        if (!m_pTracker->TrackRubberBand(this, p, true)) {
            EndSelection(true);
        } else {
            CRect band = m_pTracker->m_rect;
            band.NormalizeRect();
            m_pTracker->m_rect.IntersectRect(band, PictureWindowRect());
            CClientDC dc(this);
            m_pTracker->Draw(&dc);
            LiftPiece(WindowToCanvasRect(m_pTracker->m_rect));
        }
    }
    m_bPressed = false;
}

bool CDauberyView::CopyPiece()
{
    // A lifted piece goes as its tiles, which the step of its moves shares too; a pasted
    // one as its block.
    if (auto picture = m_piece.ClipboardPicture())
        return PutPictureOnClipboard(this, std::move(picture));
    return PutBlockOnClipboard(this, m_piece.PackedDibSize(),
                               [this](BYTE* out) { return m_piece.WritePackedDib(out); });
}

void CDauberyView::OnEditCopy()
{
    if (m_pTracker)
        CopyPiece();
}

void CDauberyView::OnEditCut()
{
    // The piece goes only once the clipboard holds it: a block that could not be made or
    // was refused leaves the clipboard empty, though the copy reports success.
    if (m_pTracker && CopyPiece() && IsClipboardFormatAvailable(CF_DIB))
        RemovePiece();
}

void CDauberyView::OnEditClear()
{
    if (m_pTracker)
        RemovePiece();
}

void CDauberyView::RemovePiece()
{
    CDauberyDoc* doc = GetDocument();
    doc->BeginChange();
    CRect piece = PieceWindowRect();
    PlacePiece(false, CPoint());
    MarkChanged(WindowToCanvasRect(piece));
    InvalidateRect(&piece, true);
    EndSelection(true);
    doc->SetModifiedFlag(true);
    UpdateWindow();
    doc->UpdateAllViews(this, 0, nullptr);
}

void CDauberyView::OnEditPaste()
{
    if (!OpenClipboard(this)) {
        AfxMessageBox(Tr("Cannot open the Clipboard"));
        return;
    }
    EndSelection(true);
    CDauberyDoc* doc = GetDocument();
    std::vector<BYTE> block;
    CDIBSectionLiteEx& own = m_piece.Own();
    bool made = GetClipboardData(CF_DIB, block) && ReadPackedDib(block.data(), block.size(), own);
    CloseClipboard();
    block = {};
    if (!made) {
        m_piece.Reset();
        MessageBeep(MB_ICONINFORMATION);
        return;
    }
    doc->BeginChange();
    // A piece with transparent parts keeps them; a piece of at most 256 colours may fit
    // the picture's table, more cannot.
    if (HasTransparentPixels(own) && doc->HoldAlpha())
        MarkChanged(CRect(0, 0, doc->m_picture.Width(), doc->m_picture.Height()));
    else if (doc->m_picture.BitCount() <= 8)
        HoldPictureColors(DistinctColors(own, 257));
    // A pasted piece lifts no hole.
    m_bHoleCut = true;
    Settings()->OnToolCommand(ID_TOOL_SELECT);
    CRect frame(0, 0, Zoomed(m_piece.Width(), m_nZoom, m_nShrink),
                Zoomed(m_piece.Height(), m_nZoom, m_nShrink));
    m_pTracker = new CRectTracker(&frame, CRectTracker::dottedLine);
    m_bUndoPending = false;
    // The piece lands at the window's top-left corner.
    const CPoint at = WindowToCanvas(CPoint(0, 0));
    PlacePiece(true, at);
    MarkChanged(CRect(at.x, at.y, at.x + m_piece.Width(), at.y + m_piece.Height()));
    doc->SetModifiedFlag(true);
    CRect hit = m_pTracker->HitRect();
    InvalidateRect(&hit, true);
    UpdateWindow();
    doc->UpdateAllViews(this, 0, nullptr);
}

void CDauberyView::OnEditSelectAll()
{
    EndSelection(true);
    Settings()->OnToolCommand(ID_TOOL_SELECT);
    const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    SelectCanvasRect(CRect(0, 0, pic.Width(), pic.Height()), PictureWindowRect());
}

void CDauberyView::SelectCanvasRect(const CRect& rect, CRect frame)
{
    m_pTracker = new CRectTracker(&frame, CRectTracker::dottedLine);
    m_bUndoPending = true;
    CDauberyDoc* doc = GetDocument();
    LiftPiece(rect);
    CRect hit = m_pTracker->HitRect();
    InvalidateRect(&hit, true);
    UpdateWindow();
    doc->UpdateAllViews(this, 0, nullptr);
}

void CDauberyView::OnUpdateNeedSelection(CCmdUI* ui)
{
    // An empty piece would leave nothing to cut, copy or clear.
    ui->Enable(m_pTracker && !m_piece.IsEmpty());
}

void CDauberyView::OnUpdateEditPaste(CCmdUI* ui)
{
    ui->Enable(IsClipboardFormatAvailable(CF_DIB));
}

void CDauberyView::OnUpdateEditSelectAll(CCmdUI* ui)
{
    ui->Enable(true);
}

void CDauberyView::EndSelection(bool drawText)
{
    CloseTextBox(drawText);
    if (m_pTracker) {
        // The selection's moves, from the first to the last, are one step.
        GetDocument()->EndChange();
        // Erased as well: at the picture's right and bottom edges the frame lies on the
        // gray surround, which only the erase handler repaints.
        CRect hit = m_pTracker->HitRect();
        InvalidateRect(&hit, true);
        delete m_pTracker;
        m_pTracker = nullptr;
    }
    m_under = CChangedTiles();
    m_piece.Reset();
    m_rcHole = m_rcPlaced = CRect();
}
