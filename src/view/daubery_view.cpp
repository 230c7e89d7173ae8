#include "view/daubery_view.h"

#include <algorithm>

#include "document/daubery_doc.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/rect_tracker.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/pen_tool.h"
#include "tools/smooth_tool.h"
#include "view/tool_settings.h"

CDauberyView::CDauberyView()
{
    m_crBackground = RGB(0x80, 0x80, 0x80);
}

CDauberyView::~CDauberyView()
{
    delete m_pTool;
    delete m_pTracker;
    delete m_pTextEdit;
    m_piece.Reset();
    m_background.Reset();
}

CDauberyDoc* CDauberyView::GetDocument() const
{
    return static_cast<CDauberyDoc*>(m_pDocument);
}

CToolSettings* CDauberyView::Settings() const
{
    return dynamic_cast<CToolSettings*>(m_pParent);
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

void CDauberyView::OnInitialUpdate()
{
    m_nZoom = 1;
    EndSelection(true);
    m_bPressed = false;
    OnUpdate(nullptr, 0, nullptr);
}

CSize CDauberyView::ZoomedSize() const
{
    // A very wide 1-bit picture at zoom 4 passes 32 bits; past this limit nobody scrolls.
    const long long limit = 0x3FFFFFFF;
    const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    return CSize(
        static_cast<LONG>(std::min<long long>(static_cast<long long>(m_nZoom) * pic.Width(), limit)),
        static_cast<LONG>(std::min<long long>(static_cast<long long>(m_nZoom) * pic.Height(), limit)));
}

void CDauberyView::OnUpdate(CView* sender, long, void*)
{
    // A change of the whole picture (flip, resize, stretch) leaves the selection's work
    // copies stale: the next move would put the old picture back.
    if (!sender && m_pTracker)
        EndSelection(true);
    SetScrollSizes(MM_TEXT, ZoomedSize());
    Invalidate(true);
}

void CDauberyView::SetZoom(int zoom)
{
    m_nZoom = zoom;
    OnUpdate(nullptr, 0, nullptr);
}

void CDauberyView::OnToolChanged(UINT id)
{
    if (id == ID_TOOL_SELECT)
        return;
    EndSelection(false);
}

void CDauberyView::OnDraw(CDC* dc)
{
    CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    CPoint s = GetDeviceScrollPosition();
    CSize zoomed = ZoomedSize();
    if (m_nZoom == 1) {
        pic.DrawAt(dc, -s.x, -s.y, false);
    } else if (zoomed.cx == static_cast<long long>(m_nZoom) * pic.Width() &&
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
    if (m_pTracker)
        m_pTracker->Draw(dc);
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
    return CPoint(z.x / m_nZoom, z.y / m_nZoom);
}

CRect CDauberyView::CanvasToWindow(const RECT& r) const
{
    CPoint s = GetDeviceScrollPosition();
    // A wide picture at zoom 4 passes 32 bits. Far edges are held where they stay off
    // screen, and close enough that the rectangle's width still fits.
    constexpr long long kFar = 0x3FFFFFFF;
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
    return CRect(n.left / m_nZoom, n.top / m_nZoom, n.right / m_nZoom, n.bottom / m_nZoom);
}

bool CDauberyView::IsFreehand(int tool) const
{
    return tool == ID_TOOL_ERASER || tool == ID_TOOL_PEN || tool == ID_TOOL_BRUSH || tool == ID_TOOL_SMOOTH ||
           tool == ID_TOOL_AIR;
}

bool CDauberyView::IsShape(int tool) const
{
    return tool >= static_cast<int>(ID_TOOL_LINE) && tool <= static_cast<int>(ID_TOOL_ELLIPSE);
}

void CDauberyView::ShowDirty(const CRect& canvasDirty)
{
    if (canvasDirty.IsRectEmpty())
        return;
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
    if (st->m_bSlideShow) {
        st->SetSlideShow(false);
        doc->UpdateAllViews(nullptr, 0, nullptr);
        return;
    }
    CPoint z = WindowToZoomed(p);
    CSize zoomed = ZoomedSize();
    if (z.x >= zoomed.cx || z.y >= zoomed.cy)
        return;
    int tool = st->m_nCurrentTool;
    if (tool == ID_TOOL_SELECT) {
        SelectionDown(p);
    } else if (tool == ID_TOOL_TEXT) {
        TextDown(p);
    } else if (tool == ID_TOOL_ZOOM) {
        st->OnToolCommand(static_cast<UINT>(st->m_nLastDrawTool));
        m_bPressed = false;
    } else if (tool == ID_TOOL_FILL) {
        FillAt(p);
    } else if (IsShape(tool)) {
        ShapeDown(p);
    } else if (IsFreehand(tool)) {
        FreehandStart(p);
    } else {
        SetCapture();
        m_bPressed = true;
    }
}

void CDauberyView::FreehandStart(CPoint p)
{
    CToolSettings* st = Settings();
    CDauberyDoc* doc = GetDocument();
    delete m_pTool;
    m_pTool = nullptr;
    switch (st->m_nCurrentTool) {
    case ID_TOOL_ERASER:
        m_pTool = new CEraseTool(doc, st->m_crBack, st->m_nEraserSize);
        break;
    case ID_TOOL_PEN:
        m_pTool = new CPenTool(doc, st->m_crFore);
        break;
    case ID_TOOL_BRUSH:
        m_pTool = new CBrushTool(doc, st->m_crFore, st->m_nBrushShape);
        break;
    case ID_TOOL_SMOOTH:
        m_pTool = new CSmoothTool(doc, 8);
        break;
    case ID_TOOL_AIR:
        m_pTool = new CAirTool(doc, st->m_crFore, st->m_nAirSize);
        SetTimer(ID_AIR_TIMER, 200);
        break;
    default:
        return;
    }
    doc->SaveUndo();
    CPoint c = WindowToCanvas(p);
    CRect dirty;
    m_pTool->Down(dirty, c.x, c.y);
    ShowDirty(dirty);
    doc->SetModifiedFlag(true);
    SetCapture();
    m_bPressed = true;
}

void CDauberyView::FillAt(CPoint p)
{
    CDauberyDoc* doc = GetDocument();
    m_bPressed = false;
    doc->SaveUndo();
    CPoint c = WindowToCanvas(p);
    doc->m_picture.FloodFill(c.x, c.y, Settings()->m_crFore);
    Invalidate(false);
    UpdateWindow();
    doc->SetModifiedFlag(true);
}

void CDauberyView::OnMouseMove(UINT, CPoint p)
{
    CToolSettings* st = Settings();
    if (!st)
        return;
    int tool = st->m_nCurrentTool;
    if (m_nZoom == 1 && (tool == ID_TOOL_ERASER || tool == ID_TOOL_PEN || tool == ID_TOOL_BRUSH)) {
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
    if (!m_bPressed)
        return;
    int tool = Settings()->m_nCurrentTool;
    if (IsFreehand(tool) && m_pTool) {
        bool air = tool == ID_TOOL_AIR;
        if (air)
            KillTimer(ID_AIR_TIMER);
        CPoint c = WindowToCanvas(p);
        CRect dirty;
        m_pTool->Move(dirty, c.x, c.y);
        ShowDirty(dirty);
        if (air)
            SetTimer(ID_AIR_TIMER, 200);
    } else if (IsShape(tool)) {
        ShapeMove(p);
    }
}

void CDauberyView::OnLButtonUp(UINT, CPoint p)
{
    if (!m_bPressed)
        return;
    m_bPressed = false;
    ReleaseCapture();
    // The spray ends with the press, even when a command changed the tool meanwhile.
    KillTimer(ID_AIR_TIMER);
    int tool = Settings()->m_nCurrentTool;
    if (tool == ID_TOOL_PICKER) {
        PickColor(p);
    } else if ((tool == ID_TOOL_ERASER || tool == ID_TOOL_PEN || tool == ID_TOOL_BRUSH ||
                tool == ID_TOOL_AIR) &&
               m_pTool) {
        CPoint c = WindowToCanvas(p);
        CRect dirty;
        m_pTool->Up(dirty, c.x, c.y);
        ShowDirty(dirty);
    } else if (IsShape(tool)) {
        ShapeUp(p);
    }
}

void CDauberyView::PickColor(CPoint p)
{
    CToolSettings* st = Settings();
    CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    CPoint c = WindowToCanvas(p);
    COLORREF color = CLR_INVALID;
    if (CDC* dc = pic.GetDrawingDC(nullptr, true))
        color = dc->GetPixel(c.x, c.y);
    pic.ReleaseDrawingDC();
    // Lifted outside the picture: there is no colour to take, so the colours stay.
    if (color != CLR_INVALID && (color & 0xFF000000u) == 0) {
        st->m_crFore = color;
        int slot = st->FindPaletteSlot(color);
        if (slot >= 0) {
            st->OnColorCommand(static_cast<UINT>(1000 + slot));
        } else {
            st->SetCustomColor(color);
            st->OnColorCommand(1029);
        }
    }
    st->OnToolCommand(static_cast<UINT>(st->m_nLastDrawTool));
}

void CDauberyView::OnTimer(UINT)
{
    // A press ended without its stylus-up (a new document resets the view): no spray
    // may outlive it.
    if (!m_bPressed) {
        KillTimer(ID_AIR_TIMER);
        return;
    }
    if (!m_pTool)
        return;
    CRect dirty;
    m_pTool->Timer(dirty);
    ShowDirty(dirty);
}

void CDauberyView::ShapeDown(CPoint p)
{
    CDauberyDoc* doc = GetDocument();
    m_ptAnchor = m_ptCurrent = WindowToZoomed(p);
    doc->SaveUndo();
    m_bNoOutlineYet = true;
    doc->SetModifiedFlag(true);
    SetCapture();
    m_bPressed = true;
}

void CDauberyView::DrawShape(CDC* dc, CPoint a, CPoint b, int tool, int roundCorner)
{
    switch (tool) {
    case ID_TOOL_LINE:
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
        break;
    case ID_TOOL_RECT:
        dc->Rectangle(a.x, a.y, b.x, b.y);
        break;
    case ID_TOOL_ROUNDRECT:
        dc->RoundRect(a.x, a.y, b.x, b.y, roundCorner, roundCorner);
        break;
    case ID_TOOL_ELLIPSE:
        dc->Ellipse(a.x, a.y, b.x, b.y);
        break;
    default:
        break;
    }
}

namespace {
int FillStyleOf(const CToolSettings* st, int tool)
{
    if (tool == ID_TOOL_RECT)
        return st->m_nRectFill;
    if (tool == ID_TOOL_ROUNDRECT)
        return st->m_nRoundRectFill;
    if (tool == ID_TOOL_ELLIPSE)
        return st->m_nEllipseFill;
    return 0;
}

// Pen and brush of a shape; the brush is null for outline-only figures.
void MakeShapeTools(const CToolSettings* st, int tool, int width, CPen& pen, CBrush& brush)
{
    int style = tool == ID_TOOL_LINE ? PS_SOLID : st->m_nShapePenStyle;
    pen.CreatePen(style, width, st->m_crFore);
    int fill = FillStyleOf(st, tool);
    if (tool != ID_TOOL_LINE && fill == 1)
        brush.CreateSolidBrush(st->m_crFore);
    else if (tool != ID_TOOL_LINE && fill == 2)
        brush.CreateSolidBrush(st->m_crBack);
    else
        brush.CreateStockObject(NULL_BRUSH);
}
} // namespace

void CDauberyView::ShapeMove(CPoint p)
{
    CToolSettings* st = Settings();
    int tool = st->m_nCurrentTool;
    CClientDC dc(this);
    int oldRop = dc.SetROP2(R2_NOTXORPEN);
    CPen pen;
    CBrush brush;
    MakeShapeTools(st, tool, st->m_nLineWidth * m_nZoom, pen, brush);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPoint s = GetDeviceScrollPosition();
    auto draw = [&](CPoint end) {
        DrawShape(&dc, CPoint(m_ptAnchor.x - s.x, m_ptAnchor.y - s.y), CPoint(end.x - s.x, end.y - s.y), tool,
                  15);
    };
    CPoint next = WindowToZoomed(p);
    if (tool == ID_TOOL_LINE) {
        draw(m_ptCurrent);
        m_ptCurrent = next;
        draw(m_ptCurrent);
    } else {
        if (!m_bNoOutlineYet)
            draw(m_ptCurrent);
        m_bNoOutlineYet = false;
        m_ptCurrent = next;
        draw(m_ptCurrent);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}

void CDauberyView::ShapeUp(CPoint p)
{
    CToolSettings* st = Settings();
    int tool = st->m_nCurrentTool;
    m_ptCurrent = WindowToZoomed(p);
    CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    if (CDC* dc = pic.GetDrawingDC(nullptr, true)) {
        CPen pen;
        CBrush brush;
        MakeShapeTools(st, tool, st->m_nLineWidth, pen, brush);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPoint a(m_ptAnchor.x / m_nZoom, m_ptAnchor.y / m_nZoom);
        CPoint b(m_ptCurrent.x / m_nZoom, m_ptCurrent.y / m_nZoom);
        DrawShape(dc, a, b, tool, 15 / m_nZoom);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    pic.ReleaseDrawingDC();
    Invalidate(true);
    UpdateWindow();
}
