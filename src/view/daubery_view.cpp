#include "view/daubery_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "canvas/checker_board.h"
#include "canvas/color_room.h"
#include "document/daubery_doc.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/resources.h"
#include "platform/framework/translation.h"
#include "tools/tool.h"
#include "tools/tool_settings.h"
#include "view/tool_table.h"

namespace {
// Far coordinates are held where they stay off screen, with room for a width.
constexpr long long kFar = 0x3FFFFFFF;
constexpr int kMaxShrink = 64;
} // namespace

CDauberyView::CDauberyView()
{
    m_crBackground = RGB(0x80, 0x80, 0x80);
}

CDauberyView::~CDauberyView()
{
    m_pTool.reset();
    delete m_pTracker;
    delete m_pTextEdit;
    m_piece.Reset();
}

CDauberyDoc* CDauberyView::GetDocument() const
{
    return static_cast<CDauberyDoc*>(m_pDocument);
}

CToolSettings* CDauberyView::Settings() const
{
    return dynamic_cast<CToolSettings*>(m_pParent);
}

std::string CDauberyView::GetAccessibleDescription() const
{
    std::string text;
    if (const CDauberyDoc* doc = GetDocument())
        text = Fill(Tr("%d x %d pixels"),
                    {std::to_string(doc->m_picture.Width()), std::to_string(doc->m_picture.Height())});
    if (const CToolSettings* st = Settings()) {
        const std::string tool = PromptPart(static_cast<UINT>(st->m_nCurrentTool), true);
        if (!tool.empty())
            text += (text.empty() ? "" : ", ") + tool;
    }
    return text;
}

int CDauberyView::OnCreate()
{
    LOGFONT lf{};
    auto* system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    if (system)
        lf = system->lf;
    m_font.CreateFontIndirect(&lf);
    return 0;
}

namespace {
// For measuring an open from launch: with DAUBERY_SHOWN_PROBE set, the wall clock when
// an opened picture (or its preview) is first drawn goes to stderr.
void ReportFirstShown(const CDauberyDoc& doc)
{
    static const bool probe = std::getenv("DAUBERY_SHOWN_PROBE") != nullptr;
    static bool reported = false;
    if (!probe || reported || doc.GetPathName().empty())
        return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "daubery-shown %lld.%06ld%s\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000, doc.IsLoading() ? " preview" : "");
}
} // namespace

void CDauberyView::OnInitialUpdate()
{
    m_nZoom = 1;
    m_nShrink = 1;
    // The picture was left with its box closed into it; a box still open here belongs to
    // no picture, and its text must not reach the new one.
    EndSelection(false);
    m_bPressed = false;
    m_pPressedRow = nullptr;
    // A picture still loading shows its preview at fit, and the full picture at the
    // same scale once it is here.
    if (GetDocument()->IsLoading()) {
        m_nShrink = FitShrink();
        SetTimer(ID_LOADING_TIMER, 15);
    }
    OnUpdate(nullptr, 0, nullptr);
}

CSize CDauberyView::PictureSize() const
{
    const CDauberyDoc* doc = GetDocument();
    if (doc->IsLoading())
        return CSize(doc->Loading().Width(), doc->Loading().Height());
    return CSize(doc->m_picture.Width(), doc->m_picture.Height());
}

void CDauberyView::DrawPreview(CDC* dc, const CRect& shown)
{
    const CDIBSectionLiteEx& preview = GetDocument()->Loading().Preview();
    const CPoint s = GetDeviceScrollPosition();
    // The preview is a whole reduction of the picture; the fit may halve it further.
    const CSize size = PictureSize();
    int more = 1;
    while (more < 256 && preview.Width() > 0 && (preview.Width() + more - 1) / more > ZoomedSize().cx)
        more *= 2;
    if (more == 1 || size.cx == 0) {
        const_cast<CDIBSectionLiteEx&>(preview).DrawAt(dc, -s.x, -s.y, false);
        return;
    }
    if (m_previewReduced.Refresh(preview, more) &&
        !DrawOverChecker(m_previewReduced, dc, -s.x, -s.y, 1, shown))
        m_previewReduced.DrawAt(dc, -s.x, -s.y, false);
}

CSize CDauberyView::ZoomedSize() const
{
    // A very wide 1-bit picture at zoom 4 passes 32 bits; past this limit nobody scrolls.
    const long long limit = 0x3FFFFFFF;
    const CSize pic = PictureSize();
    if (m_nShrink > 1)
        return CSize((pic.cx + m_nShrink - 1) / m_nShrink, (pic.cy + m_nShrink - 1) / m_nShrink);
    return CSize(static_cast<LONG>(std::min<long long>(static_cast<long long>(m_nZoom) * pic.cx, limit)),
                 static_cast<LONG>(std::min<long long>(static_cast<long long>(m_nZoom) * pic.cy, limit)));
}

void CDauberyView::OnUpdate(CView* sender, long, void*)
{
    // A change of the whole picture (flip, resize, stretch) leaves the selection's work
    // copies stale: the next move would put the old picture back.
    if (!sender && m_pTracker)
        EndSelection(true);
    // Any picture may be new here (undo, flip, stretch, open): the reductions start over.
    m_reduced.clear();
    if (!GetDocument()->IsLoading())
        m_previewReduced.Reset();
    Rescale();
}

void CDauberyView::Rescale()
{
    SetScrollSizes(MM_TEXT, ZoomedSize());
    Invalidate(true);
}

void CDauberyView::SetZoom(int zoom)
{
    // A selection's frame lives in window coordinates of the old scale.
    if (m_pTracker)
        EndSelection(true);
    m_nZoom = zoom;
    m_nShrink = 1;
    Rescale();
}

void CDauberyView::SetShrink(int shrink)
{
    if (m_pTracker)
        EndSelection(true);
    m_nZoom = 1;
    m_nShrink = std::clamp(shrink, 1, kMaxShrink);
    // The reductions of other levels stay, kept up to date by the changes marked since.
    Rescale();
}

int CDauberyView::FitShrink() const
{
    const CSize pic = PictureSize();
    CRect client;
    GetClientRect(&client);
    // The scroll bars shown now go once everything shows, and give back their room.
    const long long cw = std::max<LONG>(client.Width() + (HasVertBar() ? BarThickness() : 0), 1);
    const long long ch = std::max<LONG>(client.Height() + (HasHorzBar() ? BarThickness() : 0), 1);
    int shrink = 1;
    while (shrink < kMaxShrink &&
           ((pic.cx + shrink - 1) / shrink > cw || (pic.cy + shrink - 1) / shrink > ch))
        shrink *= 2;
    return shrink;
}

void CDauberyView::MarkChanged(const RECT& canvasRect)
{
    for (auto& [shrink, reduced] : m_reduced)
        reduced->MarkStale(canvasRect);
}

void CDauberyView::OnToolChanged(UINT id)
{
    const CToolRow* row = FindToolRow(id);
    if (row && row->keepsSelection)
        return;
    // What was typed is the user's work: it goes into the picture as a tap outside puts
    // it, and Undo takes it back.
    EndSelection(true);
}

void CDauberyView::OnDraw(CDC* dc)
{
    CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    CPoint s = GetDeviceScrollPosition();
    CSize zoomed = ZoomedSize();
    CRect shown;
    dc->GetClipBox(&shown);
    ReportFirstShown(*GetDocument());
    if (GetDocument()->IsLoading()) {
        DrawPreview(dc, shown);
    } else if (m_nShrink > 1) {
        std::unique_ptr<CReducedPicture>& reduced = m_reduced[m_nShrink];
        if (!reduced)
            reduced = std::make_unique<CReducedPicture>();
        if (reduced->Refresh(pic, m_nShrink) && !DrawOverChecker(*reduced, dc, -s.x, -s.y, 1, shown))
            reduced->DrawAt(dc, -s.x, -s.y, false);
    } else if (pic.HasAlpha()) {
        DrawOverChecker(pic, dc, -s.x, -s.y, m_nZoom, shown);
    } else if (m_nZoom == 1) {
        pic.DrawAt(dc, -s.x, -s.y, false);
    } else if (m_nZoom < kGridZoom && zoomed.cx == static_cast<long long>(m_nZoom) * pic.Width() &&
               zoomed.cy == static_cast<long long>(m_nZoom) * pic.Height()) {
        pic.DrawStretched(dc, -s.x, -s.y, zoomed.cx, zoomed.cy, false);
    } else if (!pic.IsEmpty()) {
        // Too large to stretch as a whole: stretch the canvas pixels the window shows.
        CRect client;
        GetClientRect(&client);
        int x0 = s.x / m_nZoom, y0 = s.y / m_nZoom;
        int x1 = std::min(pic.Width(), (s.x + client.right) / m_nZoom + 1);
        int y1 = std::min(pic.Height(), (s.y + client.bottom) / m_nZoom + 1);
        if (CDC* src = pic.GetDrawingDC(nullptr, false))
            dc->StretchBlt(x0 * m_nZoom - s.x, y0 * m_nZoom - s.y, (x1 - x0) * m_nZoom, (y1 - y0) * m_nZoom,
                           src, x0, y0, x1 - x0, y1 - y0, SRCCOPY);
        pic.ReleaseDrawingDC();
    }
    if (m_bShowGrid && m_nZoom >= kGridZoom)
        DrawGrid(dc, shown);
    if (m_pTracker)
        m_pTracker->Draw(dc);
    if (m_bKeyCursor)
        InvertKeyCursor(dc);
}

void CDauberyView::DrawGrid(CDC* dc, const CRect& shown) const
{
    const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    if (pic.IsEmpty())
        return;
    const CPoint s = GetDeviceScrollPosition();
    const CSize zoomed = ZoomedSize();
    // The picture's part of the clip, in window pixels.
    const CRect area(std::max<LONG>(shown.left, -s.x), std::max<LONG>(shown.top, -s.y),
                     std::min<LONG>(shown.right, zoomed.cx - s.x),
                     std::min<LONG>(shown.bottom, zoomed.cy - s.y));
    if (area.IsRectEmpty())
        return;
    const COLORREF grey = RGB(0xC8, 0xC8, 0xC8);
    const int z = m_nZoom;
    // The first line at or right of the area: each pixel's left and top edge.
    auto first = [z](LONG from, LONG scroll) {
        const long long zoomedAt = static_cast<long long>(from) + scroll;
        return static_cast<LONG>((zoomedAt + z - 1) / z * z - scroll);
    };
    for (LONG x = first(area.left, s.x); x < area.right; x += z) {
        CRect line(x, area.top, x + 1, area.bottom);
        dc->FillSolidRect(&line, grey);
    }
    for (LONG y = first(area.top, s.y); y < area.bottom; y += z) {
        CRect line(area.left, y, area.right, y + 1);
        dc->FillSolidRect(&line, grey);
    }
}

bool CDauberyView::OnEraseBkgnd(CDC* dc)
{
    CRect box;
    dc->GetClipBox(&box);
    HBRUSH gray = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    CSize zoomed = ZoomedSize();
    int zw = zoomed.cx;
    int zh = zoomed.cy;
    if (zw < box.right) {
        CRect r(zw, box.top, box.right, box.bottom);
        dc->FillRect(&r, gray);
    }
    if (zh < box.bottom) {
        CRect r(box.left, zh, box.right, box.bottom);
        dc->FillRect(&r, gray);
    }
    return true;
}

void CDauberyView::OnSize(UINT type, int cx, int cy)
{
    const CPoint before = GetDeviceScrollPosition();
    CScrollView::OnSize(type, cx, cy);
    const CPoint after = GetDeviceScrollPosition();
    ShiftFrame(before.x - after.x, before.y - after.y);
}

void CDauberyView::ShiftFrame(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    if (m_pTracker)
        m_pTracker->m_rect.OffsetRect(dx, dy);
    if (m_pTextEdit) {
        CRect box;
        m_pTextEdit->GetWindowRect(&box);
        ScreenToClient(&box);
        box.OffsetRect(dx, dy);
        m_pTextEdit->MoveWindow(box, true);
    }
}

bool CDauberyView::OnScrollBy(CSize delta, bool doScroll)
{
    if (doScroll && m_pTracker) {
        // The frame moves first, as the base repaints what scrolling uncovers at once;
        // and by what the view really scrolls, which near an end is less than asked.
        CPoint s = GetDeviceScrollPosition();
        CSize max = MaxScroll();
        auto to = [](LONG pos, LONG d, LONG hi) {
            return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(pos) + d, 0, hi));
        };
        m_pTracker->m_rect.OffsetRect(s.x - to(s.x, delta.cx, max.cx), s.y - to(s.y, delta.cy, max.cy));
    }
    return CScrollView::OnScrollBy(delta, doScroll);
}

CPoint CDauberyView::WindowToZoomed(CPoint p) const
{
    CPoint s = GetDeviceScrollPosition();
    return CPoint(p.x + s.x, p.y + s.y);
}

CPoint CDauberyView::WindowToCanvas(CPoint p) const
{
    CPoint z = WindowToZoomed(p);
    if (m_nShrink > 1) {
        auto grow = [this](LONG v) {
            return static_cast<LONG>(
                std::clamp<long long>(static_cast<long long>(v) * m_nShrink, -kFar, kFar));
        };
        return CPoint(grow(z.x), grow(z.y));
    }
    return CPoint(z.x / m_nZoom, z.y / m_nZoom);
}

CRect CDauberyView::CanvasToWindow(const RECT& r) const
{
    CPoint s = GetDeviceScrollPosition();
    if (m_nShrink > 1) {
        // Reduced, a rectangle covers every window pixel one of its canvas pixels falls in.
        const long long k = m_nShrink;
        auto down = [k](LONG v) { return v >= 0 ? v / k : -((-static_cast<long long>(v) + k - 1) / k); };
        auto up = [k](LONG v) {
            return v >= 0 ? (static_cast<long long>(v) + k - 1) / k : -(-static_cast<long long>(v) / k);
        };
        return CRect(static_cast<LONG>(down(r.left) - s.x), static_cast<LONG>(down(r.top) - s.y),
                     static_cast<LONG>(up(r.right) - s.x), static_cast<LONG>(up(r.bottom) - s.y));
    }
    // A wide picture at zoom 4 passes 32 bits. Far edges are held where they stay off
    // screen, and close enough that the rectangle's width still fits.
    auto map = [&](LONG v, LONG scroll) {
        return static_cast<LONG>(std::clamp(static_cast<long long>(v) * m_nZoom - scroll, -kFar, kFar));
    };
    return CRect(map(r.left, s.x), map(r.top, s.y), map(r.right, s.x), map(r.bottom, s.y));
}

CRect CDauberyView::WindowToCanvasRect(const RECT& r) const
{
    CRect n(r);
    n.NormalizeRect();
    CPoint s = GetDeviceScrollPosition();
    n.OffsetRect(s.x, s.y);
    if (m_nShrink > 1) {
        // A frame reaching the reduced picture's last column or row ends at the canvas edge.
        const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
        auto grow = [this](LONG v, int edge) {
            return static_cast<LONG>(
                std::clamp<long long>(static_cast<long long>(v) * m_nShrink, -kFar, edge));
        };
        return CRect(grow(n.left, pic.Width()), grow(n.top, pic.Height()), grow(n.right, pic.Width()),
                     grow(n.bottom, pic.Height()));
    }
    return CRect(n.left / m_nZoom, n.top / m_nZoom, n.right / m_nZoom, n.bottom / m_nZoom);
}

void CDauberyView::ShowDirty(const CRect& canvasDirty, const CRect* changed)
{
    if (canvasDirty.IsRectEmpty())
        return;
    MarkChanged(changed ? *changed : canvasDirty);
    CRect w = CanvasToWindow(canvasDirty);
    InvalidateRect(&w, false);
    UpdateWindow();
}

void CDauberyView::OnLButtonDown(UINT, CPoint p)
{
    CToolSettings* st = Settings();
    CDauberyDoc* doc = GetDocument();
    if (!st || !doc)
        return;
    // While the keys hold the stylus a pointer's press waits; a pointer's press hides
    // the keyboard's cursor.
    if (!m_bKeyStep) {
        if (KeyPressed())
            return;
        m_bKeyAnchor = false;
        ShowKeyCursor(false);
    }
    if (st->m_bSlideShow) {
        st->SetSlideShow(false);
        doc->UpdateAllViews(nullptr, 0, nullptr);
        return;
    }
    CPoint z = WindowToZoomed(p);
    CSize zoomed = ZoomedSize();
    if (z.x >= zoomed.cx || z.y >= zoomed.cy)
        return;
    // Every press starts idle; a tool that wants the moves and the lift captures the stylus.
    m_bPressed = false;
    m_pPressedRow = nullptr;
    const CToolRow* row = FindToolRow(static_cast<UINT>(st->m_nCurrentTool));
    if (!row) {
        SetCapture();
        m_bPressed = true;
        return;
    }
    // The previous tool object goes only now: it stays until the next press.
    m_pTool = row->make(*this, *st);
    if (!m_pTool)
        return;
    m_pPressedRow = row;
    m_ptLastStep = WindowToCanvas(p);
    if (row->restingTimer)
        SetTimer(ID_AIR_TIMER, row->restingTimer);
    CRect dirty;
    ShowDirty(m_pTool->OnPress(dirty, *this, p));
    // A tool that did not keep the stylus is done with its change.
    if (!m_bPressed)
        EndChange();
}

void CDauberyView::OnMouseMove(UINT, CPoint p)
{
    if (!m_bPressed || !m_pPressedRow || (KeyPressed() && !m_bKeyStep))
        return;
    // Below actual size a sample lands on a block of canvas pixels; the move's own point does.
    if (m_nZoom == 1 && m_nShrink == 1 && m_pPressedRow->followsHistory) {
        POINT samples[100];
        int count = 0;
        if (!GetMouseMovePoints(samples, 100, &count))
            return;
        for (int i = 0; i < count; ++i) {
            POINT q{samples[i].x >> 2, samples[i].y >> 2};
            ScreenToClient(&q);
            MoveStep(CPoint(q));
        }
        return;
    }
    MoveStep(p);
}

void CDauberyView::MoveStep(CPoint p)
{
    // A command run by a step may end the press or replace the tool.
    if (!m_bPressed || !m_pPressedRow || !m_pTool)
        return;
    const UINT resting = m_pPressedRow->restingTimer;
    if (resting)
        KillTimer(ID_AIR_TIMER);
    const int reach = m_pPressedRow->pathReach;
    CRect dirty;
    m_pTool->OnMove(dirty, *this, p);
    const CPoint from = m_ptLastStep, to = WindowToCanvas(p);
    m_ptLastStep = to;
    const CRect near(std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
                     std::max(from.x, to.x) + reach + 1, std::max(from.y, to.y) + reach + 1);
    ShowDirty(dirty, reach ? &near : nullptr);
    if (resting)
        SetTimer(ID_AIR_TIMER, resting);
}

void CDauberyView::OnLButtonUp(UINT, CPoint p)
{
    if (!m_bPressed || (KeyPressed() && !m_bKeyStep))
        return;
    m_bPressed = false;
    ReleaseCapture();
    // The resting timer ends with the press, even when a command changed the tool meanwhile.
    KillTimer(ID_AIR_TIMER);
    const CToolRow* row = m_pPressedRow;
    m_pPressedRow = nullptr;
    if (row && row->takesUp && m_pTool) {
        CRect dirty;
        ShowDirty(m_pTool->OnRelease(dirty, *this, p));
    }
    // Stylus down to lift is one step.
    EndChange();
}

void CDauberyView::OnTimer(UINT id)
{
    if (id == ID_LOADING_TIMER) {
        CDauberyDoc* doc = GetDocument();
        if (!doc->IsLoading() || doc->LoadingReady()) {
            KillTimer(ID_LOADING_TIMER);
            doc->FinishLoading();
        }
        return;
    }
    // A press ended without its stylus-up (a new document resets the view): no spray
    // may outlive it.
    if (!m_bPressed) {
        KillTimer(ID_AIR_TIMER);
        return;
    }
    if (!m_pTool)
        return;
    CRect dirty;
    ShowDirty(m_pTool->OnTimer(dirty, *this));
}

CDIBSectionLiteEx& CDauberyView::Picture()
{
    return GetDocument()->m_picture;
}

void CDauberyView::SetModifiedFlag(bool modified)
{
    GetDocument()->SetModifiedFlag(modified);
}

void CDauberyView::WillChange(const RECT& rect)
{
    GetDocument()->WillChange(rect);
}

bool CDauberyView::HoldPictureColors(std::span<const COLORREF> colors)
{
    if (!GetDocument()->HoldColors(colors))
        return false;
    const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    MarkChanged(CRect(0, 0, pic.Width(), pic.Height()));
    return true;
}

void CDauberyView::BeginChange(bool mayGiveUp)
{
    GetDocument()->BeginChange(mayGiveUp);
    m_bGestureChange = true;
    // After the step began, so Undo goes back to the picture as it was, table and all.
    if (m_pPressedRow && m_pPressedRow->paints) {
        COLORREF colors[2];
        const int n = m_pPressedRow->paints(*Settings(), colors);
        HoldPictureColors(std::span<const COLORREF>(colors, static_cast<std::size_t>(n)));
    }
}

void CDauberyView::GiveUpChange()
{
    GetDocument()->GiveUpChange();
    m_bGestureChange = false;
}

void CDauberyView::EndChange()
{
    if (!m_bGestureChange)
        return;
    m_bGestureChange = false;
    GetDocument()->EndChange();
}

void CDauberyView::CancelPress()
{
    if (!m_bPressed || !m_pPressedRow || !m_pPressedRow->cancellable || !m_pTool)
        return;
    m_bPressed = false;
    m_pPressedRow = nullptr;
    ReleaseCapture();
    KillTimer(ID_AIR_TIMER);
    CRect dirty;
    ShowDirty(m_pTool->OnCancel(dirty, *this));
    EndChange();
}

void CDauberyView::CaptureStylus()
{
    SetCapture();
    m_bPressed = true;
}

void CDauberyView::DrawOnWindow(const std::function<void(CDC&)>& draw)
{
    CClientDC dc(this);
    draw(dc);
}

void CDauberyView::RepaintWindow()
{
    Invalidate(true);
    UpdateWindow();
}
