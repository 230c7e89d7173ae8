// The in-memory window system: deterministic, with a virtual clock. Input comes from
// a driver (the script runner) through an event source that the message loop and
// every modal loop pull from; modal questions take queued answers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/shell.h"
#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"

// Raised when the headless run cannot go on (a question without a queued answer, the
// script ended inside a modal loop). The driver reports it and ends the run.
class HeadlessAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MessageAnswer {
    int button = IDOK;
};

struct FileAnswer {
    bool cancel = false;
    std::string path;
    int filterIndex = 0; // 0: the dialog's own preselection
};

// The answer to a dialog: control texts to set, list entries to select, then the
// button to press.
struct DialogAnswer {
    std::vector<std::pair<UINT, std::string>> texts;
    std::vector<std::pair<UINT, int>> selections;
    bool ok = true;
};

// A mail as the headless composer took it, with the attachment's bytes read before the
// file is deleted; `format` is what its first bytes show ("bmp", "png", "jpeg", or ""
// when unreadable).
struct RecordedMail {
    MailMessage message;
    std::string format;
    std::vector<unsigned char> content;
};

// Shell services that start nothing: they record each request and answer as told.
class RecordingShellServices : public IShellServices {
public:
    bool OpenUrl(const std::string& url) override;
    bool ComposeMail(const MailMessage& mail) override;

    bool m_bFail = false;
    std::vector<std::string> m_urls;
    std::optional<RecordedMail> m_lastMail;
};

class CDialog;

class HeadlessWindowSystem : public IWindowSystem {
public:
    HeadlessWindowSystem();
    ~HeadlessWindowSystem() override;

    // Fixed metrics of this window system.
    static constexpr int kUiFontPixelSize = 13;

    // The driver: runs one event and returns true, or false when there are no more.
    void SetEventSource(std::function<bool()> next) { m_nextEvent = std::move(next); }
    void SetScreenSize(CSize s) { m_screen = s; }

    // Virtual time: advances by `ms`, firing due timers in order and running idle
    // processing after each.
    void AdvanceTime(std::uint64_t ms);

    void QueueMessageAnswer(int button) { m_messageAnswers.push_back(button); }
    void QueueFileAnswer(FileAnswer a) { m_fileAnswers.push_back(std::move(a)); }
    // A modal dialog takes the queued answers in turn; one that stays open (a refused
    // OK) takes the next. Without one, the script's next lines run inside the dialog.
    void QueueDialogAnswer(DialogAnswer a) { m_dialogAnswers.push_back(std::move(a)); }
    // The newest open modal dialog, or null.
    static CDialog* OpenDialog();
    void HoldClipboard(bool held) { m_clipboardHeld = held; }

    // What happened since the last call (message texts, beeps "ok"/"information").
    std::vector<std::string> TakeMessages();
    std::vector<std::string> TakeBeeps();
    // Requests seen by the file dialog (for checks of titles and preselection).
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }
    const std::map<CWnd*, std::vector<MenuItem>>& Menus() const { return m_menus; }
    bool Running() const { return m_running; }
    // Browser starts and mails, recorded instead of handed to the desktop.
    RecordingShellServices& ShellRecorder() { return m_shell; }

    void CreateTopLevel(CWnd* wnd) override;
    void DestroyTopLevel(CWnd* wnd) override;
    void ShowTopLevel(CWnd* wnd, bool show) override;
    void SetCaption(CWnd* wnd, const std::string& caption) override;
    void SetModifiedMark(CWnd* wnd, bool modified) override;
    // The mark of unsaved changes the frame last gave the window (a title bar's "*").
    bool ModifiedMark(CWnd* wnd) const { return m_marked.count(wnd) != 0; }
    void SetClientSize(CWnd* wnd, int width, int height) override {}
    bool IsMaximized(CWnd* wnd) override { return m_maximized.count(wnd) != 0; }
    void SetMaximized(CWnd* wnd, bool maximized) override
    {
        if (maximized)
            m_maximized.insert(wnd);
        else
            m_maximized.erase(wnd);
    }
    void Present(CWnd* wnd, const RECT& rect) override {}
    void BringToFront(CWnd* wnd) override {}
    void SetMenuBar(CWnd* wnd, const std::vector<MenuItem>& menu) override { m_menus[wnd] = menu; }
    std::uint64_t NowMs() override { return m_now; }
    void WakeAt(std::uint64_t ms) override {}
    void RequestPump() override {}
    int RunMessageLoop() override;
    void RunModalLoop(const std::function<bool()>& done) override;
    void QuitMessageLoop(int code) override;
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    bool FileDialog(FileDialogRequest& request) override;
    // Nothing to print on: the command says so, and a script goes on.
    PrintOutcome PrintPicture(const PrintRequest&) override
    {
        return {PrintOutcome::Unavailable,
                Tr("The headless runner has no print service: nothing was printed.")};
    }
    void Beep(UINT type) override;
    bool ClipboardHeldByOther() override { return m_clipboardHeld; }
    void ClipboardSetDib(const std::vector<BYTE>& block) override
    {
        ClipboardClear();
        m_clipboard = block;
        m_hasClipboard = true;
    }
    bool ClipboardSetDibMade(std::size_t size, const std::function<bool(BYTE*)>& fill) override
    {
        ClipboardClear();
        try {
            m_clipboard.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_hasClipboard = fill(m_clipboard.data());
        if (!m_hasClipboard)
            ClipboardClear();
        return m_hasClipboard;
    }
    void ClipboardClear() override
    {
        std::vector<BYTE>().swap(m_clipboard);
        m_hasClipboard = false;
        m_clipboardText.reset();
    }
    void ClipboardSetText(const std::string& utf8) override
    {
        ClipboardClear();
        m_clipboardText = utf8;
    }
    bool ClipboardGetText(std::string& utf8) override
    {
        if (!m_clipboardText)
            return false;
        utf8 = *m_clipboardText;
        return true;
    }
    bool ClipboardGetDib(std::vector<BYTE>& block) override
    {
        block = m_clipboard;
        return m_hasClipboard;
    }
    bool ClipboardHasDib() override { return m_hasClipboard; }
    CSize ScreenSize() override { return m_screen; }
    bool IsHeadless() const override { return true; }
    std::string UiFontPath() override;
    int UiFontPixelSize() override { return kUiFontPixelSize; }

private:
    static void ApplyDialogAnswer(CDialog& dialog, const DialogAnswer& answer);

    std::function<bool()> m_nextEvent;
    std::uint64_t m_now = 0;
    CSize m_screen{480, 640};
    std::deque<int> m_messageAnswers;
    std::deque<FileAnswer> m_fileAnswers;
    std::deque<DialogAnswer> m_dialogAnswers;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_beeps;
    std::vector<FileDialogRequest> m_fileRequests;
    std::map<CWnd*, std::vector<MenuItem>> m_menus;
    std::map<CWnd*, bool> m_marked;
    std::set<CWnd*> m_maximized;
    std::vector<BYTE> m_clipboard;
    bool m_hasClipboard = false;
    std::optional<std::string> m_clipboardText;
    bool m_clipboardHeld = false;
    bool m_running = false;
    bool m_quit = false;
    int m_exitCode = 0;
    RecordingShellServices m_shell;
};
