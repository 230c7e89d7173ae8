// The recovery copy's quiet time, pass by pass on a clock of the test's: a real message
// loop runs an idle pass only after messages, so a stylus held still between its last
// move and its lift makes no passes, and the lift is what starts the two seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/recovery_keeper.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/wnd.h"
#include "support/picture.h"
#include "support/recording_window_system.h"
#include "support/temp_dir.h"

namespace {
class ClockSystem : public RecordingWindowSystem {
public:
    std::uint64_t NowMs() override { return now; }
    std::uint64_t now = 0;
};

// Owns the keeper's timer and hands its ticks on, as the main frame does.
class TimerOwner : public CWnd {
public:
    void OnTimer(UINT id) override
    {
        if (id == ID_RECOVERY_TIMER)
            keeper->OnTimer(doc, busy);
    }
    CRecoveryKeeper* keeper = nullptr;
    CDauberyDoc* doc = nullptr;
    bool busy = false;
};

class RecoveryKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_STATE_HOME");
        if (old)
            m_oldState = old;
        setenv("XDG_STATE_HOME", m_state.Folder().c_str(), 1);
        ASSERT_TRUE(MakePicture24(doc.m_picture, 16, 16, Solid(RGB(255, 255, 255))));
        owner.keeper = &keeper;
        owner.doc = &doc;
    }
    void TearDown() override
    {
        if (m_oldState)
            setenv("XDG_STATE_HOME", m_oldState->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
    // The clock moves on to `ms`, firing what falls due on the way, as the loop would.
    void At(std::uint64_t ms)
    {
        while (ws.now < ms) {
            ++ws.now;
            Framework::RunDueTimers();
        }
    }
    // A stroke's change: the document counts it and is marked changed.
    void Change()
    {
        ++doc.m_nChanges;
        doc.SetModifiedFlag(true);
    }
    bool HasCopy() { return !keeper.CopyOnDisk().empty(); }

    ClockSystem ws;
    TempDir m_state;
    std::optional<std::string> m_oldState;
    CDauberyDoc doc;
    TimerOwner owner;
    CRecoveryKeeper keeper{&owner};
};

TEST_F(RecoveryKeeperTest, TheQuietTimeStartsAgainAtTheLiftOfAStylusHeldStill)
{
    // Stylus down and a move at 0; held still until the lift at 1500.
    Change();
    owner.busy = true;
    keeper.OnIdle(&doc, true);
    At(1500);
    owner.busy = false;
    keeper.OnIdle(&doc, false);
    At(3499);
    EXPECT_FALSE(HasCopy()) << "two seconds after the last move, but not after the lift";
    At(3500);
    EXPECT_TRUE(HasCopy()) << "two seconds after the lift";
}

TEST_F(RecoveryKeeperTest, AStrokeHeldPastTheQuietTimeIsCopiedTwoSecondsAfterItsLift)
{
    Change();
    owner.busy = true;
    keeper.OnIdle(&doc, true);
    At(2500);
    EXPECT_FALSE(HasCopy()) << "never mid-stroke";
    owner.busy = false;
    keeper.OnIdle(&doc, false);
    At(4499);
    EXPECT_FALSE(HasCopy());
    At(4500);
    EXPECT_TRUE(HasCopy());
}
} // namespace
