// Block transfers: nearest-pixel copies between any two depths.
//
// An extent e from origin o covers o, o + 1, ... o + e - 1 when e > 0 and
// o, o - 1, ... o + e + 1 when e < 0; the k-th destination pixel along it takes
// source pixel floor((k + 1/2) * |source extent| / |destination extent|).
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/pixel_format.h"

namespace {

// One axis of a transfer after clipping. source[i] belongs to destination pixel d0 + i, so
// source.size() equals d1 - d0. The fields mean something only after MapAxis has returned true; on
// false the source list is empty and the range is left as it was.
struct Axis {
    std::vector<int> source; // source coordinate per destination pixel d0 .. d1 - 1
    int d0 = 0, d1 = 0;
    bool identity = false; // source = destination + constant, increasing
};

// Destination pixels inside [clipLo, clipHi) whose source lies in [0, size).
bool MapAxis(long long o, long long e, long long so, long long se, int clipLo, int clipHi, int size,
             Axis* axis)
{
    const long long n = e < 0 ? -e : e;
    const long long sn = se < 0 ? -se : se;
    // Lowest covered pixel, so that lo .. lo + n - 1 is the extent in rising order whatever its
    // sign. With o = 10 and e = -3 the pixels are 10, 9, 8, which gives lo = 8 and an exclusive
    // end of 11.
    const long long lo = e > 0 ? o : o + e + 1;
    long long from = std::max<long long>(lo, clipLo), to = std::min<long long>(lo + n, clipHi);
    axis->source.clear();
    int first = -1, last = -1;
    for (long long d = from; d < to; ++d) {
        long long k = e > 0 ? d - o : o - d;
        // The half-pixel centre is kept in integers by doubling both sides, and no operand is
        // negative, so the division rounds down. Two source pixels spread over four give 2/8, 6/8,
        // 10/8, 14/8 for k = 0 .. 3, that is 0, 0, 1, 1.
        long long ks = (2 * k + 1) * sn / (2 * n);
        long long s = se > 0 ? so + ks : so - ks;
        if (s < 0 || s >= size) {
            if (first >= 0)
                break; // the mapping is monotonic: nothing further is inside
            continue;
        }
        if (first < 0)
            first = static_cast<int>(d);
        last = static_cast<int>(d);
        axis->source.push_back(static_cast<int>(s));
    }
    if (first < 0)
        return false;
    axis->d0 = first;
    axis->d1 = last + 1;
    // With equal extents ks is k itself, so the source is a plain shift of the destination. Two
    // negative extents would also be a shift, but they are not flagged and take the general path.
    axis->identity = e > 0 && se > 0 && n == sn;
    return true;
}

// Copies a whole section when source and destination are one surface.
HBITMAP Snapshot(const DibSection& src)
{
    HBITMAP copy = CreateDIBSection(&src.header, src.colors, nullptr);
    if (!copy)
        return nullptr;
    if (src.BitCount() == 16 || src.BitCount() == 32)
        std::memcpy(copy->masks, src.masks, sizeof src.masks);
    // The copy is made from the same header, so its stride and byteSize agree with the source and
    // the pixels can move as one block.
    std::memcpy(copy->bits, src.bits, src.byteSize);
    return copy;
}

} // namespace

bool CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop)
{
    return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

bool CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop)
{
    // The source is read for SRCCOPY alone; another code goes to PatBlt with just the destination
    // rectangle, and src may then be null.
    if (rop != SRCCOPY)
        return PatBlt(x, y, w, h, rop);
    DibSection* dst;
    RECT clip;
    if (!src || !src->m_valid || !src->m_bitmap || !src->m_bitmap->bits || !DeviceTarget(&dst, &clip))
        return false;
    // An empty extent covers no pixel and counts as success, but only after the source and the
    // target have been found usable.
    if (w == 0 || h == 0 || sw == 0 || sh == 0)
        return true;
    DibSection* from = src->m_bitmap;
    const POINT ds = Shift(), ss = src->Shift();
    Axis ax, ay;
    // The shift is added in 64 bits so that it cannot overflow. False from either axis means no
    // visible destination pixel has a source inside the bitmap, which is success with nothing
    // painted.
    if (!MapAxis(static_cast<long long>(x) + ds.x, w, static_cast<long long>(sx) + ss.x, sw, clip.left,
                 clip.right, from->Width(), &ax) ||
        !MapAxis(static_cast<long long>(y) + ds.y, h, static_cast<long long>(sy) + ss.y, sh, clip.top,
                 clip.bottom, from->Height(), &ay))
        return true;

    HBITMAP snapshot = nullptr;
    const bool sameSurface = from == dst;
    // When scaling or mirroring within one surface, a write can destroy pixels that a later row or
    // column still needs, and no row order prevents it for every case. Reads then come from a
    // copy. A pure shift needs no copy, because the row order and the buffering below handle the
    // overlap.
    if (sameSurface && !(ax.identity && ay.identity)) {
        snapshot = Snapshot(*from);
        if (!snapshot)
            return false;
        from = snapshot;
    }

    const PixelFormat inFormat(*from), outFormat(*dst);
    const bool raw = inFormat.SameAs(outFormat);
    const int bits = dst->BitCount();
    const int count = ax.d1 - ax.d0;
    // Under 8 bits neighbouring pixels share a byte, so a piece of a row cannot be moved without
    // touching pixels outside it.
    const bool byteRows = bits >= 8;

    if (raw && byteRows && ax.identity) {
        // Same layout, no scaling across: whole row pieces move as bytes.
        const std::size_t bpp = static_cast<std::size_t>(bits / 8);
        const std::size_t len = bpp * static_cast<std::size_t>(count);
        // Moving down within one surface must start at the last row. If rows 0 .. 9 go to 2 .. 11,
        // a top-down pass would overwrite row 2 before reading it.
        const bool upward = sameSurface && ay.source.front() < ay.d0;
        for (int i = 0; i < static_cast<int>(ay.source.size()); ++i) {
            int k = upward ? static_cast<int>(ay.source.size()) - 1 - i : i;
            const BYTE* in = from->Row(ay.source[k]) + bpp * static_cast<std::size_t>(ax.source.front());
            BYTE* out = dst->Row(ay.d0 + k) + bpp * static_cast<std::size_t>(ax.d0);
            // On one surface with equal row numbers the two pieces may overlap, which memcpy does
            // not allow.
            std::memmove(out, in, len);
        }
        if (snapshot)
            ::DeleteObject(snapshot);
        return true;
    }

    // A mirrored axis runs downwards, so the span is found by scanning rather than from its ends.
    // Sources 7, 5, 3 give lo = 3 and hi = 7, and five pixels are decoded.
    int lo = ax.source.front(), hi = ax.source.front();
    for (int s : ax.source) {
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(hi - lo + 1));
    std::vector<std::uint32_t> gathered(static_cast<std::size_t>(count));
    const bool upward = sameSurface && ay.source.front() < ay.d0;
    int lastSource = -1;
    BYTE* lastRow = nullptr;
    for (int i = 0; i < static_cast<int>(ay.source.size()); ++i) {
        int k = upward ? static_cast<int>(ay.source.size()) - 1 - i : i;
        const int sourceRow = ay.source[k];
        BYTE* out = dst->Row(ay.d0 + k);
        if (sourceRow == lastSource && byteRows && !sameSurface) {
            // Zooming repeats rows: copy the one just made.
            const std::size_t bpp = static_cast<std::size_t>(bits / 8);
            std::memcpy(out + bpp * static_cast<std::size_t>(ax.d0),
                        lastRow + bpp * static_cast<std::size_t>(ax.d0),
                        bpp * static_cast<std::size_t>(count));
            continue;
        }
        // A repeated source row that could not be copied as bytes still sits in gathered, so it is
        // only encoded again.
        if (sourceRow != lastSource) {
            if (ax.identity) {
                // The sources are consecutive from lo here, so the decoded pixels are already in
                // destination order and need no gathering step.
                inFormat.DecodeRow(from->Row(sourceRow), lo, count, gathered.data(), raw);
            } else {
                inFormat.DecodeRow(from->Row(sourceRow), lo, hi - lo + 1, line.data(), raw);
                for (int c = 0; c < count; ++c)
                    gathered[static_cast<std::size_t>(c)] = line[static_cast<std::size_t>(ax.source[c] - lo)];
            }
            lastSource = sourceRow;
        }
        // The whole row is in gathered before anything is written, so source and destination may
        // overlap sideways on one surface.
        outFormat.EncodeRow(out, ax.d0, count, gathered.data(), raw);
        lastRow = out;
    }
    if (snapshot)
        ::DeleteObject(snapshot);
    return true;
}
