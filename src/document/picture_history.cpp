#include "document/picture_history.h"

#include <algorithm>
#include <utility>

#include "document/history_journal.h"
#include "document/picture_history_step.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// A step's picture shared with a frozen copy being written is copied before it is
// exchanged, so the copy keeps what it was given; false when memory ran out.
bool OwnPicture(CPictureHistory::Step& step)
{
    if (!step.picture || step.picture.use_count() == 1)
        return true;
    auto own = std::make_shared<CDIBSectionLite>();
    if (!own->CopyFrom(*step.picture))
        return false;
    step.picture = std::move(own);
    return true;
}

} // namespace

CPictureHistory::CPictureHistory() : m_budget(GetDibMemoryCap() / 4) {}

CPictureHistory::~CPictureHistory() = default;

void CPictureHistory::SetBudget(std::size_t bytes)
{
    m_budget = bytes;
    KeepWithinBudget();
}

std::size_t CPictureHistory::Bytes() const
{
    std::size_t total = 0;
    for (const auto& step : m_steps)
        total += step->Bytes();
    return total;
}

std::uint64_t CPictureHistory::TopId() const
{
    return m_done ? m_steps[m_done - 1]->id : m_baseId;
}

std::uint64_t CPictureHistory::OpenId() const
{
    return m_open ? m_steps.back()->id : 0;
}

void CPictureHistory::DropRedo()
{
    m_steps.resize(m_done);
}

void CPictureHistory::Push(std::unique_ptr<Step> step)
{
    DropRedo();
    step->id = m_nextId++;
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

void CPictureHistory::Begin(const CDIBSectionLite& picture)
{
    if (m_open)
        End(picture);
    auto step = std::make_unique<Step>();
    step->tiles = CChangedTiles(picture);
    Push(std::move(step));
    m_open = true;
}

void CPictureHistory::WillChange(const CDIBSectionLite& picture, const RECT& rect)
{
    WillChange(picture, rect, CChangedTiles());
}

void CPictureHistory::WillChange(const CDIBSectionLite& picture, const RECT& rect, const CChangedTiles& same)
{
    if (!m_open)
        return;
    if (!m_steps.back()->tiles.Keep(picture, rect, same)) {
        // Without the old tiles this change cannot be undone, and no step before it
        // can be reached past it.
        Clear();
        m_savedId = 0;
    }
}

void CPictureHistory::End(const CDIBSectionLite& picture)
{
    if (!m_open)
        return;
    m_open = false;
    Step& step = *m_steps.back();
    step.tiles.DropUnchanged(picture);
    if (m_journal) {
        // A record holds the tiles old and new: once that outgrows the picture (and a
        // few megabytes) the copy written whole again is the smaller, and no buffer
        // twice the step's size is made.
        const std::size_t record = 2 * step.tiles.Bytes();
        if (step.picture || record > std::max<std::size_t>(picture.RowBytes(), 4u << 20))
            m_rewrite = true;
        else
            HistoryJournal::RecordStep(m_records, step, picture);
    }
    KeepWithinBudget();
}

void CPictureHistory::GiveUp(CDIBSectionLite& picture)
{
    if (!m_open)
        return;
    m_open = false;
    Step& step = *m_steps.back();
    step.tiles.SwapWith(picture);
    // Without memory for it the form gained stays; the pixels are back either way.
    if (step.picture && OwnPicture(step))
        picture.Swap(*step.picture);
    m_steps.pop_back();
    m_done = m_steps.size();
}

void CPictureHistory::ChangedForm(const CDIBSectionLite& picture, CDIBSectionLite& old)
{
    if (!m_open || !m_steps.back()->tiles.Empty() || m_steps.back()->picture) {
        // Tiles kept at the old form cannot be laid on the new one.
        End(picture);
        AddReplaced(old);
        Begin(picture);
        return;
    }
    Step& step = *m_steps.back();
    step.picture = std::make_unique<CDIBSectionLite>();
    step.picture->Swap(old);
    step.tiles = CChangedTiles(picture);
}

void CPictureHistory::AddReplaced(CDIBSectionLite& old)
{
    auto step = std::make_unique<Step>();
    step->kind = Step::Replaced;
    step->picture = std::make_unique<CDIBSectionLite>();
    step->picture->Swap(old);
    Push(std::move(step));
    m_rewrite = m_journal;
    KeepWithinBudget();
}

void CPictureHistory::AddOldest(CDIBSectionLite& old)
{
    auto step = std::make_unique<Step>();
    step->kind = Step::Replaced;
    step->id = m_nextId++;
    step->picture = std::make_unique<CDIBSectionLite>();
    step->picture->Swap(old);
    m_steps.push_front(std::move(step));
    ++m_done;
    m_rewrite = m_journal;
    KeepWithinBudget();
}

void CPictureHistory::KeepJournal(bool on)
{
    if (on && !m_journal)
        m_rewrite = true;
    m_journal = on;
    if (!on)
        DropJournal();
}

bool CPictureHistory::TakeJournal(std::vector<BYTE>& out)
{
    if (m_rewrite) {
        DropJournal();
        return false;
    }
    out.insert(out.end(), m_records.begin(), m_records.end());
    m_records.clear();
    return true;
}

void CPictureHistory::DropJournal()
{
    m_records.clear();
    m_records.shrink_to_fit();
    m_rewrite = false;
}

void CPictureHistory::AddFlip(bool horizontal)
{
    auto step = std::make_unique<Step>();
    step->kind = horizontal ? Step::FlipH : Step::FlipV;
    Push(std::move(step));
    if (m_journal)
        HistoryJournal::RecordFlip(m_records, horizontal);
    KeepWithinBudget();
}

bool CPictureHistory::Apply(Step& step, CDIBSectionLiteEx& picture, bool undo)
{
    if (!OwnPicture(step))
        return false;
    switch (step.kind) {
    case Step::Tiles:
        // A step that began by changing the picture's form holds the picture of the old
        // form too: undone, the tiles go back first, then the form; redone, the reverse.
        if (!undo && step.picture)
            picture.Swap(*step.picture);
        if (!step.tiles.Fits(picture) && !step.tiles.Empty()) {
            if (!undo && step.picture)
                picture.Swap(*step.picture);
            return false;
        }
        step.tiles.SwapWith(picture);
        if (undo && step.picture)
            picture.Swap(*step.picture);
        return true;
    case Step::Replaced:
        picture.Swap(*step.picture);
        return true;
    case Step::FlipH:
    case Step::FlipV:
        return picture.Flip(step.kind == Step::FlipH);
    }
    return false;
}

bool CPictureHistory::Undo(CDIBSectionLiteEx& picture)
{
    if (m_open)
        End(picture);
    if (!CanUndo() || !Apply(*m_steps[m_done - 1], picture, true))
        return false;
    --m_done;
    if (m_journal)
        HistoryJournal::RecordMove(m_records, true);
    return true;
}

bool CPictureHistory::Redo(CDIBSectionLiteEx& picture)
{
    if (m_open)
        End(picture);
    if (!CanRedo() || !Apply(*m_steps[m_done], picture, false))
        return false;
    ++m_done;
    if (m_journal)
        HistoryJournal::RecordMove(m_records, false);
    return true;
}

void CPictureHistory::Clear()
{
    m_steps.clear();
    m_done = 0;
    m_open = false;
    m_baseId = m_nextId++;
    m_savedId = m_baseId;
    m_records.clear();
    m_rewrite = m_journal;
}

void CPictureHistory::KeepWithinBudget()
{
    // The open step is never dropped; neither are the last few.
    const std::size_t open = m_open ? 1 : 0;
    std::size_t bytes = Bytes();
    while (bytes > m_budget && m_done > kKeptSteps + open) {
        bytes -= m_steps.front()->Bytes();
        m_baseId = m_steps.front()->id;
        m_steps.pop_front();
        --m_done;
    }
}
