// Edit Colours from the colour palette: a double tap on a button or the swatch opens
// it, OK gives the button its colour and makes it the foreground, the buttons' colours
// stay in the settings, and a chosen colour drawn into a paletted picture lands exactly.
#include <filesystem>
#include <fstream>

#include "canvas/dib_section_lite_ex.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "palettes/palette_fixture.h"

namespace {
constexpr COLORREF kOdd = RGB(0x12, 0x34, 0x56);

std::string Answer(const std::string& hex, const char* button = "ok")
{
    return "answer dialog " + DialogField(IDC_COLOR_HEX, hex) + " " + button + "\n";
}
} // namespace

class ColourDoubleTap : public PaletteFixture {
protected:
    std::string TapSwatch(int x, int y) const
    {
        CPoint o = Frame()->m_wndColorSwatch.ClientOriginInTop();
        return "tap " + std::to_string(o.x + x) + " " + std::to_string(o.y + y) + "\n";
    }
};

TEST_F(ColourDoubleTap, TwoQuickTapsOpenEditColoursOnThatColour)
{
    const UINT olive = ID_COLOR_FIRST + 3;
    const struct {
        const char* name;
        std::string lines;
        COLORREF olive, fore, back;
    } cases[] = {
        {"button, OK", Answer("#123456") + TapButton(olive) + TapButton(olive), kOdd, kOdd,
         RGB(255, 255, 255)},
        {"button, cancel", Answer("#123456", "cancel") + TapButton(olive) + TapButton(olive),
         g_crDefaultPalette[3], g_crDefaultPalette[3], RGB(255, 255, 255)},
        // The swatch's foreground edits the selected button, its background the background.
        {"swatch's foreground",
         TapButton(olive) + "wait 600\n" + Answer("#123456") + TapSwatch(3, 3) + TapSwatch(3, 3), kOdd, kOdd,
         RGB(255, 255, 255)},
        {"swatch's background",
         TapButton(olive) + "wait 600\n" + Answer("#123456") + TapSwatch(10, 14) + TapSwatch(10, 14),
         g_crDefaultPalette[3], g_crDefaultPalette[3], kOdd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("start\n" + c.lines + "state\n"), 0) << err.str();
        EXPECT_EQ(g_crPalette[3], c.olive);
        EXPECT_EQ(Frame()->m_crFore, c.fore);
        EXPECT_EQ(Frame()->m_crBack, c.back);
        EXPECT_EQ(Frame()->m_wndColorBar.m_nColorIndex, 3);
        const CRect r = Button(olive);
        EXPECT_EQ(Screen(r.left + 8, r.top + 7), c.olive) << "the button shows its colour";
        EXPECT_NE(
            LastState().find("\"palette\": [\"#000000\", \"#808080\", \"#800000\", \"" + ColorHex(c.olive)),
            std::string::npos)
            << LastState();
    }
    // Taps on two buttons, or apart in time, are two taps: no dialog (none is answered).
    ASSERT_EQ(Run("start\n" + TapButton(olive) + TapButton(olive + 1) + TapButton(olive) + "wait 600\n" +
                  TapButton(olive)),
              0)
        << err.str();
}

TEST_F(ColourDoubleTap, TheButtonsColoursStayInTheSettings)
{
    const std::string settings = "settings " + File("settings") + "\n";
    // With the background from a right tap on blue.
    const CRect blue = Button(ID_COLOR_FIRST + 20);
    ASSERT_EQ(Run(settings + "start\n" + Answer("#123456") + CommandLine(ID_EDIT_COLORS) + "right-tap " +
                  std::to_string(blue.left + 8) + " " + std::to_string(blue.top + 7) + "\nquit\n"),
              0)
        << err.str();
    std::ifstream in(File("settings"));
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("palette=#123456 #808080"), std::string::npos) << text;
    ASSERT_EQ(Run(settings + "start\n"), 0) << err.str();
    EXPECT_EQ(g_crPalette[0], kOdd);
    EXPECT_EQ(Frame()->m_crFore, kOdd);
    EXPECT_EQ(Frame()->m_crBack, RGB(0, 0, 0xFF));
    EXPECT_EQ(Frame()->m_wndColorSwatch.m_crBack, RGB(0, 0, 0xFF)) << "the swatch shows it";
    // Without the file the buttons start as they always have.
    ASSERT_EQ(Run("start\n"), 0) << err.str();
    EXPECT_EQ(g_crPalette, g_crDefaultPalette);

    // A palette line that is not 28 colours is damage: the whole file is ignored.
    std::string all;
    for (COLORREF c : g_crDefaultPalette)
        all += ColorHex(c) + " ";
    const std::vector<std::string> damaged = {"#123456", all + "#123456", "red green",
                                              all.substr(0, all.size() - 8) + "#12345G"};
    for (const std::string& bad : damaged) {
        std::ofstream(File("settings")) << "# Daubery settings 1\npalette=" << bad << "\nfore=#FF0000\n";
        testing::internal::CaptureStderr();
        ASSERT_EQ(Run(settings + "start\n"), 0) << err.str();
        const std::string note = testing::internal::GetCapturedStderr();
        EXPECT_NE(note.find("palette"), std::string::npos) << note;
        EXPECT_EQ(g_crPalette, g_crDefaultPalette);
        EXPECT_EQ(Frame()->m_crFore, RGB(0, 0, 0));
    }
}

// A colour chosen in Edit Colours and drawn into a 4-bit picture: the table gets an
// entry for it and the stroke is that colour exactly.
TEST_F(ColourDoubleTap, AChosenColourDrawnIntoAPalettedPictureLandsExactly)
{
    DIBINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = 40;
    info.bmiHeader.biHeight = 30;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 4;
    for (int i = 0; i < 16; ++i)
        info.bmiColors[i] =
            RGBQUAD{static_cast<BYTE>(i * 16), static_cast<BYTE>(i * 16), static_cast<BYTE>(i * 16), 0};
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(pic.CreateFromInfo(&info, nullptr));
    ASSERT_TRUE(pic.SaveBmp(File("grey.bmp")));
    ASSERT_EQ(Run("start " + File("grey.bmp") + "\n" + Answer("#123456") + CommandLine(ID_EDIT_COLORS) +
                  CommandLine(ID_TOOL_PEN) + "view drag 5 5 30 5\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(15, 5), kOdd);
    EXPECT_EQ(Pixel(15, 10), RGB(0, 0, 0)) << "the rest stays";
    EXPECT_LE(Doc()->m_picture.BitCount(), 8);
}
