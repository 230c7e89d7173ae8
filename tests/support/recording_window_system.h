// A window system for layer tests that records what it is asked for: message boxes,
// beeps and the clipboard block. Installed for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/window_system.h"

// Stands in for the desktop in layer tests: the constructor installs the object as the framework's
// window system, and the destructor leaves none installed rather than putting an earlier one back.
// Message boxes, beeps and wait cursor changes are appended to public lists in call order. The
// clipboard calls work on public members that a test can also set beforehand. Window and timer
// calls do nothing, and the loops return at once, so code that enters one gets control straight
// back.
class RecordingWindowSystem : public IWindowSystem {
public:
    RecordingWindowSystem() { Framework::SetWindowSystem(this); }
    ~RecordingWindowSystem() override { Framework::SetWindowSystem(nullptr); }

    std::vector<std::string> messages;
    std::vector<UINT> beeps;
    bool heldByOther = false;
    bool hasBlock = false;
    std::vector<BYTE> block;
    std::string text;

    // Every change of the wait cursor, and whether it was up at each message.
    std::vector<bool> busyChanges;
    std::vector<bool> busyAtMessage;

    int MessageBox(const std::string& text, const std::string&, UINT) override
    {
        messages.push_back(text);
        // Pushed together with the text, so both lists share an index. Before the first cursor
        // change the cursor counts as not busy; the empty check also keeps back() off an empty
        // vector.
        busyAtMessage.push_back(!busyChanges.empty() && busyChanges.back());
        return IDOK;
    }
    void SetBusyCursor(bool busy) override { busyChanges.push_back(busy); }
    void Beep(UINT type) override { beeps.push_back(type); }
    bool ClipboardHeldByOther() override { return heldByOther; }
    void ClipboardSetDib(const std::vector<BYTE>& b) override
    {
        block = b;
        // Kept apart from the bytes, so even an empty block counts as a picture.
        hasBlock = true;
    }
    void ClipboardClear() override
    {
        block.clear();
        hasBlock = false;
        text.clear();
    }
    bool ClipboardGetDib(std::vector<BYTE>& b) override
    {
        b = block;
        return hasBlock;
    }
    bool ClipboardHasDib() override { return hasBlock; }
    void ClipboardSetText(const std::string& utf8) override
    {
        // Clearing must come first: it drops the picture, but it empties the text as well.
        ClipboardClear();
        text = utf8;
    }
    bool ClipboardGetText(std::string& utf8) override
    {
        utf8 = text;
        return !text.empty();
    }

    void CreateTopLevel(CWnd*) override {}
    void DestroyTopLevel(CWnd*) override {}
    void ShowTopLevel(CWnd*, bool) override {}
    void SetCaption(CWnd*, const std::string&) override {}
    void SetClientSize(CWnd*, int, int) override {}
    void Present(CWnd*, const RECT&) override {}
    void BringToFront(CWnd*) override {}
    void SetMenuBar(CWnd*, const std::vector<MenuItem>&) override {}
    std::uint64_t NowMs() override { return 0; }
    void WakeAt(std::uint64_t) override {}
    void RequestPump() override {}
    int RunMessageLoop() override { return 0; }
    void RunModalLoop(const std::function<bool()>&) override {}
    void QuitMessageLoop(int) override {}
    bool FileDialog(FileDialogRequest&) override { return false; }
    CSize ScreenSize() override { return CSize(640, 480); }
    bool IsHeadless() const override { return true; }
    std::string UiFontPath() override { return {}; }
    int UiFontPixelSize() override { return 12; }
};
