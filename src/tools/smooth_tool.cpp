/*
 * Blends a square block of the picture step by step along the stylus path. Down only records the
 * start, so a tap without movement blends nothing; Move walks from m_ptLast to the new point and
 * blends at each pixel step.
 */
#include "tools/smooth_tool.h"

#include <algorithm>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "tools/line_walk.h"
#include "tools/tool_host.h"

CRect& CSmoothTool::Down(CRect& dirty, int x, int y)
{
    m_ptLast = CPoint(x, y);
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CSmoothTool::Move(CRect& dirty, int x, int y)
{
    dirty.SetRectEmpty();
    if (m_ptLast == CPoint(x, y)) {
        return dirty;
    }
    CDIBSectionLiteEx& picture = m_pCanvas->Picture();
    // A negative block counts as 0, which skips the blending but still advances the point and
    // marks the document.
    const int block = m_nBlock > 0 ? m_nBlock : 0;
    const int c = block / 2;
    if (block > 0) {
        // One buffer of block * block pixels serves the whole walk; the cast makes the product a
        // size_t rather than an int.
        std::vector<COLORREF> buffer(static_cast<std::size_t>(block) * block);
        // Each block blended lies between the two corners of the walk.
        m_pCanvas->WillChange(CRect(std::min(m_ptLast.x, x) - c, std::min(m_ptLast.y, y) - c,
                                    std::max(m_ptLast.x, x) - c + block,
                                    std::max(m_ptLast.y, y) - c + block));
        // The block's corner follows the stylus shifted by (-c, -c).
        WalkLine(CPoint(m_ptLast.x - c, m_ptLast.y - c), CPoint(x - c, y - c), [&](CPoint from, CPoint to) {
            // With block 5, moving from (10, 10) to (14, 11) walks the corner from (8, 8) to (12,
            // 9) in four steps.
            CDIBSectionLiteEx::BlendBlock(picture, from.x, from.y, to.x, to.y, block, buffer.data());
        });
    }
    m_ptLast = CPoint(x, y);
    m_pCanvas->SetModifiedFlag(true);
    dirty.SetRect(0, 0, picture.Width(), picture.Height());
    return dirty;
}

CRect& CSmoothTool::Timer(CRect& dirty)
{
    dirty.SetRectEmpty();
    return dirty;
}
