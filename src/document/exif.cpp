/*
 * Reads the orientation out of an EXIF block and returns a copy fit for upright pixels, and
 * separately patches the pixel size in an existing block. Tiff does the bounds-checked reading,
 * and its Header must succeed first because it settles the byte order. ReadExif then has Walk sort
 * byte ranges into those that stay and those of the thumbnail, and Coverage turns both lists into
 * per-byte maps that decide what is cut off or blanked. Nothing is ever moved, so offsets inside
 * the block stay valid.
 */
#include "document/exif.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

constexpr std::uint16_t kOrientation = 0x0112;
constexpr std::uint16_t kExifDirectory = 0x8769;
constexpr std::uint16_t kGpsDirectory = 0x8825;
constexpr std::uint16_t kInteropDirectory = 0xA005;
constexpr std::uint16_t kThumbnailOffset = 0x0201;
constexpr std::uint16_t kThumbnailLength = 0x0202;
constexpr std::uint16_t kStripOffsets = 0x0111;
constexpr std::uint16_t kStripLengths = 0x0117;
constexpr std::uint16_t kPixelXDimension = 0xA002;
constexpr std::uint16_t kPixelYDimension = 0xA003;

// Field type codes, not tags; kIfd is a four-byte directory offset that Number reads just like a
// LONG.
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kIfd = 13;

// Bytes per value of each TIFF field type; 0 for types this reader does not know.
std::uint64_t TypeSize(std::uint16_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    // Values turns this 0 into a refusal, so an entry of an unknown type marks no value bytes as
    // kept or dropped.
    default:
        return 0;
    }
}

// Half-open: `end` is one past the last byte. The 64-bit fields let a 32-bit offset plus a length
// be summed without wrapping.
struct Range {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The value itself is not stored; it is reached through `at`, whose value field starts 8 bytes in.
// Writers patch that same spot.
struct Entry {
    std::uint64_t at = 0; // offset of the 12-byte entry
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
};

// Checked reads in the block's byte order; every read outside the block fails.
class Tiff {
public:
    // The bytes are borrowed, so the caller's block must outlive this object and must not be
    // reallocated meanwhile.
    Tiff(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    // Must succeed before any other read, since it sets the byte order they all use. The offset it
    // hands back is not yet checked against the block.
    bool Header(std::uint32_t& firstDirectory)
    {
        if (!m_data || m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_little = false;
        else
            return false;
        std::uint16_t magic = 0;
        return U16(2, magic) && magic == 42 && U32(4, firstDirectory);
    }

    bool U16(std::uint64_t at, std::uint16_t& value) const
    {
        // Testing `at` first keeps the subtraction from wrapping, and subtracting rather than
        // adding 2 to `at` avoids overflow on the other side.
        if (at > m_size || m_size - at < 2)
            return false;
        const BYTE* p = m_data + at;
        value = m_little ? std::uint16_t(p[0] | p[1] << 8) : std::uint16_t(p[0] << 8 | p[1]);
        return true;
    }

    bool U32(std::uint64_t at, std::uint32_t& value) const
    {
        std::uint16_t first = 0, second = 0;
        if (!U16(at, first) || !U16(at + 2, second))
            return false;
        value = m_little ? std::uint32_t(second) << 16 | first : std::uint32_t(first) << 16 | second;
        return true;
    }

    // Unchecked, unlike the reads: callers pass only positions inside a directory that Directory
    // has already found to fit, and an `out` with the same layout as the block.
    void Put16(std::vector<BYTE>& out, std::uint64_t at, std::uint16_t value) const
    {
        out[at] = BYTE(m_little ? value : value >> 8);
        out[at + 1] = BYTE(m_little ? value >> 8 : value);
    }

    void Put32(std::vector<BYTE>& out, std::uint64_t at, std::uint32_t value) const
    {
        // The low half comes first in little-endian and second in big-endian: 0x00010002 in an
        // "MM" block puts 0x0001 at `at` and 0x0002 at `at` + 2.
        Put16(out, at + (m_little ? 0 : 2), std::uint16_t(value));
        Put16(out, at + (m_little ? 2 : 0), std::uint16_t(value >> 16));
    }

    bool Contains(const Range& range) const { return range.begin <= range.end && range.end <= m_size; }

    // The 2-byte count and the entries of the directory at `offset`; the 4-byte link
    // to the next directory may be missing at the very end of the block.
    bool Directory(std::uint32_t offset, std::vector<Entry>& entries, Range& table) const
    {
        std::uint16_t count = 0;
        if (!U16(offset, count))
            return false;
        // With offset 8 and two entries the table is bytes 8 to 34, and the entries start at 10
        // and 22.
        table = {offset, offset + 2 + 12 * std::uint64_t(count)};
        if (!Contains(table))
            return false;
        entries.clear();
        for (std::uint16_t i = 0; i < count; ++i) {
            Entry e;
            e.at = offset + 2 + 12 * std::uint64_t(i);
            // The results can go unchecked because the whole table was just found to lie inside
            // the block.
            U16(e.at, e.tag);
            U16(e.at + 2, e.type);
            U32(e.at + 4, e.count);
            entries.push_back(e);
        }
        // Callers learn from table.end whether the link exists: it is 4 past the last entry only
        // when the link fits.
        if (Contains({table.end, table.end + 4}))
            table.end += 4;
        return true;
    }

    // Where an entry's values are: in the entry itself when they fit in four bytes.
    bool Values(const Entry& e, Range& range) const
    {
        // Computed in 64 bits, so even the largest count times 8 cannot wrap to a small size that
        // would pass the checks.
        const std::uint64_t bytes = TypeSize(e.type) * e.count;
        if (TypeSize(e.type) == 0)
            return false;
        // Two SHORTs take 4 bytes and sit in the entry at `at` + 8; three take 6, so the field
        // holds an offset to them instead.
        if (bytes <= 4) {
            range = {e.at + 8, e.at + 8 + bytes};
            return true;
        }
        std::uint32_t offset = 0;
        U32(e.at + 8, offset);
        range = {offset, offset + bytes};
        return Contains(range);
    }

    // Value `index` of a SHORT or LONG entry.
    bool Number(const Entry& e, std::uint32_t index, std::uint32_t& value) const
    {
        Range range;
        // The index check together with Values guarantees that the value read below lies in the
        // entry's own range.
        if ((e.type != kShort && e.type != kLong && e.type != kIfd) || index >= e.count || !Values(e, range))
            return false;
        if (e.type == kShort) {
            std::uint16_t v = 0;
            if (!U16(range.begin + 2 * std::uint64_t(index), v))
                return false;
            value = v;
            return true;
        }
        return U32(range.begin + 4 * std::uint64_t(index), value);
    }

    std::size_t Size() const { return m_size; }

private:
    const BYTE* m_data;
    std::size_t m_size;
    bool m_little = false;
};

// Walks the directories: what stays in the block (`kept`) and what belongs to the
// thumbnail (`dropped`). Each directory is entered once, so links that loop end.
class Walk {
public:
    explicit Walk(const Tiff& tiff) : m_tiff(tiff) {}

    // Marks a directory, its values and the directories it links to as staying. An unreadable or
    // already visited directory is skipped silently, and the depth limit bounds the recursion to
    // four levels.
    void Keep(std::uint32_t offset, int depth)
    {
        std::vector<Entry> entries;
        Range table;
        if (depth > 3 || !m_seen.insert(offset).second || !m_tiff.Directory(offset, entries, table))
            return;
        kept.push_back(table);
        for (const Entry& e : entries) {
            Range values;
            if (m_tiff.Values(e, values))
                kept.push_back(values);
            std::uint32_t child = 0;
            const bool link = e.tag == kExifDirectory || e.tag == kGpsDirectory || e.tag == kInteropDirectory;
            if (link && m_tiff.Number(e, 0, child))
                Keep(child, depth + 1);
        }
    }

    // Run after Keep: a directory already kept is in m_seen and is not dropped, even when the link
    // points back at it.
    void Drop(std::uint32_t offset)
    {
        std::vector<Entry> entries;
        Range table;
        if (!m_seen.insert(offset).second || !m_tiff.Directory(offset, entries, table))
            return;
        dropped.push_back(table);
        const Entry* thumbnail = nullptr;
        const Entry* thumbnailLength = nullptr;
        const Entry* strips = nullptr;
        const Entry* stripLengths = nullptr;
        for (const Entry& e : entries) {
            Range values;
            if (m_tiff.Values(e, values))
                dropped.push_back(values);
            if (e.tag == kThumbnailOffset)
                thumbnail = &e;
            else if (e.tag == kThumbnailLength)
                thumbnailLength = &e;
            else if (e.tag == kStripOffsets)
                strips = &e;
            else if (e.tag == kStripLengths)
                stripLengths = &e;
        }
        // The image is either one offset and length pair or a list of strips; DropImage ignores a
        // pair that is missing a half.
        DropImage(thumbnail, thumbnailLength);
        DropImage(strips, stripLengths);
    }

    std::vector<Range> kept;
    std::vector<Range> dropped;

private:
    // The image data an offset entry and a length entry point at, clipped to the block.
    void DropImage(const Entry* offsets, const Entry* lengths)
    {
        if (!offsets || !lengths)
            return;
        const std::uint32_t parts = std::min(offsets->count, lengths->count);
        for (std::uint32_t i = 0; i < parts; ++i) {
            std::uint32_t begin = 0, length = 0;
            if (!m_tiff.Number(*offsets, i, begin) || !m_tiff.Number(*lengths, i, length))
                break;
            // In a block of 1000 bytes, an image at 900 with length 200 becomes 900 to 1000; one
            // starting at or past the end adds nothing.
            const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(begin) + length, m_tiff.Size());
            if (begin < end)
                dropped.push_back({begin, end});
        }
    }

    // A reference, so the Tiff must outlive the walk.
    const Tiff& m_tiff;
    // Shared by Keep and Drop, which is what lets the first one to reach a directory claim it.
    std::set<std::uint32_t> m_seen;
};

// Which bytes of the block the ranges cover; linear in the block and the range count.
std::vector<bool> Coverage(const std::vector<Range>& ranges, std::size_t size)
{
    // Each range adds 1 at its start and takes 1 away at its end, and the running sum tells how
    // many ranges cover a byte. For 2 to 5 and 4 to 6 the sum is positive on bytes 2 to 5. The
    // extra slot takes ranges that end exactly at `size`.
    std::vector<int> starts(size + 1, 0);
    for (const Range& r : ranges) {
        if (r.begin < r.end && r.end <= size) {
            ++starts[std::size_t(r.begin)];
            --starts[std::size_t(r.end)];
        }
    }
    std::vector<bool> covered(size, false);
    int depth = 0;
    for (std::size_t i = 0; i < size; ++i) {
        depth += starts[i];
        covered[i] = depth > 0;
    }
    return covered;
}

} // namespace

ExifReading ReadExif(const BYTE* data, std::size_t size)
{
    ExifReading reading;
    Tiff tiff(data, size);
    std::uint32_t first = 0;
    std::vector<Entry> entries;
    Range table;
    // An offset below 8 would put the directory over the header, so such a block is returned as
    // unusable.
    if (!tiff.Header(first) || first < 8 || !tiff.Directory(first, entries, table))
        return reading;

    // Edits go to this copy while `tiff` goes on reading the untouched input; both have the same
    // offsets.
    std::vector<BYTE> out(data, data + size);
    // The tag is one SHORT, held in the entry itself; any other form is not trusted,
    // and nothing outside the entry is rewritten.
    for (const Entry& e : entries) {
        if (e.tag != kOrientation)
            continue;
        std::uint32_t value = 0;
        if (e.type == kShort && e.count == 1 && tiff.Number(e, 0, value)) {
            // A number outside 1 to 8 leaves the default orientation, but the tag in the copy is
            // still set to 1.
            if (value >= 1 && value <= 8)
                reading.orientation = int(value);
            tiff.Put16(out, e.at + 8, 1);
        }
        // The first orientation entry decides, whatever its form; later duplicates are ignored.
        break;
    }

    Walk walk(tiff);
    // Must come before Drop, so that directories shared with the main picture count as kept.
    walk.Keep(first, 0);
    // The header belongs to no directory, so it is added by hand to be kept from the blanking.
    walk.kept.push_back({0, 8});
    std::uint32_t next = 0;
    const std::uint64_t link = first + 2 + 12 * std::uint64_t(entries.size());
    // The first test makes sure the four link bytes are really there. Clearing the link afterwards
    // keeps readers of the copy from following it to the dropped directory.
    if (table.end == link + 4 && tiff.U32(link, next) && next != 0) {
        walk.Drop(next);
        tiff.Put32(out, link, 0);
    }

    // The thumbnail goes: cut off when nothing kept lies beyond its start, otherwise
    // blanked wherever it does not share bytes with what stays.
    if (!walk.dropped.empty()) {
        const std::vector<bool> keep = Coverage(walk.kept, size);
        const std::vector<bool> drop = Coverage(walk.dropped, size);
        const auto lastKept = std::find(keep.rbegin(), keep.rend(), true);
        // One past the last kept byte, as the reverse iterator counts from the end: with byte 199
        // kept last, this is 200.
        const std::size_t keptEnd = std::size_t(keep.rend() - lastKept);
        const std::size_t droppedBegin =
            std::size_t(std::find(drop.begin(), drop.end(), true) - drop.begin());
        // With keptEnd 200 and the thumbnail starting at 200 or later, the copy is simply
        // shortened; a thumbnail starting at 150 is blanked in place so that later offsets still
        // hold.
        if (keptEnd <= droppedBegin) {
            out.resize(std::min(droppedBegin, size));
        } else {
            for (std::size_t i = 0; i < size; ++i)
                if (drop[i] && !keep[i])
                    out[i] = 0;
        }
    }
    reading.upright = std::move(out);
    return reading;
}

// Edits the block in place and never changes its length. A block that cannot be parsed, or a size
// that is not positive, leaves it as it was.
void SetExifPixelSize(std::vector<BYTE>& block, int width, int height)
{
    Tiff tiff(block.data(), block.size());
    std::uint32_t first = 0, exif = 0;
    std::vector<Entry> entries;
    Range table;
    if (width <= 0 || height <= 0 || !tiff.Header(first) || !tiff.Directory(first, entries, table))
        return;
    const auto link =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.tag == kExifDirectory; });
    std::vector<Entry> fields;
    // `table` is reused here only because Directory demands it; the fields are what matters.
    if (link == entries.end() || !tiff.Number(*link, 0, exif) || !tiff.Directory(exif, fields, table))
        return;
    // The first field of each tag is the one readers take.
    bool seen[2] = {false, false};
    for (const Entry& e : fields) {
        if ((e.tag != kPixelXDimension && e.tag != kPixelYDimension) || e.count != 1)
            continue;
        const bool x = e.tag == kPixelXDimension;
        if (seen[x ? 0 : 1])
            continue;
        // Marked before the type is looked at, so a first field that cannot take the size still
        // blocks a later duplicate from being changed.
        seen[x ? 0 : 1] = true;
        const std::uint32_t size = std::uint32_t(x ? width : height);
        // Both forms fit in the entry, so the value is written at `at` + 8; a LONG has room for
        // any positive int.
        if (e.type == kShort && size <= 0xFFFF)
            tiff.Put16(block, e.at + 8, std::uint16_t(size));
        else if (e.type == kLong)
            tiff.Put32(block, e.at + 8, size);
    }
}
