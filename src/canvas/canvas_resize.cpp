// Resize and CopyRectFrom: a new bitmap of the new size and the same depth and
// colours, filled through the raster layer from the old pixels.
#include <atomic>

#include "canvas/color_room.h"
#include "canvas/core_bands.h"
#include "canvas/create_like.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas/surface_dc.h"
#include "canvas/transparency.h"

namespace {

// The whole of `from` stretched over the whole of `to`. A destination pixel's source
// does not depend on the clip, so bands of rows, each clipped to its own, make
// together what one stretch makes.
bool StretchInBands(const CDIBSectionLite& from, CDIBSectionLite& to)
{
    const int width = to.Width(), height = to.Height();
    std::atomic<bool> made{true};
    RunInBands(height, from.RowBytes() + to.RowBytes(), [&](int first, int end) {
        SurfaceDC source(from), target(to);
        if (!source.Get() || !target.Get()) {
            made = false;
            return;
        }
        target.Get()->IntersectClipRect(RECT{0, first, width, end});
        target.Get()->StretchBlt(0, 0, width, height, source.Get(), 0, 0, from.Width(), from.Height(),
                                 SRCCOPY);
    });
    return made;
}

} // namespace

// Builds the new picture aside and takes it over only once it is drawn. On failure the canvas is
// Reset, so callers must not count on the old picture afterwards.
bool CDIBSectionLiteEx::Resize(int width, int height, bool stretch)
{
    CDIBSectionLite fresh;
    if (!ResizeInto(fresh, width, height, stretch)) {
        Reset();
        return false;
    }
    TakeOver(fresh);
    return true;
}

bool CDIBSectionLiteEx::ResizeInto(CDIBSectionLite& fresh, int width, int height, bool stretch, COLORREF fill)
{
    const int oldWidth = Width(), oldHeight = Height();
    const bool grows = !stretch && (width > oldWidth || height > oldHeight);
    // A paletted picture first gets an entry for the new area's colour.
    if (grows && BitCount() <= 8 && &fresh != this) {
        CDIBSectionLiteEx held;
        if (held.CopyFrom(*this) && HoldColors(held, std::span<const COLORREF>(&fill, 1)))
            return held.ResizeInto(fresh, width, height, stretch, fill);
    }
    // A picture with transparent parts grows by transparent ones.
    const bool clear = grows && HasTransparentPixels(*this);
    if (&fresh == this || !CreateLike(fresh, *this, width, height)) {
        if (&fresh != this)
            fresh.Reset();
        return false;
    }
    if (stretch) {
        if (StretchInBands(*this, fresh))
            return true;
        fresh.Reset();
        return false;
    }
    {
        SurfaceDC source(*this);
        CDC* target = fresh.GetDrawingDC();
        if (source.Get() && target) {
            // Only what the old picture does not cover takes the fill.
            CBrush brush;
            brush.CreateSolidBrush(fill);
            if (width > oldWidth) {
                const RECT right{oldWidth, 0, width, height};
                target->FillRect(&right, &brush);
            }
            if (height > oldHeight) {
                const RECT bottom{0, oldHeight, std::min(width, oldWidth), height};
                target->FillRect(&bottom, &brush);
            }
            target->BitBlt(0, 0, std::min(width, oldWidth), std::min(height, oldHeight), source.Get(), 0, 0,
                           SRCCOPY);
        }
        fresh.ReleaseDrawingDC();
    }
    if (clear) {
        ClearToTransparent(fresh, RECT{oldWidth, 0, width, height});
        ClearToTransparent(fresh, RECT{0, oldHeight, std::min(width, oldWidth), height});
    }
    return true;
}

bool CDIBSectionLiteEx::CopyRectFrom(const CDIBSectionLite& source, const RECT& rect)
{
    // Subtracting in 64 bits lets a rectangle from -2000000000 to 2000000000 give 4000000000,
    // which the limit below rejects, instead of wrapping. Empty and inverted rectangles fail there
    // too.
    const std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
    const std::int64_t height = static_cast<std::int64_t>(rect.bottom) - rect.top;
    CDIBSectionLite fresh;
    if (source.IsEmpty() || width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        !CreateLike(fresh, source, static_cast<LONG>(width), static_cast<LONG>(height))) {
        Reset();
        return false;
    }
    {
        // The source may be this very canvas: its pixels go to fresh first, and the block ends the
        // use of its DC before TakeOver replaces them.
        SurfaceDC from(source);
        CDC* target = fresh.GetDrawingDC();
        if (from.Get() && target)
            target->BitBlt(0, 0, static_cast<int>(width), static_cast<int>(height), from.Get(), rect.left,
                           rect.top, SRCCOPY);
        fresh.ReleaseDrawingDC();
    }
    TakeOver(fresh);
    return true;
}
