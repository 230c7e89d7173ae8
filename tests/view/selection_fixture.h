// Selections driven through the whole program on patterned pictures: the pattern makes
// every pixel's origin visible, so a moved or missing piece shows in any pixel.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/framework/rect_tracker.h"
#include "platform/headless/headless_window_system.h"
#include "support/picture.h"
#include "support/script_fixture.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Never white, and different for every pixel of a picture up to 256 x 256.
inline COLORREF Pattern(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, 0x40 + ((x * 3 + y * 5) & 0x3F));
}

inline COLORREF Other(int x, int y)
{
    return RGB(0x80 + (x & 0x3F), 0x10 + (y & 0x3F), 0xC0);
}

class SelectionFixture : public ScriptFixture {
protected:
    // A 24-bit BMP of w x h in the test's folder, painted with `paint`.
    std::string Picture(const std::string& name, int w, int h, COLORREF (*paint)(int, int) = Pattern)
    {
        const std::string path = File(name);
        EXPECT_TRUE(WriteBmp24(path, w, h, paint)) << path;
        return path;
    }
    std::string Path(const std::string& name) const { return File(name); }

    // A stylus drag in view coordinates as separate lines, so that a tracker's own
    // loop takes the moves and the lift.
    static std::string Drag(int x0, int y0, int x1, int y1)
    {
        auto pt = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
        return "view down " + pt(x0, y0) + "\nview move " + pt((x0 + x1) / 2, (y0 + y1) / 2) +
               "\nview move " + pt(x1, y1) + "\nview up " + pt(x1, y1) + "\n";
    }

    CRect Selection() const
    {
        if (!View()->m_pTracker)
            return CRect(-1, -1, -1, -1);
        CRect r = View()->m_pTracker->m_rect;
        r.NormalizeRect();
        return r;
    }
    // The colour the view shows at its client point (x, y).
    COLORREF Screen(int x, int y) const
    {
        CPoint o = View()->ClientOriginInTop();
        const BYTE* p = Frame()->GetSurface()->Row(o.y + y) + 4 * (o.x + x);
        return RGB(p[2], p[1], p[0]);
    }
    // Counts the picture's pixels that differ from `expect(x, y)`, and names the first.
    template <class F> int Mismatches(F expect, std::string* first = nullptr) const
    {
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        int bad = 0;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                if (Pixel(x, y) != expect(x, y) && bad++ == 0 && first)
                    *first = std::to_string(x) + "," + std::to_string(y);
        return bad;
    }
    template <class F> void ExpectPicture(F expect, const std::string& what) const
    {
        std::string first;
        EXPECT_EQ(Mismatches(expect, &first), 0) << what << ": first at " << first;
    }
    HeadlessWindowSystem* Ws() const { return static_cast<HeadlessWindowSystem*>(Framework::WindowSystem()); }
    bool Enabled(UINT id) const
    {
        CCmdUI ui;
        bool handled = Frame()->RouteCommand(id, CmdMode::Update, &ui);
        return handled && ui.m_bEnableChanged ? ui.m_bEnabled
                                              : Frame()->RouteCommand(id, CmdMode::Query, nullptr);
    }

    std::string m_dir;
};
