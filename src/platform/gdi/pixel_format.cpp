/*
 * Converts between stored pixels and xrgb colours in two stages: ReadRaw and WriteRaw move raw
 * values in and out of a row, and RawToXrgb and XrgbToRaw translate them through the colour table
 * or the channel masks. The row functions combine both stages, with shortcuts for 24 bits and for
 * 32-bit layouts that need little or no translation. A PixelFormat copies the masks but only
 * points at the section's colour table, so it must not outlive the section, and later changes to
 * the table affect its lookups.
 */
#include "platform/gdi/pixel_format.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// An n-bit channel value to 8 bits by repeating its bits, so that storing the
// result again gives back the same n bits.
std::uint32_t Expand(std::uint32_t v, int n)
{
    // Wider channels keep their top eight bits: a 10-bit 1023 becomes 255.
    if (n >= 8)
        return v >> (n - 8);
    std::uint32_t r = 0;
    // Each pass places another copy of v, n bits lower, until the byte is full. With n = 5 and v =
    // 22, the shifts are 3 and -2, giving 176 | 5 = 181, and 181 >> 3 is 22 again.
    for (int pos = 8 - n; pos > -n; pos -= n)
        r |= pos >= 0 ? v << pos : v >> -pos;
    return r & 0xFF;
}

std::uint32_t Reduce(std::uint32_t c, int n)
{
    if (n <= 8)
        return c >> (8 - n);
    // Scales so that 255 reaches the channel's maximum: at 10 bits, 255 gives 1023 and 128 gives
    // 513. The product is taken in 64 bits because it can exceed 32 for wide channels.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(c) * ((std::uint64_t{1} << n) - 1) / 255);
}

} // namespace

PixelFormat::PixelFormat(const DibSection& dib)
    : m_bits(dib.BitCount()), m_table(dib.colors),
      m_tableCount(dib.colorCount), m_masks{dib.masks[0], dib.masks[1], dib.masks[2]}
{
    if (m_bits <= 8) {
        m_colorMask = (1u << m_bits) - 1;
    } else if (m_bits == 24) {
        m_colorMask = 0x00FFFFFF;
    } else {
        m_colorMask = m_masks[0] | m_masks[1] | m_masks[2];
        for (int i = 0; i < 3; ++i) {
            // Shift and width describe a contiguous run of mask bits: 0x07E0 gives shift 5 and
            // width 6.
            m_shift[i] = std::countr_zero(m_masks[i]);
            m_width[i] = std::popcount(m_masks[i]);
        }
    }
}

bool PixelFormat::SameAs(const PixelFormat& o) const
{
    if (m_bits != o.m_bits)
        return false;
    // Indices mean the same only if the tables match, so the entries are compared by content,
    // including their fourth byte.
    if (m_bits <= 8)
        return m_tableCount == o.m_tableCount &&
               std::memcmp(m_table, o.m_table, sizeof(RGBQUAD) * static_cast<std::size_t>(m_tableCount)) == 0;
    return m_bits == 24 || std::memcmp(m_masks, o.m_masks, sizeof m_masks) == 0;
}

std::uint32_t PixelFormat::RawToXrgb(std::uint32_t raw) const
{
    if (m_bits <= 8) {
        // The mask keeps the index inside the 256-entry array, even past the entries in use.
        const RGBQUAD& q = m_table[raw & 0xFF];
        return (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
    }
    if (m_bits == 24)
        return raw & 0x00FFFFFF;
    std::uint32_t r = Expand((raw & m_masks[0]) >> m_shift[0], m_width[0]);
    std::uint32_t g = Expand((raw & m_masks[1]) >> m_shift[1], m_width[1]);
    std::uint32_t b = Expand((raw & m_masks[2]) >> m_shift[2], m_width[2]);
    return (r << 16) | (g << 8) | b;
}

std::uint32_t PixelFormat::XrgbToRaw(std::uint32_t xrgb) const
{
    if (m_bits <= 8)
        return static_cast<std::uint32_t>(NearestIndex(xrgb));
    if (m_bits == 24)
        return xrgb & 0x00FFFFFF;
    std::uint32_t r = Reduce((xrgb >> 16) & 0xFF, m_width[0]) << m_shift[0];
    std::uint32_t g = Reduce((xrgb >> 8) & 0xFF, m_width[1]) << m_shift[1];
    std::uint32_t b = Reduce(xrgb & 0xFF, m_width[2]) << m_shift[2];
    // Masking confines each channel to its own bits.
    return (r & m_masks[0]) | (g & m_masks[1]) | (b & m_masks[2]);
}

int PixelFormat::NearestIndex(std::uint32_t xrgb) const
{
    int r = (xrgb >> 16) & 0xFF, g = (xrgb >> 8) & 0xFF, b = xrgb & 0xFF;
    int best = 0;
    // Larger than any possible distance (3 * 255 * 255 = 195075), so the first entry is always
    // taken. An empty table yields index 0.
    int bestDistance = 1 << 30;
    for (int i = 0; i < m_tableCount; ++i) {
        int dr = m_table[i].rgbRed - r, dg = m_table[i].rgbGreen - g, db = m_table[i].rgbBlue - b;
        int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on ties, and stopping at distance 0 cannot
        // change the answer.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

std::uint32_t PixelFormat::ReadRaw(const BYTE* row, int bits, int x)
{
    // Below 8 bits the leftmost pixel sits in the highest bits of its byte: at 2 bits, x = 5 is in
    // byte 1, shifted by 4. Multi-byte values at 16 and 24 bits are assembled low byte first.
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | (std::uint32_t{row[2 * x + 1]} << 8);
    case 24: {
        const BYTE* p = row + 3 * x;
        return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
    default: {
        std::uint32_t v;
        // memcpy avoids requiring the row to be aligned for 32-bit access.
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
    }
}

void PixelFormat::WriteRaw(BYTE* row, int bits, int x, std::uint32_t raw)
{
    // Depths below 8 bits rewrite the shared byte with only this pixel's bits replaced, so its
    // neighbours survive.
    switch (bits) {
    case 1: {
        BYTE m = static_cast<BYTE>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<BYTE>((row[x >> 3] & ~m) | ((raw & 1) ? m : 0));
        break;
    }
    case 2: {
        int s = 6 - 2 * (x & 3);
        row[x >> 2] = static_cast<BYTE>((row[x >> 2] & ~(3 << s)) | ((raw & 3) << s));
        break;
    }
    case 4: {
        int s = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<BYTE>((row[x >> 1] & ~(15 << s)) | ((raw & 15) << s));
        break;
    }
    case 8:
        row[x] = static_cast<BYTE>(raw);
        break;
    case 16:
        row[2 * x] = static_cast<BYTE>(raw);
        row[2 * x + 1] = static_cast<BYTE>(raw >> 8);
        break;
    case 24: {
        BYTE* p = row + 3 * x;
        p[0] = static_cast<BYTE>(raw);
        p[1] = static_cast<BYTE>(raw >> 8);
        p[2] = static_cast<BYTE>(raw >> 16);
        break;
    }
    default:
        std::memcpy(row + 4 * x, &raw, 4);
        break;
    }
}

void PixelFormat::DecodeRow(const BYTE* row, int x0, int n, std::uint32_t* out, bool raw) const
{
    // At 24 bits the raw value already is the xrgb colour, so `raw` makes no difference.
    if (m_bits == 24) {
        const BYTE* p = row + 3 * static_cast<std::size_t>(x0);
        for (int i = 0; i < n; ++i, p += 3)
            out[i] = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
        return;
    }
    if (m_bits == 32) {
        std::memcpy(out, row + 4 * static_cast<std::size_t>(x0), 4 * static_cast<std::size_t>(n));
        if (raw)
            return;
        // With the standard masks only the unused top byte needs clearing, which spares the
        // per-channel work.
        if (m_masks[0] == 0x00FF0000 && m_masks[1] == 0x0000FF00 && m_masks[2] == 0x000000FF) {
            for (int i = 0; i < n; ++i)
                out[i] &= 0x00FFFFFF;
            return;
        }
        for (int i = 0; i < n; ++i)
            out[i] = RawToXrgb(out[i]);
        return;
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t v = ReadRaw(row, m_bits, x0 + i);
        out[i] = raw ? v : RawToXrgb(v);
    }
}

void PixelFormat::EncodeRow(BYTE* row, int x0, int n, const std::uint32_t* in, bool raw) const
{
    if (m_bits == 24) {
        BYTE* p = row + 3 * static_cast<std::size_t>(x0);
        for (int i = 0; i < n; ++i, p += 3) {
            p[0] = static_cast<BYTE>(in[i]);
            p[1] = static_cast<BYTE>(in[i] >> 8);
            p[2] = static_cast<BYTE>(in[i] >> 16);
        }
        return;
    }
    if (m_bits == 32 &&
        (raw || (m_masks[0] == 0x00FF0000 && m_masks[1] == 0x0000FF00 && m_masks[2] == 0x000000FF))) {
        // Values are stored unchanged, including whatever the top byte of each holds.
        std::memcpy(row + 4 * static_cast<std::size_t>(x0), in, 4 * static_cast<std::size_t>(n));
        return;
    }
    if (raw) {
        for (int i = 0; i < n; ++i)
            WriteRaw(row, m_bits, x0 + i, in[i]);
        return;
    }
    if (m_bits <= 8) {
        // Pictures repeat colours: remember recent answers of the nearest-entry search.
        constexpr int kCache = 1024;
        // Keys are 24-bit colours, so the all-ones filler never matches and every slot starts out
        // empty.
        std::vector<std::uint32_t> keys(kCache, 0xFFFFFFFFu);
        std::vector<BYTE> values(kCache);
        for (int i = 0; i < n; ++i) {
            std::uint32_t c = in[i] & 0x00FFFFFF;
            // The top ten bits of the 32-bit product give a slot from 0 to 1023, matching kCache.
            // Colours sharing a slot replace each other, which costs a new search but never gives
            // a wrong index.
            std::uint32_t slot = (c * 2654435761u) >> 22;
            if (keys[slot] != c) {
                keys[slot] = c;
                values[slot] = static_cast<BYTE>(NearestIndex(c));
            }
            WriteRaw(row, m_bits, x0 + i, values[slot]);
        }
        return;
    }
    // What remains is 16 bits, or 32 bits with other masks, where each pixel is rebuilt channel by
    // channel.
    for (int i = 0; i < n; ++i)
        WriteRaw(row, m_bits, x0 + i, XrgbToRaw(in[i]));
}
