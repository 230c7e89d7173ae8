// Framework timers on a clock the test sets: they keep their beat, and one that fell
// behind fires once when serviced and then one period later.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/framework/wnd.h"
#include "support/recording_window_system.h"

namespace {
class ClockWindowSystem : public RecordingWindowSystem {
public:
    std::uint64_t NowMs() override { return now; }
    std::uint64_t now = 0;
};

class Ticker : public CWnd {
public:
    explicit Ticker(ClockWindowSystem& ws) : m_ws(ws) {}
    void OnTimer(UINT) override { ticks.push_back(m_ws.now); }
    std::vector<std::uint64_t> ticks;

private:
    ClockWindowSystem& m_ws;
};

TEST(Timers, ATimerThatFellBehindFiresOnceThenOnePeriodAfterIt)
{
    ClockWindowSystem ws;
    Ticker ticker(ws);
    ticker.SetTimer(7, 2000);
    for (std::uint64_t t : {1999, 2000, 4000, 9500, 9501, 11499, 11500}) {
        ws.now = t;
        Framework::RunDueTimers();
    }
    ticker.KillTimer(7);
    EXPECT_EQ(ticker.ticks, (std::vector<std::uint64_t>{2000, 4000, 9500, 11500}));
}
} // namespace
