/*
 * Checks that a CDC attached to part of a larger surface shifts drawing by its origin and keeps it
 * inside its clip. The fixture holds one 32-bit surface and a dc whose origin and clip are given
 * in surface coordinates, while the drawing calls use window coordinates. Tests draw shapes larger
 * than the clip, then scan the raw surface bytes; the scan wipes the surface so that the next
 * shape is judged alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gdi_test_support.h"

namespace {

const PixelFormatCase k32{"bpp32", 32, BI_RGB, {}};

// A window at (6, 4) on a 40 x 30 surface whose visible part is (8, 5) .. (30, 20).
class WindowContext : public testing::Test {
protected:
    WindowContext() : surface(MakeSection(k32, 40, 30)), source(k32, 5, 5)
    {
        source.Fill(kBlue);
        dc.AttachSurface(surface, POINT{6, 4}, clip);
    }
    ~WindowContext() override { DeleteObject(surface); }

    // Every changed pixel of the surface lies inside `allowed`; at least one changed.
    void ExpectPaintedOnlyIn(const CRect& allowed, const char* what)
    {
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                BYTE* p = surface->Row(y) + 4 * x;
                // Looks at the colour bytes only and takes zero as untouched, so a drawing must
                // use a colour other than black to be noticed.
                if (p[0] | p[1] | p[2]) {
                    ++changed;
                    ASSERT_TRUE(allowed.PtInRect(POINT{x, y})) << what << " at " << x << "," << y;
                }
            }
        // A drawing that painted nothing would otherwise pass as well clipped.
        EXPECT_GT(changed, 0) << what;
        std::memset(surface->bits, 0, surface->byteSize);
    }

    HBITMAP surface;
    Surface source;
    CRect clip{8, 5, 30, 20};
    CDC dc;
};

TEST_F(WindowContext, EveryPrimitiveIsShiftedByTheOriginAndClipped)
{
    CPen pen(PS_SOLID, 3, kRed);
    CBrush brush(kWhite);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    const std::pair<const char*, std::function<void()>> drawings[] = {
        {"rectangle", [&] { dc.Rectangle(-10, -10, 50, 50); }},
        {"ellipse", [&] { dc.Ellipse(-5, -5, 45, 35); }},
        {"round rect", [&] { dc.RoundRect(0, 0, 40, 30, 15, 15); }},
        {"line",
         [&] {
             // On the surface this runs from (-14, 7) to (66, 16), so it enters and leaves through
             // the left and right edges of the clip.
             dc.MoveTo(-20, 3);
             dc.LineTo(60, 12);
         }},
        {"fill",
         [&] {
             CRect r(-3, -3, 100, 100);
             dc.FillRect(&r, &brush);
         }},
        {"pattern", [&] { dc.PatBlt(-3, -3, 100, 100, PATCOPY); }},
        {"blit", [&] { dc.StretchBlt(-2, -2, 60, 60, &source.dc(), 0, 0, 5, 5, SRCCOPY); }},
        {"text",
         [&] {
             // White, because black ink could not be told from the zeroed surface.
             dc.SetTextColor(kWhite);
             dc.ExtTextOut(-4, 0, 0, nullptr, "Clipped text");
         }},
    };
    for (const auto& [name, draw] : drawings) {
        draw();
        ExpectPaintedOnlyIn(clip, name);
    }
    // The window's (0, 0) is surface (6, 4); the viewport origin moves it further.
    dc.SetPixel(2, 1, kRed);
    // (6 + 2, 4 + 1) is (8, 5), the very first pixel of the clip.
    ExpectPaintedOnlyIn(CRect(8, 5, 9, 6), "pixel");
    dc.SetViewportOrg(10, 10);
    dc.SetPixel(0, 0, kRed);
    // Both origins add up: 6 + 10 = 16 and 4 + 10 = 14.
    ExpectPaintedOnlyIn(CRect(16, 14, 17, 15), "pixel after viewport origin");
    dc.SetViewportOrg(0, 0);
    dc.IntersectClipRect(CRect(10, 5, 12, 9)); // surface 16 .. 18 by 9 .. 13
    dc.Rectangle(-10, -10, 50, 50);
    ExpectPaintedOnlyIn(CRect(16, 9, 18, 13), "narrowed clip");
    // The pen and brush are locals and die before the fixture's dc, so stock objects take their
    // place first.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(WindowContext, EmptyClipDrawsNothing)
{
    CDC none;
    none.AttachSurface(surface, POINT{0, 0}, CRect());
    none.Rectangle(0, 0, 40, 30);
    none.SetPixel(1, 1, kRed);
    // The point lies on the surface, so only the empty clip can make it invalid.
    EXPECT_EQ(none.GetPixel(1, 1), CLR_INVALID);
    EXPECT_EQ(none.GetClipBox(nullptr), NULLREGION);
    for (std::size_t i = 0; i < surface->byteSize; ++i)
        ASSERT_EQ(surface->bits[i], 0) << i;
}

} // namespace
