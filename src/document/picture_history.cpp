#include "document/picture_history.h"

#include <utility>

#include "platform/gdi/gdi_objects.h"

struct CPictureHistory::Step {
    enum Kind { Tiles, Replaced, FlipH, FlipV };
    Kind kind = Tiles;
    std::uint64_t id = 0;
    CChangedTiles tiles;
    std::unique_ptr<CDIBSectionLite> picture;

    std::size_t Bytes() const { return sizeof(Step) + tiles.Bytes() + (picture ? picture->RowBytes() : 0); }
};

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
    if (!m_open)
        return;
    if (!m_steps.back()->tiles.Keep(picture, rect)) {
        // Without the old tiles this change cannot be undone, and no step before it
        // can be reached past it.
        Clear();
        m_savedId = 0;
    }
}

void CPictureHistory::WillChangeAll(const CDIBSectionLite& picture)
{
    WillChange(picture, RECT{0, 0, picture.Width(), picture.Height()});
}

void CPictureHistory::End(const CDIBSectionLite& picture)
{
    if (!m_open)
        return;
    m_open = false;
    m_steps.back()->tiles.DropUnchanged(picture);
    KeepWithinBudget();
}

void CPictureHistory::GiveUp(CDIBSectionLite& picture)
{
    if (!m_open)
        return;
    m_open = false;
    Step& step = *m_steps.back();
    step.tiles.SwapWith(picture);
    if (step.picture)
        picture.Swap(*step.picture);
    m_steps.pop_back();
    m_done = m_steps.size();
}

void CPictureHistory::PutBackOpen(CDIBSectionLite& picture) const
{
    if (m_open)
        m_steps.back()->tiles.CopyInto(picture);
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
    KeepWithinBudget();
}

void CPictureHistory::AddFlip(bool horizontal)
{
    auto step = std::make_unique<Step>();
    step->kind = horizontal ? Step::FlipH : Step::FlipV;
    Push(std::move(step));
    KeepWithinBudget();
}

bool CPictureHistory::Apply(Step& step, CDIBSectionLiteEx& picture, bool undo)
{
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
    return true;
}

bool CPictureHistory::Redo(CDIBSectionLiteEx& picture)
{
    if (m_open)
        End(picture);
    if (!CanRedo() || !Apply(*m_steps[m_done], picture, false))
        return false;
    ++m_done;
    return true;
}

void CPictureHistory::Clear()
{
    m_steps.clear();
    m_done = 0;
    m_open = false;
    m_baseId = m_nextId++;
    m_savedId = m_baseId;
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
