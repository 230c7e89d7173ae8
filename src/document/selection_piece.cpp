/*
 * Holds the pixels of a selection as a canvas of its own, as a rectangle of the live picture or as
 * shared tiles, and gives them out as drawing, clipboard data or single colours. Own or Lift
 * starts a piece, Freeze turns a lifted one into tiles and Reset empties it. Unless the piece is
 * owned, its pixels pass through ReadRow one bottom-up row at a time, so the callers need not know
 * where a row comes from. A lifted piece reads the picture itself, so Freeze has to run before
 * that picture changes; DrawInto and ClipboardPicture call it themselves.
 */
#include "document/selection_piece.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "canvas/create_like.h"
#include "canvas/dib_geometry.h"
#include "canvas/packed_dib.h"
#include "canvas/row_bits.h"
#include "canvas/surface_dc.h"

namespace {

// Stored row `row` of the canvas rectangle `rect` of `tiles` at `bits` a pixel, from
// its first pixel, into `out`, whose rest of the row is clear.
void ReadTilesRow(const CChangedTiles& tiles, const RECT& rect, int bits, int row, BYTE* out,
                  std::vector<BYTE>& scratch)
{
    // The tiles' columns the row reaches, laid side by side as in the picture's row.
    const int at = tiles.Height() - rect.bottom + row;
    // Column 0 sets the spacing in `scratch`. The last column of a picture may be narrower, so the
    // copy below takes each column's own byte count.
    const std::size_t columnBytes = tiles.ColumnBytes(0);
    const int c0 = static_cast<int>(rect.left / CChangedTiles::kTilePixels);
    const int c1 = static_cast<int>((rect.right - 1) / CChangedTiles::kTilePixels);
    scratch.resize(static_cast<std::size_t>(c1 - c0 + 1) * columnBytes);
    for (int c = c0; c <= c1; ++c)
        if (const BYTE* from = tiles.RowOfTile(c, at))
            std::memcpy(scratch.data() + static_cast<std::size_t>(c - c0) * columnBytes, from,
                        tiles.ColumnBytes(c));
    // Counted from the picture's left edge. The call below takes off the columns before c0, as
    // `scratch` begins at c0 and not at the picture's first pixel.
    const std::size_t firstBit = static_cast<std::size_t>(rect.left) * bits;
    CopyRowBits(scratch.data(), firstBit - static_cast<std::size_t>(c0) * columnBytes * 8,
                static_cast<std::size_t>(rect.right - rect.left) * bits, out);
}

// A frozen piece as the clipboard reads it, on any thread: the same tiles, shared.
class FrozenPicture : public CClipboardPicture {
public:
    // Everything is held by value, with no pointer back to the piece, so the piece may be reset or
    // refilled while the clipboard still keeps this object.
    FrozenPicture(const CChangedTiles& tiles, const RECT& rect, const CDIBSectionLite& form)
        : m_tiles(tiles.Shared()), m_rect(rect), m_bits(form.BitCount()), m_alpha(form.HasAlpha()),
          m_head(PackedDibHead(form, rect.right - rect.left, rect.bottom - rect.top)),
          m_stride(static_cast<std::size_t>(DibStride(rect.right - rect.left, form.BitCount())))
    {
    }
    const std::vector<BYTE>& Head() const override { return m_head; }
    std::size_t Stride() const override { return m_stride; }
    // An empty head means no header could be made, and reporting no rows then keeps a reader from
    // taking rows without one.
    int Rows() const override { return m_head.empty() ? 0 : static_cast<int>(m_rect.bottom - m_rect.top); }
    void ReadRow(int row, BYTE* out, std::vector<BYTE>& scratch) const override
    {
        // The pixel copy fills just the piece's own bits, so the padding at the row's end has to
        // be cleared here.
        std::memset(out, 0, m_stride);
        ReadTilesRow(m_tiles, m_rect, m_bits, row, out, scratch);
        // Alpha goes as other programs read it, straight.
        if (m_alpha)
            for (std::size_t i = 3; i < m_stride; i += 4)
                out[i] = static_cast<BYTE>(255 - out[i]);
    }

private:
    CChangedTiles m_tiles;
    RECT m_rect;
    int m_bits;
    bool m_alpha;
    std::vector<BYTE> m_head;
    std::size_t m_stride;
};

} // namespace

CDIBSectionLiteEx& CSelectionPiece::Own()
{
    Reset();
    m_kind = Kind::Owned;
    return m_own;
}

bool CSelectionPiece::Lift(const CDIBSectionLite& picture, const RECT& rect)
{
    // Resetting before the checks means that a refused rectangle leaves the piece empty, not
    // holding what it held before.
    Reset();
    if (picture.IsEmpty() || rect.left < 0 || rect.top < 0 || rect.right > picture.Width() ||
        rect.bottom > picture.Height() || rect.left >= rect.right || rect.top >= rect.bottom)
        return false;
    m_kind = Kind::Lifted;
    m_rect = rect;
    // Only the address is kept, so the picture has to outlive the lifted state, which Freeze or
    // Reset ends.
    m_picture = &picture;
    m_width = rect.right - rect.left;
    m_height = rect.bottom - rect.top;
    return true;
}

bool CSelectionPiece::Freeze()
{
    // An owned or frozen piece has nothing left to do and succeeds, so repeated calls are cheap;
    // an empty piece gives false.
    if (m_kind != Kind::Lifted)
        return m_kind != Kind::None;
    // The picture may have changed form (room for a colour) since the lift.
    CChangedTiles tiles(*m_picture);
    // The form is copied while m_picture is still set, since Form() answers from m_form once the
    // piece is frozen. m_rect and the size stay as they were, because the tiles are read by the
    // same canvas coordinates.
    if (!CreateLike(m_form, *m_picture, 1, 1) || !tiles.Keep(*m_picture, m_rect)) {
        Reset();
        return false;
    }
    m_tiles = std::move(tiles);
    m_picture = nullptr;
    m_kind = Kind::Frozen;
    return true;
}

void CSelectionPiece::Reset()
{
    m_kind = Kind::None;
    m_width = m_height = 0;
    m_own.Reset();
    m_picture = nullptr;
    m_form.Reset();
    m_tiles = CChangedTiles();
    m_rect = RECT{};
}

std::size_t CSelectionPiece::UnsharedBytes() const
{
    switch (m_kind) {
    case Kind::Owned:
        return m_own.RowBytes();
    case Kind::Frozen:
        return m_tiles.UnsharedBytes();
    default:
        // A lifted piece only points at the picture, so it adds no pixel memory of its own.
        return 0;
    }
}

const CDIBSectionLite& CSelectionPiece::Form() const
{
    switch (m_kind) {
    case Kind::Owned:
        return m_own;
    case Kind::Lifted:
        return *m_picture;
    default:
        return m_form;
    }
}

std::size_t CSelectionPiece::Stride() const
{
    return static_cast<std::size_t>(DibStride(Width(), Form().BitCount()));
}

void CSelectionPiece::ReadRow(int row, BYTE* out, std::vector<BYTE>& scratch) const
{
    const std::size_t stride = Stride();
    if (m_kind == Kind::Owned) {
        std::memcpy(out, m_own.m_pBits + static_cast<std::size_t>(row) * stride, stride);
        return;
    }
    const int bits = Form().BitCount();
    // Counted in bits because a pixel can be smaller than a byte: at 4 bits, a left edge of 5
    // starts at bit 20, the middle of byte 2.
    const std::size_t firstBit = static_cast<std::size_t>(m_rect.left) * bits;
    const std::size_t length = static_cast<std::size_t>(m_width) * bits;
    std::memset(out, 0, stride);
    if (m_kind == Kind::Lifted) {
        // Rows are stored bottom-up. With a picture 100 high and m_rect.bottom 40, row 0 is stored
        // row 60, which is canvas row 39, the lowest one inside the rectangle.
        const int at = m_picture->Height() - m_rect.bottom + row;
        CopyRowBits(m_picture->m_pBits + static_cast<std::size_t>(at) * m_picture->Stride(), firstBit, length,
                    out);
        return;
    }
    ReadTilesRow(m_tiles, m_rect, bits, row, out, scratch);
}

bool CSelectionPiece::DrawInto(CDIBSectionLite& target, POINT at)
{
    // The target may be the very picture the piece was lifted from, and drawing would then
    // overwrite pixels still to be read. Past this point the piece is either owned or frozen.
    if (!Freeze())
        return false;
    CDC* to = target.GetDrawingDC(nullptr, true);
    if (m_kind == Kind::Owned) {
        SurfaceDC from(m_own);
        if (to && from.Get())
            to->BitBlt(at.x, at.y, m_own.Width(), m_own.Height(), from.Get(), 0, 0, SRCCOPY);
        target.ReleaseDrawingDC();
        return true;
    }
    // In bands of a tile's height, so that no piece-size picture is made.
    const int bandRows = std::min(m_height, CChangedTiles::kTileRows);
    CDIBSectionLite band;
    if (!to || !CreateLike(band, m_form, m_width, bandRows)) {
        target.ReleaseDrawingDC();
        return to != nullptr;
    }
    const std::size_t stride = band.Stride();
    std::vector<BYTE> scratch;
    SurfaceDC from(band);
    for (int top = 0; top < m_height && from.Get(); top += bandRows) {
        // The last band may be short. Were bandRows 64, a piece 150 high would end with 22 rows:
        // at top 128, k 0 reads piece row 21 into stored band row 63, the band's top. Older rows
        // left lower in the band are not drawn.
        const int rows = std::min(bandRows, m_height - top);
        // Band rows from its top down, in its bottom-up storage.
        for (int k = 0; k < rows; ++k)
            ReadRow(m_height - 1 - (top + k),
                    band.m_pBits + static_cast<std::size_t>(bandRows - 1 - k) * stride, scratch);
        to->BitBlt(at.x, at.y + top, m_width, rows, from.Get(), 0, 0, SRCCOPY);
    }
    target.ReleaseDrawingDC();
    return true;
}

std::vector<BYTE> CSelectionPiece::PackedDib() const
{
    std::vector<BYTE> block;
    try {
        // Too little memory and an empty piece both end in an empty block, so the caller has one
        // case to test.
        block.resize(static_cast<std::size_t>(PackedDibSize()));
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (block.empty() || !WritePackedDib(block.data()))
        return {};
    return block;
}

std::shared_ptr<const CClipboardPicture> CSelectionPiece::ClipboardPicture()
{
    // The owned case is tested first because Freeze would report success for it, though it has no
    // tiles to share.
    if (m_kind == Kind::Owned || !Freeze())
        return nullptr;
    return std::make_shared<FrozenPicture>(m_tiles, m_rect, m_form);
}

bool CSelectionPiece::FormOf(const CDIBSectionLite& picture) const
{
    const CDIBSectionLite& form = Form();
    // The colour counts are compared before the tables, so the memcmp length holds for both. With
    // no colour table the length is 0 and the tables count as equal.
    return !IsEmpty() && form.BitCount() == picture.BitCount() && form.HasAlpha() == picture.HasAlpha() &&
           form.m_nColorCount == picture.m_nColorCount &&
           std::memcmp(form.m_info.bmiColors, picture.m_info.bmiColors,
                       sizeof(RGBQUAD) * static_cast<std::size_t>(form.m_nColorCount)) == 0;
}

std::uint64_t CSelectionPiece::PackedDibSize() const
{
    if (m_kind == Kind::Owned)
        return ::PackedDibSize(m_own);
    return IsEmpty() ? 0 : ::PackedDibSize(Form(), m_width, m_height);
}

bool CSelectionPiece::WritePackedDib(BYTE* out) const
{
    // The data arrives in pieces, and the lambda moves the captured `out` past each one so that
    // the next follows directly.
    if (m_kind == Kind::Owned)
        return ::WritePackedDib(m_own, [&out](const BYTE* data, std::size_t size) {
            std::memcpy(out, data, size);
            out += size;
            return true;
        });
    std::vector<BYTE> scratch;
    return !IsEmpty() &&
           ::WritePackedDib(
               Form(), m_width, m_height, [&](int row, BYTE* to) { ReadRow(row, to, scratch); }, out);
}

COLORREF CSelectionPiece::ReadPixel(int x, int y) const
{
    if (m_kind == Kind::Owned)
        return m_own.ReadPixel(x, y);
    if (IsEmpty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return PIXEL_OUTSIDE;
    CDIBSectionLiteEx row;
    // The pixel's row is put into a one-row canvas of the same form, so that canvas's own
    // ReadPixel turns the bits into a colour. If it cannot be made, the answer is the same as for
    // a point outside.
    if (!CreateLike(row, Form(), m_width, 1))
        return PIXEL_OUTSIDE;
    std::vector<BYTE> scratch;
    // y counts from the top and stored rows from the bottom: in a piece 10 high, y 0 is row 9.
    ReadRow(m_height - 1 - y, row.m_pBits, scratch);
    return row.ReadPixel(x, 0);
}
