// The repaint of the smooth tool, which reports its whole picture after every move:
// only the visible part is painted, and huge pictures map without overflow.
#include "view/freehand_fixture.h"

class FreehandRepaintTest : public FreehandFixture {};

TEST_F(FreehandRepaintTest, SmoothMoveAtZoom4RepaintsTheScrolledViewAndNothingElse)
{
    Start(CommandLine(ID_TOOL_SMOOTH));
    NewPicture(2000, 1500);
    // Vertical stripes 3 pixels wide, so every column of the view tells where it came from.
    for (int y = 0; y < 1500; ++y)
        for (int x = 3; x < 2000; x += 6)
            for (int k = 0; k < 3; ++k)
                Doc()->m_picture.WritePixel(x + k, y, RGB(0, 0, 160));
    View()->SetZoom(4);
    View()->ScrollToPosition(CPoint(4000, 3000));
    Framework::Idle();
    CPoint s = View()->GetDeviceScrollPosition();
    ASSERT_EQ(s, CPoint(4000, 3000));

    // The rest of the main window must stay as it is. A first stroke enables Undo on the
    // command bar; the second one must change nothing outside the view.
    Down(300, 300);
    Up(300, 300);
    CRect client;
    View()->GetClientRect(&client);
    CPoint o = View()->ClientOriginInTop();
    auto surfaceOutsideView = [&] {
        std::vector<BYTE> rows;
        HBITMAP surface = Frame()->GetSurface();
        for (int y = 0; y < surface->Height(); ++y) {
            const BYTE* row = surface->Row(y);
            for (int x = 0; x < surface->Width(); ++x)
                if (!(x >= o.x && x < o.x + client.Width() && y >= o.y && y < o.y + client.Height()))
                    rows.insert(rows.end(), row + 4 * x, row + 4 * x + 4);
        }
        return rows;
    };
    std::vector<BYTE> outside = surfaceOutsideView();

    Down(100, 100);
    Move(140, 120);
    Up(140, 120);
    EXPECT_EQ(surfaceOutsideView(), outside);
    // Every pixel of the view shows the canvas pixel under it, the smeared ones too.
    for (int y = 0; y < client.Height(); y += 3)
        for (int x = 0; x < client.Width(); ++x)
            ASSERT_EQ(Screen(x, y), Pixel((x + s.x) / 4, (y + s.y) / 4)) << x << "," << y;
    EXPECT_NE(Pixel(1035, 780), Pixel(1035, 700)) << "the stroke smeared the stripes";
}

TEST_F(FreehandRepaintTest, CanvasToWindowOfAHugePictureAtZoom4DoesNotWrap)
{
    Start();
    // A 1-bit picture may be 2^31 - 1 pixels wide; zoomed by 4 that passes 32 bits.
    View()->m_nZoom = 4;
    CRect w = View()->CanvasToWindow(CRect(0, 0, 0x7FFFFFFF, 600000000));
    EXPECT_EQ(w.left, 0);
    EXPECT_EQ(w.top, 0);
    EXPECT_GT(w.right, 0x3FFFFFFF - 1);
    EXPECT_GT(w.bottom, 0x3FFFFFFF - 1);
    EXPECT_FALSE(w.IsRectEmpty());
    CRect client;
    View()->GetClientRect(&client);
    CRect shown;
    EXPECT_TRUE(shown.IntersectRect(w, client));
    EXPECT_EQ(shown, client);
    // Far to the left and above, the rectangle still lies off screen.
    CRect before = View()->CanvasToWindow(CRect(-600000000, -600000000, -500000000, -500000000));
    EXPECT_LT(before.right, 0);
    EXPECT_LT(before.bottom, 0);
    // Rectangles within reach keep their exact place.
    EXPECT_EQ(View()->CanvasToWindow(CRect(1, 2, 3, 4)), CRect(4, 8, 12, 16));
}
