#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "canvas/dib_section_lite_ex.h"

namespace {

// Blend weights of a size x size block, row-major: w = (1 - d / r) / 2, with d the
// distance from the pixel to the block's centre pixel (offset size / 2) and
// r = size / sqrt(2). Computed once per size with exactly the arithmetic of a direct
// evaluation, so cached and uncached blends agree to the last bit.
//
// For even sizes the corner pixel lies at distance r, but sqrt(32) and 8 / sqrt(2)
// round one unit apart, which leaves a weight of about -1e-16 there. Truncation then
// turns that into a darkening by one level whenever the source is brighter, so the
// weights are held at zero or above.
const std::vector<double>& BlendWeights(int size)
{
    thread_local int cachedSize = -1;
    thread_local std::vector<double> weights;
    if (cachedSize != size) {
        const double r = size / std::sqrt(2.0);
        const int m = size / 2;
        weights.resize(static_cast<std::size_t>(size) * size);
        for (int j = 0; j < size; ++j) {
            for (int i = 0; i < size; ++i) {
                const double d = std::sqrt(static_cast<double>((i - m) * (i - m) + (j - m) * (j - m)));
                weights[static_cast<std::size_t>(j) * size + i] = std::max(0.0, (1.0 - d / r) * 0.5);
            }
        }
        cachedSize = size;
    }
    return weights;
}

int BlendChannel(int target, int source, double w)
{
    const double t = target;
    return static_cast<int>(t - (t - source) * w) & 0xFF;
}

} // namespace

void CDIBSectionLiteEx::BlendBlock(CDIBSectionLiteEx& picture, int sourceX, int sourceY, int targetX,
                                   int targetY, int size, COLORREF* buffer)
{
    if (size <= 0 || buffer == nullptr) {
        return;
    }
    // The whole source is read before anything is written, so overlapping blocks blend
    // from the unchanged source.
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            buffer[static_cast<std::size_t>(j) * size + i] = picture.ReadPixel(sourceX + i, sourceY + j);
        }
    }
    // With alpha the transparency blends like a channel, so smoothing an edge does not
    // bring up the hidden colours of transparent pixels as opaque ones.
    const bool alpha = picture.HasAlpha();
    auto transparency = [&](int x, int y) -> BYTE& {
        return picture.m_pBits[picture.Stride() * static_cast<std::size_t>(picture.Height() - 1 - y) +
                               4 * static_cast<std::size_t>(x) + 3];
    };
    thread_local std::vector<BYTE> sourceAlpha;
    if (alpha) {
        sourceAlpha.assign(static_cast<std::size_t>(size) * size, 0);
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j)
                if (buffer[static_cast<std::size_t>(j) * size + i] != PIXEL_OUTSIDE)
                    sourceAlpha[static_cast<std::size_t>(j) * size + i] =
                        transparency(sourceX + i, sourceY + j);
    }
    const std::vector<double>& weights = BlendWeights(size);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            const std::size_t at = static_cast<std::size_t>(j) * size + i;
            const COLORREF s = buffer[at];
            if (s == PIXEL_OUTSIDE) {
                continue;
            }
            const COLORREF t = picture.ReadPixel(targetX + i, targetY + j);
            if (t == PIXEL_OUTSIDE) {
                continue;
            }
            const double w = weights[at];
            const int red = BlendChannel(GetRValue(t), GetRValue(s), w);
            const int green = BlendChannel(GetGValue(t), GetGValue(s), w);
            const int blue = BlendChannel(GetBValue(t), GetBValue(s), w);
            const int clear =
                alpha ? BlendChannel(transparency(targetX + i, targetY + j), sourceAlpha[at], w) : 0;
            picture.WritePixel(targetX + i, targetY + j, RGB(red, green, blue));
            if (alpha)
                transparency(targetX + i, targetY + j) = static_cast<BYTE>(clear);
        }
    }
}
