/*
 * Works out a scroll bar's geometry once, in the constructor, and paints and hit-tests from it.
 * Arrow, thumb start and thumb size are offsets along the bar, so both orientations share the
 * arithmetic. DragPosition only computes a position; applying it is the owner's part.
 */
#include "platform/framework/scroll_bar.h"

#include <algorithm>

#include "platform/framework/system_colors.h"

namespace {
void DrawBox(CDC* dc, const CRect& r, int scale)
{
    CRect face = r;
    dc->FillSolidRect(&face, SysColors().face);
    CBrush dark(SysColors().dark);
    CRect edge(r.left, r.bottom - scale, r.right, r.bottom);
    dc->FillRect(&edge, &dark);
    edge = CRect(r.right - scale, r.top, r.right, r.bottom);
    dc->FillRect(&edge, &dark);
}
} // namespace

ScrollBar::ScrollBar(const CRect& bar, bool horizontal, int total, int page, int pos, int scale)
    : m_bar(bar), m_bHorizontal(horizontal), m_nTotal(total), m_nPage(page), m_nScale(std::max(1, scale))
{
    const int length = horizontal ? bar.Width() : bar.Height();
    const int thickness = horizontal ? bar.Height() : bar.Width();
    // A bar too short for two square arrows gives each half of it.
    m_nArrow = std::max(0, std::min(thickness, length / 2));
    const int track = std::max(0, length - 2 * m_nArrow);
    // The thumb takes page / total of the track, at least 8 scaled pixels if the track has them,
    // and all of it when there is nothing to scroll. Example at scale 1: a bar 200 long and 16
    // thick, total 100, page 20, pos 40 has arrows of 16, a track of 168 and a thumb of 33; it
    // starts at 16 + 135 * 40 / 80 = 83.
    int thumb = total > 0
                    ? std::max(8 * m_nScale, static_cast<int>(static_cast<long long>(track) * page / total))
                    : track;
    thumb = std::min(thumb, track);
    // At least 1, so the division below holds when everything fits on one page.
    const int range = std::max(1, total - page);
    m_nThumbStart = m_nArrow + static_cast<int>(static_cast<long long>(track - thumb) *
                                                std::clamp(pos, 0, range) / range);
    m_nThumbSize = thumb;
}

int ScrollBar::Along(CPoint p) const
{
    return m_bHorizontal ? p.x - m_bar.left : p.y - m_bar.top;
}

ScrollBar::Part ScrollBar::HitTest(CPoint p) const
{
    if (m_bar.IsRectEmpty() || !m_bar.PtInRect(p))
        return Part::None;
    const int along = Along(p);
    const int length = m_bHorizontal ? m_bar.Width() : m_bar.Height();
    // The zones are tested outwards in, arrows first, so what passes all four tests can only be
    // the thumb.
    if (along < m_nArrow)
        return Part::LineBack;
    if (along >= length - m_nArrow)
        return Part::LineForward;
    if (along < m_nThumbStart)
        return Part::PageBack;
    if (along >= m_nThumbStart + m_nThumbSize)
        return Part::PageForward;
    return Part::Thumb;
}

int ScrollBar::DragPosition(int startPos, int moved) const
{
    const int length = m_bHorizontal ? m_bar.Width() : m_bar.Height();
    // The track left free by the thumb stands for the whole scroll range: with 135 free pixels for
    // 80 positions, a move of 27 adds 16. The result is not clamped and may lie below 0 or past
    // the end.
    const int track = std::max(1, length - 2 * m_nArrow - m_nThumbSize);
    return startPos +
           static_cast<int>(static_cast<long long>(moved) * std::max(0, m_nTotal - m_nPage) / track);
}

CRect ScrollBar::ThumbRect() const
{
    if (m_bHorizontal)
        return CRect(m_bar.left + m_nThumbStart, m_bar.top, m_bar.left + m_nThumbStart + m_nThumbSize,
                     m_bar.bottom);
    return CRect(m_bar.left, m_bar.top + m_nThumbStart, m_bar.right,
                 m_bar.top + m_nThumbStart + m_nThumbSize);
}

void ScrollBar::Paint(CDC* dc) const
{
    if (m_bar.IsRectEmpty())
        return;
    CRect bar = m_bar;
    dc->FillSolidRect(&bar, SysColors().checkedFace);
    CRect a1, a2;
    if (m_bHorizontal) {
        a1 = CRect(bar.left, bar.top, bar.left + m_nArrow, bar.bottom);
        a2 = CRect(bar.right - m_nArrow, bar.top, bar.right, bar.bottom);
    } else {
        a1 = CRect(bar.left, bar.top, bar.right, bar.top + m_nArrow);
        a2 = CRect(bar.left, bar.bottom - m_nArrow, bar.right, bar.bottom);
    }
    const int s = m_nScale;
    DrawBox(dc, a1, s);
    DrawBox(dc, a2, s);
    if (m_nThumbSize > 0)
        DrawBox(dc, ThumbRect(), s);
    // Arrow heads: four rows of a small triangle centred in each box, each of its pixels
    // an s x s block, so the head at scale s is the one at 1 enlarged about the centre.
    CBrush black(SysColors().text);
    const CPoint c1((a1.left + a1.right) / 2, (a1.top + a1.bottom) / 2);
    const CPoint c2((a2.left + a2.right) / 2, (a2.top + a2.bottom) / 2);
    // Slice i is one block long along the bar and 2 * i + 1 blocks across, so 1, 3, 5 and 7. The
    // first head widens towards the bar's middle and points back; the second is its mirror image
    // and points forward.
    for (int i = 0; i < 4; ++i) {
        CRect t1, t2;
        if (m_bHorizontal) {
            t1 = CRect(c1.x + (i - 2) * s, c1.y - i * s, c1.x + (i - 1) * s, c1.y + (i + 1) * s);
            t2 = CRect(c2.x + (1 - i) * s, c2.y - i * s, c2.x + (2 - i) * s, c2.y + (i + 1) * s);
        } else {
            t1 = CRect(c1.x - i * s, c1.y + (i - 2) * s, c1.x + (i + 1) * s, c1.y + (i - 1) * s);
            t2 = CRect(c2.x - i * s, c2.y + (1 - i) * s, c2.x + (i + 1) * s, c2.y + (2 - i) * s);
        }
        dc->FillRect(&t1, &black);
        dc->FillRect(&t2, &black);
    }
}
