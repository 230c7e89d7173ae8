// The view's coordinate rules, scroll sizes, the gray surround and scrolling.
#include "support/picture.h"
#include "support/script_fixture.h"

namespace {
// Reads what is shown on the frame's surface, while Pixel reads the picture itself. (x, y) is
// relative to the view's client area.
COLORREF ScreenPixel(CMainFrame* frame, CDauberyView* view, int x, int y)
{
    CPoint o = view->ClientOriginInTop();
    // Four bytes a pixel, stored blue, green, red, hence the reversed order in RGB below.
    const BYTE* p = frame->GetSurface()->Row(o.y + y) + 4 * (o.x + x);
    return RGB(p[2], p[1], p[0]);
}
} // namespace

class ViewTest : public ScriptFixture {
protected:
    // A white 24-bit BMP of the given size in the test's folder.
    std::string MakePicture(int w, int h)
    {
        const std::string path = File("pic.bmp");
        // An empty path means the file could not be written; callers assert on it before using it
        // in a script.
        return WriteBmp24(path, w, h, Solid(RGB(255, 255, 255))) ? path : std::string();
    }
};

TEST_F(ViewTest, CoordinateConversions)
{
    ASSERT_EQ(Run("start\nzoom 2\nscroll 10 0\n"), 0) << err.str();
    CDauberyView* v = View();
    ASSERT_EQ(v->GetDeviceScrollPosition(), CPoint(10, 0));
    // The scroll is added before dividing by the zoom: (3 + 10) / 2 = 6 and 5 / 2 = 2, fractions
    // dropped.
    EXPECT_EQ(v->WindowToCanvas(CPoint(3, 5)), CPoint(6, 2));
    // The corners swap to (1, 1, 7, 9), the scroll makes that (11, 1, 17, 9), and halving gives
    // (5, 0, 8, 4).
    EXPECT_EQ(v->WindowToCanvasRect(CRect(7, 9, 1, 1)), CRect(5, 0, 8, 4)) << "normalised, then divided";

    v->SetZoom(4);
    v->ScrollToPosition(CPoint(8, 0));
    // The other way round, multiply first and then take off the scroll: 1 * 4 - 8 = -4 and 3 * 4 -
    // 8 = 4.
    EXPECT_EQ(v->CanvasToWindow(CRect(1, 1, 3, 3)), CRect(-4, 4, 4, 12));
    // Zoomed coordinates of -1 truncate toward zero.
    v->ScrollToPosition(CPoint(0, 0));
    v->SetZoom(2);
    // Rounding down would give -1 here.
    EXPECT_EQ(v->WindowToCanvas(CPoint(-1, -1)), CPoint(0, 0));
}

TEST_F(ViewTest, ScrollSizesGraySurroundAndNoBarsWhenThePictureFits)
{
    std::string path = MakePicture(100, 80);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(Run("window 290 258\nstart " + path + "\n"), 0) << err.str();
    CDauberyView* v = View();
    CRect client;
    v->GetClientRect(&client);
    // The checks below rest on this size, so the test stops if the window's layout yields another.
    ASSERT_EQ(client, CRect(0, 0, 240, 200));
    EXPECT_FALSE(v->HasHorzBar());
    EXPECT_FALSE(v->HasVertBar());
    EXPECT_EQ(v->GetTotalSize(), CSize(100, 80));
    EXPECT_EQ(ScreenPixel(Frame(), v, 99, 79), RGB(255, 255, 255));
    // Column 99 is the picture's last, so the gray must begin at exactly 100, and below it at row
    // 80.
    EXPECT_EQ(ScreenPixel(Frame(), v, 100, 10), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(ScreenPixel(Frame(), v, 10, 80), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(ScreenPixel(Frame(), v, 239, 199), RGB(0x80, 0x80, 0x80));

    v->SetZoom(4);
    EXPECT_EQ(v->GetTotalSize(), CSize(400, 320));
    // A page is a tenth of the total size and a line a tenth of a page, rounded down: 320 gives
    // 32, then 3.
    EXPECT_EQ(v->GetPageSize(), CSize(40, 32));
    EXPECT_EQ(v->GetLineSize(), CSize(4, 3));
    EXPECT_TRUE(v->HasHorzBar());
    EXPECT_TRUE(v->HasVertBar());
    v->GetClientRect(&client);
    // Each bar takes 16 pixels from the client area.
    EXPECT_EQ(client, CRect(0, 0, 240 - 16, 200 - 16));
}

TEST_F(ViewTest, ScrollingShowsThePictureAtItsScrolledPlace)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "zoom 4\nview tap 41 41\nscroll 20 12\n"), 0)
        << err.str();
    CDauberyView* v = View();
    // Canvas pixel (10, 10) covers zoomed 40..43; scrolled by (20, 12) it shows at 20..23, 28..31.
    EXPECT_EQ(Pixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(Frame(), v, 21, 29), RGB(0, 0, 0));
    // (25 + 20) / 4 = 11, the next canvas pixel to the right, which the pen did not touch.
    EXPECT_EQ(ScreenPixel(Frame(), v, 25, 29), RGB(255, 255, 255));
    // The scroll position stays within the picture.
    v->ScrollToPosition(CPoint(100000, -5));
    CRect client;
    v->GetClientRect(&client);
    // The far end is the zoomed width less the client width, so the last column stops at the right
    // edge; the negative y becomes 0.
    EXPECT_EQ(v->GetDeviceScrollPosition(), CPoint(4 * Doc()->m_picture.Width() - client.Width(), 0));
}

TEST_F(ViewTest, OpeningAFileResetsTheZoom)
{
    std::string path = MakePicture(30, 20);
    ASSERT_EQ(Run("start\nzoom 4\nanswer file " + path + "\n" + CommandLine(ID_FILE_OPEN)), 0) << err.str();
    EXPECT_EQ(View()->m_nZoom, 1);
    EXPECT_EQ(Doc()->m_picture.Width(), 30);
}

// A 1-bit picture wider than 2^28 pixels at zoom 4 passes 32 bits in the zoomed space:
// the view still shows its first pixels and scrolls without wrapping around.
TEST_F(ViewTest, HugeOneBitPictureAtZoomFour)
{
    ASSERT_EQ(Run("start\n"), 0) << err.str();
    CDauberyDoc* doc = Doc();
    // 600,000,000 * 4 = 2,400,000,000, more than a signed 32-bit int holds. At one bit a pixel a
    // row still takes only 75,000,000 bytes.
    BITMAPINFOHEADER hdr = PlainBitmapHeader(600000000, 2, 1);
    RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    ASSERT_TRUE(doc->m_picture.CreateFromInfo(&hdr, table, nullptr));
    // Pixel 0 stays black and pixel 1 turns white, so at zoom 4 the screen shows black at x 0 to 3
    // and white at 4 to 7.
    doc->m_picture.WritePixel(1, 0, RGB(255, 255, 255));
    CDauberyView* v = View();
    v->SetZoom(4);
    Framework::Idle();
    // The total width stops at this limit instead of wrapping to a negative number.
    EXPECT_EQ(v->GetTotalSize().cx, 0x3FFFFFFF);
    EXPECT_EQ(ScreenPixel(Frame(), v, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(Frame(), v, 5, 1), RGB(255, 255, 255));
    // Two rows at zoom 4 cover y 0 to 7, so y = 9 is already outside.
    EXPECT_EQ(ScreenPixel(Frame(), v, 5, 9), RGB(0x80, 0x80, 0x80)) << "below the picture";
    v->ScrollToPosition(CPoint(2000000000, 0));
    CRect client;
    v->GetClientRect(&client);
    // The scroll range ends at the limited width, not at the picture's real zoomed width.
    EXPECT_EQ(v->GetDeviceScrollPosition().x, 0x3FFFFFFF - client.Width());
}
