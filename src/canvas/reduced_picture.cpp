/*
 * Keeps a shrunken copy of a canvas current while redoing as little as it can. MarkStale gathers
 * changed canvas pixels into one rectangle; Refresh chooses between a full rebuild and that
 * rectangle, turns pixels into block numbers and hands them to ReduceOnAllCores. That splits the
 * block rows among threads, each running Reduce, which sums the source pixels of one row of blocks
 * and then divides. The threads share source and target but write separate rows, so nothing is
 * locked.
 */
#include "canvas/reduced_picture.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "canvas/core_bands.h"
#include "canvas/pixel_format.h"

namespace {

// One setting for all reduced pictures; 0 means ask AvailableCores at each reduction.
std::atomic<int> g_threads{0};

// Rows lie bottom-up: in a canvas 10 high, y = 0 is the tenth row in memory.
const BYTE* SourceRow(const CDIBSectionLite& canvas, int y)
{
    return canvas.m_pBits + canvas.Stride() * static_cast<std::size_t>(canvas.Height() - 1 - y);
}

// One entry per block of the current block row, counted from the first block asked for. With
// transparency a colour sum reaches at most 255 * 255 * k * k, which 32 bits hold for k up to 256.
struct Sums {
    std::vector<unsigned> r, g, b, a;
    explicit Sums(std::size_t n) : r(n), g(n), b(n), a(n) {}
};

// Adds source row y, columns x0..x1-1, into the sums of its blocks; `read(row, x, r, g, b)`
// gives a pixel's channels.
template <class Read> void AddRow(const BYTE* row, int x0, int x1, int shrink, Sums& s, Read read)
{
    // x0 must be the first column of a block, since blocks are counted from it. With x0 = 0, x1 =
    // 10 and shrink = 4 they cover columns 0-3, 4-7 and 8-9.
    std::size_t i = 0;
    for (int bx = x0; bx < x1; bx += shrink, ++i) {
        unsigned r = 0, g = 0, b = 0;
        const int end = std::min(bx + shrink, x1);
        for (int x = bx; x < end; ++x) {
            unsigned pr, pg, pb;
            read(row, x, pr, pg, pb);
            r += pr;
            g += pg;
            b += pb;
        }
        s.r[i] += r;
        s.g[i] += g;
        s.b[i] += b;
    }
}

// A picture with transparency: colours weighted by opacity, so the invisible colours
// of transparent pixels do not tint the block.
void AddAlphaRow(const BYTE* row, int x0, int x1, int shrink, Sums& s)
{
    std::size_t i = 0;
    for (int bx = x0; bx < x1; bx += shrink, ++i) {
        const int end = std::min(bx + shrink, x1);
        for (int x = bx; x < end; ++x) {
            const BYTE* p = row + 4 * static_cast<std::size_t>(x);
            // The fourth byte is transparency, 0 being opaque, so it is inverted to serve as a
            // weight.
            const unsigned a = 255u - p[3];
            s.b[i] += p[0] * a;
            s.g[i] += p[1] * a;
            s.r[i] += p[2] * a;
            s.a[i] += a;
        }
    }
}

} // namespace

void CReducedPicture::MarkStale(const RECT& canvasRect)
{
    CRect r(canvasRect);
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    // Only a bounding rectangle is kept, so two small marks in opposite corners make everything
    // between them stale. Clipping to the canvas waits until Refresh.
    m_stale.UnionRect(m_stale, r);
}

bool CReducedPicture::Refresh(const CDIBSectionLiteEx& source, int shrink)
{
    if (source.IsEmpty() || shrink < 1)
        return false;
    const int w = source.Width(), h = source.Height();
    const int rw = (w + shrink - 1) / shrink, rh = (h + shrink - 1) / shrink;
    // The source is recognised by buffer address, size, depth and alpha flag. New pixels in the
    // same buffer, or new palette colours, go unnoticed here and need a mark from the caller.
    if (m_nShrink != shrink || m_pSourceBits != source.m_pBits || m_nSourceWidth != w ||
        m_nSourceHeight != h || m_nSourceBitCount != source.BitCount() || m_bAlpha != source.HasAlpha() ||
        IsEmpty() || Width() != rw || Height() != rh)
        m_bAllStale = true;
    if (m_bAllStale) {
        BITMAPINFOHEADER info = PlainBitmapHeader(rw, rh, 32);
        // On failure m_bAllStale stays set, so the next call tries the whole rebuild again.
        if (!Create(&info, nullptr, nullptr, true))
            return false;
        m_bAlpha = source.HasAlpha();
        m_nShrink = shrink;
        m_pSourceBits = source.m_pBits;
        m_nSourceWidth = w;
        m_nSourceHeight = h;
        m_nSourceBitCount = source.BitCount();
        m_bAllStale = false;
        m_stale.SetRectEmpty();
        ReduceOnAllCores(source, 0, 0, rw, rh);
        return true;
    }
    CRect stale;
    stale.IntersectRect(m_stale, CRect(0, 0, w, h));
    m_stale.SetRectEmpty();
    // Left and top round down, right and bottom up, so a block touched in part is averaged whole:
    // at shrink 4, columns 5 to 8 (right = 9) give blocks 1 and 2.
    if (!stale.IsRectEmpty())
        ReduceOnAllCores(source, stale.left / shrink, stale.top / shrink, (stale.right + shrink - 1) / shrink,
                         (stale.bottom + shrink - 1) / shrink);
    return true;
}

void CReducedPicture::SetThreads(int threads)
{
    g_threads = std::max(threads, 0);
}

void CReducedPicture::ReduceOnAllCores(const CDIBSectionLiteEx& source, int bx0, int by0, int bx1, int by1)
{
    // Below a few million canvas pixels a thread costs more than it saves.
    const long long pixels = static_cast<long long>(bx1 - bx0) * (by1 - by0) * m_nShrink * m_nShrink;
    const int cores = g_threads > 0 ? g_threads.load() : AvailableCores();
    // One part plus one for each full 2^21 pixels, but no more than there are cores or block rows:
    // 4096 x 4096 pixels allow 9 parts, which 8 cores cut to 8.
    const int parts = static_cast<int>(std::min<long long>({cores, by1 - by0, pixels / (1 << 21) + 1}));
    if (parts <= 1) {
        Reduce(source, bx0, by0, bx1, by1);
        return;
    }
    // Each thread averages its own rows of blocks.
    std::vector<std::thread> threads;
    const int rows = by1 - by0;
    // Neighbouring parts compute the same boundary, leaving no gap or overlap: 10 rows in 3 parts
    // split into 0-2, 3-5 and 6-9. Part 0 stays with the calling thread.
    for (int i = 1; i < parts; ++i)
        threads.emplace_back(
            [&, i] { Reduce(source, bx0, by0 + rows * i / parts, bx1, by0 + rows * (i + 1) / parts); });
    Reduce(source, bx0, by0, bx1, by0 + rows / parts);
    // The threads hold references to this call's arguments and locals, so they must end before it
    // returns.
    for (std::thread& t : threads)
        t.join();
}

void CReducedPicture::Reduce(const CDIBSectionLiteEx& source, int bx0, int by0, int bx1, int by1)
{
    const int k = m_nShrink;
    const int w = source.Width(), h = source.Height();
    const int x0 = bx0 * k, x1 = std::min(w, bx1 * k);
    const std::size_t blocks = static_cast<std::size_t>(bx1 - bx0);
    Sums sums(blocks);
    const MaskLayout masks = MaskLayout::Of(source);
    const bool plain32 = source.BitCount() == 32 && masks.red.mask == 0xFF0000 &&
                         masks.green.mask == 0xFF00 && masks.blue.mask == 0xFF;
    const RGBQUAD* colors = SectionColors(source);
    const int bitCount = source.BitCount();
    const bool alpha = source.HasAlpha() && plain32;
    for (int by = by0; by < by1; ++by) {
        std::fill(sums.r.begin(), sums.r.end(), 0u);
        std::fill(sums.g.begin(), sums.g.end(), 0u);
        std::fill(sums.b.begin(), sums.b.end(), 0u);
        std::fill(sums.a.begin(), sums.a.end(), 0u);
        const int y0 = by * k, y1 = std::min(h, y0 + k);
        for (int y = y0; y < y1; ++y) {
            const BYTE* row = SourceRow(source, y);
            if (alpha) {
                AddAlphaRow(row, x0, x1, k, sums);
            } else if (bitCount == 24) {
                AddRow(row, x0, x1, k, sums, [](const BYTE* p, int x, unsigned& r, unsigned& g, unsigned& b) {
                    p += 3 * static_cast<std::size_t>(x);
                    b = p[0], g = p[1], r = p[2];
                });
            } else if (plain32) {
                AddRow(row, x0, x1, k, sums, [](const BYTE* p, int x, unsigned& r, unsigned& g, unsigned& b) {
                    p += 4 * static_cast<std::size_t>(x);
                    b = p[0], g = p[1], r = p[2];
                });
            } else if (bitCount <= 8) {
                AddRow(row, x0, x1, k, sums,
                       [&](const BYTE* p, int x, unsigned& r, unsigned& g, unsigned& b) {
                           const RGBQUAD& q = colors[LoadIndex(p, x, bitCount)];
                           b = q.rgbBlue, g = q.rgbGreen, r = q.rgbRed;
                       });
            } else {
                AddRow(row, x0, x1, k, sums, [&](const BYTE*, int x, unsigned& r, unsigned& g, unsigned& b) {
                    const COLORREF c = source.ReadPixel(x, y);
                    r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                });
            }
        }
        BYTE* out = m_pBits + Stride() * static_cast<std::size_t>(Height() - 1 - by) +
                    4 * static_cast<std::size_t>(bx0);
        for (std::size_t i = 0; i < blocks; ++i) {
            const int bx = bx0 + static_cast<int>(i);
            // Edge blocks divide by the pixels they really have: a 10 x 10 canvas at k = 4 has a
            // corner block of 2 x 2, so 4. Adding half the divisor rounds to nearest.
            const unsigned count = static_cast<unsigned>((std::min(w, bx * k + k) - bx * k) * (y1 - y0));
            const unsigned half = count / 2;
            if (alpha) {
                const unsigned a = sums.a[i];
                for (int c = 0; c < 3; ++c) {
                    const unsigned sum = c == 0 ? sums.b[i] : c == 1 ? sums.g[i] : sums.r[i];
                    // An opaque 200 beside a fully transparent pixel gives (200 * 255 + 127) / 255
                    // = 200, undimmed, and a fourth byte of 255 - 128 = 127. A wholly transparent
                    // block has no weight to divide by and gets colour 0.
                    out[4 * i + c] = static_cast<BYTE>(a ? (sum + a / 2) / a : 0);
                }
                out[4 * i + 3] = static_cast<BYTE>(255 - (a + half) / count);
                continue;
            }
            out[4 * i] = static_cast<BYTE>((sums.b[i] + half) / count);
            out[4 * i + 1] = static_cast<BYTE>((sums.g[i] + half) / count);
            out[4 * i + 2] = static_cast<BYTE>((sums.r[i] + half) / count);
            out[4 * i + 3] = 0;
        }
    }
}
