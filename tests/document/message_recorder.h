// A window system that records the texts of message boxes and nothing else; installed
// for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/window_system.h"

class MessageRecorder : public IWindowSystem {
public:
    MessageRecorder() { Framework::SetWindowSystem(this); }
    ~MessageRecorder() override { Framework::SetWindowSystem(nullptr); }

    std::vector<std::string> messages;

    int MessageBox(const std::string& text, const std::string&, UINT) override
    {
        messages.push_back(text);
        return IDOK;
    }
    void Beep(UINT) override {}
    bool ClipboardHeldByOther() override { return false; }
    void ClipboardSetDib(const std::vector<BYTE>&) override {}
    void ClipboardClear() override {}
    bool ClipboardGetDib(std::vector<BYTE>&) override { return false; }
    bool ClipboardHasDib() override { return false; }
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
