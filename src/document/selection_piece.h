// CSelectionPiece: what a selection holds and moves. A pasted piece is a picture of
// its own. A piece lifted from the picture is not copied: until the picture under it
// is about to change it is the picture there, and then it becomes the picture's tiles
// of that moment, which the step the moves make shares rather than copying again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "document/changed_tiles.h"
#include "platform/framework/clipboard_picture.h"

class CSelectionPiece {
public:
    // The piece becomes a picture of its own, returned to be filled.
    CDIBSectionLiteEx& Own();
    // The piece is the canvas rectangle of `picture` (inside it), which stays where it
    // is and unchanged until Freeze.
    bool Lift(const CDIBSectionLite& picture, const RECT& rect);
    // A lifted piece keeps the tiles under it before the picture changes there; false
    // when memory ran out (the piece is then empty).
    bool Freeze();
    void Reset();

    bool IsEmpty() const { return Width() <= 0; }
    int Width() const { return m_kind == Kind::Owned ? m_own.Width() : m_width; }
    int Height() const { return m_kind == Kind::Owned ? m_own.Height() : m_height; }
    // The tiles a frozen piece holds (empty for the other kinds).
    const CChangedTiles& Tiles() const { return m_tiles; }
    // Memory the piece holds that nothing else shares.
    std::size_t UnsharedBytes() const;

    // Draws the piece with its top-left at canvas point `at` of `target`; a lifted
    // piece is frozen first (false when it could not be).
    bool DrawInto(CDIBSectionLite& target, POINT at);
    // The clipboard block of the piece, made row by row from what it holds; its length,
    // and the same written into `out`, which has that many bytes.
    std::vector<BYTE> PackedDib() const;
    std::uint64_t PackedDibSize() const;
    bool WritePackedDib(BYTE* out) const;
    // A lifted piece, frozen, as the clipboard reads it when another program asks: its
    // tiles shared, no block kept. Null for a pasted piece (its block serves) or when
    // memory for the tiles ran out.
    std::shared_ptr<const CClipboardPicture> ClipboardPicture();
    // Whether the piece has the depth, alpha mark and colours of `picture`.
    bool FormOf(const CDIBSectionLite& picture) const;
    // The colour of piece pixel (x, y); PIXEL_OUTSIDE past its edges.
    COLORREF ReadPixel(int x, int y) const;

private:
    enum class Kind { None, Owned, Lifted, Frozen };
    // Stored row `row` of the piece (0 the bottom one), a whole row of its form;
    // `scratch` is room the call may use.
    void ReadRow(int row, BYTE* out, std::vector<BYTE>& scratch) const;
    // The canvas whose depth, colours and alpha mark the piece has.
    const CDIBSectionLite& Form() const;
    std::size_t Stride() const;

    Kind m_kind = Kind::None;
    CDIBSectionLiteEx m_own;
    // Lifted and frozen: the piece's size.
    int m_width = 0, m_height = 0;
    // Lifted and frozen: where the piece lay, the picture (until frozen), a 1 x 1
    // canvas of its form and the tiles.
    RECT m_rect{};
    const CDIBSectionLite* m_picture = nullptr;
    CDIBSectionLite m_form;
    CChangedTiles m_tiles;
};
