// CReducedPicture: a picture shown below its size, each pixel the area average of a
// k x k block of canvas pixels (fewer at the right and bottom edges). Only blocks marked
// stale are read again, so a repaint after a stroke reads what the stroke touched.
#pragma once

#include "canvas/dib_section_lite_ex.h"

class CReducedPicture : public CDIBSectionLite {
public:
    // Brings the reduction of `source` at 1/`shrink` up to date: whole when the source
    // is another picture (other rows, size or depth) than last time, else the stale blocks.
    // False when the reduced image cannot be made.
    bool Refresh(const CDIBSectionLiteEx& source, int shrink);
    // Canvas pixels that changed since the last refresh.
    void MarkStale(const RECT& canvasRect);
    void MarkAllStale() { m_bAllStale = true; }
    int Shrink() const { return m_nShrink; }
    // The threads a big reduction is shared among: 0, the default, for every core.
    static void SetThreads(int threads);

private:
    // Averages the blocks bx0..bx1-1 by by0..by1-1 of the source into the image.
    void ReduceOnAllCores(const CDIBSectionLiteEx& source, int bx0, int by0, int bx1, int by1);
    void Reduce(const CDIBSectionLiteEx& source, int bx0, int by0, int bx1, int by1);

    int m_nShrink = 0;
    const BYTE* m_pSourceBits = nullptr;
    int m_nSourceWidth = 0;
    int m_nSourceHeight = 0;
    int m_nSourceBitCount = 0;
    bool m_bAllStale = true;
    CRect m_stale;
};
