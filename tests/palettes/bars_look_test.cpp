// The palettes as they look right after start, against a stored picture of the top left
// corner of the main window: the command bar, the colour bar and the tool bar with the
// brush's option picture.
#include "document/png_adapter.h"
#include "palettes/palette_fixture.h"
#include "platform/framework/dialog.h"

class BarsLook : public PaletteFixture {};

TEST_F(BarsLook, MatchesTheStoredPictureAtStart)
{
    const std::string stored = std::string(DAUBERY_SOURCE_DIR) + "/tests/palettes/data/bars-at-start.png";
    DecodedBitmap expected;
    ASSERT_TRUE(DecodePngFile(stored, expected)) << stored;
    ASSERT_EQ(expected.info.bmiHeader.biBitCount, 24);
    const int w = expected.info.bmiHeader.biWidth, h = expected.info.bmiHeader.biHeight;
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};

    // On a difference the present look is written out as a PNG, to be looked at and,
    // when the change is wanted, stored in place of the old one.
    CDIBSectionLiteEx actual;
    BITMAPINFOHEADER header = expected.info.bmiHeader;
    ASSERT_TRUE(actual.CreateFromInfo(&header, nullptr, nullptr));
    int differing = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* p = expected.rows.data() + stride * (h - 1 - y) + 3 * x;
            COLORREF want = RGB(p[2], p[1], p[0]), got = Screen(x, y);
            actual.WritePixel(x, y, got);
            if (want != got && differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    if (differing) {
        std::string path = ::testing::TempDir() + "/bars-at-start.png";
        PngSource source;
        source.header = &actual.m_info.bmiHeader;
        source.bits = actual.m_pBits;
        WritePngFile(path, source);
        FAIL() << differing << " pixels differ, the first at " << first << "; the present look is in "
               << path;
    }
}

namespace {
class BarsLookScaled : public ScriptFixture {
protected:
    void TearDown() override { SetDialogScale(1); }
};
} // namespace

// At a UI scale of 2 the bars show the stored look enlarged pixel for pixel, whether
// the program started at that scale or its window went to such a screen later.
TEST_F(BarsLookScaled, TheBarsShowTheStoredLookEnlargedPixelForPixel)
{
    const std::string stored = std::string(DAUBERY_SOURCE_DIR) + "/tests/palettes/data/bars-at-start.png";
    DecodedBitmap expected;
    ASSERT_TRUE(DecodePngFile(stored, expected)) << stored;
    ASSERT_EQ(expected.info.bmiHeader.biBitCount, 24);
    const int w = expected.info.bmiHeader.biWidth, h = expected.info.bmiHeader.biHeight;
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    auto want = [&](int x, int y) {
        const BYTE* p = expected.rows.data() + stride * (h - 1 - y) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    };
    for (bool late : {false, true}) {
        SetDialogScale(late ? 1 : 2);
        ASSERT_EQ(Run("window 640 720\nstart\n"), 0) << err.str();
        CMainFrame* f = Frame();
        const std::vector<CToolBar*> bars = {&f->m_wndCommandBar, &f->m_wndColorBar, &f->m_wndToolsBar};
        std::vector<CRect> plain;
        for (CToolBar* bar : bars)
            plain.push_back(bar->GetWindowRectInParent());
        if (late) {
            SetDialogScale(2);
            Framework::DeliverSettingChange();
            Framework::Idle();
        }
        HBITMAP surface = f->GetSurface();
        auto shown = [&](int x, int y) {
            const BYTE* p = surface->Row(y) + 4 * x;
            return RGB(p[2], p[1], p[0]);
        };
        for (CToolBar* bar :
             {static_cast<CToolBar*>(&f->m_wndCommandBar), static_cast<CToolBar*>(&f->m_wndColorBar),
              static_cast<CToolBar*>(&f->m_wndToolsBar)}) {
            CPoint o = bar->ClientOriginInTop();
            CRect client;
            bar->GetClientRect(&client);
            int differing = 0;
            std::string first;
            for (int y = o.y; y < std::min<int>(o.y + client.Height(), 2 * h); ++y)
                for (int x = o.x; x < std::min<int>(o.x + client.Width(), 2 * w); ++x)
                    if (shown(x, y) != want(x / 2, y / 2) && differing++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y);
            EXPECT_EQ(differing, 0) << (late ? "after the change, " : "at start, ") << "bar "
                                    << bar->GetDlgCtrlID() << " first at " << first;
        }
        End();
    }
}
