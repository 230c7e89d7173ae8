/*
 * Resamples a picture in two passes. Shares works out, once for each axis, which old pixels feed
 * each new one; old rows are then resampled across, and the results are summed down into each new
 * row. Colour travels multiplied by its alpha through both passes and is divided out at the end.
 * The new rows are made in bands, each with its own buffers, while the picture and the two share
 * tables are only read.
 */
#include "canvas/smooth_resize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "canvas/blended_picture.h"
#include "canvas/core_bands.h"

namespace {

struct Share {
    int from;
    double weight;
};

// For each of `to` new positions along a side of `from` pixels, the old pixels it is made
// of and their weights (summing to 1).
std::vector<std::vector<Share>> Shares(int from, int to)
{
    std::vector<std::vector<Share>> out(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        std::vector<Share>& s = out[static_cast<std::size_t>(i)];
        if (from == to) {
            s.push_back({i, 1.0});
        } else if (to < from) {
            // Shrinking 5 pixels to 2 gives a step of 2.5: new pixel 0 covers 0 to 2.5, so old
            // pixels 0, 1 and 2 get weights 0.4, 0.4 and 0.2. Pixel 2 also gives its other half to
            // new pixel 1.
            const double start = i * step, end = (i + 1) * step;
            for (int j = static_cast<int>(start); j < from && j < end; ++j) {
                const double cover = std::min<double>(end, j + 1) - std::max<double>(start, j);
                if (cover > 0)
                    s.push_back({j, cover / step});
            }
        } else {
            // Growing 2 pixels to 4 gives a step of 0.5: new pixel 1 falls at 0.25, so it takes
            // 0.75 of old pixel 0 and 0.25 of old pixel 1. New pixel 0 would fall at -0.25 and is
            // clamped to 0, taking old pixel 0 alone.
            const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(from - 1));
            const int j = static_cast<int>(at);
            const double f = at - j;
            s.push_back({j, 1 - f});
            if (f > 0 && j + 1 < from)
                s.push_back({j + 1, f});
        }
    }
    return out;
}

} // namespace

bool SmoothResizeInto(const CDIBSectionLiteEx& picture, CDIBSectionLite& target, int width, int height)
{
    // The target is emptied next, which would destroy the source if both were one object.
    if (&target == &picture)
        return false;
    target.Reset();
    if (picture.IsEmpty() || width <= 0 || height <= 0)
        return false;
    const bool alpha = picture.HasAlpha();
    if (!CreateBlendedLike(picture, target, width, height))
        return false;

    const int oldWidth = picture.Width(), oldHeight = picture.Height(), bits = picture.BitCount();
    const auto across = Shares(oldWidth, width), down = Shares(oldHeight, height);
    const bool direct = bits == 24 || (bits == 32 && picture.m_info.bmiHeader.biCompression == BI_RGB);
    // An old row resampled to the new width, as alpha-weighted b, g, r and alpha;
    // `pixels` holds the old row so weighted.
    auto resampled = [&](int y, std::vector<float>& pixels, std::vector<float>& out) {
        // Rows are stored bottom-up: in a picture 10 rows high, row 0 from the top is stored row
        // 9.
        const BYTE* row = picture.m_pBits + picture.Stride() * static_cast<std::size_t>(oldHeight - 1 - y);
        for (int x = 0; x < oldWidth; ++x) {
            float b, g, r, a = 255;
            if (direct) {
                const BYTE* p = row + static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(x);
                b = p[0], g = p[1], r = p[2];
                // The fourth byte counts transparency, 0 for opaque, so it is turned round into
                // opacity here and back again on writing.
                if (alpha)
                    a = 255.0f - p[3];
            } else {
                const COLORREF c = picture.ReadPixel(x, y);
                b = GetBValue(c), g = GetGValue(c), r = GetRValue(c);
            }
            float* q = &pixels[4 * static_cast<std::size_t>(x)];
            q[0] = b * a, q[1] = g * a, q[2] = r * a, q[3] = a;
        }
        out.assign(4 * static_cast<std::size_t>(width), 0.0f);
        for (int x = 0; x < width; ++x)
            for (const Share& s : across[static_cast<std::size_t>(x)])
                for (int k = 0; k < 4; ++k)
                    out[4 * static_cast<std::size_t>(x) + k] +=
                        static_cast<float>(s.weight) * pixels[4 * static_cast<std::size_t>(s.from) + k];
    };

    const int outBytes = alpha ? 4 : 3;
    // Each new row depends only on its old rows, so bands of new rows are made apart;
    // a band resamples again the few old rows its first new row shares with the last band.
    const std::uint64_t touched = picture.RowBytes() + target.RowBytes();
    RunInBands(height, 8 * touched, [&](int first, int end) {
        std::vector<float> pixels(4 * static_cast<std::size_t>(oldWidth));
        // The rows a new row needs move down the picture, so the last few made are kept.
        std::deque<std::pair<int, std::vector<float>>> made;
        std::vector<double> sum(4 * static_cast<std::size_t>(width));
        for (int y = first; y < end; ++y) {
            std::fill(sum.begin(), sum.end(), 0.0);
            for (const Share& s : down[static_cast<std::size_t>(y)]) {
                auto found =
                    std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == s.from; });
                if (found == made.end()) {
                    made.emplace_back(s.from, std::vector<float>());
                    resampled(s.from, pixels, made.back().second);
                    found = made.end() - 1;
                    // The row in use is always the one at the back, so dropping the front cannot
                    // take it away; what the dropped row gave is already in `sum`.
                    if (made.size() > 4) {
                        made.pop_front();
                        found = made.end() - 1;
                    }
                }
                const std::vector<float>& row = found->second;
                for (std::size_t i = 0; i < sum.size(); ++i)
                    sum[i] += s.weight * row[i];
            }
            BYTE* out = target.m_pBits + target.Stride() * static_cast<std::size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const double* q = &sum[4 * static_cast<std::size_t>(x)];
                BYTE* p = out + outBytes * static_cast<std::size_t>(x);
                // Dividing by the summed alpha undoes the weighting. An opaque 200 and a fully
                // transparent pixel, half each, sum to 25500 and 127.5: the colour stays 200 and
                // the alpha byte becomes 127. A sum of 0 has no colour to recover, so it is
                // written as black instead of dividing by zero.
                for (int k = 0; k < 3; ++k)
                    p[k] = q[3] > 0 ? static_cast<BYTE>(std::lround(std::clamp(q[k] / q[3], 0.0, 255.0))) : 0;
                if (alpha)
                    p[3] = static_cast<BYTE>(255 - std::lround(std::clamp(q[3], 0.0, 255.0)));
            }
        }
    });
    return true;
}
