/*
 * Turns the undo history into bytes and back, in two forms that share the same little-endian field
 * writers. A whole history is first captured by Freeze and then written in pieces by WriteTo,
 * while a single edit becomes one tagged record appended to a buffer. Restore walks the records in
 * order through Reader and redoes each on both the picture and the history, so the two stay in
 * step. Writers and readers agree on the layout only by their order of calls, so a field changed
 * on one side must change on the other, and in Size as well.
 */
#include "document/history_journal.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "canvas/packed_dib.h"
#include "document/picture_history_step.h"

namespace {

void PutU8(std::vector<BYTE>& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
}

void PutU32(std::vector<BYTE>& out, std::uint32_t v)
{
    // Lowest byte first, whatever the machine's own order: 0x0102 goes out as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void PutU64(std::vector<BYTE>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void PutBytes(std::vector<BYTE>& out, const BYTE* data, std::size_t size)
{
    out.insert(out.end(), data, data + size);
}

// The record's head; its length is filled in by EndRecord.
std::size_t BeginRecord(std::vector<BYTE>& out, const char* tag)
{
    PutBytes(out, reinterpret_cast<const BYTE*>(tag), 4);
    PutU64(out, 0);
    // The offset of the payload's first byte, which EndRecord needs to measure the payload and to
    // find the length field before it.
    return out.size();
}

void EndRecord(std::vector<BYTE>& out, std::size_t start)
{
    const std::uint64_t size = out.size() - start;
    // The length field is the eight bytes just before `start`. An offset is kept and not a
    // pointer, since the vector may have moved while the payload grew.
    for (int i = 0; i < 8; ++i)
        out[start - 8 + i] = static_cast<BYTE>(size >> (8 * i));
}

// Writes 24 bytes (4 + 4 + 4 + 8 + 4), read back in the same order by ReadShape and counted by
// Size. The tiles themselves follow, each led by its key.
void PutShape(std::vector<BYTE>& out, const CChangedTiles& tiles)
{
    PutU32(out, static_cast<std::uint32_t>(tiles.Width()));
    PutU32(out, static_cast<std::uint32_t>(tiles.Height()));
    PutU32(out, static_cast<std::uint32_t>(tiles.BitCount()));
    PutU64(out, tiles.StrideBytes());
    PutU32(out, static_cast<std::uint32_t>(tiles.Count()));
}

// Reads what the writers above wrote, every length checked against what is left.
class Reader {
public:
    // Only pointers into `data` are kept, so the vector must outlive the reader, and the pointers
    // Bytes returns, without changing.
    Reader(const std::vector<BYTE>& data) : m_at(data.data()), m_end(data.data() + data.size()) {}
    bool U8(unsigned& v)
    {
        if (m_end - m_at < 1)
            return false;
        v = *m_at++;
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        if (m_end - m_at < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(m_at[i]) << (8 * i);
        m_at += 4;
        return true;
    }
    bool U64(std::uint64_t& v)
    {
        if (m_end - m_at < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t(m_at[i]) << (8 * i);
        m_at += 8;
        return true;
    }
    const BYTE* Bytes(std::uint64_t size)
    {
        // The size is compared with what is left before the pointer moves, so even a length near
        // 2^64 from a damaged record is refused rather than carried past the end.
        if (std::uint64_t(m_end - m_at) < size)
            return nullptr;
        const BYTE* at = m_at;
        m_at += size;
        return at;
    }
    bool Done() const { return m_at == m_end; }

private:
    const BYTE* m_at;
    const BYTE* m_end;
};

bool ReadShape(Reader& in, CChangedTiles& tiles, std::uint32_t& count)
{
    std::uint32_t width, height, bits;
    std::uint64_t stride;
    if (!in.U32(width) || !in.U32(height) || !in.U32(bits) || !in.U64(stride) || !in.U32(count))
        return false;
    // Anything larger would not fit the int that Shaped takes.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    tiles = CChangedTiles::Shaped(int(width), int(height), int(bits), std::size_t(stride));
    // A width of zero stands for "no shape", the same test WriteTo and Size use to tell whether a
    // step has tiles.
    return tiles.Width() > 0;
}

} // namespace

std::shared_ptr<const HistoryJournal::Frozen> HistoryJournal::Freeze(const CPictureHistory& history)
{
    auto frozen = std::make_shared<Frozen>();
    frozen->m_done = history.m_done;
    frozen->m_steps.reserve(history.m_steps.size());
    for (const auto& step : history.m_steps)
        frozen->m_steps.push_back(Frozen::Part{step->kind, step->tiles.Shared(), step->picture});
    return frozen;
}

// Must add up to exactly what WriteTo hands over. A history of one step with neither tiles nor
// picture comes to 8 + 4 + 3 = 15 bytes.
std::uint64_t HistoryJournal::Frozen::Size() const
{
    std::uint64_t size = 8 + 4;
    for (const Part& step : m_steps) {
        // One byte each for the kind, the tiles flag and the picture flag.
        size += 3;
        if (step.tiles.Width() > 0)
            size += 4 + 4 + 4 + 8 + 4 + 4 * std::uint64_t(step.tiles.Count()) + step.tiles.Bytes();
        if (step.picture)
            size += 8 + PackedDibSize(*step.picture);
    }
    return size;
}

bool HistoryJournal::Frozen::WriteTo(const std::function<bool(const BYTE*, std::size_t)>& put) const
{
    // The small fields gather in `out` and go before each run of bytes.
    std::vector<BYTE> out;
    auto flush = [&] {
        const bool ok = out.empty() || put(out.data(), out.size());
        out.clear();
        return ok;
    };
    PutU64(out, m_done);
    PutU32(out, static_cast<std::uint32_t>(m_steps.size()));
    for (const Part& step : m_steps) {
        PutU8(out, step.kind);
        const bool tiles = step.tiles.Width() > 0;
        PutU8(out, tiles);
        if (tiles) {
            PutShape(out, step.tiles);
            bool ok = true;
            // The callback cannot stop the walk, so after a failed `put` the remaining tiles are
            // still visited, but `ok` keeps further bytes from going out.
            step.tiles.ForEachTile([&](std::uint32_t key, const BYTE* data, std::size_t size) {
                PutU32(out, key);
                ok = ok && flush() && put(data, size);
            });
            if (!ok)
                return false;
        }
        PutU8(out, step.picture != nullptr);
        if (step.picture) {
            PutU64(out, PackedDibSize(*step.picture));
            // The picture goes straight to `put`, so the gathered fields, its length among them,
            // have to leave first to keep the order.
            if (!flush() || !WritePackedDib(*step.picture, put))
                return false;
        }
    }
    // The last step's picture flag may still be waiting here, or the two counts when there are no
    // steps.
    return flush();
}

std::vector<BYTE> HistoryJournal::Save(const CPictureHistory& history)
{
    const auto frozen = Freeze(history);
    std::vector<BYTE> out;
    out.reserve(frozen->Size());
    frozen->WriteTo([&](const BYTE* data, std::size_t size) {
        PutBytes(out, data, size);
        return true;
    });
    return out;
}

void HistoryJournal::RecordStep(std::vector<BYTE>& out, const CPictureHistory::Step& step,
                                const CDIBSectionLite& picture)
{
    // Grown once for a big step rather than doubling through it.
    const std::size_t need = out.size() + 64 + 2 * step.tiles.Bytes() + 4 * step.tiles.Count();
    // Growing to at least twice the capacity keeps a long run of small records from reallocating
    // the buffer each time. The 64 covers the 12-byte head and the 24-byte shape.
    if (need > out.capacity())
        out.reserve(std::max(need, 2 * out.capacity()));
    const std::size_t start = BeginRecord(out, "STEP");
    PutShape(out, step.tiles);
    std::vector<BYTE> now;
    // Each tile is written as key, old bytes, new bytes. The old ones come from the step and the
    // new ones from the picture, so the call must come before anything else changes the picture.
    // No tile size is stored, as the reader derives it from shape and key.
    step.tiles.ForEachTile([&](std::uint32_t key, const BYTE* data, std::size_t size) {
        PutU32(out, key);
        PutBytes(out, data, size);
        now.resize(size);
        step.tiles.ReadTile(picture, key, now.data());
        PutBytes(out, now.data(), size);
    });
    EndRecord(out, start);
}

void HistoryJournal::RecordFlip(std::vector<BYTE>& out, bool horizontal)
{
    const std::size_t start = BeginRecord(out, "FLIP");
    PutU8(out, horizontal);
    EndRecord(out, start);
}

void HistoryJournal::RecordMove(std::vector<BYTE>& out, bool undo)
{
    // The tag says it all, so the payload is empty and the length stays 0.
    EndRecord(out, BeginRecord(out, undo ? "UNDO" : "REDO"));
}

bool HistoryJournal::IsJournalTag(const std::string& tag)
{
    return tag == "HIST" || tag == "STEP" || tag == "FLIP" || tag == "UNDO" || tag == "REDO";
}

namespace {

using Step = CPictureHistory::Step;

// Reads one step as WriteTo lays it out, and returns null at the first field that is cut short or
// out of range.
std::unique_ptr<Step> ReadKeptStep(Reader& in)
{
    auto step = std::make_unique<Step>();
    unsigned kind, hasTiles, hasPicture;
    if (!in.U8(kind) || kind > Step::FlipV || !in.U8(hasTiles))
        return nullptr;
    step->kind = static_cast<Step::Kind>(kind);
    if (hasTiles) {
        std::uint32_t count;
        if (!ReadShape(in, step->tiles, count))
            return nullptr;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t key;
            if (!in.U32(key))
                return nullptr;
            // The size follows from the shape and the key; a key for which it is 0 ends the read.
            const std::size_t size = step->tiles.TileSize(key);
            const BYTE* data = size ? in.Bytes(size) : nullptr;
            if (!data || !step->tiles.PutTile(key, data, size))
                return nullptr;
        }
    }
    if (!in.U8(hasPicture))
        return nullptr;
    if (hasPicture) {
        std::uint64_t size;
        // When the length itself cannot be read, `dib` is null and the test below stops before
        // `size` is used.
        const BYTE* dib = in.U64(size) ? in.Bytes(size) : nullptr;
        step->picture = std::make_unique<CDIBSectionLite>();
        if (!dib || !ReadPackedDib(dib, std::size_t(size), *step->picture))
            return nullptr;
    }
    // What each kind needs to be applied.
    if ((step->kind == Step::Replaced && !step->picture) || (step->kind == Step::Tiles && !hasTiles))
        return nullptr;
    return step;
}

} // namespace

std::size_t HistoryJournal::Restore(const Records& records, CDIBSectionLiteEx& picture,
                                    CPictureHistory& history)
{
    std::size_t used = 0;
    for (const auto& [tag, payload] : records) {
        Reader in(payload);
        if (tag == "HIST") {
            // Only as the first record, over a history with nothing in it yet.
            std::uint64_t done;
            std::uint32_t count;
            // `done` may equal `count` (nothing to redo) but not pass it: with 3 steps and 2 done,
            // one step is left for Redo.
            if (used != 0 || !history.m_steps.empty() || !in.U64(done) || !in.U32(count) || done > count)
                break;
            // The steps are built aside and moved in at the end, so a bad step halfway leaves the
            // history as it was.
            std::deque<std::unique_ptr<Step>> steps;
            bool whole = true;
            for (std::uint32_t i = 0; i < count && whole; ++i) {
                std::unique_ptr<Step> step = ReadKeptStep(in);
                whole = step != nullptr;
                if (whole) {
                    // Ids are not part of the payload; each step gets a fresh one from the
                    // history's own counter.
                    step->id = history.m_nextId++;
                    steps.push_back(std::move(step));
                }
            }
            if (!whole || !in.Done())
                break;
            history.m_steps = std::move(steps);
            history.m_done = std::size_t(done);
        } else if (tag == "STEP") {
            std::uint32_t count;
            auto step = std::make_unique<Step>();
            // The tiles must fit the picture as the earlier records left it, checked before any
            // tile is written to it.
            if (!ReadShape(in, step->tiles, count) || !step->tiles.Fits(picture))
                break;
            // Read whole before the picture takes any of it.
            std::vector<std::pair<std::uint32_t, const BYTE*>> now;
            bool whole = true;
            for (std::uint32_t i = 0; i < count && whole; ++i) {
                std::uint32_t key = 0;
                // Each read hangs on the one before: a missing key gives size 0, then null `old`
                // and `fresh`, and so `whole` turns false.
                const std::size_t size = in.U32(key) ? step->tiles.TileSize(key) : 0;
                const BYTE* old = size ? in.Bytes(size) : nullptr;
                const BYTE* fresh = old ? in.Bytes(size) : nullptr;
                whole = fresh && step->tiles.PutTile(key, old, size);
                now.emplace_back(key, fresh);
            }
            if (!whole || !in.Done())
                break;
            // The old bytes already sit in the step for Undo; now the new ones go into the
            // picture, as the edit itself did. The pointers still lead into this record's payload.
            for (const auto& [key, data] : now)
                step->tiles.WriteTile(picture, key, data);
            history.Push(std::move(step));
            history.KeepWithinBudget();
        } else if (tag == "FLIP") {
            unsigned horizontal;
            // Flip comes last in the test because it changes the picture, which a malformed record
            // must not do.
            if (!in.U8(horizontal) || !in.Done() || !picture.Flip(horizontal != 0))
                break;
            history.AddFlip(horizontal != 0);
        } else if (tag == "UNDO" || tag == "REDO") {
            if (!in.Done() || !(tag == "UNDO" ? history.Undo(picture) : history.Redo(picture)))
                break;
        } else {
            break;
        }
        // Reached only by a record applied in full, so `used` is also the index of the first
        // record left out.
        ++used;
    }
    return used;
}
