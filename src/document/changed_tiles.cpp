/*
 * Holds pixels of a picture in tiles numbered tileRow * m_columns + column. The Keep overloads
 * turn a canvas rectangle into a tile range with Range and pass the tiles to KeepTile, which
 * copies or shares them; SwapWith, CopyInto and DropUnchanged later walk the kept tiles and locate
 * them in the picture with SpanOf. Buffers are reference-counted, and the count decides whether an
 * exchange may write into one. Those methods check the picture's shape with Fits, while ReadTile
 * and WriteTile leave that to the caller.
 */
#include "document/changed_tiles.h"

#include <algorithm>
#include <cstring>
#include <new>

CChangedTiles::CChangedTiles(const CDIBSectionLite& picture)
    : m_width(picture.Width()), m_height(picture.Height()), m_bitCount(picture.BitCount()),
      m_stride(picture.Stride())
{
    // 64 pixels fill whole bytes at any bitmap depth (8 bytes at 1 bit, 192 at 24), so no byte is
    // split between two columns.
    m_tileBytes = static_cast<std::size_t>(kTilePixels) * m_bitCount / 8;
    // m_columns stays 0 here, which Range and TileSize take to mean that there are no tiles.
    if (m_width <= 0 || m_height <= 0 || m_tileBytes == 0)
        return;
    // Rounded up: a width of 130 gives 3 columns, the last one 2 pixels wide.
    m_columns = static_cast<std::uint32_t>((m_width + kTilePixels - 1) / kTilePixels);
    m_tileRowsCount = static_cast<std::uint32_t>((m_height + kTileRows - 1) / kTileRows);
}

bool CChangedTiles::Fits(const CDIBSectionLite& picture) const
{
    return !picture.IsEmpty() && picture.Width() == m_width && picture.Height() == m_height &&
           picture.BitCount() == m_bitCount && picture.Stride() == m_stride;
}

// Needs a key inside the grid and m_columns above 0. With 3 columns, key 7 is column 1 of tile row
// 2, starting at stored row 128.
CChangedTiles::Span CChangedTiles::SpanOf(std::uint32_t key) const
{
    Span s{};
    s.column = static_cast<int>(key % m_columns);
    s.tileRow = static_cast<int>(key / m_columns);
    s.firstRow = s.tileRow * kTileRows;
    s.rows = std::min(kTileRows, m_height - s.firstRow);
    // At width 130 and 24 bits the stride is 392: column 2 starts at byte 384 and is 8 bytes wide,
    // 6 of pixels and 2 of padding.
    s.offset = static_cast<std::size_t>(s.column) * m_tileBytes;
    // The last column takes the rest of the row, its padding too.
    s.width = std::min(m_tileBytes, m_stride - s.offset);
    return s;
}

bool CChangedTiles::Range(const RECT& rect, int& c0, int& c1, int& r0, int& r1) const
{
    // Right and bottom are exclusive, hence the - 1 where the last column is worked out below.
    const long left = std::max<long>(rect.left, 0), right = std::min<long>(rect.right, m_width);
    const long top = std::max<long>(rect.top, 0), bottom = std::min<long>(rect.bottom, m_height);
    if (m_columns == 0 || left >= right || top >= bottom)
        return false;
    c0 = static_cast<int>(left / kTilePixels);
    c1 = static_cast<int>((right - 1) / kTilePixels);
    // Rows are stored bottom up: canvas row y is stored row height - 1 - y.
    r0 = static_cast<int>((m_height - bottom) / kTileRows);
    // The flip makes the canvas bottom give the first tile row and the top the last: at height
    // 100, canvas rows 30 to 49 are stored rows 50 to 69, so r0 is 0 and r1 is 1.
    r1 = static_cast<int>((m_height - 1 - top) / kTileRows);
    return true;
}

bool CChangedTiles::KeepTile(const CDIBSectionLite& picture, int column, int tileRow,
                             const CChangedTiles* same)
{
    const std::uint32_t key = Key(column, tileRow);
    // The first copy wins. Copying again would replace the old content with pixels the change has
    // already altered.
    if (m_tiles.count(key))
        return true;
    const Span s = SpanOf(key);
    const std::size_t size = s.width * static_cast<std::size_t>(s.rows);
    if (same) {
        auto it = same->m_tiles.find(key);
        if (it != same->m_tiles.end()) {
            // Copies the pointer, not the pixels, which raises the use count SwapWith looks at.
            // The size still counts in m_bytes of both sets.
            m_tiles.emplace(key, it->second);
            m_bytes += size;
            return true;
        }
    }
    std::shared_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size]);
    if (!data)
        return false;
    // Rows lie m_stride apart in the picture but are packed s.width apart in the tile.
    const BYTE* from = picture.m_pBits + s.firstRow * m_stride + s.offset;
    for (int r = 0; r < s.rows; ++r)
        std::memcpy(data.get() + r * s.width, from + r * m_stride, s.width);
    m_tiles.emplace(key, std::move(data));
    m_bytes += size;
    return true;
}

bool CChangedTiles::Keep(const CDIBSectionLite& picture, const RECT& rect)
{
    return Keep(picture, rect, CChangedTiles());
}

RECT CChangedTiles::TileRect(int column, int tileRow) const
{
    const int left = column * kTilePixels, firstRow = tileRow * kTileRows;
    // The top tile row may be short: at height 100, tile row 1 has 36 rows and covers canvas rows
    // 0 to 35.
    const int rows = std::min(kTileRows, m_height - firstRow);
    // Stored rows firstRow .. firstRow + rows - 1 are canvas rows counted from the bottom.
    return RECT{left, m_height - firstRow - rows, std::min(m_width, left + kTilePixels), m_height - firstRow};
}

bool CChangedTiles::Keep(const CDIBSectionLite& picture, const RECT& rect, const RECT& except)
{
    int c0, c1, r0, r1;
    // Nothing to keep counts as success; false is left for a tile that could not be kept.
    if (!Fits(picture) || !Range(rect, c0, c1, r0, r1))
        return true;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const RECT t = TileRect(c, r);
            // A tile that only partly overlaps `except` is still kept whole.
            const bool inside = t.left >= except.left && t.right <= except.right && t.top >= except.top &&
                                t.bottom <= except.bottom;
            if (!inside && !KeepTile(picture, c, r))
                return false;
        }
    return true;
}

bool CChangedTiles::Keep(const CDIBSectionLite& picture, const RECT& rect, const CChangedTiles& same)
{
    int c0, c1, r0, r1;
    if (!Fits(picture) || !Range(rect, c0, c1, r0, r1))
        return true;
    // A key names the same pixels in both sets only when their geometry is equal; otherwise every
    // tile is copied.
    const CChangedTiles* shared = same.m_width == m_width && same.m_height == m_height &&
                                          same.m_bitCount == m_bitCount && same.m_stride == m_stride
                                      ? &same
                                      : nullptr;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!KeepTile(picture, c, r, shared))
                return false;
    return true;
}

bool CChangedTiles::Covers(const RECT& rect) const
{
    int c0, c1, r0, r1;
    // A rectangle that misses the picture has no pixel left uncovered.
    if (!Range(rect, c0, c1, r0, r1))
        return true;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!m_tiles.count(Key(c, r)))
                return false;
    return true;
}

void CChangedTiles::SwapWith(CDIBSectionLite& picture)
{
    if (!Fits(picture))
        return;
    for (auto& [key, data] : m_tiles) {
        const Span s = SpanOf(key);
        BYTE* to = picture.m_pBits + s.firstRow * m_stride + s.offset;
        // Writing into a shared buffer would change what the other set holds.
        if (data.use_count() > 1) {
            // The other holder keeps what the tile held; this set takes the picture's.
            std::shared_ptr<std::uint8_t[]> own(new (std::nothrow) std::uint8_t[s.width * s.rows]);
            if (own) {
                for (int r = 0; r < s.rows; ++r) {
                    // The picture's row has to be saved before the next line overwrites it.
                    std::memcpy(own.get() + r * s.width, to + r * m_stride, s.width);
                    std::memcpy(to + r * m_stride, data.get() + r * s.width, s.width);
                }
                data = std::move(own);
                continue;
            }
            // No memory for it: the other holder gives the tile up to the exchange.
        }
        // Swapping in place needs no memory, and a second exchange puts both sides back.
        for (int r = 0; r < s.rows; ++r)
            std::swap_ranges(data.get() + r * s.width, data.get() + (r + 1) * s.width, to + r * m_stride);
    }
}

std::size_t CChangedTiles::UnsharedBytes() const
{
    std::size_t total = 0;
    // A tile held by two sets is counted by neither here, though Bytes() counts it in both.
    for (const auto& [key, data] : m_tiles)
        if (data.use_count() == 1)
            total += TileSize(key);
    return total;
}

const BYTE* CChangedTiles::RowOfTile(int column, int row) const
{
    if (column < 0 || row < 0 || row >= m_height || static_cast<std::uint32_t>(column) >= m_columns)
        return nullptr;
    const std::uint32_t key = Key(column, row / kTileRows);
    auto it = m_tiles.find(key);
    if (it == m_tiles.end())
        return nullptr;
    // Stored row 130 is row 2 of tile row 2. ColumnBytes must agree with the width SpanOf gives,
    // as that is how the rows were packed.
    return it->second.get() + static_cast<std::size_t>(row % kTileRows) * ColumnBytes(column);
}

std::size_t CChangedTiles::ColumnBytes(int column) const
{
    const std::size_t offset = static_cast<std::size_t>(column) * m_tileBytes;
    // The test comes first because the unsigned subtraction would wrap for a column past the row's
    // end.
    return offset >= m_stride ? 0 : std::min(m_tileBytes, m_stride - offset);
}

void CChangedTiles::CopyInto(CDIBSectionLite& picture) const
{
    if (!Fits(picture))
        return;
    for (const auto& [key, data] : m_tiles) {
        const Span s = SpanOf(key);
        BYTE* to = picture.m_pBits + s.firstRow * m_stride + s.offset;
        for (int r = 0; r < s.rows; ++r)
            std::memcpy(to + r * m_stride, data.get() + r * s.width, s.width);
    }
}

void CChangedTiles::DropUnchanged(const CDIBSectionLite& picture)
{
    if (!Fits(picture))
        return;
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const Span s = SpanOf(it->first);
        const BYTE* at = picture.m_pBits + s.firstRow * m_stride + s.offset;
        bool same = true;
        // Padding in the last column is compared too, so a difference there alone keeps the tile.
        for (int r = 0; r < s.rows && same; ++r)
            same = std::memcmp(it->second.get() + r * s.width, at + r * m_stride, s.width) == 0;
        if (same) {
            m_bytes -= s.width * static_cast<std::size_t>(s.rows);
            // erase returns the next element, so the iterator advances only in the other branch.
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
}

CChangedTiles CChangedTiles::Shaped(int width, int height, int bitCount, std::size_t stride)
{
    CChangedTiles tiles;
    if (width <= 0 || height <= 0 ||
        (bitCount != 1 && bitCount != 2 && bitCount != 4 && bitCount != 8 && bitCount != 16 &&
         bitCount != 24 && bitCount != 32))
        return tiles;
    // Rows are padded to 4 bytes: 130 pixels at 24 bits are 3120 bits, giving 392. Any other
    // stride yields the empty set, for which PutTile refuses every tile.
    if (stride != (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4)
        return tiles;
    tiles.m_width = width;
    tiles.m_height = height;
    tiles.m_bitCount = bitCount;
    tiles.m_stride = stride;
    tiles.m_tileBytes = static_cast<std::size_t>(kTilePixels) * bitCount / 8;
    tiles.m_columns = static_cast<std::uint32_t>((width + kTilePixels - 1) / kTilePixels);
    tiles.m_tileRowsCount = static_cast<std::uint32_t>((height + kTileRows - 1) / kTileRows);
    return tiles;
}

std::size_t CChangedTiles::TileSize(std::uint32_t key) const
{
    // The product is taken in 64 bits so that a large grid cannot wrap and reject valid keys. The
    // zero test also keeps SpanOf from dividing by zero.
    if (m_columns == 0 || key >= static_cast<std::uint64_t>(m_columns) * m_tileRowsCount)
        return 0;
    const Span s = SpanOf(key);
    return s.width * static_cast<std::size_t>(s.rows);
}

bool CChangedTiles::PutTile(std::uint32_t key, const BYTE* data, std::size_t size)
{
    // TileSize is 0 for a key outside the grid, so without the first test a size of 0 would match
    // it.
    if (size == 0 || size != TileSize(key) || m_tiles.count(key))
        return false;
    std::shared_ptr<std::uint8_t[]> copy(new (std::nothrow) std::uint8_t[size]);
    if (!copy)
        return false;
    std::memcpy(copy.get(), data, size);
    m_tiles.emplace(key, std::move(copy));
    m_bytes += size;
    return true;
}

// `key` must lie in the grid and `out` must have room for TileSize(key) bytes; rows are written
// without gaps.
void CChangedTiles::ReadTile(const CDIBSectionLite& picture, std::uint32_t key, BYTE* out) const
{
    const Span s = SpanOf(key);
    const BYTE* from = picture.m_pBits + s.firstRow * m_stride + s.offset;
    for (int r = 0; r < s.rows; ++r)
        std::memcpy(out + r * s.width, from + r * m_stride, s.width);
}

// The reverse of ReadTile, with `data` packed the same way. The kept tiles are not touched.
void CChangedTiles::WriteTile(CDIBSectionLite& picture, std::uint32_t key, const BYTE* data) const
{
    const Span s = SpanOf(key);
    BYTE* to = picture.m_pBits + s.firstRow * m_stride + s.offset;
    for (int r = 0; r < s.rows; ++r)
        std::memcpy(to + r * m_stride, data + r * s.width, s.width);
}
