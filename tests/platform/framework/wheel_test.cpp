// Wheel turns go to the window under the pointer and up its parents until one takes
// them; a capturing window gets them wherever the pointer is.
#include <gtest/gtest.h>

#include "platform/framework/framework_state.h"
#include "platform/framework/wnd.h"
#include "platform/headless/headless_window_system.h"

namespace {
// Records each turn before answering, so a window that declines still shows that it was asked. The
// answer is fixed at construction and decides whether the turn climbs on to the parent.
class WheelWnd : public CWnd {
public:
    explicit WheelWnd(bool takes) : m_bTakes(takes) {}
    bool OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p) override
    {
        turns.push_back({modifiers, dx, dy, p});
        return m_bTakes;
    }
    struct Turn {
        UINT modifiers;
        int dx, dy;
        CPoint point;
    };
    std::vector<Turn> turns;

private:
    bool m_bTakes;
};

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the first window is created and removed only after top is destroyed in
        // TearDown, so creation and destruction both run on the headless system.
        Framework::SetWindowSystem(&ws);
        ASSERT_TRUE(top.CreateTopLevel("wheel", 200, 100));
        ASSERT_TRUE(taker.CreateChild(&top, CRect(10, 10, 60, 60), 1));
        ASSERT_TRUE(decliner.CreateChild(&top, CRect(100, 10, 150, 60), 2));
    }
    void TearDown() override
    {
        top.DestroyWindow();
        Framework::SetWindowSystem(nullptr);
    }

    HeadlessWindowSystem ws;
    WheelWnd top{true};
    WheelWnd taker{true};
    WheelWnd decliner{false};
};
} // namespace

TEST_F(WheelTest, TurnGoesUnderThePointerAndUpToAParentThatTakesIt)
{
    Framework::DeliverWheel(&top, POINT{20, 30}, 0, -WHEEL_DELTA, MOD_CONTROL);
    ASSERT_EQ(taker.turns.size(), 1u);
    // The point arrives in the receiver's own coordinates: (20, 30) in top less the taker's corner
    // at (10, 10).
    EXPECT_EQ(taker.turns[0].point, CPoint(10, 20));
    EXPECT_EQ(taker.turns[0].dy, -WHEEL_DELTA);
    EXPECT_EQ(taker.turns[0].modifiers, MOD_CONTROL);
    EXPECT_TRUE(top.turns.empty());

    // This point lies in the decliner, which answers false, so top is asked next and sees the
    // point in its own coordinates.
    Framework::DeliverWheel(&top, POINT{110, 15}, 30, 0, 0);
    ASSERT_EQ(decliner.turns.size(), 1u);
    ASSERT_EQ(top.turns.size(), 1u);
    EXPECT_EQ(top.turns[0].point, CPoint(110, 15));
    EXPECT_EQ(top.turns[0].dx, 30);
}

TEST_F(WheelTest, CaptureTakesTheTurnAndADragDropsIt)
{
    decliner.SetCapture();
    Framework::DeliverWheel(&top, POINT{20, 30}, 0, WHEEL_DELTA, 0);
    EXPECT_TRUE(taker.turns.empty());
    ASSERT_EQ(decliner.turns.size(), 1u);
    // Capture wins although the pointer is over taker, and the point may then be negative: 20 -
    // 100 = -80 and 30 - 10 = 20.
    EXPECT_EQ(decliner.turns[0].point, CPoint(-80, 20));
    CWnd::ReleaseCapture();

    // While a stylus grab is set, the turn that taker accepted in the test above reaches it no
    // more. The grab is shared state, so it is cleared before the test ends.
    FrameworkState::Get().stylusGrab = [](Framework::MouseKind, POINT) {};
    Framework::DeliverWheel(&top, POINT{20, 30}, 0, WHEEL_DELTA, 0);
    FrameworkState::Get().stylusGrab = nullptr;
    EXPECT_TRUE(taker.turns.empty());
}
