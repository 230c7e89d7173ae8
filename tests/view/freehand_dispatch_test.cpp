// How the view drives the freehand tools: which points reach them, when, the undo
// snapshot, the colours fixed at stroke start and the airbrush's timer.
#include "ids/daubery_ids.h"
#include "view/freehand_fixture.h"

namespace {
using Log = std::vector<std::string>;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
} // namespace

// The tests look at a stroke in two ways. The log from Spy holds what reached the tool, as "M x
// y", "U x y" or "T" with points in canvas pixels, while Picture and Pixel show what the stroke
// left behind.
class FreehandDispatchTest : public FreehandFixture {
protected:
    // Copies the colours out row by row, so a result stays as it was while later strokes draw. It
    // holds no width or height, so compare two results only for pictures of the same size.
    std::vector<COLORREF> Picture() const
    {
        std::vector<COLORREF> all;
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                all.push_back(pic.ReadPixel(x, y));
        return all;
    }
};

TEST_F(FreehandDispatchTest, SampleHistoryFeedsEraserPenAndBrushAtZoom1Only)
{
    struct Case {
        int tool, zoom;
        // Window points are divided by the zoom and rounded down: (15, 13) becomes (7, 6) at zoom
        // 2 and (3, 3) at zoom 4.
        Log moves;
    };
    // One move message with three samples; at zoom 2 its own point is (15, 13).
    const Case cases[] = {
        {ID_TOOL_ERASER, 1, {"M 10 10", "M 12 11", "M 15 13"}},
        {ID_TOOL_PEN, 1, {"M 10 10", "M 12 11", "M 15 13"}},
        {ID_TOOL_BRUSH, 1, {"M 10 10", "M 12 11", "M 15 13"}},
        {ID_TOOL_SMOOTH, 1, {"M 15 13"}},
        {ID_TOOL_AIR, 1, {"M 15 13"}},
        {ID_TOOL_PEN, 2, {"M 7 6"}},
        {ID_TOOL_ERASER, 4, {"M 3 3"}},
        {ID_TOOL_BRUSH, 2, {"M 7 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool) + ", zoom " + std::to_string(c.zoom));
        Start("command " + std::to_string(c.tool) + "\nzoom " + std::to_string(c.zoom) + "\n");
        Down(4, 4);
        // Taken after the press, so the expected logs begin with the move. It is a reference, so
        // entries made later show up in it.
        Log& log = Spy();
        Move({CPoint(10, 10), CPoint(12, 11), CPoint(15, 13)});
        EXPECT_EQ(log, c.moves);
    }
}

TEST_F(FreehandDispatchTest, StrokesStartOnlyInsideThePicture)
{
    // The last column is 149. At zoom 2, window x 299 still falls in it (299 / 2 = 149), while 300
    // gives 150, one past the edge.
    struct Case {
        int zoom, windowX;
        bool starts;
    };
    // A 150-pixel picture: zoomed x runs up to zoom * 150 - 1, inside the view's client.
    const Case cases[] = {{1, 149, true}, {1, 150, false}, {2, 299, true}, {2, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + ", x " + std::to_string(c.windowX));
        Start(CommandLine(ID_TOOL_PEN));
        NewPicture(150, 100);
        View()->SetZoom(c.zoom);
        Down(c.windowX, 10);
        EXPECT_EQ(View()->m_bPressed, c.starts);
        EXPECT_EQ(Doc()->IsModified(), c.starts);
        EXPECT_EQ(Doc()->CanUndo(), c.starts);
        Up(c.windowX, 10);
        // Window y 10 is canvas row 10 at zoom 1 and row 5 at zoom 2. A press and lift on one spot
        // is enough to leave a dot there.
        EXPECT_EQ(Pixel(149, 10 / c.zoom), c.starts ? kBlack : kWhite);
    }
}

TEST_F(FreehandDispatchTest, SampleHistoryFollowsTheScrolledPicture)
{
    Start(CommandLine(ID_TOOL_PEN));
    NewPicture(1000, 1000);
    View()->ScrollToPosition(CPoint(100, 50));
    Down(4, 4);
    Log& log = Spy();
    Move({CPoint(10, 10), CPoint(-3, 20)});
    // The scroll offset is added to each sample: 10 + 100 and 10 + 50, then -3 + 100 and 20 + 50.
    // A sample left of the window is still a valid canvas point here.
    EXPECT_EQ(log, (Log{"M 110 60", "M 97 70"}));
}

TEST_F(FreehandDispatchTest, PenDrawsThroughEverySampleAtZoom1AndStraightAtZoom2)
{
    // At zoom 1 the stroke turns the corner at (30, 10); at zoom 2 only the message's
    // point counts, so the pen goes straight for it.
    Start(CommandLine(ID_TOOL_PEN));
    Down(10, 10);
    Move({CPoint(30, 10), CPoint(30, 30)});
    Up(30, 30);
    EXPECT_EQ(Pixel(20, 10), kBlack);
    EXPECT_EQ(Pixel(30, 20), kBlack);
    // This pixel is on the direct line from (10, 10) to (30, 30), so it would be black if the
    // corner sample had been skipped.
    EXPECT_EQ(Pixel(20, 20), kWhite);

    Start(CommandLine(ID_TOOL_PEN) + "zoom 2\n");
    Down(20, 20);
    Move({CPoint(60, 20), CPoint(60, 60)});
    Up(60, 60);
    // In canvas pixels the stroke runs from (10, 10) to (30, 30). This pixel would be black if the
    // sample at window (60, 20), canvas (30, 10), had been used.
    EXPECT_EQ(Pixel(20, 10), kWhite);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    EXPECT_EQ(Pixel(25, 25), kBlack);
}

TEST_F(FreehandDispatchTest, StylusUpReachesEveryToolButTheSmoothOne)
{
    struct Case {
        int tool;
        bool getsUp;
    };
    const Case cases[] = {{ID_TOOL_ERASER, true},
                          {ID_TOOL_PEN, true},
                          {ID_TOOL_BRUSH, true},
                          {ID_TOOL_AIR, true},
                          {ID_TOOL_SMOOTH, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool));
        Start("command " + std::to_string(c.tool) + "\nzoom 2\n");
        Down(40, 40);
        Log& log = Spy();
        Move(50, 40);
        Up(61, 71);
        // At zoom 2 the move to (50, 40) is canvas (25, 20), and the lift at (61, 71) rounds down
        // to (30, 35).
        Log expected{"M 25 20"};
        if (c.getsUp)
            expected.push_back("U 30 35");
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(View()->m_bPressed);
    }
}

TEST_F(FreehandDispatchTest, SmoothStrokeEndsWhereTheLastMoveWent)
{
    Start(CommandLine(ID_TOOL_SMOOTH));
    // The black area ends at x 39, so the move from 36 to 44 crosses an edge and has two colours
    // to smear.
    Paint(0, 0, 40, 100, kBlack);
    Down(36, 50);
    Move(44, 50);
    std::vector<COLORREF> beforeUp = Picture();
    // A lift further on smears nothing more.
    Up(70, 50);
    EXPECT_EQ(Picture(), beforeUp);
}

TEST_F(FreehandDispatchTest, UndoTakesBackAWholeStrokeOfEachTool)
{
    for (int tool : {ID_TOOL_ERASER, ID_TOOL_PEN, ID_TOOL_BRUSH, ID_TOOL_SMOOTH, ID_TOOL_AIR}) {
        SCOPED_TRACE("tool " + std::to_string(tool));
        Start("command " + std::to_string(tool) + "\n");
        // Both strokes cross the edge at x 60, so each tool has something to change: black to
        // erase, white to draw on, and a border to smooth.
        Paint(0, 0, 60, 200, kBlack);
        // A first stroke, then the one to take back.
        Down(30, 20);
        Move(80, 20);
        Up(80, 20);
        std::vector<COLORREF> afterFirst = Picture();
        Down(40, 100);
        for (int x = 45; x <= 90; x += 5)
            Move(x, 100 + x / 5);
        // Two timer periods of 200 ms, so the airbrush's undo has to cover timed bursts as well as
        // moves. The last move was already at (90, 100 + 90 / 5) = (90, 118), where the lift
        // follows.
        Wait(400);
        Up(90, 118);
        // Without this, a second stroke that drew nothing would let the undo check below pass for
        // no reason.
        ASSERT_NE(Picture(), afterFirst);
        EXPECT_TRUE(Doc()->CanUndo());
        Frame()->OnCommand(ID_EDIT_UNDO, 0);
        Framework::Idle();
        EXPECT_EQ(Picture(), afterFirst);
    }
}

TEST_F(FreehandDispatchTest, StylusDownMarksTheDocumentModifiedEvenIfNothingChanges)
{
    // Smoothing a page of one colour alters no pixel, which separates the modified mark and the
    // undo step from any real change.
    Start(CommandLine(ID_TOOL_SMOOTH));
    ASSERT_FALSE(Doc()->IsModified());
    std::vector<COLORREF> before = Picture();
    Down(20, 20);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->CanUndo());
    Up(20, 20);
    EXPECT_EQ(Picture(), before);
}

TEST_F(FreehandDispatchTest, EraserKeepsTheBackgroundOfItsStrokeStart)
{
    Start(CommandLine(ID_TOOL_ERASER));
    // The black ground makes the white trail visible; on a white page the checks below would hold
    // even if nothing were erased.
    Paint(0, 0, 100, 100, kBlack);
    Frame()->m_nEraserSize = 2;
    Down(10, 10);
    Frame()->m_crBack = kRed;
    Move(30, 10);
    Move(30, 30);
    Up(30, 30);
    EXPECT_TRUE(PixelsNot(kWhite, 10, 10, 31, 11).empty());
    EXPECT_TRUE(PixelsNot(kWhite, 30, 10, 31, 31).empty());
    // The next stroke takes the new background.
    Down(60, 60);
    Up(60, 60);
    EXPECT_EQ(Pixel(60, 60), kRed);
}

TEST_F(FreehandDispatchTest, DrawingToolsKeepTheForegroundOfTheirStrokeStart)
{
    for (int tool : {ID_TOOL_PEN, ID_TOOL_BRUSH, ID_TOOL_AIR}) {
        SCOPED_TRACE("tool " + std::to_string(tool));
        Start("command " + std::to_string(tool) + "\n");
        Down(20, 20);
        Frame()->OnCommand(ID_COLOR_FIRST + 16, 0); // red
        Framework::Idle();
        for (int x = 25; x <= 60; x += 5)
            Move(x, 20);
        Up(60, 20);
        // The loop below checks only painted pixels, so it would pass on an empty page without
        // this.
        EXPECT_FALSE(PixelsNot(kWhite, 0, 0, 100, 60).empty());
        for (CPoint p : PixelsNot(kWhite, 0, 0, 100, 60))
            ASSERT_EQ(Pixel(p.x, p.y), kBlack) << p.x << "," << p.y;
    }
}

TEST_F(FreehandDispatchTest, AirbrushSpraysEvery200msWhileTheStylusRests)
{
    Start(CommandLine(ID_TOOL_AIR));
    Down(50, 50);
    Log& log = Spy();
    Wait(199);
    EXPECT_TRUE(log.empty());
    Wait(1);
    EXPECT_EQ(log, Log{"T"});
    Wait(600);
    // Bursts fall at 200, 400, 600 and 800 ms after the press.
    EXPECT_EQ(log, (Log{"T", "T", "T", "T"}));
    // Each burst is shown at once.
    for (int y = 44; y < 57; ++y)
        for (int x = 44; x < 57; ++x)
            ASSERT_EQ(Screen(x, y), Pixel(x, y)) << x << "," << y;
}

TEST_F(FreehandDispatchTest, AirbrushMoveRestartsTheWait)
{
    Start(CommandLine(ID_TOOL_AIR));
    Down(50, 50);
    Log& log = Spy();
    Wait(150);
    Move(60, 50);
    Wait(150);
    Move(70, 50);
    Wait(199);
    // By now 499 ms have passed since the press, but only 199 since the last move, so no burst is
    // due.
    EXPECT_EQ(log, (Log{"M 60 50", "M 70 50"}));
    Wait(1);
    EXPECT_EQ(log, (Log{"M 60 50", "M 70 50", "T"}));
    Wait(200);
    // Two moves and two bursts: after the first burst the 200 ms rhythm goes on without another
    // move.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(FreehandDispatchTest, AirbrushSpraysNothingAfterTheStylusUp)
{
    Start(CommandLine(ID_TOOL_AIR));
    Down(50, 50);
    // Bursts come at 200 and 400 ms, so the lift falls in the middle of a period and a timer left
    // running would fire 100 ms later.
    Wait(500);
    Log& log = Spy();
    Up(50, 50);
    std::vector<COLORREF> afterUp = Picture();
    Wait(2000);
    EXPECT_EQ(log, Log{"U 50 50"});
    EXPECT_EQ(Picture(), afterUp);
}

TEST_F(FreehandDispatchTest, AirbrushStopsWithThePressWhateverEndsIt)
{
    // A command changes the tool in the middle of the stroke: the lift still ends the spray.
    Start(CommandLine(ID_TOOL_AIR));
    Down(50, 50);
    Frame()->OnCommand(ID_TOOL_PEN, 0);
    Up(50, 50);
    std::vector<COLORREF> afterUp = Picture();
    Wait(1000);
    EXPECT_EQ(Picture(), afterUp);

    // A new picture in the middle of the stroke leaves no press to spray for.
    Start(CommandLine(ID_TOOL_AIR));
    Down(50, 50);
    // The press has already marked the document modified, so the New command asks about saving.
    // The answer has to be queued before the command runs.
    static_cast<HeadlessWindowSystem*>(Framework::WindowSystem())->QueueMessageAnswer(IDNO);
    Frame()->OnCommand(ID_FILE_NEW, 0);
    Framework::Idle();
    ASSERT_FALSE(View()->m_bPressed);
    Wait(1000);
    // The bounds come from the new picture, so the whole of it is searched for stray spray.
    EXPECT_TRUE(PixelsNot(kWhite, 0, 0, Doc()->m_picture.Width(), Doc()->m_picture.Height()).empty());
}
