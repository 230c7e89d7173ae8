/*
 * Default steps for tools that don't need them: each reports an empty rectangle and leaves the
 * host untouched.
 */
#include "tools/tool.h"

CRect& CTool::OnMove(CRect& dirty, CToolHost&, CPoint)
{
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CTool::OnRelease(CRect& dirty, CToolHost&, CPoint)
{
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CTool::OnTimer(CRect& dirty, CToolHost&)
{
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CTool::OnCancel(CRect& dirty, CToolHost&)
{
    dirty.SetRectEmpty();
    return dirty;
}
