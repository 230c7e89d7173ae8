#include "app/recovery_keeper.h"

#include <algorithm>
#include <filesystem>

#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/wnd.h"

CRecoveryKeeper::~CRecoveryKeeper()
{
    if (!m_keep)
        Discard();
}

std::string CRecoveryKeeper::File()
{
    if (m_file.empty()) {
        const std::string folder = RecoveryFolder();
        if (!folder.empty())
            m_file = OwnRecoveryFile(folder);
    }
    return m_file;
}

void CRecoveryKeeper::OnIdle(CDauberyDoc* doc, bool busy)
{
    if (!doc || !doc->IsModified()) {
        Discard();
        if (doc)
            doc->m_history.KeepJournal(false);
        return;
    }
    // A change still open (a selection being moved, a text box) is not copied half done.
    busy = busy || doc->m_history.IsOpen();
    doc->m_history.KeepJournal(true);
    const Seen now{doc->m_nChanges, doc->GetPathName(), doc->GetTitle()};
    // With a copy in place, each change goes after it as it happens, a few tiles long,
    // unless it cannot be told that way (a new size): then the copy is made whole again.
    if (m_haveCopy && !m_pending && now.path == m_seen.path && now.title == m_seen.title &&
        m_writer.LastWriteMade()) {
        // The records of a stroke under way wait for its end.
        if (busy)
            return;
        // Once the records outgrow the picture the copy is made whole again, so that a
        // long session does not leave a long replay.
        std::vector<BYTE> records;
        const std::size_t most = std::max<std::size_t>(doc->m_picture.RowBytes(), kSliceBytes);
        if (m_appended <= most && doc->m_history.TakeJournal(records)) {
            m_appended += records.size();
            if (!records.empty())
                m_writer.Append(m_file, std::move(records));
            m_seen = now;
            m_wasBusy = false;
            return;
        }
    }
    // Every pass of a stroke, and the pass after it ends, starts the quiet time again.
    const bool changed = busy || m_wasBusy || now != m_seen || (!m_haveCopy && !m_pending);
    m_wasBusy = busy;
    m_seen = now;
    if (changed) {
        m_snapshot.reset();
        m_pending = true;
        m_owner->SetTimer(ID_RECOVERY_TIMER, kDelayMs);
    }
}

void CRecoveryKeeper::OnTimer(CDauberyDoc* doc, bool busy)
{
    m_owner->KillTimer(ID_RECOVERY_TIMER);
    busy = busy || (doc && doc->m_history.IsOpen());
    // A stroke under way is never copied half done; its end starts the wait again.
    if (busy || !m_pending || !doc || !doc->IsModified() || File().empty()) {
        m_snapshot.reset();
        return;
    }
    if (m_snapshot && !m_snapshot->Unchanged(*doc)) {
        m_snapshot.reset();
        m_owner->SetTimer(ID_RECOVERY_TIMER, kDelayMs);
        return;
    }
    if (!m_snapshot) {
        m_snapshot = std::make_unique<RecoverySnapshot>(*doc, true);
        if (m_snapshot->Failed()) {
            m_snapshot.reset();
            return;
        }
        m_writer.Begin(m_file, m_snapshot->Head(), m_snapshot->DibBytes());
    }
    // The rows go to the writer a slice at a time and are written as they come, so that
    // no picture-size buffer exists even while the copy is made. A tick waits for the
    // writer to take the slice before last (a write into the page cache, normally well
    // under a millisecond) instead of the slices piling up; waiting here rather than on
    // a later tick keeps the copy's timing on the program's clock.
    m_writer.WaitForBacklog(kSlicesAhead);
    std::vector<BYTE> slice;
    const bool whole = m_snapshot->NextSlice(kSliceBytes, slice);
    if (m_snapshot->Failed()) {
        m_snapshot.reset();
        return;
    }
    m_writer.Slice(std::move(slice));
    if (!whole) {
        m_owner->SetTimer(ID_RECOVERY_TIMER, 1);
        return;
    }
    m_snapshot.reset();
    Finish(doc);
}

void CRecoveryKeeper::Finish(CDauberyDoc* doc)
{
    // The history as it stands goes with the picture; the records so far are in it.
    m_writer.Finish(HistoryJournal::Freeze(doc->m_history));
    doc->m_history.DropJournal();
    m_appended = 0;
    m_seen = Seen{doc->m_nChanges, doc->GetPathName(), doc->GetTitle()};
    m_pending = false;
    m_haveCopy = true;
}

void CRecoveryKeeper::Discard()
{
    if ((m_pending || m_snapshot) && m_owner)
        m_owner->KillTimer(ID_RECOVERY_TIMER);
    m_snapshot.reset();
    m_pending = false;
    if (m_haveCopy)
        m_writer.Remove(m_file);
    m_haveCopy = false;
}

void CRecoveryKeeper::WriteNow(CDauberyDoc* doc)
{
    if (!doc || !doc->IsModified() || File().empty())
        return;
    m_owner->KillTimer(ID_RECOVERY_TIMER);
    m_snapshot.reset();
    RecoverySnapshot snapshot(*doc, true);
    if (snapshot.Failed())
        return;
    m_writer.Begin(m_file, snapshot.Head(), snapshot.DibBytes());
    for (bool whole = false; !whole;) {
        m_writer.WaitForBacklog(kSlicesAhead);
        std::vector<BYTE> slice;
        whole = snapshot.NextSlice(kSliceBytes, slice);
        if (snapshot.Failed())
            return;
        m_writer.Slice(std::move(slice));
    }
    Finish(doc);
    m_writer.Wait();
}

void CRecoveryKeeper::KeepForNextStart(CDauberyDoc* doc)
{
    WriteNow(doc);
    // Stays false when no copy was handed over, so the destructor then cleans up as usual.
    m_keep = m_haveCopy;
}

std::string CRecoveryKeeper::CopyOnDisk()
{
    m_writer.Wait();
    // A copy whose last write failed is not one of the picture as it is.
    std::error_code ignored;
    return m_haveCopy && m_writer.LastWriteMade() && std::filesystem::exists(m_file, ignored) ? m_file
                                                                                              : std::string();
}
