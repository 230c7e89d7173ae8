// The background colour: chosen with the secondary button (or a held press) on a colour,
// shown in the swatch, kept out of the foreground, and used by everything that paints
// the background.
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "palettes/palette_fixture.h"

namespace {
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
} // namespace

class BackgroundColour : public PaletteFixture {
protected:
    // The script line pressing the secondary button on button `id`.
    std::string RightTap(UINT id) const
    {
        CRect r = Button(id);
        return "right-tap " + std::to_string((r.left + r.right) / 2) + " " +
               std::to_string((r.top + r.bottom) / 2) + "\n";
    }
    std::string Hold(UINT id, int ms) const
    {
        CRect r = Button(id);
        const std::string at =
            std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
        return "down " + at + "\nwait " + std::to_string(ms) + "\nup " + at + "\n";
    }
    COLORREF SwatchAt(int x, int y) const
    {
        CPoint o = Frame()->m_wndColorSwatch.ClientOriginInTop();
        return Screen(o.x + x, o.y + y);
    }
};

// Each way of choosing, and what it leaves of the foreground: a right tap and a held
// press make the background; a quick press stays a tap.
TEST_F(BackgroundColour, TheSecondaryButtonOrAHeldPressChoosesTheBackground)
{
    const UINT red = ID_COLOR_FIRST + 16, blue = ID_COLOR_FIRST + 20;
    const struct {
        const char* name;
        std::string lines;
        COLORREF fore, back;
    } cases[] = {
        {"right tap", TapButton(blue) + RightTap(red), kBlue, kRed},
        {"held press", TapButton(blue) + Hold(red, 700), kBlue, kRed},
        {"quick press", TapButton(blue) + Hold(red, 100), kRed, kWhite},
        {"right tap then tap", RightTap(red) + TapButton(blue), kBlue, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("start\n" + c.lines + "state\n"), 0) << err.str();
        EXPECT_EQ(Frame()->m_crFore, c.fore);
        EXPECT_EQ(Frame()->m_crBack, c.back);
        EXPECT_NE(LastState().find("\"back\": \"" + ColorHex(c.back) + "\""), std::string::npos)
            << LastState();
        // The foreground's block over the background's, through the idle passes.
        EXPECT_EQ(SwatchAt(3, 4), c.fore);
        EXPECT_EQ(SwatchAt(10, 14), c.back);
        EXPECT_EQ(Framework::ToolTipAt(Frame(), CPoint(Frame()->m_wndColorSwatch.ClientOriginInTop().x + 10,
                                                       Frame()->m_wndColorSwatch.ClientOriginInTop().y + 14)),
                  ColorHex(c.back));
    }
    // Beside the colours, on the swatch or the bare bar, a right tap changes nothing.
    const CRect bar = Frame()->m_wndColorBar.GetWindowRectInParent();
    ASSERT_EQ(
        Run("start\nright-tap " + std::to_string(bar.right - 2) + " " + std::to_string(bar.top + 2) + "\n"),
        0);
    EXPECT_EQ(Frame()->m_crBack, kWhite);
}

// The eraser, Clear selection, a rectangle outlined on the background, and the area
// Attributes adds, all in the chosen background.
TEST_F(BackgroundColour, EverythingThatPaintsTheBackgroundTakesIt)
{
    const std::string blueBack = RightTap(ID_COLOR_FIRST + 20);
    const struct {
        const char* name;
        std::string lines;
        CPoint at;
    } cases[] = {
        {"eraser",
         CommandLine(ID_TOOL_PEN) + "view drag 10 20 60 20\n" + CommandLine(ID_TOOL_ERASER) +
             "view drag 10 20 60 20\n",
         CPoint(30, 20)},
        {"clear selection",
         CommandLine(ID_TOOL_SELECT) + "view drag 10 10 40 40\n" + CommandLine(ID_EDIT_CLEAR),
         CPoint(20, 20)},
        {"outline on the background",
         CommandLine(ID_TOOL_RECT) + TapOption(5, 30) + "view drag 10 10 40 40\n", CPoint(25, 25)},
        {"attributes",
         "answer dialog " + DialogField(IDC_ATTR_WIDTH, "400") + " ok\n" + CommandLine(ID_IMAGE_ATTRIBUTES),
         CPoint(380, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("start\n" + blueBack + c.lines), 0) << err.str();
        EXPECT_EQ(Pixel(c.at.x, c.at.y), kBlue);
        EXPECT_EQ(Frame()->m_crFore, RGB(0, 0, 0)) << "the foreground stays";
    }
    // With the background left alone, Attributes grows the picture white, as before.
    ASSERT_EQ(Run("start\nanswer dialog " + DialogField(IDC_ATTR_WIDTH, "400") + " ok\n" +
                  CommandLine(ID_IMAGE_ATTRIBUTES)),
              0)
        << err.str();
    EXPECT_EQ(Pixel(380, 10), kWhite);
}
