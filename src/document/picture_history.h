// CPictureHistory: the picture's many-level Undo and Redo. Each step keeps only what
// it changed: the old content of the tiles a change touched, the whole old picture for
// a change of size, nothing for a flip (its own inverse). Undo and Redo both apply a
// step by exchanging it with the picture, so a step undone holds what Redo puts back.
// A byte budget drops the oldest steps, but the last few always stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "document/changed_tiles.h"

class CPictureHistory {
public:
    // Steps kept whatever their size.
    static constexpr std::size_t kKeptSteps = 10;

    CPictureHistory();
    ~CPictureHistory();

    // Memory the steps may hold before the oldest go; by default a quarter of the
    // picture memory cap.
    void SetBudget(std::size_t bytes);

    // Opens a step of tiles for `picture`, ending the open one first. What could be
    // redone goes.
    void Begin(const CDIBSectionLite& picture);
    // Keeps the old tiles of the rectangle before it changes. When memory for them runs
    // out the history is given up: the change goes on but cannot be undone.
    void WillChange(const CDIBSectionLite& picture, const RECT& rect);
    // The same, sharing the tiles of `same` (kept from the picture as it is now).
    void WillChange(const CDIBSectionLite& picture, const RECT& rect, const CChangedTiles& same);
    // Ends the open step; tiles the change left as they were are let go.
    void End(const CDIBSectionLite& picture);
    // The open step is given up: the picture gets back the tiles it had at Begin.
    void GiveUp(CDIBSectionLite& picture);
    bool IsOpen() const { return m_open; }
    // The open step's id, 0 when none is open.
    std::uint64_t OpenId() const;

    // The picture changed form (its colour table or depth) at the start of the open
    // change: `old`, the picture before, is taken into the open step, which then keeps
    // its tiles at the new form. With no step open it becomes a step of its own.
    void ChangedForm(const CDIBSectionLite& picture, CDIBSectionLite& old);
    // A change of the whole picture has been made: `old` held the picture before it and
    // is taken, left empty.
    void AddReplaced(CDIBSectionLite& old);
    // The picture was mirrored.
    void AddFlip(bool horizontal);

    // Undo and Redo apply one step; false when there is none or it could not be applied
    // (the picture is then as before).
    bool Undo(CDIBSectionLiteEx& picture);
    bool Redo(CDIBSectionLiteEx& picture);
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    std::size_t UndoCount() const { return m_done; }
    std::size_t RedoCount() const { return m_steps.size() - m_done; }
    // Memory the steps hold.
    std::size_t Bytes() const;

    // Every step goes; the picture shown now becomes the saved one.
    void Clear();
    // The picture before the oldest step kept, `old`, becomes a step of its own below
    // them (a recovered picture's arrival, under the history it brought along).
    void AddOldest(CDIBSectionLite& old);

    // The records of the changes as they happen, for a recovery copy that follows the
    // history (history_journal.h); off until asked for.
    void KeepJournal(bool on);
    // Moves the records made since the last call to the end of `out`; false (and
    // nothing moved) when a change since cannot be told by a record (a new size, a
    // cleared history) and the copy must be written whole again.
    bool TakeJournal(std::vector<BYTE>& out);
    // Forgets the records: a copy written whole holds what they told.
    void DropJournal();
    // The picture shown now is the one on disk.
    void MarkSaved() { m_savedId = TopId(); }
    // True when the picture shown is the one on disk (never while a step is open).
    bool AtSaved() const { return !m_open && TopId() == m_savedId; }

    // One step as kept (picture_history_step.h), for the journal that writes it.
    struct Step;

private:
    friend struct HistoryJournal;
    std::uint64_t TopId() const;
    void Push(std::unique_ptr<Step> step);
    bool Apply(Step& step, CDIBSectionLiteEx& picture, bool undo);
    void DropRedo();
    void KeepWithinBudget();

    std::deque<std::unique_ptr<Step>> m_steps;
    std::size_t m_done = 0;
    bool m_open = false;
    std::size_t m_budget;
    std::uint64_t m_nextId = 1;
    // The state before the oldest step kept, and the state last saved.
    std::uint64_t m_baseId = 0;
    std::uint64_t m_savedId = 0;
    bool m_journal = false;
    bool m_rewrite = false;
    std::vector<BYTE> m_records;
};
