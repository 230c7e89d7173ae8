// QtBackend: the window system on Qt Widgets. One Qt main window per framework
// top-level window; the framework's timers, posted messages and idle passes run from
// Qt's event loop.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "platform/framework/window_system.h"

class QApplication;
class QPrinter;
class QScreen;
class SessionEndWatcher;
class TopLevelWindow;
class SurfaceWidget;
struct HandOver;

class QtBackend : public QObject, public IWindowSystem {
public:
    // `app` is owned when this backend created it.
    explicit QtBackend(std::unique_ptr<QApplication> app);
    ~QtBackend() override;

    // Every delivered event ends here: the framework gets its idle pass once Qt's
    // queue is empty, and a finished modal loop returns.
    void AfterDelivery();
    void PostMenuCommand(CWnd* wnd, UINT id);
    // Opens files from the event loop, once the drop or the call that brought them has
    // returned; a dialog or message box open then keeps them until it closes.
    void PostOpenFiles(CWnd* wnd, std::vector<std::string> files);
    // A later start's request: the main window comes forward (with the desktop's
    // activation token where it gave one) and opens the picture named. False when there
    // is no main window to take it (the program is ending).
    bool TakeHandOver(const HandOver& request);
    void DeliverClose(CWnd* wnd);
    TopLevelWindow* WindowOf(CWnd* wnd) const;
    // False while one of the window's dialogs is shown: like a disabled owner, the
    // window then takes no input.
    bool AcceptsInput(CWnd* wnd) const;

    void CreateTopLevel(CWnd* wnd) override;
    void DestroyTopLevel(CWnd* wnd) override;
    void ShowTopLevel(CWnd* wnd, bool show) override;
    void SetCaption(CWnd* wnd, const std::string& caption) override;
    void SetModifiedMark(CWnd* wnd, bool modified) override;
    void SetAppIcon(int size, const std::vector<std::uint32_t>& argb) override;
    void SetClientSize(CWnd* wnd, int width, int height) override;
    void Present(CWnd* wnd, const RECT& rect) override;
    void BringToFront(CWnd* wnd) override;
    void SetMenuBar(CWnd* wnd, const std::vector<MenuItem>& menu) override;
    std::uint64_t NowMs() override;
    int DoubleTapMs() override;
    void WakeAt(std::uint64_t ms) override;
    void RequestPump() override;
    int RunMessageLoop() override;
    void RunModalLoop(const std::function<bool()>& done) override;
    void QuitMessageLoop(int code) override;
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    bool FileDialog(FileDialogRequest& request) override;
    PrintOutcome PrintPicture(const PrintRequest& request) override;
    void Beep(UINT type) override;
    void SetBusyCursor(bool busy) override;
    bool ClipboardHeldByOther() override { return false; }
    void ClipboardSetDib(const std::vector<BYTE>& block) override;
    bool ClipboardSetDibMade(std::size_t size, const std::function<bool(BYTE*)>& fill) override;
    bool ClipboardSetPicture(std::shared_ptr<const CClipboardPicture> picture) override;
    void ClipboardClear() override;
    bool ClipboardGetDib(std::vector<BYTE>& block) override;
    bool ClipboardHasDib() override;
    void ClipboardSetText(const std::string& utf8) override;
    bool ClipboardGetText(std::string& utf8) override;
    CSize ScreenSize() override;
    bool IsHeadless() const override { return false; }
    bool IsMaximized(CWnd* wnd) override;
    void SetMaximized(CWnd* wnd, bool maximized) override;
    std::string UiFontPath() override;
    int UiFontPixelSize() override { return 13; }

    // Device pixels per layout pixel of what the program draws itself on `screen`: its
    // pixel ratio rounded to a whole factor.
    static int ScaleFor(QScreen* screen);
    // `wnd`'s Qt window is now on `screen`, or its ratio changed: the main window's
    // screen sets the scale of what the program draws itself, bars and dialogs to come.
    void FollowScreen(CWnd* wnd, QScreen* screen);

private:
    struct ModalLoop;
    // The program's own dialogs open at the screen's scale.
    void ApplyScreenScale(QScreen* screen);
    // The screen that sets the scale: the main window's, the primary one before it.
    QScreen* ScaleScreen() const;
    void RunIdle();
    // After a box or dialog of `window` closes, the keys go back to it.
    void GiveKeysBack(QWidget* window);
    // The window modal boxes and dialogs belong to: the active one, else the first.
    QWidget* DialogParent() const;

    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<SessionEndWatcher> m_sessionEnd;
    // The printer and the paper the user chose stay for the next print; made at the first.
    std::unique_ptr<QPrinter> m_printer;
    std::map<CWnd*, QPointer<TopLevelWindow>> m_windows;
    std::vector<CWnd*> m_order;
    QElapsedTimer m_clock;
    QTimer m_wake;
    QTimer m_idle;
    bool m_bPumpQueued = false;
    std::vector<ModalLoop*> m_modal;
    bool m_bMainLoop = false;
    bool m_bQuit = false;
    // The program has been told to end: boxes are closed and no more are asked.
    bool m_bEnding = false;
    int m_nExitCode = 0;
};
