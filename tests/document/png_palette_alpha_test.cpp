// A palette PNG with transparent entries saves as one again while its colours and
// alpha fit 256 entries, and as RGBA once they do not.
#include <gtest/gtest.h>

#include <cstring>

#include "document/formats/png_format.h"
#include "png_test_support.h"
#include "support/temp_dir.h"

// Reads one palette picture with alpha, then saves widened copies of it and checks both the colour
// type chosen and the bytes read back.
TEST(PngPaletteAlpha, StaysPalettedWhileTheColoursFit)
{
    TempDir dir;
    PngFixture f;
    f.width = 4;
    f.bitDepth = 4;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.palette = {{10, 20, 30}, {200, 0, 0}, {0, 0, 200}};
    f.trnsAlpha = {0, 128};
    // Indices 0, 1, 2, 2: one transparent pixel, one with alpha 128 and two opaque ones, as
    // entries past the end of tRNS are opaque.
    f.rows = {{0x01, 0x22}};
    ASSERT_TRUE(WriteFixture(dir.Path("in.png"), f));
    const PngFormat png;
    CDIBSectionLiteEx picture;
    PictureMetadata metadata;
    SaveOptions options;
    std::string reason;
    ASSERT_TRUE(png.Read(dir.Path("in.png"), picture, metadata, options, reason)) << reason;
    ASSERT_TRUE(picture.HasAlpha());
    const std::vector<BYTE> before(picture.m_pBits, picture.m_pBits + picture.RowBytes());

    struct Case {
        const char* name;
        int colours; // opaque colours drawn besides the file's
        BYTE type;
    };
    for (const Case c :
         {Case{"unchanged", 0, PNG_COLOR_TYPE_PALETTE}, Case{"a few more", 13, PNG_COLOR_TYPE_PALETTE},
          Case{"too many", 300, PNG_COLOR_TYPE_RGB_ALPHA}}) {
        SCOPED_TRACE(c.name);
        CDIBSectionLiteEx drawn;
        BITMAPINFOHEADER wide = picture.m_info.bmiHeader;
        wide.biWidth = 4 + c.colours;
        // A size copied from the 4-pixel picture would no longer fit the new width.
        wide.biSizeImage = 0;
        ASSERT_TRUE(drawn.CreateFromInfo(&wide, nullptr, nullptr));
        drawn.m_bAlpha = true;
        // 16 bytes are the file's four pixels at 4 bytes each.
        std::memcpy(drawn.m_pBits, picture.m_pBits, 16);
        // Every x gives a new colour, since red and green together encode it: 299 gives 43 and 1.
        // Thirteen of them plus the file's three make 16 entries, while 300 make 303, past the
        // limit of 256.
        for (int x = 0; x < c.colours; ++x)
            drawn.WritePixel(4 + x, 0, RGB(x % 256, x / 256, 77));
        WriteFailure failure;
        ASSERT_TRUE(png.Write(dir.Path("out.png"), drawn, metadata, options, failure));
        const std::vector<PngChunk> chunks = PngChunks(ReadBytes(dir.Path("out.png")));
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks[0].data[9], c.type);
        CDIBSectionLiteEx back;
        // Reading back fills a separate object, so every Write gets the options that came from
        // in.png.
        SaveOptions ignored;
        ASSERT_TRUE(png.Read(dir.Path("out.png"), back, metadata, ignored, reason)) << reason;
        ASSERT_TRUE(back.HasAlpha());
        EXPECT_EQ(std::vector<BYTE>(back.m_pBits, back.m_pBits + back.RowBytes()),
                  std::vector<BYTE>(drawn.m_pBits, drawn.m_pBits + drawn.RowBytes()));
    }
    // The loop draws only into its own copies; pixel memory shared with picture would show here.
    EXPECT_EQ(std::vector<BYTE>(picture.m_pBits, picture.m_pBits + picture.RowBytes()), before);
}
