// At start, the unsaved picture of a process that crashed or was killed is offered back.
#include <filesystem>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "document/recovery_copy.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_system.h"

void CDauberyApp::OfferRecovery()
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    auto* doc = frame ? dynamic_cast<CDauberyDoc*>(frame->GetActiveDocument()) : nullptr;
    const std::string folder = RecoveryFolder();
    if (!doc || folder.empty())
        return;
    // Newest first; after a Yes the others wait for a later start.
    for (const std::string& file : AbandonedRecoveryCopies(folder)) {
        std::error_code ignored;
        RecoveryCopy copy;
        if (!ReadRecoveryCopy(file, copy)) {
            std::filesystem::remove(file, ignored);
            continue;
        }
        const std::string name = copy.title.empty() ? "Untitled" : copy.title;
        if (AfxMessageBox("Recover the unsaved picture from " + name + "?", MB_YESNO) != IDYES) {
            std::filesystem::remove(file, ignored);
            continue;
        }
        if (!doc->RestoreRecovered(copy)) {
            AfxMessageBox("The unsaved picture from " + name + " could not be recovered.");
            continue;
        }
        // The picture is safe in this process's own copy before the old one goes.
        frame->m_recovery.WriteNow(doc);
        std::filesystem::remove(file, ignored);
        return;
    }
}

void CDauberyApp::KeepUnsavedAtSessionEnd()
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (auto* doc = frame ? dynamic_cast<CDauberyDoc*>(frame->GetActiveDocument()) : nullptr)
        frame->m_recovery.KeepForNextStart(doc);
}
