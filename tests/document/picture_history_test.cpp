// The tiled history on its own: tiles at the picture's edges and at every depth, steps
// of a new size in the middle of the history, flips, the budget dropping the oldest
// steps, and the saved state.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "document/picture_history.h"

namespace {

// A picture whose every byte of rows is random, palette depths included.
void MakeNoise(CDIBSectionLiteEx& picture, int width, int height, int bits, std::mt19937& random)
{
    DIBINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    ASSERT_TRUE(picture.CreateFromInfo(&info, nullptr));
    for (std::size_t i = 0; i < picture.RowBytes(); ++i)
        picture.m_pBits[i] = static_cast<BYTE>(random());
}

std::vector<BYTE> Rows(const CDIBSectionLite& picture)
{
    return std::vector<BYTE>(picture.m_pBits, picture.m_pBits + picture.RowBytes());
}

// Changes every byte of the canvas rectangle's pixels, announcing it first; the
// rectangle may reach past the picture.
void Scribble(CPictureHistory& history, CDIBSectionLiteEx& picture, RECT r, std::mt19937& random)
{
    history.WillChange(picture, r);
    const int bits = picture.BitCount();
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, picture.Height()); ++y) {
        BYTE* row = picture.m_pBits + picture.Stride() * (picture.Height() - 1 - y);
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, picture.Width()); ++x) {
            const int bit = x * bits;
            if (bits >= 8) {
                for (int b = 0; b < bits / 8; ++b)
                    row[bit / 8 + b] = static_cast<BYTE>(random());
            } else {
                // One pixel's bits inside its byte, highest first.
                const int shift = 8 - bits - bit % 8;
                const BYTE mask = static_cast<BYTE>(((1 << bits) - 1) << shift);
                row[bit / 8] = static_cast<BYTE>((row[bit / 8] & ~mask) | (~row[bit / 8] & mask));
            }
        }
    }
}

} // namespace

// Rectangles on and across tile edges, at the last partial tile column and row, and
// past the picture, at every depth; each state comes back byte for byte going back
// and then forward through the whole history.
TEST(PictureHistory, TilesUndoAndRedoByteForByteAtEveryDepth)
{
    const int kTile = CChangedTiles::kTilePixels;
    const RECT cases[] = {
        {0, 0, 1, 1},                                 // one pixel, first tile
        {kTile - 1, kTile - 1, kTile + 1, kTile + 1}, // four tiles meet
        {kTile, 0, 2 * kTile, kTile},                 // exactly one tile
        {-5, -5, 3, 300},                             // past the top left
        {2 * kTile + 3, 10, 400, 11},                 // the last partial column and past it
        {0, 2 * kTile + 5, 1, 2 * kTile + 6},         // the last partial row
        {7, 7, 7, 20},                                // empty
    };
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        std::mt19937 random(bits);
        CDIBSectionLiteEx picture;
        // Neither side a multiple of the tile; at 1 and 4 bits the width's row padding too.
        MakeNoise(picture, 2 * kTile + 37, 2 * kTile + 9, bits, random);
        CPictureHistory history;
        std::vector<std::vector<BYTE>> states{Rows(picture)};
        for (const RECT& r : cases) {
            history.Begin(picture);
            Scribble(history, picture, r, random);
            history.End(picture);
            states.push_back(Rows(picture));
        }
        ASSERT_EQ(history.UndoCount(), std::size(cases));
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(history.Undo(picture));
            ASSERT_EQ(Rows(picture), states[i - 1]) << "undo to state " << i - 1;
        }
        EXPECT_FALSE(history.Undo(picture));
        for (std::size_t i = 1; i < states.size(); ++i) {
            ASSERT_TRUE(history.Redo(picture));
            ASSERT_EQ(Rows(picture), states[i]) << "redo to state " << i;
        }
        EXPECT_FALSE(history.Redo(picture));
    }
}

// A step keeps only the tiles its change really altered, and a one-pixel change on a
// big picture costs one tile.
TEST(PictureHistory, AStepHoldsOnlyTheTilesItChanged)
{
    std::mt19937 random(1);
    CDIBSectionLiteEx picture;
    MakeNoise(picture, 1000, 700, 24, random);
    CPictureHistory history;
    history.Begin(picture);
    history.WillChange(picture, RECT{0, 0, 1000, 700});
    Scribble(history, picture, RECT{500, 300, 501, 301}, random);
    history.End(picture);
    const std::size_t tile = CChangedTiles::kTileRows * CChangedTiles::kTilePixels * 3;
    EXPECT_GE(history.Bytes(), tile);
    EXPECT_LT(history.Bytes(), tile + 1024);
}

// Tiles wholly inside the rectangle left out are not kept; those it only cuts are.
TEST(ChangedTiles, KeepLeavesOutOnlyTheTilesWhollyInsideTheException)
{
    std::mt19937 random(6);
    CDIBSectionLiteEx picture;
    MakeNoise(picture, 200, 150, 24, random);
    const int t = CChangedTiles::kTilePixels;
    CChangedTiles tiles(picture);
    // Tile rows count from the bottom: 150 rows make tiles of rows 86..149, 22..85, 0..21.
    ASSERT_TRUE(tiles.Keep(picture, RECT{0, 0, 200, 150}, RECT{t, 22, 3 * t, 86}));
    EXPECT_EQ(tiles.Count(), 4u * 3u - 2u);
    EXPECT_FALSE(tiles.Covers(RECT{t, 22, t + 1, 23}));
    EXPECT_TRUE(tiles.Covers(RECT{0, 0, t, 150}));
    // Cut but not covered: kept.
    CChangedTiles cut(picture);
    ASSERT_TRUE(cut.Keep(picture, RECT{0, 0, 200, 150}, RECT{t + 1, 22, 3 * t, 86}));
    EXPECT_EQ(cut.Count(), 4u * 3u - 1u);
}

TEST(PictureHistory, NewSizesAndFlipsInTheMiddleOfTheHistory)
{
    std::mt19937 random(2);
    CDIBSectionLiteEx picture;
    MakeNoise(picture, 150, 90, 24, random);
    CPictureHistory history;
    std::vector<std::vector<BYTE>> states{Rows(picture)};
    std::vector<int> widths{150};
    auto tiles = [&](RECT r) {
        history.Begin(picture);
        Scribble(history, picture, r, random);
        history.End(picture);
    };
    auto replace = [&](int width, int height, int bits) {
        CDIBSectionLiteEx made;
        MakeNoise(made, width, height, bits, random);
        picture.Swap(made);
        history.AddReplaced(made);
        EXPECT_TRUE(made.IsEmpty());
    };
    auto record = [&] {
        states.push_back(Rows(picture));
        widths.push_back(picture.Width());
    };
    tiles({10, 10, 80, 20});
    record();
    replace(70, 200, 8);
    record();
    tiles({60, 190, 70, 200});
    record();
    ASSERT_TRUE(picture.Flip(true));
    history.AddFlip(true);
    record();
    ASSERT_TRUE(picture.Flip(false));
    history.AddFlip(false);
    record();
    replace(150, 90, 24);
    record();
    tiles({0, 0, 150, 90});
    record();
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.Undo(picture));
        ASSERT_EQ(picture.Width(), widths[i - 1]);
        ASSERT_EQ(Rows(picture), states[i - 1]) << "undo to state " << i - 1;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Redo(picture));
        ASSERT_EQ(Rows(picture), states[i]) << "redo to state " << i;
    }
    // A new change in the middle drops what could be redone.
    ASSERT_TRUE(history.Undo(picture));
    ASSERT_TRUE(history.Undo(picture));
    tiles({1, 1, 2, 2});
    EXPECT_EQ(history.RedoCount(), 0u);
    EXPECT_EQ(history.UndoCount(), states.size() - 2);
}

TEST(PictureHistory, TheBudgetDropsTheOldestButKeepsTheLastTen)
{
    std::mt19937 random(3);
    CDIBSectionLiteEx picture;
    MakeNoise(picture, 640, 640, 24, random);
    CPictureHistory history;
    // Each step changes every tile: about 1.2 MB, and a little for its bookkeeping.
    const std::size_t step = picture.RowBytes();
    history.SetBudget(15 * step + 65536);
    std::vector<std::vector<BYTE>> states{Rows(picture)};
    for (int n = 0; n < 20; ++n) {
        history.Begin(picture);
        Scribble(history, picture, RECT{0, 0, 640, 640}, random);
        history.End(picture);
        states.push_back(Rows(picture));
        EXPECT_LE(history.Bytes(), 15 * step + 65536) << n;
    }
    EXPECT_EQ(history.UndoCount(), 15u);
    // A budget below ten steps still keeps ten.
    history.SetBudget(step);
    EXPECT_EQ(history.UndoCount(), CPictureHistory::kKeptSteps);
    for (std::size_t i = 0; i < CPictureHistory::kKeptSteps; ++i)
        ASSERT_TRUE(history.Undo(picture));
    EXPECT_EQ(Rows(picture), states[20 - CPictureHistory::kKeptSteps]);
    EXPECT_FALSE(history.Undo(picture));
}

TEST(PictureHistory, TheSavedStateIsKnownAcrossUndoRedoAndDrops)
{
    std::mt19937 random(4);
    CDIBSectionLiteEx picture;
    MakeNoise(picture, 100, 100, 24, random);
    CPictureHistory history;
    auto step = [&] {
        history.Begin(picture);
        EXPECT_FALSE(history.AtSaved()) << "a step under way is unsaved";
        Scribble(history, picture, RECT{0, 0, 5, 5}, random);
        history.End(picture);
    };
    EXPECT_TRUE(history.AtSaved());
    step();
    step();
    history.MarkSaved();
    step();
    EXPECT_FALSE(history.AtSaved());
    history.Undo(picture);
    EXPECT_TRUE(history.AtSaved());
    history.Undo(picture);
    history.Undo(picture);
    EXPECT_FALSE(history.AtSaved()) << "before the save";
    history.Redo(picture);
    history.Redo(picture);
    EXPECT_TRUE(history.AtSaved());
    // A new change where the redo steps were leaves the saved state unreachable.
    history.Undo(picture);
    step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(history.AtSaved());
        history.Undo(picture);
    }
    EXPECT_FALSE(history.AtSaved());
}

TEST(PictureHistory, AGivenUpStepPutsThePictureBackAndLeavesNoStep)
{
    std::mt19937 random(5);
    CDIBSectionLiteEx picture;
    MakeNoise(picture, 130, 70, 24, random);
    const std::vector<BYTE> before = Rows(picture);
    CPictureHistory history;
    history.Begin(picture);
    Scribble(history, picture, RECT{60, 30, 70, 40}, random);
    history.GiveUp(picture);
    EXPECT_EQ(Rows(picture), before);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.AtSaved());
}
