// The colour palette on the headless program: its buttons, the swatch, colour taps and
// the idle refresh of the foreground colour.
#include "ids/daubery_ids.h"
#include "palettes/color_dlg_bar.h"
#include "palettes/palette_colors.h"
#include "palettes/palette_fixture.h"
#include "platform/framework/framework_state.h"

class ColorPalette : public PaletteFixture {
protected:
    CRect Swatch() const
    {
        CStatic& s = Frame()->m_wndColorSwatch;
        CRect client;
        s.GetClientRect(&client);
        client.OffsetRect(s.ClientOriginInTop().x, s.ClientOriginInTop().y);
        return client;
    }
    // Whether every pixel of `part` (swatch pixels) shows `color`.
    bool AllOf(const CRect& part, COLORREF color) const
    {
        CRect r = part;
        r.OffsetRect(Swatch().left, Swatch().top);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Screen(x, y) != color)
                    return false;
        return !r.IsRectEmpty();
    }
    // The foreground's block at the top left and the background's L below and right
    // of it, each inside its dark frame.
    bool SwatchShows(COLORREF fore, COLORREF back = RGB(255, 255, 255)) const
    {
        return AllOf(CRect(0, 0, 8, 10), fore) && AllOf(CRect(9, 6, 12, 16), back) &&
               AllOf(CRect(4, 11, 12, 16), back) && AllOf(CRect(8, 0, 9, 10), RGB(0x40, 0x40, 0x40)) &&
               AllOf(CRect(4, 10, 9, 11), RGB(0x40, 0x40, 0x40));
    }
};

TEST_F(ColorPalette, TwentyEightButtonsInTwoRowsShowTheirColours)
{
    const CRect first = Button(ID_COLOR_FIRST);
    EXPECT_EQ(first.Width(), 16);
    EXPECT_EQ(first.Height(), 15);
    for (int slot = 0; slot < kPaletteColorCount; ++slot) {
        SCOPED_TRACE(slot);
        CRect r = Button(ID_COLOR_FIRST + static_cast<UINT>(slot));
        EXPECT_EQ(r.left, first.left + (slot % 14) * 16);
        EXPECT_EQ(r.top, first.top + (slot / 14) * 15);
        EXPECT_EQ(Screen(r.left + 8, r.top + 7), g_crPalette[slot]);
    }
}

TEST_F(ColorPalette, SwatchSitsBesideTheButtonsAndShowsTheForegroundColour)
{
    CRect swatch = Swatch();
    EXPECT_EQ(swatch.Width(), 12);
    EXPECT_EQ(swatch.Height(), 16);
    for (int slot = 0; slot < kPaletteColorCount; ++slot) {
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(swatch, Button(ID_COLOR_FIRST + static_cast<UINT>(slot)))) << slot;
    }
    CRect bar = Frame()->m_wndColorBar.GetWindowRectInParent();
    EXPECT_GE(swatch.top, bar.top);
    EXPECT_LE(swatch.bottom, bar.bottom);
    EXPECT_TRUE(SwatchShows(RGB(0, 0, 0)));
}

TEST_F(ColorPalette, TappingAColourMakesItTheForegroundColour)
{
    for (int slot = 0; slot < kPaletteColorCount; ++slot) {
        SCOPED_TRACE(slot);
        // Apart in time: two quick taps on one button would open Edit Colours.
        ASSERT_EQ(Run("start\n" + TapButton(ID_COLOR_FIRST + 27) + "wait 600\n" +
                      TapButton(ID_COLOR_FIRST + static_cast<UINT>(slot))),
                  0)
            << err.str();
        EXPECT_EQ(Frame()->m_crFore, g_crPalette[slot]);
        EXPECT_EQ(Frame()->m_wndColorBar.m_nColorIndex, slot);
        EXPECT_EQ(Frame()->m_crBack, RGB(255, 255, 255));
        EXPECT_TRUE(SwatchShows(g_crPalette[slot]));
    }
}

// The colours have no prompt strings: their tips name the colour, the swatch's the one
// it shows.
TEST_F(ColorPalette, ColourButtonsAndTheSwatchTipTheirColour)
{
    auto tipAt = [&](CPoint p) { return Framework::ToolTipAt(Frame(), p); };
    auto middle = [](const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    const struct {
        int slot;
        const char* tip;
    } cases[] = {{0, "#000000"}, {2, "#800000"}, {14, "#FFFFFF"}, {15, "#C0C0C0"}};
    for (const auto& c : cases)
        EXPECT_EQ(tipAt(middle(Button(ID_COLOR_FIRST + static_cast<UINT>(c.slot)))), c.tip) << c.slot;
    EXPECT_EQ(tipAt(middle(Swatch())), "#000000");
    ASSERT_EQ(Run("start\n" + TapButton(ID_COLOR_FIRST + 2)), 0) << err.str();
    EXPECT_EQ(tipAt(middle(Swatch())), "#800000");
    // Beside the buttons and the swatch, on the bar's bare face: none.
    const CRect bar = Frame()->m_wndColorBar.GetWindowRectInParent();
    EXPECT_EQ(tipAt(CPoint(bar.right - 2, bar.top + 2)), "");
}

TEST_F(ColorPalette, ASilverPenStrokeIsSilver)
{
    ASSERT_EQ(
        Run("start\n" + TapButton(ID_COLOR_FIRST + 15) + TapButton(ID_TOOL_PEN) + "view drag 10 10 30 10\n"),
        0)
        << err.str();
    EXPECT_EQ(Pixel(20, 10), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(Pixel(20, 12), RGB(0xFF, 0xFF, 0xFF));
}

// Every idle pass sets the foreground again from the selected slot and repaints the
// swatch, so a colour set any other way does not last.
TEST_F(ColorPalette, IdlePassesRestoreTheSelectedColour)
{
    ASSERT_EQ(Run("start\n" + TapButton(ID_COLOR_FIRST + 16)), 0) << err.str();
    Frame()->m_crFore = RGB(1, 2, 3);
    {
        CClientDC dc(&Frame()->m_wndColorSwatch);
        CRect all(0, 0, 12, 16);
        dc.FillSolidRect(&all, RGB(1, 2, 3));
    }
    Framework::Idle();
    EXPECT_EQ(Frame()->m_crFore, RGB(0xFF, 0, 0));
    EXPECT_TRUE(SwatchShows(RGB(0xFF, 0, 0)));

    // The custom colour is a selection like any slot.
    g_crCustom = RGB(1, 2, 3);
    Frame()->OnColorCommand(ID_COLOR_CUSTOM);
    Frame()->m_crFore = RGB(0, 0, 0);
    Framework::Idle();
    EXPECT_EQ(Frame()->m_wndColorBar.m_nColorIndex, 29);
    EXPECT_EQ(Frame()->m_crFore, RGB(1, 2, 3));
    EXPECT_TRUE(SwatchShows(RGB(1, 2, 3)));
}

TEST_F(ColorPalette, HiddenPaletteLeavesTheLayout)
{
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOGGLE_PALETTE) + "state\n"), 0) << err.str();
    EXPECT_NE(LastState().find("\"colorBar\": null"), std::string::npos) << LastState();
    EXPECT_EQ(LastState().find(StateKey(ID_COLOR_FIRST)), std::string::npos)
        << "no colour buttons while hidden";
    EXPECT_EQ(Frame()->m_bPaletteBoxVisible, 0);
    // Colours still come from the selected slot while the bar is hidden.
    Frame()->m_crFore = RGB(9, 9, 9);
    Framework::Idle();
    EXPECT_EQ(Frame()->m_crFore, RGB(0, 0, 0));
}

// A relayout repaints the bars; the swatch must come back in the current colour on
// that very paint, not blank until an idle refresh paints it again.
TEST_F(ColorPalette, SwatchKeepsItsColourThroughARelayout)
{
    ASSERT_EQ(Run("start\n" + TapButton(ID_COLOR_FIRST + 16)), 0) << err.str();
    CMainFrame* frame = Frame();
    CRect client;
    frame->GetClientRect(&client);
    Framework::DeliverClientResize(frame, client.Width() + 40, client.Height());
    frame->UpdateWindow();
    EXPECT_TRUE(SwatchShows(RGB(0xFF, 0, 0))) << "after a resize";
    frame->m_wndColorSwatch.Invalidate(true);
    frame->m_wndColorSwatch.UpdateWindow();
    EXPECT_TRUE(SwatchShows(RGB(0xFF, 0, 0))) << "after a repaint of its own";
}
