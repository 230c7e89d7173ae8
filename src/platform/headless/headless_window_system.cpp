/*
 * Runs the framework without a display by pulling events from a callback and answering modal
 * questions from queues. The message loop and the modal loops share one event source and one quit
 * flag, so a quit inside a dialog unwinds them all. Time moves only through AdvanceTime, which
 * steps the clock from one due timer to the next. Questions that need an answer and find none
 * throw HeadlessAbort instead of waiting. Messages, beeps, file requests and shell calls are
 * recorded for the driver to inspect.
 */
#include "platform/headless/headless_window_system.h"

#include <algorithm>
#include <cstdio>

#include "platform/framework/check_box.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/list_box.h"

HeadlessWindowSystem::HeadlessWindowSystem()
{
    SetShellServices(&m_shell);
}

HeadlessWindowSystem::~HeadlessWindowSystem()
{
    // Unregisters only its own recorder; services installed by someone else in the meantime stay
    // in place.
    if (&Shell() == &m_shell)
        SetShellServices(nullptr);
}

bool RecordingShellServices::OpenUrl(const std::string& url)
{
    if (m_bFail)
        return false;
    m_urls.push_back(url);
    return true;
}

bool RecordingShellServices::ComposeMail(const MailMessage& mail)
{
    if (m_bFail)
        return false;
    RecordedMail record{mail, "", {}};
    // An attachment that cannot be opened does not fail the call: the mail is recorded with empty
    // content and an empty format.
    if (std::FILE* f = std::fopen(mail.attachment.c_str(), "rb")) {
        unsigned char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            record.content.insert(record.content.end(), chunk, chunk + n);
        std::fclose(f);
    }
    const auto& b = record.content;
    // The size test comes first in each condition, so short content is never indexed past its end.
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        record.format = "bmp";
    else if (b.size() >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        record.format = "png";
    else if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8)
        record.format = "jpeg";
    m_lastMail = std::move(record);
    return true;
}

void HeadlessWindowSystem::CreateTopLevel(CWnd*) {}

void HeadlessWindowSystem::DestroyTopLevel(CWnd* wnd)
{
    // These containers are keyed by address; a stale entry would pass to a later window allocated
    // at the same place.
    m_menus.erase(wnd);
    m_marked.erase(wnd);
    m_maximized.erase(wnd);
}

void HeadlessWindowSystem::ShowTopLevel(CWnd*, bool) {}

void HeadlessWindowSystem::SetCaption(CWnd*, const std::string&) {}

void HeadlessWindowSystem::SetModifiedMark(CWnd* wnd, bool modified)
{
    if (modified)
        m_marked[wnd] = true;
    else
        m_marked.erase(wnd);
}

void HeadlessWindowSystem::AdvanceTime(std::uint64_t ms)
{
    std::uint64_t end = m_now + ms;
    FrameworkState& st = FrameworkState::Get();
    for (;;) {
        // One past the end means "nothing due". From 1000 with ms = 50, end is 1050 and next
        // starts at 1051: a timer due at 1020 runs with the clock at 1020, one due at 1060 waits.
        // The search restarts every round because callbacks may change the timers.
        std::uint64_t next = end + 1;
        for (const auto& t : st.timers)
            next = std::min(next, t.due);
        if (next > end)
            break;
        // An overdue timer must not turn the clock back.
        m_now = std::max(m_now, next);
        Framework::RunDueTimers();
        Framework::Idle();
    }
    m_now = end;
}

int HeadlessWindowSystem::RunMessageLoop()
{
    m_running = true;
    // Forgets a quit left from an earlier run, but the exit code is kept: if events run out
    // without a quit, the last code set is returned, 0 at first.
    m_quit = false;
    Framework::Idle();
    while (!m_quit && m_nextEvent && m_nextEvent()) {
        Framework::Idle();
    }
    m_running = false;
    return m_exitCode;
}

void HeadlessWindowSystem::RunModalLoop(const std::function<bool()>& done)
{
    Framework::Idle();
    // The program's end (a session end inside a dialog) ends every loop.
    while (!done() && !m_quit) {
        // Looked up again each turn, since an answer or event may close this dialog or open
        // another.
        CDialog* dialog = OpenDialog();
        if (dialog && !m_dialogAnswers.empty()) {
            // Taken off the queue before it is applied, because applying it can open a nested
            // dialog whose own loop reads the same queue.
            DialogAnswer answer = std::move(m_dialogAnswers.front());
            m_dialogAnswers.pop_front();
            ApplyDialogAnswer(*dialog, answer);
            Framework::Idle();
            continue;
        }
        if (!m_nextEvent || !m_nextEvent()) {
            if (dialog)
                throw HeadlessAbort("no answer queued for the dialog \"" + dialog->GetWindowText() + "\"");
            throw HeadlessAbort("the script ended inside a modal loop");
        }
        Framework::Idle();
    }
}

CDialog* HeadlessWindowSystem::OpenDialog()
{
    // Searched from the back, where the newest window is; dialogs already ended but still listed
    // are skipped.
    const auto& tops = FrameworkState::Get().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (auto* d = dynamic_cast<CDialog*>(*it); d && !d->IsEnded())
            return d;
    return nullptr;
}

void HeadlessWindowSystem::ApplyDialogAnswer(CDialog& dialog, const DialogAnswer& answer)
{
    const std::string name = "the dialog \"" + dialog.GetWindowText() + "\"";
    // Texts go in first, then selections, then the button, and a cancel answer sets its controls
    // too. A bad entry throws with the earlier ones already applied.
    for (const auto& [id, text] : answer.texts) {
        CWnd* ctrl = dialog.GetDlgItem(id);
        if (!ctrl)
            throw HeadlessAbort(name + " has no control " + std::to_string(id));
        // An edit reports the change to its dialog, as typing would.
        if (auto* edit = dynamic_cast<CEdit*>(ctrl))
            edit->SetWindowText(text);
        else if (auto* box = dynamic_cast<CCheckBox*>(ctrl)) {
            // A tick set as a tap would: only a change is a tap.
            if (text != "0" && text != "1")
                throw HeadlessAbort(name + ": check box " + std::to_string(id) + " takes 0 or 1");
            if (box->GetCheck() != (text == "1"))
                box->Toggle();
        } else
            ctrl->SetWindowText(text);
    }
    for (const auto& [id, index] : answer.selections) {
        // A missing control and one of another type both give null here, so they share one
        // message.
        auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
        if (!list)
            throw HeadlessAbort(name + " has no list control " + std::to_string(id));
        if (index < 0 || index >= list->GetCount())
            throw HeadlessAbort(name + ": list " + std::to_string(id) + " has no entry " +
                                std::to_string(index));
        list->SelectByUser(index);
    }
    dialog.OnCommand(answer.ok ? IDOK : IDCANCEL, 0);
}

void HeadlessWindowSystem::QuitMessageLoop(int code)
{
    m_quit = true;
    m_exitCode = code;
    m_running = false;
}

int HeadlessWindowSystem::MessageBox(const std::string& text, const std::string&, UINT type)
{
    // Recorded before an answer is sought, so the text can still be read after an abort.
    m_messages.push_back(text);
    // The low four bits choose the buttons. A box with only OK uses up no queued answer.
    UINT buttons = type & 0x0F;
    if (buttons == MB_OK)
        return IDOK;
    if (m_messageAnswers.empty())
        throw HeadlessAbort("no answer queued for the message \"" + text + "\"");
    int answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

bool HeadlessWindowSystem::FileDialog(FileDialogRequest& request)
{
    // Copied before the answer overwrites the file name and filter, so the record shows what the
    // program asked for.
    m_fileRequests.push_back(request);
    if (m_fileAnswers.empty())
        throw HeadlessAbort("no answer queued for the file dialog \"" + request.title + "\"");
    FileAnswer a = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    if (a.cancel)
        return false;
    request.fileName = a.path;
    if (a.filterIndex > 0)
        request.filterIndex = a.filterIndex;
    return true;
}

void HeadlessWindowSystem::Beep(UINT type)
{
    m_beeps.push_back(type == MB_ICONINFORMATION ? "information" : "ok");
}

std::vector<std::string> HeadlessWindowSystem::TakeMessages()
{
    std::vector<std::string> out;
    // Swapping with an empty vector returns the entries and clears the record in one step.
    out.swap(m_messages);
    return out;
}

std::vector<std::string> HeadlessWindowSystem::TakeBeeps()
{
    std::vector<std::string> out;
    out.swap(m_beeps);
    return out;
}

std::string HeadlessWindowSystem::UiFontPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
