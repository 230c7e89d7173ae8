/*
 * Draws text on small 24-bit surfaces and reads the pixels back to check wrapping, clipping, font
 * sizes, face choice and fallback to other fonts. Most tests fill the surface with one colour,
 * draw in another and then count or locate the pixels of the text colour. Those exact comparisons
 * work because glyphs are drawn without anti-aliasing. A font is selected into the context for
 * drawing and deselected before it is destroyed. The tests that name DejaVu Sans or DejaVu Serif
 * need those faces installed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi_test_support.h"
#include "platform/gdi/font_faces.h"

namespace {

// At 24 bits a pixel stores its colour in full, so GetPixel returns exactly what was drawn, with
// no palette to match against.
const PixelFormatCase k24{"bpp24", 24, BI_RGB, {}};

struct Ink {
    int count = 0;
    CRect box; // bounding box of the pixels in the text colour
};

Ink InkOf(CDC& dc, int w, int h, COLORREF text)
{
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dc.GetPixel(x, y) == text) {
                ++ink.count;
                // Right and bottom are exclusive, so one pixel is a rectangle of size 1 by 1. The
                // union ignores an empty rectangle, so the first pixel sets the box instead of
                // stretching it from (0, 0).
                CRect p(x, y, x + 1, y + 1);
                ink.box.UnionRect(ink.box, p);
            }
    return ink;
}

// A positive height asks for the whole cell, a negative one for the character height without
// internal leading, and 0 for the default size.
LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // The copy stops one short of the array's size and the structure starts zeroed, so the name is
    // always terminated, and a longer one is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

TEST(Text, DrawTextWrapsWithinTheRectangleAndPaintsOnlyGlyphs)
{
    Surface s(k24, 160, 120);
    s.Fill(kRed);
    CDC& dc = s.dc();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlue);
    CRect box(10, 10, 80, 110);
    const char* text = "the quick brown fox jumps over the lazy dog";
    int height = dc.DrawText(text, &box, DT_WORDBREAK);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 13);
    // DrawText returns the height of all lines together, so it must be a whole multiple of the
    // 13-pixel line.
    EXPECT_GE(height, 3 * tm.tmHeight); // far wider than 70 pixels on one line
    EXPECT_EQ(height % tm.tmHeight, 0);

    Ink ink = InkOf(dc, 160, 120, kBlue);
    EXPECT_GT(ink.count, 100);
    EXPECT_TRUE(box.PtInRect(ink.box.TopLeft()));
    // Both right edges are exclusive, so they may be equal when ink touches the last column of the
    // box.
    EXPECT_LE(ink.box.right, box.right);
    // Ink below 10 + 2 * 13 = 36 proves that a third line was really drawn and not just counted in
    // the height.
    EXPECT_GT(ink.box.bottom, box.top + 2 * tm.tmHeight);
    // No anti-aliasing and no background: every pixel is either ink or untouched.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            COLORREF c = dc.GetPixel(x, y);
            ASSERT_TRUE(c == kRed || c == kBlue) << x << "," << y;
        }

    CRect measured(10, 10, 80, 110);
    // DT_CALCRECT runs the same wrapping but only adjusts the rectangle: its bottom moves from 110
    // up to the end of the text.
    EXPECT_EQ(dc.DrawText(text, &measured, DT_WORDBREAK | DT_CALCRECT), height);
    EXPECT_EQ(measured.bottom, 10 + height);
    EXPECT_LE(measured.right, 80);
    EXPECT_EQ(InkOf(dc, 160, 120, kBlue).count, ink.count); // measuring draws nothing
}

TEST(Text, OpaqueDrawTextFillsTheTextCells)
{
    Surface s(k24, 100, 30);
    s.Fill(kRed);
    s.dc().SetBkColor(kWhite);
    s.dc().SetTextColor(kBlue);
    CRect box(5, 5, 95, 25);
    s.dc().DrawText("Hi", &box, DT_LEFT);
    CSize extent = s.dc().GetTextExtent("Hi");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            // The background covers just the text's own extent from the corner (5, 5). The rest of
            // the box, which reaches to 95 and 25, must stay red.
            bool cell = x >= 5 && x < 5 + extent.cx && y >= 5 && y < 5 + extent.cy;
            COLORREF c = s.dc().GetPixel(x, y);
            if (cell)
                ASSERT_TRUE(c == kWhite || c == kBlue) << x << "," << y;
            else
                ASSERT_EQ(c, kRed) << x << "," << y;
        }
}

TEST(Text, ExtTextOutClipsToItsRectangleAndFillsIt)
{
    Surface s(k24, 100, 40);
    s.Fill(kRed);
    CDC& dc = s.dc();
    dc.SetBkColor(kWhite);
    dc.SetTextColor(kBlue);
    CRect r(10, 8, 40, 30);
    // Here the opaque fill covers the whole rectangle and not only the text cells, and the string
    // is far wider than its 30 pixels, so the clipping is put to work.
    ASSERT_TRUE(dc.ExtTextOut(10, 8, ETO_CLIPPED | ETO_OPAQUE, &r, "Wide text running past the box"));
    int inkInside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            COLORREF c = dc.GetPixel(x, y);
            // The right and bottom edges lie outside, so column 40 and row 30 must still be red.
            if (r.PtInRect(POINT{x, y})) {
                ASSERT_TRUE(c == kWhite || c == kBlue);
                inkInside += c == kBlue;
            } else {
                ASSERT_EQ(c, kRed) << x << "," << y;
            }
        }
    EXPECT_GT(inkInside, 20);
}

TEST(Text, HeightsAndExtents)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    struct Case {
        LONG lfHeight;
        LONG cell;
    } cases[] = {{20, 20}, {0, 13}, {7, 7}};
    // Positive heights come back unchanged as the cell height, and 0 gives the 13-pixel default.
    for (const Case& c : cases) {
        CFont f;
        LOGFONT lf = Font("DejaVu Sans", c.lfHeight);
        f.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&f);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        EXPECT_EQ(tm.tmHeight, c.cell) << c.lfHeight;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(dc.GetTextExtent("").cx, 0);
        // Empty text has no width but still the height of a line.
        EXPECT_EQ(dc.GetTextExtent("").cy, tm.tmHeight);
        // The font is destroyed at the end of this pass while the context lives on, so it has to
        // be deselected first.
        dc.SelectObject(old);
    }
    CFont em;
    LOGFONT lf = Font("DejaVu Sans", -20);
    em.CreateFontIndirect(&lf);
    dc.SelectObject(&em);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_GT(tm.tmHeight, 20); // a character height leaves room above for accents
    // A height of -20 fixes the character part at 20, and whatever the cell has beyond it is
    // internal leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    CSize a = dc.GetTextExtent("a"), b = dc.GetTextExtent("b"), ab = dc.GetTextExtent("ab");
    // Advances simply add up, with no kerning between the pair.
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    EXPECT_GT(dc.GetTextExtent("WWW").cx, dc.GetTextExtent("iii").cx);
    // The font was declared after the context and is destroyed before it, so a stock font takes
    // its place.
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(Text, HeightsBeyondTheRenderLimitAreCapped)
{
    // The font dialog accepts any height; text must still draw in bounded memory.
    Surface s(k24, 64, 64);
    LOGFONT lf = Font("DejaVu Sans", 2000000000);
    CFont f;
    f.CreateFontIndirect(&lf);
    s.dc().SelectObject(&f);
    TEXTMETRIC tm;
    s.dc().GetTextMetrics(&tm);
    // The request is cut to a cell of 1024 pixels, and drawing with it on the 64-pixel surface
    // must still succeed.
    EXPECT_EQ(tm.tmHeight, 1024);
    EXPECT_TRUE(s.dc().ExtTextOut(0, 0, 0, nullptr, "A"));
    s.dc().SelectStockObject(SYSTEM_FONT);
}

TEST(Text, FaceWeightAndFallback)
{
    Surface s(k24, 200, 30);
    // Returns the count of black pixels and reports the face the context really uses. The surface
    // is cleared on each call so that counts can be compared, and the face is read while the font
    // is still selected.
    auto inkWith = [&](const LOGFONT& lf, std::string* face) {
        s.Fill(kWhite);
        CFont f;
        f.CreateFontIndirect(&lf);
        CFont* old = s.dc().SelectObject(&f);
        s.dc().SetBkMode(TRANSPARENT);
        s.dc().SetTextColor(kBlack);
        s.dc().ExtTextOut(2, 2, 0, nullptr, "Heavy words");
        *face = s.dc().GetTextFace();
        s.dc().SelectObject(old);
        return InkOf(s.dc(), 200, 30, kBlack).count;
    };
    std::string face;
    int regular = inkWith(Font("DejaVu Sans", 18), &face);
    EXPECT_EQ(face, "DejaVu Sans");
    int bold = inkWith(Font("DejaVu Sans", 18, FW_BOLD), &face);
    EXPECT_GT(bold, regular);
    inkWith(Font("DejaVu Serif", 18), &face);
    EXPECT_EQ(face, "DejaVu Serif");
    // An unknown name must still draw something and report some face, but which one is left open
    // because it depends on the installed fonts.
    EXPECT_GT(inkWith(Font("No Such Typeface", 18), &face), 0);
    EXPECT_FALSE(face.empty());
}

TEST(Text, TypefaceListHoldsTheTestFont)
{
    auto faces = EnumFontFaces();
    EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end());
    // The list comes back in ascending order, which is_sorted checks with plain string comparison.
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
}

// Characters the chosen face lacks come from another font that has them: two different
// Japanese, Chinese or Cyrillic characters in the default face each leave their own
// ink, not the same empty box.
TEST(Text, CharactersTheFaceLacksAreDrawnFromAFontThatHasThem)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"\u65E5", "\u672C"}, // 日 本
        {"\u30D5", "\u30A1"}, // フ ァ
        {"\u7F16", "\u8F91"}, // 编 辑
        {"\u0424", "\u0416"}, // Ф Ж
    };
    for (const auto& [first, second] : pairs) {
        // Each character is kept as its full grid of 40 * 40 pixels, so the two can be compared
        // pixel by pixel.
        std::vector<COLORREF> inks[2];
        int advance[2] = {};
        const char* texts[2] = {first, second};
        for (int k = 0; k < 2; ++k) {
            Surface s(k24, 40, 40);
            s.Fill(kWhite);
            CDC& dc = s.dc();
            CFont f;
            LOGFONT lf = Font("DejaVu Sans", -16);
            f.CreateFontIndirect(&lf);
            CFont* old = dc.SelectObject(&f);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(kBlack);
            dc.ExtTextOut(4, 4, 0, nullptr, texts[k]);
            advance[k] = dc.GetTextExtent(texts[k]).cx;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    inks[k].push_back(dc.GetPixel(x, y));
            dc.SelectObject(old);
        }
        SCOPED_TRACE(first);
        EXPECT_GT(std::count(inks[0].begin(), inks[0].end(), kBlack), 10);
        EXPECT_GT(std::count(inks[1].begin(), inks[1].end(), kBlack), 10);
        // A missing glyph would look the same for both characters and make the grids equal, even
        // though each has enough ink to pass the counts above.
        EXPECT_NE(inks[0], inks[1]) << "both drawn as the same missing-glyph box";
        // The measured width must come from the substitute font too: at least half of the 16-pixel
        // character height.
        EXPECT_GE(advance[0], 8);
    }
}

// At the dialogs' size (8 points, 11 pixels) such a character keeps its thin strokes: the
// three across of the box in 旧 ("Old" in Edit Colours) each leave a row of ink, as
// 目 and 青 keep theirs.
TEST(Text, CharactersFromAnotherFontKeepTheirThinStrokesAtDialogSize)
{
    struct Case {
        const char* text;
        int across; // rows with a run of ink at least four pixels long
    };
    const Case cases[] = {{"\u65E7", 3}, {"\u76EE", 4}, {"\u9752", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Surface s(k24, 24, 24);
        s.Fill(kWhite);
        CDC& dc = s.dc();
        CFont f;
        // Eight points at 96 dots per inch are 10.67 pixels, rounded to 11, and the minus sign
        // makes that the character height.
        LOGFONT lf = Font("DejaVu Sans", -11);
        f.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kBlack);
        dc.ExtTextOut(4, 4, 0, nullptr, c.text);
        dc.SelectObject(old);
        int rows = 0;
        for (int y = 0; y < 24; ++y) {
            int run = 0, longest = 0;
            for (int x = 0; x < 24; ++x) {
                // The run starts again at each pixel that is not ink. A row with ink in columns 5
                // to 6 and 9 to 13 has runs of 2 and 5, so its longest is 5 and it counts as a
                // stroke across.
                run = dc.GetPixel(x, y) == kBlack ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            rows += longest >= 4 ? 1 : 0;
        }
        // At least, not exactly: other parts of the character may add rows of their own, while a
        // lost stroke lowers the count.
        EXPECT_GE(rows, c.across);
    }
}

} // namespace
