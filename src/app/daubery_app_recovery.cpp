// At start, the unsaved picture of a process that crashed or was killed is offered back.
#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/abandoned_copy.h"
#include "document/daubery_doc.h"
#include "document/recovery_copy.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"

void CDauberyApp::OfferRecovery()
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    auto* doc = frame ? dynamic_cast<CDauberyDoc*>(frame->GetActiveDocument()) : nullptr;
    const std::string folder = RecoveryFolder();
    if (!doc || folder.empty())
        return;
    // Newest first, each held locked until it is dealt with, so a second start meanwhile
    // does not offer it too; after a Yes the others wait for a later start.
    for (AbandonedCopy& file : AbandonedRecoveryCopies(folder)) {
        RecoveryCopy copy;
        const bool whole = file.Read(copy);
        // A name chosen by anyone but the user is not where the next Save goes.
        if (!copy.path.empty() && !PathIsTheUsers(copy.path)) {
            copy.path.clear();
            copy.title = Tr("Untitled");
        }
        const std::string name = copy.title.empty() ? Tr("Untitled") : copy.title;
        if (whole) {
            const int answer =
                AfxMessageBox(Fill(Tr("Recover the unsaved picture from %s?"), {name}), MB_YESNO);
            // The session ended while it asked: the copy waits, unanswered, for the next start.
            if (m_pMainWnd != frame)
                return;
            if (answer != IDYES) {
                file.Remove();
                continue;
            }
        }
        if (!whole || !doc->RestoreRecovered(copy)) {
            // Kept for whoever can read it, but never offered again.
            AfxMessageBox(Fill(Tr("The unsaved picture from %s could not be recovered."), {name}));
            file.SetAside();
            continue;
        }
        // The picture is safe in this process's own copy before the old one goes.
        frame->m_recovery.WriteNow(doc);
        if (!frame->m_recovery.CopyOnDisk().empty())
            file.Remove();
        return;
    }
}

void CDauberyApp::KeepUnsavedAtSessionEnd()
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (auto* doc = frame ? dynamic_cast<CDauberyDoc*>(frame->GetActiveDocument()) : nullptr)
        frame->m_recovery.KeepForNextStart(doc);
}
