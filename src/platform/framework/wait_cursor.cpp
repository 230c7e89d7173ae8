/*
 * Counts the living objects and switches the busy cursor only when the count leaves or reaches
 * zero, unless a pause holds it off.
 */
#include "platform/framework/wait_cursor.h"

#include "platform/framework/window_system.h"

namespace {
int g_depth = 0;
bool g_paused = false;

void Show(bool busy)
{
    if (IWindowSystem* ws = Framework::WindowSystem())
        ws->SetBusyCursor(busy);
}
} // namespace

CWaitCursor::CWaitCursor()
{
    if (g_depth++ == 0 && !g_paused)
        Show(true);
}

CWaitCursor::~CWaitCursor()
{
    if (--g_depth == 0 && !g_paused)
        Show(false);
}

bool CWaitCursor::Shown()
{
    return g_depth > 0 && !g_paused;
}

// A pause inside another finds no cursor shown, so it records false and leaves the restoring to
// the outer one.
CWaitCursor::Pause::Pause() : m_paused(Shown())
{
    if (m_paused) {
        g_paused = true;
        Show(false);
    }
}

CWaitCursor::Pause::~Pause()
{
    if (!m_paused)
        return;
    g_paused = false;
    if (g_depth > 0)
        Show(true);
}
