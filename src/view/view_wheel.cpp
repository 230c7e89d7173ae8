// The view's wheel and keyboard: Ctrl+wheel and Ctrl+Plus/Minus/0 zoom, the rest scrolls.
#include <algorithm>
#include <iterator>

#include "platform/framework/window_system.h"
#include "tools/tool_settings.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
constexpr int kZoomLevels[] = {1, 2, 4};

int LevelIndex(int zoom)
{
    const int* at = std::find(std::begin(kZoomLevels), std::end(kZoomLevels), zoom);
    return at == std::end(kZoomLevels) ? 0 : static_cast<int>(at - std::begin(kZoomLevels));
}
} // namespace

bool CDauberyView::StepZoom(int steps, CPoint anchor)
{
    CToolSettings* st = Settings();
    if (m_bPressed || !st || steps == 0)
        return false;
    int last = static_cast<int>(std::size(kZoomLevels)) - 1;
    int zoom = kZoomLevels[std::clamp(LevelIndex(m_nZoom) + steps, 0, last)];
    // The text tool works at zoom 1 only, as the tool palette keeps it.
    const CToolRow* row = FindToolRow(static_cast<UINT>(st->m_nCurrentTool));
    if (zoom == m_nZoom || (row && row->onlyAtZoom1 && zoom != 1))
        return false;
    // A selection's frame lives in window coordinates of the old zoom.
    EndSelection(true);
    CPoint zoomed = WindowToZoomed(anchor);
    long long x = static_cast<long long>(zoomed.x) * zoom / m_nZoom - anchor.x;
    long long y = static_cast<long long>(zoomed.y) * zoom / m_nZoom - anchor.y;
    SetZoom(zoom);
    ScrollToPosition(CPoint(static_cast<LONG>(std::clamp<long long>(x, 0, 0x3FFFFFFF)),
                            static_cast<LONG>(std::clamp<long long>(y, 0, 0x3FFFFFFF))));
    // The zoom tool's option picture shows the zoom.
    if (row && row->optionIsZoom)
        st->OnToolCommand(row->id);
    return true;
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

void CDauberyView::OnKeyDown(UINT vk, UINT modifiers)
{
    if (m_bPressed) {
        if (vk == VK_ESCAPE && modifiers == 0)
            CancelPress();
        return;
    }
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
        case '0':
            StepZoom(-LevelIndex(m_nZoom), centre);
            return;
        default:
            break;
        }
    }
    ScrollByKey(vk, modifiers);
}
