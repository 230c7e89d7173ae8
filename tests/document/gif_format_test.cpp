// GIF files written in the test through giflib: the first frame is read at the logical
// screen's size, its transparent index and what it does not cover transparent,
// interlaced rows in their places; broken files and pictures over the cap refused.
#include <gtest/gtest.h>

#include <vector>

#include <gif_lib.h>

#include "document/formats/gif_format.h"
#include "format_test_support.h"
#include "support/temp_dir.h"

namespace {

constexpr int kScreenWidth = 12, kScreenHeight = 9;

// Palette entry k is (40 k, 255 - 40 k, 7).
COLORREF Colour(int k)
{
    return RGB(40 * k, 255 - 40 * k, 7);
}

struct Frame {
    int left, top, width, height;
    bool interlace;
    int transparent; // -1: none
};

// Index of a frame's pixel (x, y): (x + 2 y) % 5.
int IndexAt(int x, int y)
{
    return (x + 2 * y) % 5;
}

void WriteGif(const std::string& path, const std::vector<Frame>& frames)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[8];
    for (int k = 0; k < 8; ++k) {
        const COLORREF c = Colour(k);
        colours[k] =
            GifColorType{static_cast<GifByteType>(GetRValue(c)), static_cast<GifByteType>(GetGValue(c)),
                         static_cast<GifByteType>(GetBValue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifSetGifVersion(gif, true);
    ASSERT_EQ(EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0, map), GIF_OK);
    for (const Frame& f : frames) {
        if (f.transparent >= 0) {
            GifByteType control[4] = {1, 0, 0, GifByteType(f.transparent)};
            ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
        }
        ASSERT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr), GIF_OK);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
        std::vector<int> order;
        if (f.interlace) {
            for (int y = 0; y < f.height; y += 8)
                order.push_back(y);
            for (int y = 4; y < f.height; y += 8)
                order.push_back(y);
            for (int y = 2; y < f.height; y += 4)
                order.push_back(y);
            for (int y = 1; y < f.height; y += 2)
                order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            for (int x = 0; x < f.width; ++x)
                line[std::size_t(x)] = GifPixelType(IndexAt(x, y));
            ASSERT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    GifFreeMapObject(map);
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

TEST(GifFormat, TheFirstFrameReadsWithItsTransparency)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        bool alpha;
    } cases[] = {
        {"whole screen, opaque", {{0, 0, kScreenWidth, kScreenHeight, false, -1}}, false},
        {"interlaced, index 3 transparent", {{0, 0, kScreenWidth, kScreenHeight, true, 3}}, true},
        {"a smaller first frame, then another",
         {{2, 1, 7, 5, false, -1}, {0, 0, kScreenWidth, kScreenHeight, false, -1}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGif(dir.Path("g.gif"), c.frames);
        FormatRead r;
        ReadWith(GifFormat(), dir.Path("g.gif"), r);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_EQ(r.picture.Width(), kScreenWidth);
        ASSERT_EQ(r.picture.Height(), kScreenHeight);
        EXPECT_EQ(r.picture.HasAlpha(), c.alpha);
        const Frame& f = c.frames.front();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool inside = x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height;
                const int index = inside ? IndexAt(x - f.left, y - f.top) : -1;
                const bool clear = !inside || index == f.transparent;
                ASSERT_EQ(AlphaAt(r.picture, x, y), clear ? 0 : 255) << x << "," << y;
                if (!clear) {
                    ASSERT_EQ(r.picture.ReadPixel(x, y) & 0xFFFFFF, Colour(index)) << x << "," << y;
                }
            }
    }
}

TEST(GifFormat, BrokenFilesAndPicturesOverTheCapAreRefused)
{
    TempDir dir;
    WriteGif(dir.Path("good.gif"), {{0, 0, kScreenWidth, kScreenHeight, false, -1}});
    const std::vector<BYTE> good = ReadBytes(dir.Path("good.gif"));
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"cut in the rows",
         std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(good.size()) - 12)},
        {"no image", std::vector<BYTE>(good.begin(), good.begin() + 13 + 24)},
        {"not GIF", std::vector<BYTE>{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.Path("b.gif"), c.bytes);
        FormatRead r;
        ReadWith(GifFormat(), dir.Path("b.gif"), r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, "Read Error") << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(100);
    FormatRead r;
    ReadWith(GifFormat(), dir.Path("good.gif"), r);
    SetDibMemoryCap(cap);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "Load Error");
}

} // namespace
