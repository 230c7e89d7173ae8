// Drives freehand strokes through the whole program: a script starts it, then stylus
// events, waits and changes of the settings go in one at a time, with a spy on the
// tool object to see which calls the view makes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/window_system.h"
#include "platform/headless/headless_window_system.h"
#include "support/picture.h"
#include "support/script_fixture.h"
#include "tools/draw_tool.h"

// Wraps the view's tool object, logging each call ("M 10 20", "U 3 4", "T") before
// passing it on.
class SpyTool : public CDrawTool {
public:
    SpyTool(std::unique_ptr<CDrawTool> real, std::shared_ptr<std::vector<std::string>> log)
        : CDrawTool(real->m_pCanvas), m_real(std::move(real)), m_log(std::move(log))
    {
    }

    CRect& Down(CRect& dirty, int x, int y) override
    {
        Note("D", x, y);
        return m_real->Down(dirty, x, y);
    }
    CRect& Move(CRect& dirty, int x, int y) override
    {
        Note("M", x, y);
        return m_real->Move(dirty, x, y);
    }
    CRect& Up(CRect& dirty, int x, int y) override
    {
        Note("U", x, y);
        return m_real->Up(dirty, x, y);
    }
    CRect& Timer(CRect& dirty) override
    {
        m_log->push_back("T");
        return m_real->Timer(dirty);
    }

private:
    void Note(const char* op, int x, int y)
    {
        m_log->push_back(std::string(op) + " " + std::to_string(x) + " " + std::to_string(y));
    }

    std::unique_ptr<CDrawTool> m_real;
    std::shared_ptr<std::vector<std::string>> m_log;
};

class FreehandFixture : public ScriptFixture {
protected:
    // Starts the program and runs `setup`, script lines run after `start`.
    void Start(const std::string& setup = "")
    {
        ASSERT_EQ(Run("start\n" + setup), 0) << err.str();
        ASSERT_NE(View(), nullptr);
    }

    // Stylus events in view window coordinates, each followed by an idle pass as the
    // message loop gives it.
    void Down(int x, int y) { Deliver(Framework::MouseKind::Down, CPoint(x, y), {}); }
    void Up(int x, int y) { Deliver(Framework::MouseKind::Up, CPoint(x, y), {}); }
    // One move message whose sample history holds `samples`; the last is its point.
    void Move(const std::vector<CPoint>& samples)
    {
        Deliver(Framework::MouseKind::Move, samples.back(), samples);
    }
    void Move(int x, int y) { Move({CPoint(x, y)}); }
    void Wait(int ms) { static_cast<HeadlessWindowSystem*>(Framework::WindowSystem())->AdvanceTime(ms); }

    // Puts a spy around the tool object of the stroke under way and returns its log,
    // emptied.
    std::vector<std::string>& Spy()
    {
        m_log->clear();
        auto* real = dynamic_cast<CDrawTool*>(View()->m_pTool.get());
        EXPECT_NE(real, nullptr) << "no freehand stroke is under way";
        if (real) {
            std::unique_ptr<CDrawTool> owned(static_cast<CDrawTool*>(View()->m_pTool.release()));
            View()->m_pTool = std::make_unique<SpyTool>(std::move(owned), m_log);
        }
        return *m_log;
    }

    // Replaces the picture with a `w` x `h` 24-bit one, white, and shows it.
    void NewPicture(int w, int h)
    {
        ASSERT_TRUE(MakePicture24(Doc()->m_picture, w, h, Solid(RGB(0xFF, 0xFF, 0xFF))));
        View()->OnUpdate(nullptr, 0, nullptr);
        Framework::Idle();
    }
    // Paints canvas pixels x0..x1-1 by y0..y1-1 in `color`, straight into the picture.
    void Paint(int x0, int y0, int x1, int y1, COLORREF color)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Doc()->m_picture.WritePixel(x, y, color);
        View()->Invalidate(false);
        Framework::Idle();
    }

    // The colour the view shows at window point (x, y).
    COLORREF Screen(int x, int y) const
    {
        CPoint o = View()->ClientOriginInTop();
        const BYTE* p = Frame()->GetSurface()->Row(o.y + y) + 4 * (o.x + x);
        return RGB(p[2], p[1], p[0]);
    }
    // Canvas pixels inside x0..x1-1 by y0..y1-1 whose colour is not `color`.
    std::vector<CPoint> PixelsNot(COLORREF color, int x0, int y0, int x1, int y1) const
    {
        std::vector<CPoint> found;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y) != color)
                    found.push_back(CPoint(x, y));
        return found;
    }

private:
    void Deliver(Framework::MouseKind kind, CPoint p, const std::vector<CPoint>& samples)
    {
        CPoint o = View()->ClientOriginInTop();
        std::vector<POINT> history;
        for (CPoint s : samples)
            history.push_back(POINT{4 * (s.x + o.x), 4 * (s.y + o.y)});
        Framework::DeliverMouse(Frame(), kind, POINT{p.x + o.x, p.y + o.y}, history);
        Framework::Idle();
    }

    std::shared_ptr<std::vector<std::string>> m_log = std::make_shared<std::vector<std::string>>();
};
