// Scripts that tap the real palettes: where each button and the option picture lie in
// the main window, and what the window shows there.
#pragma once

#include <map>
#include <string>

#include "platform/framework/resources.h"
#include "support/script_fixture.h"

inline constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kCheckedFace = RGB(0xE0, 0xE0, 0xE0);

class PaletteFixture : public ScriptFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Run("start\n"), 0) << err.str();
        CMainFrame* f = Frame();
        for (CToolBar* bar : {static_cast<CToolBar*>(&f->m_wndToolsBar),
                              static_cast<CToolBar*>(&f->m_wndColorBar), &f->m_wndCommandBar}) {
            CPoint origin = bar->ClientOriginInTop();
            for (int i = 0; i < bar->GetCount(); ++i) {
                if (bar->GetButtonStyle(i) & TBBS_SEPARATOR)
                    continue;
                CRect r;
                bar->GetItemRect(i, &r);
                r.OffsetRect(origin.x, origin.y);
                m_buttons[bar->GetItemID(i)] = r;
            }
        }
        m_optionOrigin = f->m_wndOptionPicture.ClientOriginInTop();
    }

    // A button's rectangle in the main window's client coordinates.
    CRect Button(UINT id) const { return m_buttons.at(id); }
    // Script line tapping the middle of a button.
    std::string TapButton(UINT id) const
    {
        CRect r = Button(id);
        CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    }
    // Script line tapping the option picture at (x, y) of its client area.
    std::string TapOption(int x, int y) const
    {
        return "tap " + std::to_string(m_optionOrigin.x + x) + " " + std::to_string(m_optionOrigin.y + y) +
               "\n";
    }
    CPoint OptionOrigin() const { return m_optionOrigin; }

    // A pixel of the main window as last painted.
    COLORREF Screen(int x, int y) const
    {
        HBITMAP surface = Frame()->GetSurface();
        const BYTE* p = surface->Row(y) + 4 * x;
        return RGB(p[2], p[1], p[0]);
    }
    // Pressed look of a tool button: its face in the checked colour.
    bool LooksChecked(UINT id) const
    {
        CRect r = Button(id);
        return Screen(r.left + 2, r.top + 2) == kCheckedFace;
    }
    // Whether the option picture shows bitmap `id` (0: nothing but the bar's face).
    // Returns the first differing point in `where` otherwise.
    bool OptionShows(UINT id, std::string* where = nullptr) const
    {
        CRect client;
        Frame()->m_wndOptionPicture.GetClientRect(&client);
        BitmapResource art = id ? GetBitmapResource(id) : BitmapResource{};
        // Centred as the static control centres its image.
        CPoint image((client.Width() - art.width) / 2, (client.Height() - art.height) / 2);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                COLORREF want = kFace;
                int ax = x - image.x, ay = y - image.y;
                if (id && ax >= 0 && ay >= 0 && ax < art.width && ay < art.height)
                    want = art.pixels[static_cast<std::size_t>(ay) * art.width + ax];
                if (Screen(m_optionOrigin.x + x, m_optionOrigin.y + y) != want) {
                    if (where)
                        *where = "picture " + std::to_string(id) + " differs at " + std::to_string(x) + "," +
                                 std::to_string(y);
                    return false;
                }
            }
        return true;
    }

private:
    std::map<UINT, CRect> m_buttons;
    CPoint m_optionOrigin;
};
