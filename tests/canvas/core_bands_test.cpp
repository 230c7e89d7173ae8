// Whole-picture commands shared out over threads make, byte for byte, what one thread makes.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <vector>

#include "canvas/core_bands.h"
#include "canvas/picture_crop.h"
#include "canvas/picture_rotate.h"
#include "canvas/picture_tones.h"
#include "canvas/smooth_resize.h"
#include "canvas_fixtures.h"

namespace {

// The thread count set by SetPictureThreads outlives the test that sets it, so every test here
// ends by putting 0 back. The small-work test needs that: it chooses no count of its own and would
// otherwise run under one left by an earlier test.
class CoreBands : public ::testing::Test {
protected:
    void TearDown() override { SetPictureThreads(0); }
};

// A command made on `result` from `source`; false when it failed.
using Command = std::function<bool(const CDIBSectionLiteEx& source, CDIBSectionLiteEx& result)>;

struct NamedCommand {
    const char* name;
    Command run;
};

// An in-place change applied to a copy.
Command OnCopy(std::function<bool(CDIBSectionLiteEx&)> change)
{
    // The lambda is called after OnCopy has returned, so it holds change by value. The change runs
    // only if the copy succeeded, and the source stays as it was for the commands that follow.
    return [change](const CDIBSectionLiteEx& source, CDIBSectionLiteEx& result) {
        return result.CopyFrom(source) && change(result);
    };
}

struct Size {
    int width, height;
};

// Odd sizes: fewer rows than threads, one row, one column, rows not shared out evenly,
// widths that end inside a byte at the packed depths, sides longer than the pieces a
// turn moves pixels in.
const Size kSizes[] = {{1, 1}, {5, 2}, {2, 41}, {37, 23}, {129, 67}, {300, 9}, {9, 300}};
const int kThreads[] = {2, 7};

std::vector<DepthCase> DepthsWithAlpha()
{
    std::vector<DepthCase> depths = EveryDepth();
    // ExpectEveryThreadCountAlike turns the alpha flag on by comparing this name, so the two
    // strings must change together.
    depths.push_back({"rgba32", 32, BI_RGB, {}});
    return depths;
}

// An ASSERT here leaves only this function; the caller goes on with the next thread count. Two
// empty pictures count as the same.
void ExpectSame(const CDIBSectionLite& one, const CDIBSectionLite& many)
{
    ASSERT_EQ(one.IsEmpty(), many.IsEmpty());
    if (one.IsEmpty())
        return;
    EXPECT_EQ(0, std::memcmp(&one.m_info.bmiHeader, &many.m_info.bmiHeader, sizeof one.m_info.bmiHeader));
    // Must hold before the tables are compared, because the count of one picture sets how many
    // bytes are read from both.
    ASSERT_EQ(one.m_nColorCount, many.m_nColorCount);
    EXPECT_EQ(0, std::memcmp(one.m_info.bmiColors, many.m_info.bmiColors,
                             sizeof(RGBQUAD) * static_cast<std::size_t>(one.m_nColorCount)));
    EXPECT_EQ(one.m_bAlpha, many.m_bAlpha);
    EXPECT_EQ(Rows(one), Rows(many));
}

// Every command on every depth and size: the result with each thread count is the
// one-thread result.
void ExpectEveryThreadCountAlike(const std::vector<NamedCommand>& commands)
{
    // The fixed seed gives the same pixels on each run. One generator serves all cases, so adding
    // a depth or size changes the pixels of those after it.
    std::mt19937 rng(24);
    for (const DepthCase& depth : DepthsWithAlpha()) {
        for (const Size size : kSizes) {
            CDIBSectionLiteEx source;
            ASSERT_TRUE(MakeCanvas(source, depth, size.width, size.height, rng));
            RandomRows(source, rng);
            source.m_bAlpha = std::string(depth.name) == "rgba32";
            for (const NamedCommand& command : commands) {
                SCOPED_TRACE(::testing::Message()
                             << depth.name << " " << size.width << "x" << size.height << " " << command.name);
                // Needed for each command, since the loop below leaves the count at 7 and the
                // reference must come from one thread.
                SetPictureThreads(1);
                CDIBSectionLiteEx one;
                ASSERT_TRUE(command.run(source, one));
                for (const int threads : kThreads) {
                    SCOPED_TRACE(::testing::Message() << threads << " threads");
                    SetPictureThreads(threads);
                    // A fresh result for each count, so a command that writes too little cannot
                    // pass on pixels left by the run before.
                    CDIBSectionLiteEx many;
                    ASSERT_TRUE(command.run(source, many));
                    ExpectSame(one, many);
                }
            }
        }
    }
}

TEST_F(CoreBands, FlipsAndTurns)
{
    ExpectEveryThreadCountAlike({
        {"flip horizontal", OnCopy([](CDIBSectionLiteEx& p) { return p.Flip(true); })},
        {"flip vertical", OnCopy([](CDIBSectionLiteEx& p) { return p.Flip(false); })},
        {"flip into", [](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) { return s.FlipInto(r, true); }},
        {"turn right", [](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) { return s.TurnInto(r, 1); }},
        {"turn half", [](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) { return s.TurnInto(r, 2); }},
        {"turn left", [](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) { return s.TurnInto(r, 3); }},
        {"orient 5", OnCopy([](CDIBSectionLiteEx& p) { return p.Orient(5); })},
        {"orient 7", OnCopy([](CDIBSectionLiteEx& p) { return p.Orient(7); })},
        {"rotate 30", [](const CDIBSectionLiteEx& s,
                         CDIBSectionLiteEx& r) { return RotateInto(s, r, 300, RGB(1, 2, 3)); }},
        {"crop",
         [](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) {
             // Starting a third of the way in puts the left edge inside a byte at packed depths:
             // 37x23 is cut from (12, 7) to 25x16, and column 12 is bit 4 of its byte at one bit
             // per pixel. The 1x1 picture is kept whole, as 1 / 3 is 0.
             return CropInto(s, r, RECT{s.Width() / 3, s.Height() / 3, s.Width(), s.Height()});
         }},
        {"rotate -135.5",
         [](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) { return RotateInto(s, r, -1355, 0); }},
    });
}

TEST_F(CoreBands, Tones)
{
    auto tone = [](Tone t, RECT r) {
        // ToneRect reports nothing here, so true only says that the copy worked; the comparison of
        // results does the checking.
        return OnCopy([t, r](CDIBSectionLiteEx& p) {
            ToneRect(p, r, t);
            return true;
        });
    };
    // A part starting on an odd row and column, so bands count from the part's top.
    const RECT part{1, 1, 4, 17};
    // Larger than every size in kSizes, so it relies on ToneRect cutting to the picture. The part
    // above does too: on the 1x1 picture it lies wholly outside.
    const RECT whole{0, 0, 1000, 1000};
    ExpectEveryThreadCountAlike({
        {"invert", tone(Tone::Invert, whole)},
        {"grey", tone(Tone::Grey, whole)},
        {"invert part", tone(Tone::Invert, part)},
        {"grey part", tone(Tone::Grey, part)},
    });
}

TEST_F(CoreBands, Resizes)
{
    auto stretch = [](int w, int h) {
        return [w, h](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) {
            // The cast is defined because the source object itself is not const. Later commands
            // read the same source, so ResizeInto must leave it unchanged.
            return const_cast<CDIBSectionLiteEx&>(s).ResizeInto(r, w, h, true);
        };
    };
    auto smooth = [](int w, int h) {
        return
            [w, h](const CDIBSectionLiteEx& s, CDIBSectionLiteEx& r) { return SmoothResizeInto(s, r, w, h); };
    };
    // One target meets sources on both sides of it: 90x4 widens 37x23 while lowering it, and 61x47
    // shrinks 129x67. Heights 4 and 5 also give seven threads fewer rows than threads.
    ExpectEveryThreadCountAlike({
        {"stretch up", stretch(61, 47)},
        {"stretch down", stretch(3, 5)},
        {"stretch across", stretch(90, 4)},
        {"smooth up", smooth(61, 47)},
        {"smooth down", smooth(3, 5)},
        {"smooth across", smooth(90, 4)},
    });
}

TEST_F(CoreBands, BandsCoverEveryRowOnce)
{
    struct Case {
        int count, threads;
    };
    for (const Case c : {Case{1, 4}, Case{3, 7}, Case{10, 3}, Case{1000, 4}, Case{7, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.count << " rows on " << c.threads);
        SetPictureThreads(c.threads);
        // Atomic, so that overlapping bands would show as a count of 2 and not as a data race that
        // might lose one.
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.count));
        RunInBands(c.count, 0, [&](int first, int end) {
            // No band may be empty, even with 3 rows on 7 threads.
            EXPECT_LT(first, end);
            for (int i = first; i < end; ++i)
                ++seen[static_cast<std::size_t>(i)];
        });
        for (const std::atomic<int>& n : seen)
            EXPECT_EQ(1, n.load());
    }
}

TEST_F(CoreBands, AThrowingBandReachesTheCallerAfterEveryThreadEnds)
{
    SetPictureThreads(4);
    EXPECT_THROW(RunInBands(64, 0,
                            [&](int first, int) {
                                // Shared evenly, 64 rows on 4 threads start bands at 0, 16, 32 and
                                // 48, so two throw and two finish. An exception that left a
                                // std::thread's function would end the program, so it has to be
                                // carried to the caller.
                                if (first >= 32)
                                    throw std::bad_alloc();
                            }),
                 std::bad_alloc);
}

TEST_F(CoreBands, SmallWorkStaysOnOneThreadUnlessThreadsAreChosen)
{
    // A plain int is enough while the work stays in one band; a test expecting several would need
    // an atomic.
    int bands = 0;
    RunInBands(1000, 4096, [&](int, int) { ++bands; });
    EXPECT_EQ(1, bands);
    EXPECT_GE(AvailableCores(), 1);
}

} // namespace
