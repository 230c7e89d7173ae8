// Cut, Copy, Paste, Clear selection and Select All: the canvas, the clipboard block,
// the frame, the undo step and when each command is enabled.
#include "canvas/packed_dib.h"
#include "ids/daubery_ids.h"
#include "platform/framework/clipboard.h"
#include "view/selection_fixture.h"

namespace {

auto WithHole(CRect hole)
{
    return [=](int x, int y) { return hole.PtInRect(CPoint(x, y)) ? kWhite : Pattern(x, y); };
}

// The clipboard's picture, read back as another program would.
bool ClipboardPicture(CDIBSectionLiteEx& out)
{
    std::vector<BYTE> block;
    IWindowSystem* ws = Framework::WindowSystem();
    // The order matters: the window system is tested for null first, and the block must be filled
    // before it is parsed. On false, `out` holds no picture to rely on.
    return ws && ws->ClipboardGetDib(block) && ReadPackedDib(block.data(), block.size(), out);
}
} // namespace

class SelectionClipboard : public SelectionFixture {
protected:
    // Each test adds its commands to this opening. Since it begins with "start", a longer script
    // replays everything from a fresh picture instead of going on from the previous Run.
    std::string Start(int w = 60, int h = 40)
    {
        return "start " + Picture("p.bmp", w, h) + "\n" + CommandLine(ID_TOOL_SELECT);
    }
};

TEST_F(SelectionClipboard, CopyCutAndPasteRoundTrip)
{
    std::string script = Start() + Drag(10, 10, 30, 25) + CommandLine(ID_EDIT_COPY) + "clipboard get-bmp " +
                         Path("copy.bmp") + "\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    CDIBSectionLiteEx copy;
    ASSERT_TRUE(copy.LoadBmp(Path("copy.bmp")));
    ASSERT_EQ(copy.Width(), 20);
    ASSERT_EQ(copy.Height(), 15);
    // The piece's pixel (0, 0) is canvas (10, 10), so every read is compared with the pattern
    // shifted by 10 both ways.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(copy.ReadPixel(x, y), Pattern(10 + x, 10 + y)) << x << "," << y;
    ExpectPicture(Pattern, "a copy changes nothing");
    EXPECT_EQ(Selection(), CRect(10, 10, 30, 25));
    EXPECT_FALSE(Doc()->CanUndo());

    script += CommandLine(ID_EDIT_CUT);
    ASSERT_EQ(Run(script), 0) << err.str();
    ExpectPicture(WithHole(CRect(10, 10, 30, 25)), "cut");
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_TRUE(Doc()->IsModified());
    CDIBSectionLiteEx cut;
    ASSERT_TRUE(ClipboardPicture(cut));
    // The last pixel of the 20 x 15 piece, canvas (29, 24). A block with its rows upside down or
    // cut short would fail here.
    EXPECT_EQ(cut.ReadPixel(19, 14), Pattern(29, 24));

    // Pasted at the window's top-left; the frame is the piece's size.
    script += CommandLine(ID_EDIT_PASTE);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(Selection(), CRect(0, 0, 20, 15));
    // The paste has already taken its undo snapshot, so the first move has none left to take.
    // After a Select All the same flag is true.
    EXPECT_FALSE(View()->m_bUndoPending);
    ExpectPicture(
        [](int x, int y) {
            // The piece is tested before the hole because they overlap at x 10..19, y 10..14, and
            // there the pasted pixels lie on top of the white left by the cut.
            if (x < 20 && y < 15)
                return Pattern(10 + x, 10 + y);
            return CRect(10, 10, 30, 25).PtInRect(CPoint(x, y)) ? kWhite : Pattern(x, y);
        },
        "pasted");
}

TEST_F(SelectionClipboard, PasteScrolledAtZoomTwoLandsUnderTheWindowsTopLeft)
{
    std::string piece = Picture("piece.bmp", 10, 6, Other);
    // The pen is chosen before the paste so that the paste has to switch to the selection tool by
    // itself. The picture is 500 pixels wide at zoom 2, which gives the view room to scroll.
    std::string script = "start " + Picture("p.bmp", 250, 40) + "\nzoom 2\nscroll 40 0\n" +
                         CommandLine(ID_TOOL_PEN) + "clipboard put-bmp " + piece + "\n" +
                         CommandLine(ID_EDIT_PASTE);
    ASSERT_EQ(Run(script), 0) << err.str();
    // The numbers below depend on this scroll having taken place: 40 window pixels at zoom 2 are
    // 20 canvas pixels.
    ASSERT_EQ(View()->GetDeviceScrollPosition(), CPoint(40, 0));
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_SELECT))
        << "the palette shows the selection tool";
    // The frame is kept in window pixels: a 10 x 6 piece at zoom 2 gives 20 x 12, at the window's
    // corner whatever the scroll.
    EXPECT_EQ(Selection(), CRect(0, 0, 20, 12));
    EXPECT_FALSE(View()->m_piece.IsEmpty()) << "the tool switch leaves the new piece alone";
    auto pasted = [](int x, int y) { return x >= 20 && x < 30 && y < 6 ? Other(x - 20, y) : Pattern(x, y); };
    ExpectPicture(pasted, "pasted at canvas (20, 0)");
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_TRUE(Doc()->CanUndo());

    // Clear selection on a pasted piece brings back the picture from before the paste.
    ASSERT_EQ(Run(script + CommandLine(ID_EDIT_CLEAR)), 0) << err.str();
    ExpectPicture(Pattern, "cleared paste");
    EXPECT_EQ(View()->m_pTracker, nullptr);

    // A pasted piece was snapshotted when pasted: Undo after a move removes both.
    ASSERT_EQ(Run(script + Drag(5, 5, 25, 5) + CommandLine(ID_EDIT_UNDO)), 0) << err.str();
    ExpectPicture(Pattern, "undo after moving the paste");
}

TEST_F(SelectionClipboard, SelectAllWithTheViewScrolledFramesTheWholePicture)
{
    // 200 x 200 at zoom 4 is 800 x 800 zoomed; scrolled by (40, 20).
    std::string script =
        "start " + Picture("p.bmp", 200, 200) + "\nzoom 4\nscroll 40 20\n" + CommandLine(ID_EDIT_SELECT_ALL);
    ASSERT_EQ(Run(script), 0) << err.str();
    ASSERT_EQ(View()->GetDeviceScrollPosition(), CPoint(40, 20));
    // The zoomed picture is 800 x 800 and its origin lies at (-40, -20) in the window, so the
    // frame ends at 800 - 40 = 760 and 800 - 20 = 780, well past the visible part.
    EXPECT_EQ(Selection(), CRect(-40, -20, 760, 780));
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_SELECT));
    // Nothing has been changed yet, so the undo step is put off until the first move, which makes
    // CanUndo true below.
    EXPECT_TRUE(View()->m_bUndoPending);
    EXPECT_FALSE(Doc()->IsModified());
    ExpectPicture(Pattern, "select all changes nothing");

    // Moved by (8, 4) window pixels: two and one canvas pixels.
    ASSERT_EQ(Run(script + Drag(100, 100, 108, 104)), 0) << err.str();
    // The move uncovers columns 0 and 1 and row 0, which take the white background. What is pushed
    // over the right and bottom edges is cut off.
    ExpectPicture([](int x, int y) { return x < 2 || y < 1 ? kWhite : Pattern(x - 2, y - 1); },
                  "moved whole");
    EXPECT_TRUE(Doc()->CanUndo());
}

TEST_F(SelectionClipboard, ClearFillsTheDraggedAreaOrEverythingWithTheBackground)
{
    ASSERT_EQ(Run(Start() + Drag(10, 10, 30, 25) + CommandLine(ID_EDIT_CLEAR)), 0) << err.str();
    ExpectPicture(WithHole(CRect(10, 10, 30, 25)), "cleared band");
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_TRUE(Doc()->IsModified());

    ASSERT_EQ(Run(Start() + CommandLine(ID_EDIT_SELECT_ALL) + CommandLine(ID_EDIT_CLEAR)), 0) << err.str();
    ExpectPicture([](int, int) { return kWhite; }, "cleared all");
    // Run again from the start with an Undo added: clearing everything is a single step, and one
    // Undo brings back every pixel.
    ASSERT_EQ(Run(Start() + CommandLine(ID_EDIT_SELECT_ALL) + CommandLine(ID_EDIT_CLEAR) +
                  CommandLine(ID_EDIT_UNDO)),
              0)
        << err.str();
    ExpectPicture(Pattern, "undo after clearing all");
}

TEST_F(SelectionClipboard, CommandsAreEnabledExactlyWhenTheyCanWork)
{
    ASSERT_EQ(Run(Start()), 0) << err.str();
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR, ID_EDIT_PASTE})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_EDIT_SELECT_ALL));

    ASSERT_EQ(Run(Start() + Drag(10, 10, 30, 25)), 0) << err.str();
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));

    // A frame without a piece: the band cut back to nothing at the picture's corner.
    ASSERT_EQ(Run(Start() + Drag(0, 0, -20, -20)), 0) << err.str();
    ASSERT_NE(View()->m_pTracker, nullptr);
    // The tracker alone is not enough to enable Cut, Copy and Clear. They depend on there being
    // lifted pixels, which a band of no size does not have.
    EXPECT_TRUE(View()->m_piece.IsEmpty());
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
        EXPECT_FALSE(Enabled(id)) << id;

    // Paste needs only a picture on the clipboard; no area is selected here.
    ASSERT_EQ(Run(Start() + "clipboard put-bmp " + Picture("q.bmp", 4, 4, Other) + "\n"), 0) << err.str();
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
}

TEST_F(SelectionClipboard, DisabledPasteRunsNeitherFromTheMenuNorFromTheKey)
{
    // The pen is current because a paste that got through would switch to the selection tool, so
    // the tool itself shows that nothing ran. Both keys and the menu item are refused without a
    // beep.
    ASSERT_EQ(
        Run(Start() + CommandLine(ID_TOOL_PEN) + "key Ctrl+V\nkey Shift+Insert\nmenu Edit Paste\nstate\n"), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_PEN));
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_NE(LastState().find("\"beeps\": []"), std::string::npos) << LastState();
}

TEST_F(SelectionClipboard, ClipboardHeldByAnotherProgram)
{
    // Paste shows the message and keeps the current selection.
    std::string script = Start() + "clipboard put-bmp " + Picture("q.bmp", 4, 4, Other) + "\n" +
                         Drag(10, 10, 30, 25) + "clipboard hold\n" + CommandLine(ID_EDIT_PASTE) + "state\n";
    // The clipboard is held only after the drag, so a selection exists to be lost. Paste opens the
    // clipboard before it ends the selection, which is why a failed open leaves frame and piece in
    // place.
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_NE(LastState().find("\"messages\": [\"Cannot open the Clipboard\"]"), std::string::npos)
        << LastState();
    EXPECT_EQ(Selection(), CRect(10, 10, 30, 25));
    EXPECT_FALSE(View()->m_piece.IsEmpty());
    ExpectPicture(Pattern, "failed paste");

    // Cut shows the canvas layer's message and leaves canvas and selection as they were.
    ASSERT_EQ(Run(Start() + Drag(10, 10, 30, 25) + "clipboard hold\n" + CommandLine(ID_EDIT_CUT) + "state\n"),
              0)
        << err.str();
    EXPECT_NE(LastState().find("\"messages\": [\"Cannot open the Clipboard\"]"), std::string::npos)
        << LastState();
    EXPECT_EQ(Selection(), CRect(10, 10, 30, 25));
    // Cut records its undo step only once the clipboard has the pixels, so a failed cut leaves no
    // empty step behind.
    EXPECT_FALSE(Doc()->CanUndo());
    ExpectPicture(Pattern, "failed cut");
}

TEST_F(SelectionClipboard, UnusableClipboardBlockBeepsAfterEndingTheSelection)
{
    ASSERT_EQ(Run(Start() + Drag(10, 10, 30, 25)), 0) << err.str();
    // A header that claims more rows than the block holds.
    CDIBSectionLiteEx small;
    // A row of 8 pixels at 3 bytes is 24 bytes, so dropping 10 bytes from the end of the block
    // leaves the last of the 8 rows incomplete while the header still announces all of them.
    BITMAPINFOHEADER hdr{40, 8, 8, 1, 24};
    ASSERT_TRUE(small.CreateFromInfo(&hdr, nullptr, nullptr));
    std::vector<BYTE> block = MakePackedDib(small);
    block.resize(block.size() - 10);
    Ws()->ClipboardSetDib(block);
    // Empties the list of beeps first, so that the check after the paste sees only the paste's
    // own.
    Ws()->TakeBeeps();
    Frame()->OnCommand(ID_EDIT_PASTE, 0);
    EXPECT_EQ(Ws()->TakeBeeps(), std::vector<std::string>{"information"});
    // Here the clipboard did open, so the old selection has already ended when the block turns out
    // unreadable. The frame, the piece and the saved pixels under it must all be gone, with the
    // canvas unchanged.
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_TRUE(View()->m_piece.IsEmpty());
    EXPECT_TRUE(View()->m_under.Empty());
    EXPECT_FALSE(Doc()->CanUndo());
    ExpectPicture(Pattern, "nothing pasted");
}

TEST_F(SelectionClipboard, CutKeepsThePieceWhenTheClipboardDidNotTakeIt)
{
    // The two failures are reported differently: lack of memory by a beep alone, a refused block
    // by a message alone. A null entry means that the matching list must be empty.
    struct Case {
        bool failAllocation, refuse;
        const char* beep;
        const char* message;
    } cases[] = {
        {true, false, "ok", nullptr},
        {false, true, nullptr, "Unable to set Clipboard data (CF_DIB)."},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(Start() + Drag(10, 10, 30, 25)), 0) << err.str();
        Ws()->TakeBeeps();
        Ws()->TakeMessages();
        // The failure is switched on after the selection is made and off right after the cut, so
        // it touches neither the setup of the next case nor later tests.
        SetClipboardFailureForTest(c.failAllocation, c.refuse);
        Frame()->OnCommand(ID_EDIT_CUT, 0);
        SetClipboardFailureForTest(false, false);
        EXPECT_EQ(Ws()->TakeBeeps(), c.beep ? std::vector<std::string>{c.beep} : std::vector<std::string>{});
        EXPECT_EQ(Ws()->TakeMessages(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(Selection(), CRect(10, 10, 30, 25));
        EXPECT_FALSE(Doc()->CanUndo());
        ExpectPicture(Pattern, c.refuse ? "refused" : "no memory");
    }
}

// A Select All holds no copy of the picture; once moved, the piece and the step share
// the picture's tiles as they were, so the picture is held once beside it. The
// clipboard gets those pixels, and Undo and Redo walk the move pixel for pixel.
TEST_F(SelectionClipboard, ASelectAllMovedAndCopiedHoldsThePictureOnceBesideIt)
{
    std::string script = "start " + Picture("big.bmp", 200, 150) + "\n" + CommandLine(ID_EDIT_SELECT_ALL);
    ASSERT_EQ(Run(script), 0) << err.str();
    CDIBSectionLiteEx original;
    // Copied before any move, as the reference for the clipboard's pixels and for the size that
    // the history may reach.
    ASSERT_TRUE(original.CopyFrom(Doc()->m_picture));
    const std::size_t picture = original.RowBytes();
    EXPECT_EQ(View()->m_piece.UnsharedBytes(), 0u) << "lifted";
    EXPECT_LT(Doc()->m_history.Bytes(), 1024u) << "lifted";

    // The second drag starts where the first ended, inside the frame. Together they move the piece
    // by (10, 5) and (-20, 15), which is (-10, 20) in all.
    script += Drag(50, 50, 60, 55) + Drag(60, 55, 40, 70) + CommandLine(ID_EDIT_COPY);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(View()->m_piece.UnsharedBytes(), 0u) << "moved: the step holds the piece's tiles";
    EXPECT_GE(Doc()->m_history.Bytes(), picture);
    // The upper bound fails if the two drags each store a picture of their own. The extra 1024
    // bytes leave room for the step's bookkeeping.
    EXPECT_LT(Doc()->m_history.Bytes(), picture + 1024) << "one copy of the picture in all";
    std::vector<BYTE> block;
    ASSERT_TRUE(Framework::WindowSystem()->ClipboardGetDib(block));
    // The Copy comes after the move, yet the block equals the whole original: the piece keeps the
    // columns and rows that now lie past the left and bottom edges.
    EXPECT_EQ(block, MakePackedDib(original)) << "the clipboard holds the lifted pixels";

    // With the shift of (-10, 20), canvas (x, y) shows pattern (x + 10, y - 20). The right 10
    // columns, from x 190, and the top 20 rows have no source pixel and are white.
    auto moved = [](int x, int y) { return x < 190 && y >= 20 ? Pattern(x + 10, y - 20) : kWhite; };
    ExpectPicture(moved, "moved");
    // One Undo goes back over both drags, since they belong to the same step.
    Doc()->OnEditUndo();
    ExpectPicture(Pattern, "undone");
    Doc()->OnEditRedo();
    ExpectPicture(moved, "redone");
}

// A Copy before the first move freezes the piece's tiles for the clipboard; the move's
// step then keeps those same tiles, and the clipboard still holds the lifted pixels.
TEST_F(SelectionClipboard, ACopyBeforeTheMoveSharesItsTilesWithTheStep)
{
    // Select All also switches to the selection tool, so the drag added below moves the piece
    // without a tool command.
    std::string script = "start " + Picture("big.bmp", 200, 150) + "\n" + CommandLine(ID_EDIT_SELECT_ALL) +
                         CommandLine(ID_EDIT_COPY);
    ASSERT_EQ(Run(script), 0) << err.str();
    CDIBSectionLiteEx original;
    ASSERT_TRUE(original.CopyFrom(Doc()->m_picture));
    script += Drag(50, 50, 60, 55);
    ASSERT_EQ(Run(script), 0) << err.str();
    EXPECT_EQ(View()->m_piece.UnsharedBytes(), 0u) << "the step holds the tiles the Copy froze";
    EXPECT_LT(Doc()->m_history.Bytes(), original.RowBytes() + 1024);
    std::vector<BYTE> block;
    ASSERT_TRUE(Framework::WindowSystem()->ClipboardGetDib(block));
    // Read after the move, so a move that wrote into the shared tiles would show up here as
    // changed clipboard pixels.
    EXPECT_EQ(block, MakePackedDib(original));
    Doc()->OnEditUndo();
    ExpectPicture(Pattern, "undone");
}
