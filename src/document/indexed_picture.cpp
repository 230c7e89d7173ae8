/*
 * Turns a picture into one byte a pixel plus a colour table of at most 256 entries. A paletted
 * picture has its indexes unpacked as they are. Any other is read twice through ColourRows: the
 * first pass counts the distinct colours, a table is then chosen that holds them exactly or,
 * failing that, merged, and the second pass looks each pixel up in it. LossOfIndexing reads the
 * same rows to tell what would be lost without building the result.
 */
#include "document/indexed_picture.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "canvas/pixel_format.h"
#include "document/bgr_row.h"
#include "document/median_cut.h"

namespace {

// One bit above the 0xRRGGBB range, so no real colour can equal it.
constexpr std::uint32_t kTransparent = 0x1000000;

// Blends a colour over white, where `t` is the transparency: 0 keeps the colour, 255 gives white.
// Adding 127 rounds to the nearest value. For c = 100 and t = 51, (20400 + 13005 + 127) / 255
// gives 131.
std::uint32_t OverWhite(BYTE b, BYTE g, BYTE r, int t)
{
    auto over = [t](int c) { return static_cast<std::uint32_t>((c * (255 - t) + 255 * t + 127) / 255); };
    return over(r) << 16 | over(g) << 8 | over(b);
}

// The pixels of a picture that is not paletted, row by row from the top, as 0xRRGGBB
// or kTransparent; `partly` tells of a partly transparent pixel.
class ColourRows {
public:
    // Keeps a reference to the picture, which must outlive this object.
    explicit ColourRows(const CDIBSectionLite& picture)
        : m_picture(picture),
          m_converter(picture.m_info.bmiHeader, picture.m_info.bmiColors, picture.m_nColorCount),
          m_bgr(std::size_t(picture.Width()) * 3)
    {
    }
    void Row(int y, std::vector<std::uint32_t>& out, bool& partly)
    {
        const int width = m_picture.Width();
        // Rows are stored from the bottom up: in a picture 10 high, the top row (y = 0) is stored
        // row 9.
        const BYTE* row = m_picture.m_pBits + m_picture.Stride() * std::size_t(m_picture.Height() - 1 - y);
        out.resize(std::size_t(width));
        if (m_picture.HasAlpha()) {
            for (int x = 0; x < width; ++x, row += 4) {
                const int t = row[3]; // the picture keeps 255 - alpha
                // Only ever raised, never cleared, so one flag can be carried through all the rows
                // of a picture.
                partly = partly || (t != 0 && t != 255);
                out[std::size_t(x)] = t == 255 ? kTransparent : OverWhite(row[0], row[1], row[2], t);
            }
            return;
        }
        m_converter.Convert(row, m_bgr.data());
        for (int x = 0; x < width; ++x)
            out[std::size_t(x)] =
                std::uint32_t(m_bgr[3 * x + 2]) << 16 | std::uint32_t(m_bgr[3 * x + 1]) << 8 | m_bgr[3 * x];
    }

private:
    const CDIBSectionLite& m_picture;
    BgrRowConverter m_converter;
    std::vector<BYTE> m_bgr;
};

bool Paletted(const CDIBSectionLite& picture)
{
    return picture.BitCount() <= 8;
}

RGBQUAD Entry(std::uint32_t rgb)
{
    // The casts keep the low byte of each shift: 0x112233 gives blue 0x33, green 0x22 and red
    // 0x11.
    return RGBQUAD{BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16), 0};
}

bool IndexPaletted(const CDIBSectionLite& picture, IndexedPicture& out)
{
    const int width = picture.Width(), height = picture.Height(), bits = picture.BitCount();
    // A count of 0 means the full table for the depth, such as 16 entries at 4 bits.
    const int count = picture.m_nColorCount > 0 ? std::min(picture.m_nColorCount, 256) : 1 << bits;
    out.indexes.resize(std::size_t(width) * std::size_t(height));
    // The highest index in use can lengthen the table: with 10 colours and a pixel of index 12, 13
    // entries are taken.
    int highest = 0;
    for (int y = 0; y < height; ++y) {
        const BYTE* row = picture.m_pBits + picture.Stride() * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const int index = LoadIndex(row, x, bits);
            highest = std::max(highest, index);
            out.indexes[std::size_t(y) * std::size_t(width) + std::size_t(x)] = static_cast<BYTE>(index);
        }
    }
    // An index past a short table still gets an entry (black, as the table's unused room
    // is), so no pixel of the file points outside its colour map.
    out.entries.assign(picture.m_info.bmiColors, picture.m_info.bmiColors + std::max(count, highest + 1));
    for (RGBQUAD& e : out.entries)
        e.rgbReserved = 0;
    return true;
}

} // namespace

bool IndexPicture(const CDIBSectionLite& picture, const SaveOptions& options, IndexedPicture& out)
{
    // Cleared before anything can fail, so a caller never finds an earlier picture's result here.
    out = IndexedPicture{};
    if (picture.IsEmpty())
        return false;
    try {
        if (Paletted(picture))
            return IndexPaletted(picture, out);
        const int width = picture.Width(), height = picture.Height();
        out.indexes.resize(std::size_t(width) * std::size_t(height));
        // The file's own entries first, so a picture opened from a palette file keeps its order.
        std::vector<std::uint32_t> seed;
        int seedTransparent = -1;
        for (const RGBQUAD& e : options.palette) {
            // In this palette the reserved byte is an alpha. The first entry with alpha 0 becomes
            // the transparent one and keeps its colour; later ones are blended like the rest and
            // come out white.
            if (e.rgbReserved == 0 && seedTransparent < 0) {
                seedTransparent = static_cast<int>(seed.size());
                seed.push_back(std::uint32_t(e.rgbRed) << 16 | std::uint32_t(e.rgbGreen) << 8 | e.rgbBlue);
                continue;
            }
            seed.push_back(OverWhite(e.rgbBlue, e.rgbGreen, e.rgbRed, 255 - e.rgbReserved));
        }
        // A palette longer than the file can hold is dropped whole, together with its transparent
        // index.
        if (seed.size() > 256)
            seed.clear(), seedTransparent = -1;
        // Every distinct colour with its pixels, in the order they first appear.
        std::unordered_map<std::uint32_t, std::size_t> where;
        std::vector<CountedColour> colours;
        std::vector<std::uint32_t> row;
        ColourRows rows(picture);
        bool partly = false;
        for (int y = 0; y < height; ++y) {
            rows.Row(y, row, partly);
            for (std::uint32_t c : row) {
                // The size before the push is the place the new colour is about to take, so
                // `where` and `colours` stay matched.
                auto [at, added] = where.try_emplace(c, colours.size());
                if (added)
                    colours.push_back(CountedColour{c, 0});
                ++colours[at->second].pixels;
            }
        }
        const bool anyTransparent = where.count(kTransparent) != 0;
        std::unordered_map<std::uint32_t, int> entryOf;
        // Tries to give every colour an entry of its own, after those in `first`. Returns false
        // once a 257th would be needed, leaving `out.entries` partly filled, so each later attempt
        // starts by clearing it.
        auto exact = [&](const std::vector<std::uint32_t>& first, int transparent) {
            out.entries.clear();
            entryOf.clear();
            for (std::size_t i = 0; i < first.size(); ++i) {
                out.entries.push_back(Entry(first[i]));
                // The transparent entry is left out of the lookup, or opaque pixels of the same
                // colour would turn transparent. Of equal entries the first one is used.
                if (static_cast<int>(i) != transparent)
                    entryOf.try_emplace(first[i], static_cast<int>(i));
            }
            out.transparent = transparent;
            for (const CountedColour& c : colours) {
                if (c.rgb == kTransparent || entryOf.count(c.rgb))
                    continue;
                if (out.entries.size() == 256)
                    return false;
                entryOf.emplace(c.rgb, static_cast<int>(out.entries.size()));
                out.entries.push_back(Entry(c.rgb));
            }
            // Transparent pixels need a place too when the palette brought none, which can be the
            // one entry too many.
            if (anyTransparent && out.transparent < 0) {
                if (out.entries.size() == 256)
                    return false;
                out.transparent = static_cast<int>(out.entries.size());
                out.entries.push_back(Entry(0));
            }
            return true;
        };
        // First with the file's palette, then without it, since its unused entries take up room:
        // 200 of them and 100 new colours do not fit, but the 100 alone do.
        if (!(!seed.empty() && exact(seed, seedTransparent)) && !exact({}, -1)) {
            // More colours than entries: merged, one entry kept for the transparent pixels.
            std::vector<CountedColour> opaque;
            for (const CountedColour& c : colours)
                if (c.rgb != kTransparent)
                    opaque.push_back(c);
            const std::vector<std::uint32_t> merged = MedianCut(opaque, anyTransparent ? 255 : 256);
            out.entries.clear();
            entryOf.clear();
            for (std::uint32_t rgb : merged)
                out.entries.push_back(Entry(rgb));
            // MedianCut has left in each colour the index of the merged entry it belongs to, so
            // this must be the same vector that was passed to it.
            for (const CountedColour& c : opaque)
                entryOf.emplace(c.rgb, c.entry);
            out.transparent = -1;
            if (anyTransparent) {
                out.transparent = static_cast<int>(out.entries.size());
                out.entries.push_back(Entry(0));
            }
            out.reduced = true;
        }
        // The rows are converted again rather than kept from the first pass, which saves four
        // bytes a pixel. The same conversion gives the same values, so `at` finds every opaque
        // colour.
        for (int y = 0; y < height; ++y) {
            rows.Row(y, row, partly);
            BYTE* indexes = out.indexes.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = row[std::size_t(x)];
                // `out.transparent` is a real index whenever such a pixel exists, as both ways of
                // building the table add one if needed.
                indexes[x] = static_cast<BYTE>(c == kTransparent ? out.transparent : entryOf.at(c));
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        // Memory can run out at any point above, so the half-built result is dropped.
        out = IndexedPicture{};
        return false;
    }
}

IndexingLoss LossOfIndexing(const CDIBSectionLite& picture)
{
    IndexingLoss loss;
    if (picture.IsEmpty() || Paletted(picture))
        return loss;
    // Colours are merged exactly when the distinct ones (the transparent pixels counting
    // as one) outnumber the entries; counting stops there.
    std::unordered_set<std::uint32_t> seen;
    ColourRows rows(picture);
    std::vector<std::uint32_t> row;
    // Goes on until both answers are settled: colours past the limit, and a partly transparent
    // pixel found or impossible for want of alpha. An opaque picture thus stops at the row where
    // its 257th colour turns up.
    for (int y = 0;
         y < picture.Height() && !(loss.reduced && (loss.partlyTransparent || !picture.HasAlpha())); ++y) {
        rows.Row(y, row, loss.partlyTransparent);
        // 256 distinct values still fit and the 257th does not. The transparent mark is one of
        // them, so 256 colours and a transparent pixel count as reduced, just as IndexPicture
        // would merge them.
        for (std::size_t x = 0; x < row.size() && !loss.reduced; ++x)
            loss.reduced = seen.insert(row[x]).second && seen.size() > 256;
    }
    return loss;
}
