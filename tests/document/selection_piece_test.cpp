// The selection's piece without a copy of its own: a lifted piece reads the picture,
// a frozen one the picture's tiles of that moment, and either gives the clipboard and
// the picture exactly what a copy of the rectangle would.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "canvas/packed_dib.h"
#include "canvas/surface_dc.h"
#include "document/selection_piece.h"
#include "format_test_support.h"

namespace {

std::vector<BYTE> Rows(const CDIBSectionLite& picture)
{
    return std::vector<BYTE>(picture.m_pBits, picture.m_pBits + picture.RowBytes());
}

// The picture with `piece` drawn at `at` the way a copied piece lands.
std::vector<BYTE> LandedCopy(const CDIBSectionLite& picture, const CDIBSectionLiteEx& piece, POINT at)
{
    CDIBSectionLiteEx target;
    EXPECT_TRUE(target.CopyFrom(picture));
    SurfaceDC from(piece);
    if (CDC* to = target.GetDrawingDC(nullptr, true))
        to->BitBlt(at.x, at.y, piece.Width(), piece.Height(), from.Get(), 0, 0, SRCCOPY);
    target.ReleaseDrawingDC();
    return Rows(target);
}

struct Case {
    int bits;
    bool alpha;
    RECT rect;
    POINT at;
};

} // namespace

// Every depth, rectangles starting inside a byte, crossing tile edges, reaching the
// last partial tile column and row, one pixel, the whole picture; landings partly
// outside the picture.
TEST(SelectionPiece, LiftedAndFrozenPiecesAreTheRectanglesCopyByteForByte)
{
    const Case cases[] = {
        {1, false, {3, 5, 140, 70}, {1, 2}},       {1, false, {64, 0, 130, 133}, {-7, 90}},
        {4, false, {1, 1, 2, 2}, {139, 0}},        {4, false, {63, 63, 129, 129}, {5, 5}},
        {8, false, {0, 0, 141, 133}, {-20, -3}},   {16, false, {65, 10, 141, 133}, {0, 0}},
        {24, false, {7, 60, 70, 131}, {100, 100}}, {32, false, {0, 64, 64, 128}, {3, 1}},
        {32, true, {10, 3, 141, 90}, {2, 40}},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE("bits " + std::to_string(c.bits) + (c.alpha ? " alpha" : "") + " at " +
                     std::to_string(c.rect.left) + "," + std::to_string(c.rect.top));
        CDIBSectionLiteEx picture;
        ASSERT_TRUE(MakeNoisePicture(picture, 141, 133, c.bits, c.alpha, random));
        CDIBSectionLiteEx copy;
        ASSERT_TRUE(copy.CopyRectFrom(picture, c.rect));
        const std::vector<BYTE> block = MakePackedDib(copy);
        const std::vector<BYTE> landed = LandedCopy(picture, copy, c.at);

        CSelectionPiece piece;
        ASSERT_TRUE(piece.Lift(picture, c.rect));
        EXPECT_EQ(piece.Width(), copy.Width());
        EXPECT_EQ(piece.UnsharedBytes(), 0u) << "a lifted piece copies nothing";
        EXPECT_EQ(piece.PackedDib(), block) << "lifted";
        EXPECT_EQ(piece.ReadPixel(piece.Width() - 1, 0), copy.ReadPixel(copy.Width() - 1, 0));
        ASSERT_TRUE(piece.Freeze());
        EXPECT_EQ(piece.PackedDib(), block) << "frozen";
        // What the clipboard reads when asked, sharing the piece's tiles.
        const auto asked = piece.ClipboardPicture();
        ASSERT_TRUE(asked);
        std::vector<BYTE> read(static_cast<std::size_t>(asked->Size()));
        asked->WriteBlock(read.data());
        EXPECT_EQ(read, block) << "the clipboard's picture";
        EXPECT_EQ(piece.UnsharedBytes(), 0u) << "the clipboard's picture holds the same tiles";
        // The picture under it changes; the frozen piece does not.
        const std::vector<BYTE> before = Rows(picture);
        std::fill(picture.m_pBits, picture.m_pBits + picture.RowBytes(), BYTE{0x5A});
        EXPECT_EQ(piece.PackedDib(), block) << "frozen, the picture changed under it";
        std::copy(before.begin(), before.end(), picture.m_pBits);
        ASSERT_TRUE(piece.DrawInto(picture, c.at));
        EXPECT_EQ(Rows(picture), landed) << "landed";
    }
}

TEST(SelectionPiece, RectanglesOutsideThePictureLiftNothing)
{
    std::mt19937 random(3);
    CDIBSectionLiteEx picture;
    ASSERT_TRUE(MakeNoisePicture(picture, 20, 10, 24, false, random));
    CSelectionPiece piece;
    for (RECT r : {RECT{-1, 0, 5, 5}, RECT{0, 0, 21, 5}, RECT{3, 3, 3, 8}, RECT{0, 5, 20, 11}}) {
        EXPECT_FALSE(piece.Lift(picture, r));
        EXPECT_TRUE(piece.IsEmpty());
        EXPECT_TRUE(piece.PackedDib().empty());
    }
}

// A step that shares the piece's tiles and is undone gives the picture its old pixels
// without writing into the piece, which still holds the lifted ones.
TEST(SelectionPiece, SharedTilesStayWithTheirOtherHolderThroughAnExchange)
{
    std::mt19937 random(5);
    CDIBSectionLiteEx picture;
    ASSERT_TRUE(MakeNoisePicture(picture, 150, 140, 24, false, random));
    const RECT rect{10, 20, 140, 130};
    CSelectionPiece piece;
    ASSERT_TRUE(piece.Lift(picture, rect));
    ASSERT_TRUE(piece.Freeze());
    const std::vector<BYTE> block = piece.PackedDib();
    const std::vector<BYTE> original = Rows(picture);

    CChangedTiles step(picture);
    ASSERT_TRUE(step.Keep(picture, rect, piece.Tiles()));
    EXPECT_EQ(step.Bytes(), piece.Tiles().Bytes());
    EXPECT_EQ(step.UnsharedBytes(), 0u);
    EXPECT_EQ(piece.UnsharedBytes(), 0u) << "the step keeps no second copy";
    // Tiles the piece does not hold are copied.
    ASSERT_TRUE(step.Keep(picture, RECT{0, 0, 150, 140}, piece.Tiles()));
    EXPECT_EQ(step.Bytes(), picture.RowBytes());

    std::fill(picture.m_pBits, picture.m_pBits + picture.RowBytes(), BYTE{0x11});
    const std::vector<BYTE> changed = Rows(picture);
    step.SwapWith(picture);
    EXPECT_EQ(Rows(picture), original) << "undone";
    EXPECT_EQ(piece.PackedDib(), block) << "the piece is as lifted";
    EXPECT_EQ(piece.UnsharedBytes(), piece.Tiles().Bytes()) << "the step took tiles of its own";
    step.SwapWith(picture);
    EXPECT_EQ(Rows(picture), changed) << "redone";
}
