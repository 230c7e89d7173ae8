// The Print command: the picture handed to the platform as a packed block, which shows
// the preview and the system's print dialog.
#include "canvas/alpha_dib.h"
#include "canvas/packed_dib.h"
#include "document/daubery_doc.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_scope.h"
#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"

void CDauberyDoc::OnFilePrint()
{
    IWindowSystem* ws = Framework::WindowSystem();
    if (!ws || m_picture.IsEmpty())
        return;
    PrintRequest request;
    // With alpha the paper shows through where the picture is transparent.
    request.block = m_picture.HasAlpha() ? AlphaDib(m_picture) : MakePackedDib(m_picture);
    request.title = GetTitle();
    // The PNG reader and the clipboard give every picture the nominal 72 dots per inch
    // without reading one: only another value is the picture's own.
    constexpr LONG kNominal = 2835;
    auto own = [](LONG perMetre) { return perMetre == kNominal ? 0 : perMetre; };
    request.pelsPerMeter = CSize(own(m_picture.m_info.bmiHeader.biXPelsPerMeter),
                                 own(m_picture.m_info.bmiHeader.biYPelsPerMeter));
    if (request.block.empty()) {
        AfxMessageBox(Fill(Tr("Cannot print %s: there is not enough memory."), {GetTitle()}),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    PrintOutcome outcome;
    {
        ModalScope modal;
        outcome = ws->PrintPicture(request);
    }
    if (outcome.kind == PrintOutcome::Failed)
        AfxMessageBox(Fill(Tr("Cannot print %s: %s"), {GetTitle(), outcome.reason}),
                      MB_OK | MB_ICONEXCLAMATION);
    else if (outcome.kind == PrintOutcome::Unavailable)
        AfxMessageBox(outcome.reason.empty() ? std::string(Tr("There is no print service here."))
                                             : outcome.reason,
                      MB_OK | MB_ICONINFORMATION);
}
