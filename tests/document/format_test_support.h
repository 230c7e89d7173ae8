// Helpers shared by the tests of the formats read through their ImageFormat objects:
// what a read gives, the alpha of a pixel, and a noise picture of any depth.
#pragma once

#include <random>
#include <string>

#include "document/formats/image_format.h"

struct FormatRead {
    bool ok = false;
    std::string reason;
    CDIBSectionLiteEx picture;
};

inline void ReadWith(const ImageFormat& format, const std::string& path, FormatRead& r)
{
    PictureMetadata metadata;
    SaveOptions options;
    r.reason.clear();
    r.ok = format.Read(path, r.picture, metadata, options, r.reason);
}

// The alpha of a pixel, y from the top: 255 for a picture without alpha.
inline int AlphaAt(const CDIBSectionLiteEx& p, int x, int y)
{
    if (!p.HasAlpha())
        return 255;
    return 255 - p.m_pBits[p.Stride() * std::size_t(p.Height() - 1 - y) + std::size_t(x) * 4 + 3];
}

// A picture of seeded noise at `bits` (with a noise colour table when it has one),
// with alpha when asked at 32 bits.
inline bool MakeNoisePicture(CDIBSectionLiteEx& picture, int width, int height, int bits, bool alpha,
                             std::mt19937& random)
{
    BITMAPINFOHEADER h = PlainBitmapHeader(width, height, static_cast<WORD>(bits));
    RGBQUAD colors[256];
    for (auto& c : colors)
        c = RGBQUAD{BYTE(random()), BYTE(random()), BYTE(random()), 0};
    if (!picture.CreateFromInfo(&h, colors, nullptr))
        return false;
    for (std::size_t i = 0; i < picture.RowBytes(); ++i)
        picture.m_pBits[i] = static_cast<BYTE>(random());
    picture.m_bAlpha = alpha;
    return true;
}
