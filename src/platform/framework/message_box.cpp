/*
 * Forwards message boxes and beeps to the installed window system, with a fixed answer when there
 * is none.
 */
#include "platform/framework/message_box.h"

#include "platform/framework/modal_scope.h"
#include "platform/framework/translation.h"
#include "platform/framework/wait_cursor.h"

namespace {
const char* const kCaption = "Daubery WindowsMobile 5.0";
}

int AfxMessageBox(const std::string& text, UINT type)
{
    // The low four bits of `type` select the buttons, so icon flags are masked off before the
    // fallback answer is chosen.
    IWindowSystem* ws = Framework::WindowSystem();
    if (!ws)
        return (type & 0x0F) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    CWaitCursor::Pause question;
    ModalScope modal;
    return ws->MessageBox(text, kCaption, type | MB_ICONWARNING);
}

void MessageBeep(UINT type)
{
    if (IWindowSystem* ws = Framework::WindowSystem())
        ws->Beep(type);
}

void AfxOutOfMemoryMessage()
{
    AfxMessageBox(Tr("Out of memory."));
}
