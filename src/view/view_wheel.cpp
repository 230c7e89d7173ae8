// The view's wheel and keyboard: Ctrl+wheel and Ctrl+Plus/Minus/0 zoom, tools' letters
// pick them, the rest scrolls.
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/framework/window_system.h"
#include "tools/tool_settings.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
// A level as a signed scale: n > 0 magnifies n times, -n shows 1/n.
constexpr int kZoomLevels[] = {-8, -4, -2, 1, 2, 4, 8, 16, 32};

int ScaleOf(int zoom, int shrink)
{
    return shrink > 1 ? -shrink : zoom;
}

// Orders scales from the smallest view up: -64 < ... < -2 < 1 < 2 < ... < 32.
double FactorOf(int scale)
{
    return scale < 0 ? -1.0 / scale : scale;
}
} // namespace

bool CDauberyView::StepZoom(int steps, CPoint anchor)
{
    if (m_bPressed || !Settings() || steps == 0)
        return false;
    // The levels, with fit first when it lies below the smallest of them.
    std::vector<int> levels(std::begin(kZoomLevels), std::end(kZoomLevels));
    const int fit = FitShrink();
    if (fit > -kZoomLevels[0])
        levels.insert(levels.begin(), -fit);
    const double now = FactorOf(ScaleOf(m_nZoom, m_nShrink));
    // A scale between levels (an earlier fit) steps to the level next to it.
    int at = 0;
    const int last = static_cast<int>(levels.size()) - 1;
    while (at < last && FactorOf(levels[static_cast<std::size_t>(at)]) < now)
        ++at;
    if (FactorOf(levels[static_cast<std::size_t>(at)]) > now && steps > 0)
        --steps;
    const int scale = levels[static_cast<std::size_t>(std::clamp(at + steps, 0, last))];
    // Below the smallest level (a fit in a window since made larger) a step out stays.
    if (steps < 0 ? FactorOf(scale) > now : FactorOf(scale) < now)
        return false;
    return ZoomTo(scale > 0 ? scale : 1, scale < 0 ? -scale : 1, anchor);
}

bool CDauberyView::ZoomTo(int zoom, int shrink, CPoint anchor)
{
    CToolSettings* st = Settings();
    if (m_bPressed || !st || (zoom == m_nZoom && shrink == m_nShrink))
        return false;
    // The text tool works at zoom 1 only, as the tool palette keeps it; a reduced view
    // shows its box as well.
    const CToolRow* row = FindToolRow(static_cast<UINT>(st->m_nCurrentTool));
    if (row && row->onlyAtZoom1 && zoom != 1)
        return false;
    // A selection's frame lives in window coordinates of the old zoom.
    EndSelection(true);
    CPoint zoomed = WindowToZoomed(anchor);
    // zoomed' = zoomed x (zoom / shrink) / (old zoom / old shrink).
    const long long num = static_cast<long long>(zoom) * m_nShrink;
    const long long den = static_cast<long long>(m_nZoom) * shrink;
    long long x = zoomed.x * num / den - anchor.x;
    long long y = zoomed.y * num / den - anchor.y;
    if (shrink > 1)
        SetShrink(shrink);
    else
        SetZoom(zoom);
    ScrollToPosition(CPoint(static_cast<LONG>(std::clamp<long long>(x, 0, 0x3FFFFFFF)),
                            static_cast<LONG>(std::clamp<long long>(y, 0, 0x3FFFFFFF))));
    // The zoom tool's option picture shows the zoom.
    if (row && row->optionIsZoom)
        st->OnToolCommand(row->id);
    return true;
}

namespace {
CPoint Centre(const CWnd& wnd)
{
    CRect client;
    wnd.GetClientRect(&client);
    return CPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2);
}
} // namespace

void CDauberyView::OnViewFit()
{
    ZoomTo(1, FitShrink(), Centre(*this));
}

void CDauberyView::OnViewActualSize()
{
    ZoomTo(1, 1, Centre(*this));
}

void CDauberyView::OnViewZoom8()
{
    ZoomTo(8, 1, Centre(*this));
}

void CDauberyView::OnViewZoom16()
{
    ZoomTo(16, 1, Centre(*this));
}

void CDauberyView::OnViewZoom32()
{
    ZoomTo(32, 1, Centre(*this));
}

void CDauberyView::OnUpdateViewZoom8(CCmdUI* ui)
{
    ui->SetCheck(m_nZoom == 8);
}

void CDauberyView::OnUpdateViewZoom16(CCmdUI* ui)
{
    ui->SetCheck(m_nZoom == 16);
}

void CDauberyView::OnUpdateViewZoom32(CCmdUI* ui)
{
    ui->SetCheck(m_nZoom == 32);
}

void CDauberyView::OnViewGrid()
{
    m_bShowGrid = !m_bShowGrid;
    if (m_nZoom >= kGridZoom)
        Invalidate(false);
}

void CDauberyView::OnUpdateViewGrid(CCmdUI* ui)
{
    ui->SetCheck(m_bShowGrid);
}

void CDauberyView::OnUpdateViewFit(CCmdUI* ui)
{
    ui->SetCheck(m_nZoom == 1 && m_nShrink == FitShrink());
}

void CDauberyView::OnUpdateViewActualSize(CCmdUI* ui)
{
    ui->SetCheck(m_nZoom == 1 && m_nShrink == 1);
}

bool CDauberyView::OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p)
{
    if (m_bPressed)
        return true;
    if (!(modifiers & MOD_CONTROL))
        return CScrollView::OnMouseWheel(modifiers, dx, dy, p);
    m_nZoomWheelRest += dy ? dy : dx;
    int steps = m_nZoomWheelRest / WHEEL_DELTA;
    m_nZoomWheelRest %= WHEEL_DELTA;
    StepZoom(steps, p);
    return true;
}

bool CDauberyView::OnToolKey(UINT vk, UINT modifiers)
{
    // Typed text stays text, and a letter with Ctrl or Alt is a command's.
    if (m_pTextEdit || (modifiers & (MOD_CONTROL | MOD_ALT)))
        return false;
    const CToolRow* row = FindToolRowByKey(vk);
    if (!row)
        return false;
    if (CWnd* top = GetTopLevel())
        top->OnCommand(row->id, 0);
    return true;
}

void CDauberyView::OnKeyDown(UINT vk, UINT modifiers)
{
    if (OnCursorKey(vk, modifiers))
        return;
    if (m_bPressed) {
        if (vk == VK_ESCAPE && modifiers == 0)
            CancelPress();
        return;
    }
    if (OnToolKey(vk, modifiers))
        return;
    CRect client;
    GetClientRect(&client);
    CPoint centre((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    if (modifiers == MOD_CONTROL || modifiers == (MOD_CONTROL | MOD_SHIFT)) {
        switch (vk) {
        case VK_OEM_PLUS:
            StepZoom(1, centre);
            return;
        case VK_OEM_MINUS:
            StepZoom(-1, centre);
            return;
        default:
            break;
        }
    }
    // The arrows move the keyboard cursor; with Ctrl they scroll a line.
    const bool arrow = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
    ScrollByKey(vk, arrow ? modifiers & ~MOD_CONTROL : modifiers);
}
