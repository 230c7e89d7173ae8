// CChangedTiles: the old content of the parts of a picture one change touched, kept as
// tiles of 64 rows by 64 pixels' worth of bytes. A tile is copied the first time the
// change reaches it; undoing and redoing exchange the kept tiles with the picture's.
// Tiles may be shared with another set holding the same moment of the same picture (a
// lifted selection's piece and the step its moves make): a shared tile is never
// written, an exchange gives the set a tile of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "canvas/dib_section_lite.h"

class CChangedTiles {
public:
    static constexpr int kTileRows = 64;
    static constexpr int kTilePixels = 64;

    CChangedTiles() = default;
    // Tiles of a picture of this one's size and depth.
    explicit CChangedTiles(const CDIBSectionLite& picture);
    CChangedTiles(CChangedTiles&&) noexcept = default;
    // A set holding the same tiles, shared.
    CChangedTiles Shared() const
    {
        CChangedTiles same(*this);
        return same;
    }
    CChangedTiles& operator=(CChangedTiles&&) noexcept = default;

    // True when `picture` has the size and depth the tiles were made for.
    bool Fits(const CDIBSectionLite& picture) const;
    // Copies from `picture` every tile of the canvas rectangle not yet kept; the part of
    // the rectangle outside the picture is ignored. False when memory ran out (the
    // tiles copied before stay).
    bool Keep(const CDIBSectionLite& picture, const RECT& rect);
    // The same, leaving out the tiles that lie wholly inside `except`.
    bool Keep(const CDIBSectionLite& picture, const RECT& rect, const RECT& except);
    // The same, sharing the tiles `same` holds rather than copying them: `same` must
    // have been kept from the picture as it is now.
    bool Keep(const CDIBSectionLite& picture, const RECT& rect, const CChangedTiles& same);
    // True when every pixel of the rectangle inside the picture lies in a kept tile.
    bool Covers(const RECT& rect) const;
    // Exchanges each kept tile with the picture's pixels there: the picture goes back to
    // what the tiles held and the tiles take what the picture showed.
    void SwapWith(CDIBSectionLite& picture);
    // Writes the kept tiles into the picture and keeps them.
    void CopyInto(CDIBSectionLite& picture) const;
    // Lets go of the tiles that hold what the picture shows now.
    void DropUnchanged(const CDIBSectionLite& picture);

    bool Empty() const { return m_tiles.empty(); }
    std::size_t Count() const { return m_tiles.size(); }
    // Memory the tiles hold.
    std::size_t Bytes() const { return m_bytes; }
    // The part of it no other set shares.
    std::size_t UnsharedBytes() const;
    // Stored row `row` of tile column `column`, the column's bytes of it; null when
    // that tile is not kept.
    const BYTE* RowOfTile(int column, int row) const;
    // Bytes of one tile row in column `column` (the last takes the rest of the row).
    std::size_t ColumnBytes(int column) const;

    // For a copy kept on disk: the geometry, each kept tile by its number and bytes,
    // and a tile put back from such a copy.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    std::size_t StrideBytes() const { return m_stride; }
    // Tiles of a picture of this size, depth and row length; empty when they make no
    // sense.
    static CChangedTiles Shaped(int width, int height, int bitCount, std::size_t stride);
    template <class Visit> void ForEachTile(Visit visit) const
    {
        for (const auto& [key, data] : m_tiles)
            visit(key, data.get(), TileSize(key));
    }
    // Bytes of tile `key`, 0 for a number outside the picture.
    std::size_t TileSize(std::uint32_t key) const;
    // Keeps `data` as tile `key`; false for a number outside the picture, a size that is
    // not the tile's, a tile already kept or no memory.
    bool PutTile(std::uint32_t key, const BYTE* data, std::size_t size);
    // Copies the picture's pixels of tile `key` out, or writes `data` into them.
    void ReadTile(const CDIBSectionLite& picture, std::uint32_t key, BYTE* out) const;
    void WriteTile(CDIBSectionLite& picture, std::uint32_t key, const BYTE* data) const;

private:
    CChangedTiles(const CChangedTiles&) = default;
    struct Span {
        int column, tileRow, firstRow, rows;
        std::size_t offset, width;
    };
    std::uint32_t Key(int column, int tileRow) const
    {
        return static_cast<std::uint32_t>(tileRow) * m_columns + column;
    }
    Span SpanOf(std::uint32_t key) const;
    bool KeepTile(const CDIBSectionLite& picture, int column, int tileRow,
                  const CChangedTiles* same = nullptr);
    // The tile's pixels as a canvas rectangle.
    RECT TileRect(int column, int tileRow) const;
    // The tile columns and rows a canvas rectangle reaches; false when it misses the picture.
    bool Range(const RECT& rect, int& c0, int& c1, int& r0, int& r1) const;

    int m_width = 0, m_height = 0, m_bitCount = 0;
    std::size_t m_stride = 0, m_tileBytes = 0;
    std::uint32_t m_columns = 0, m_tileRowsCount = 0;
    std::unordered_map<std::uint32_t, std::shared_ptr<std::uint8_t[]>> m_tiles;
    std::size_t m_bytes = 0;
};
