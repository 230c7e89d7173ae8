/*
 * Checks who owns a GDI handle and what a lookup by handle gives back. Stock objects refuse
 * deletion, and a wrapper and its handle stay linked until Detach or a deletion parts them. The
 * last test takes a memory context through a chain of selections, where SelectObject returns what
 * it displaced, so that the test can put it back before its own objects go away.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

namespace {

TEST(GdiObjects, StockObjects)
{
    struct Case {
        int which;
        int style;
        COLORREF color;
    } brushes[] = {{WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
                   {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
                   {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, 0}};
    for (const Case& c : brushes) {
        auto* b = static_cast<HBRUSH>(GetStockObject(c.which));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kind, GdiKind::Brush);
        EXPECT_EQ(b->style, c.style) << c.which;
        EXPECT_EQ(b->color, c.color) << c.which;
        EXPECT_FALSE(DeleteObject(b));
    }
    EXPECT_EQ(static_cast<HPEN>(GetStockObject(NULL_PEN))->style, PS_NULL);
    EXPECT_EQ(static_cast<HPEN>(GetStockObject(WHITE_PEN))->color, RGB(255, 255, 255));
    EXPECT_EQ(GetStockObject(BLACK_PEN)->kind, GdiKind::Pen);
    EXPECT_EQ(GetStockObject(DEFAULT_PALETTE)->kind, GdiKind::Palette);
    LOGFONT lf;
    // The result is the number of bytes copied. It must be the full size before lf, which starts
    // uninitialised, is read.
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(GdiObjects, WrappersOwnTheirHandlesAndFromHandleFindsThem)
{
    LOGPEN lp{PS_SOLID, POINT{3, 0}, RGB(1, 2, 3)};
    CPen pen;
    ASSERT_TRUE(pen.CreatePenIndirect(&lp));
    EXPECT_EQ(pen.Handle()->width, 3);
    EXPECT_EQ(CGdiObject::FromHandle(pen.GetSafeHandle()), &pen);

    HBRUSH raw = CreateSolidBrush(RGB(9, 8, 7));
    CGdiObject* temp = CGdiObject::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp, CGdiObject::FromHandle(raw)); // the same temporary each time
    // The temporary takes its class from the kind of handle, so a brush handle yields a CBrush.
    EXPECT_NE(dynamic_cast<CBrush*>(temp), nullptr);
    EXPECT_TRUE(DeleteObject(raw)); // the temporary goes with it and deletes nothing

    CBrush brush(RGB(1, 1, 1));
    // Detach hands ownership to the caller. The lookup below no longer leads to brush, whose
    // destructor will not free h, so the test deletes h itself.
    HGDIOBJ h = brush.Detach();
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);
    EXPECT_NE(CGdiObject::FromHandle(h), &brush);
    EXPECT_TRUE(DeleteObject(h));

    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "DejaVu Serif");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONT back{};
    ASSERT_TRUE(font.GetLogFont(&back));
    EXPECT_EQ(back.lfHeight, -20);
    EXPECT_STREQ(back.lfFaceName, "DejaVu Serif");
    // The two calls may not both succeed: once the first has released the font, the second has no
    // handle to delete.
    EXPECT_FALSE(font.DeleteObject() && font.DeleteObject());
}

TEST(GdiObjects, DeletingAHandleClearsItsWrapper)
{
    CPen pen(PS_SOLID, 1, 0);
    HGDIOBJ h = pen.GetSafeHandle();
    // This deletes the handle through the free function, without telling pen.
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(pen.GetSafeHandle(), nullptr); // and its destructor deletes nothing twice
}

TEST(DeviceContext, MemoryContextStartsWithPlaceholderAndReturnsPreviousObjects)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HBITMAP placeholder = dc.GetCurrentBitmap();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Width(), 1);
    EXPECT_EQ(placeholder->Height(), 1);
    EXPECT_EQ(placeholder->BitCount(), 1);

    HBITMAP section = MakeSection({"bpp24", 24, BI_RGB, {}}, 3, 3);
    EXPECT_EQ(dc.SelectObject(section), placeholder);
    EXPECT_EQ(dc.GetCurrentBitmap(), section);

    CPen red(PS_SOLID, 1, kRed);
    CPen* old = dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetSafeHandle(), GetStockObject(BLACK_PEN));
    // Selecting old again returns &red itself, not a temporary. Locals are destroyed in reverse
    // order, red and blue before dc, so both must be out of the context by the end.
    EXPECT_EQ(dc.SelectObject(old), &red);
    CBrush blue(kBlue);
    CBrush* oldBrush = dc.SelectObject(&blue);
    EXPECT_EQ(oldBrush->GetSafeHandle(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &blue);

    EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
    // The depth is that of the section now selected, not the placeholder's 1 bit.
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 24);
    // The placeholder goes back first, so the section is in no context when it is deleted below.
    EXPECT_EQ(dc.SelectObject(placeholder), section);
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(dc.IsValid());
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    DeleteObject(section);
}

} // namespace
