// HistoryJournal: the history in a recovery copy, so that Undo still takes back the
// steps made before a crash. A copy written whole holds the picture and the history as
// kept ("HIST"); each change after it is appended as it happens as one small record:
// a step's tiles, old and new ("STEP"), a flip ("FLIP"), an Undo ("UNDO") or a Redo
// ("REDO"). Each record is a four-letter tag, a 64-bit little-endian length and that
// many bytes, as the copy's other records are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "document/picture_history.h"

struct HistoryJournal {
    using Records = std::vector<std::pair<std::string, std::vector<BYTE>>>;

    // The payload of "HIST": every step as kept and how many are done.
    static std::vector<BYTE> Save(const CPictureHistory& history);
    // The same payload as the history stands now, written later in pieces (on another
    // thread too) without a history-size buffer: it shares the steps' tiles and
    // pictures, which the history leaves as they are while shared.
    class Frozen {
    public:
        std::uint64_t Size() const;
        // Hands the payload to `put` in order; false as soon as `put` fails.
        bool WriteTo(const std::function<bool(const BYTE*, std::size_t)>& put) const;

    private:
        friend struct HistoryJournal;
        struct Part {
            unsigned kind = 0;
            CChangedTiles tiles;
            std::shared_ptr<const CDIBSectionLite> picture;
        };
        std::uint64_t m_done = 0;
        std::vector<Part> m_steps;
    };
    static std::shared_ptr<const Frozen> Freeze(const CPictureHistory& history);
    // Appends the record of a step of tiles just ended on `picture`.
    static void RecordStep(std::vector<BYTE>& out, const CPictureHistory::Step& step,
                           const CDIBSectionLite& picture);
    static void RecordFlip(std::vector<BYTE>& out, bool horizontal);
    static void RecordMove(std::vector<BYTE>& out, bool undo);

    // True for the tags this journal writes.
    static bool IsJournalTag(const std::string& tag);
    // Rebuilds the history from the records, in order, over `picture` (the picture the
    // copy was written with), which ends as the last record leaves it. A record that
    // does not make sense ends the replay there, with picture and history as the
    // records before it left them; returns how many were used.
    static std::size_t Restore(const Records& records, CDIBSectionLiteEx& picture, CPictureHistory& history);
};
