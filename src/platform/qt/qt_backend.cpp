#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QStyleHints>
#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/dialog.h"
#include "platform/framework/wnd.h"
#include "platform/qt/accessible_factory.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/session_end.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/surface_widget.h"
#include "platform/qt/top_level_window.h"
#include "platform/qt/window_placement.h"

// One lives on the stack of each running RunModalLoop. `done` points at the caller's predicate,
// and `quit` ends the loop even while that predicate is still false.
struct QtBackend::ModalLoop {
    QEventLoop loop;
    const std::function<bool()>* done = nullptr;
    bool quit = false;
};

QtBackend::QtBackend(std::unique_ptr<QApplication> app) : m_app(std::move(app))
{
    m_clock.start();
    InstallAccessibleFactory();
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, [this] {
        Framework::RunDueTimers();
        AfterDelivery();
    });
    m_sessionEnd = std::make_unique<SessionEndWatcher>([this] {
        Framework::DeliverSessionEnd();
        AfterDelivery();
    });
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, [this] { RunIdle(); });
    ApplyScreenScale(QGuiApplication::primaryScreen());
    // A rotated or resized screen is a settings change, as on the device.
    auto watch = [this](QScreen* screen) {
        if (screen)
            connect(screen, &QScreen::geometryChanged, this, [this] {
                Framework::DeliverSettingChange();
                AfterDelivery();
            });
    };
    watch(QGuiApplication::primaryScreen());
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this, watch](QScreen* screen) {
        watch(screen);
        ApplyScreenScale(ScaleScreen());
        Framework::DeliverSettingChange();
        AfterDelivery();
    });
}

QtBackend::~QtBackend()
{
    for (auto& [wnd, window] : m_windows) {
        // Deleting an owner deletes its dialogs too; the pointers see that.
        if (window) {
            // Detach comes before the delete, as it does in DestroyTopLevel.
            window->Detach();
            delete window.data();
        }
    }
    m_windows.clear();
    m_wake.stop();
    m_idle.stop();
}

int QtBackend::ScaleFor(QScreen* screen)
{
    // Artwork and dialog layouts scale by whole factors: 1.25 stays 1, 1.5 becomes 2.
    return screen ? std::clamp(qRound(screen->devicePixelRatio()), 1, 8) : 1;
}

void QtBackend::ApplyScreenScale(QScreen* screen)
{
    SetDialogScale(ScaleFor(screen));
}

QScreen* QtBackend::ScaleScreen() const
{
    TopLevelWindow* main = WindowOf(AfxGetMainWnd());
    return main && main->isVisible() ? main->screen() : QGuiApplication::primaryScreen();
}

// Acts only if the main window's whole-number scale changes: moving from ratio 1.0 to 1.25 stays
// at 1 and does nothing, while moving to 2.0 has the bars laid out again.
void QtBackend::FollowScreen(CWnd* wnd, QScreen* screen)
{
    // Dialogs keep the scale they opened at.
    if (!wnd || wnd != AfxGetMainWnd() || !screen || ScaleFor(screen) == DialogScale())
        return;
    ApplyScreenScale(screen);
    // The bars are laid out again at the new scale, as after a change of primary screen.
    Framework::DeliverSettingChange();
    AfterDelivery();
}

TopLevelWindow* QtBackend::WindowOf(CWnd* wnd) const
{
    auto it = m_windows.find(wnd);
    return it == m_windows.end() ? nullptr : it->second.data();
}

bool QtBackend::AcceptsInput(CWnd* wnd) const
{
    TopLevelWindow* window = WindowOf(wnd);
    if (!window)
        return false;
    // Qt keeps the mouse from a window under its message box or file dialog, but not
    // every pen or touch screen event; they are kept out here alike.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return false;
    for (const auto& [other, t] : m_windows)
        if (t && t != window && t->parentWidget() == window && t->isVisible())
            return false;
    return true;
}

void QtBackend::AfterDelivery()
{
    // Several deliveries before the event loop runs share one idle pass, as a pending timer isn't
    // started again.
    if (!m_idle.isActive())
        m_idle.start();
}

void QtBackend::RunIdle()
{
    Framework::Idle();
    for (auto& [wnd, window] : m_windows)
        if (window)
            window->Surface()->Mirror().Update();
    if (!m_modal.empty() && (*m_modal.back()->done)())
        m_modal.back()->loop.quit();
}

void QtBackend::PostMenuCommand(CWnd* wnd, UINT id)
{
    // Run the command from the event loop, once the menu has closed.
    QMetaObject::invokeMethod(
        this,
        [this, wnd, id] {
            // Checked when the call runs, not when it is posted: by then a dialog may have opened
            // or the window may be gone, and the command is dropped.
            if (AcceptsInput(wnd))
                Framework::DeliverMenuCommand(wnd, id);
            AfterDelivery();
        },
        Qt::QueuedConnection);
}

void QtBackend::PostOpenFiles(CWnd* wnd, std::vector<std::string> files)
{
    QMetaObject::invokeMethod(
        this,
        [this, wnd, files = std::move(files)] {
            // Under a box or dialog the framework keeps them until it closes.
            Framework::DeliverOpenFiles(wnd, files);
            AfterDelivery();
        },
        Qt::QueuedConnection);
}

bool QtBackend::TakeHandOver(const HandOver& request)
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !WindowOf(main))
        return false;
    // Qt's Wayland window hands this token to the compositor when it asks to be activated.
    if (!request.activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(request.activationToken));
    BringToFront(main);
    if (!request.files.empty())
        PostOpenFiles(main, request.files);
    return true;
}

void QtBackend::DeliverClose(CWnd* wnd)
{
    if (!AcceptsInput(wnd))
        return;
    Framework::DeliverClose(wnd);
    AfterDelivery();
}

void QtBackend::CreateTopLevel(CWnd* wnd)
{
    // A program starting again in this process (the tests) asks its questions again.
    if (m_windows.empty())
        m_bEnding = false;
    QWidget* owner = nullptr;
    for (CWnd* w : m_order)
        if (TopLevelWindow* t = WindowOf(w)) {
            owner = t;
            break;
        }
    auto* window = new TopLevelWindow(*this, wnd, owner);
    // A dialog opens on its owner's screen and is sized for its ratio from the start:
    // where a compositor keeps window positions to itself, the place Qt would guess it
    // from lies on another screen.
    if (owner && owner->screen())
        window->setScreen(owner->screen());
    window->SetCaption(wnd->GetWindowText());
    m_windows[wnd] = window;
    m_order.push_back(wnd);
    CRect client;
    wnd->GetClientRect(&client);
    window->SetClientDeviceSize(client.Width(), client.Height());
}

void QtBackend::DestroyTopLevel(CWnd* wnd)
{
    TopLevelWindow* window = WindowOf(wnd);
    m_windows.erase(wnd);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), wnd), m_order.end());
    if (!window)
        return;
    // Its dialogs outlive it as windows of their own until the framework ends them.
    for (auto& [other, t] : m_windows)
        if (t && t->parentWidget() == window)
            t->setParent(nullptr, t->windowFlags());
    // The window may be destroyed from inside one of its own event handlers.
    QWidget* owner = window->parentWidget();
    window->Detach();
    window->hide();
    window->deleteLater();
    GiveKeysBack(owner);
}

void QtBackend::ShowTopLevel(CWnd* wnd, bool show)
{
    TopLevelWindow* window = WindowOf(wnd);
    if (!window)
        return;
    if (!show) {
        window->hide();
        GiveKeysBack(window->parentWidget());
        return;
    }
    if (!window->isVisible()) {
        if (QWidget* owner = window->parentWidget(); owner && owner->screen())
            window->setScreen(owner->screen());
        window->ApplyClientSize();
        // A main window larger than its screen gives up client area; the framework's
        // dialogs were laid out to fit already.
        if (!window->parentWidget())
            FitOnScreen(window, nullptr);
        WaitForPlacement(window->parentWidget());
        // The program may have been told to end meanwhile: nothing new shows then.
        if (m_bEnding)
            return;
        window->CentreOnOwner();
        window->show();
        window->Surface()->setFocus();
        window->activateWindow();
    }
    // The framework paints what it invalidated on its next idle pass.
    AfterDelivery();
}

void QtBackend::SetCaption(CWnd* wnd, const std::string& caption)
{
    if (TopLevelWindow* window = WindowOf(wnd))
        window->SetCaption(caption);
}

void QtBackend::SetAppIcon(int size, const std::vector<std::uint32_t>& argb)
{
    // The buffer must hold exactly size × size pixels, 1024 for size 32, since QImage reads it
    // without knowing its length.
    if (size <= 0 || argb.size() != std::size_t(size) * size)
        return;
    QImage image(reinterpret_cast<const uchar*>(argb.data()), size, size, size * 4, QImage::Format_ARGB32);
    QIcon icon = QApplication::windowIcon();
    // The installed theme icon first, where there is one.
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("org.daubery.Daubery"));
    // The QImage only borrows the caller's pixels, so a deep copy is taken for the icon.
    icon.addPixmap(QPixmap::fromImage(image.copy()));
    QApplication::setWindowIcon(icon);
}

void QtBackend::SetModifiedMark(CWnd* wnd, bool modified)
{
    if (TopLevelWindow* window = WindowOf(wnd))
        window->setWindowModified(modified);
}

bool QtBackend::IsMaximized(CWnd* wnd)
{
    TopLevelWindow* window = WindowOf(wnd);
    return window && window->isMaximized();
}

void QtBackend::SetMaximized(CWnd* wnd, bool maximized)
{
    if (TopLevelWindow* window = WindowOf(wnd))
        window->setWindowState(maximized ? window->windowState() | Qt::WindowMaximized
                                         : window->windowState() & ~Qt::WindowMaximized);
}

void QtBackend::SetClientSize(CWnd* wnd, int width, int height)
{
    if (TopLevelWindow* window = WindowOf(wnd))
        window->SetClientDeviceSize(width, height);
}

void QtBackend::Present(CWnd* wnd, const RECT& rect)
{
    if (TopLevelWindow* window = WindowOf(wnd))
        window->Surface()->Present(wnd->GetSurface(), rect);
}

void QtBackend::BringToFront(CWnd* wnd)
{
    TopLevelWindow* window = WindowOf(wnd);
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    // Its dialogs stay in front of it.
    for (CWnd* w : m_order)
        if (TopLevelWindow* t = WindowOf(w);
            t && t != window && t->parentWidget() == window && t->isVisible())
            t->raise();
}

void QtBackend::SetMenuBar(CWnd* wnd, const std::vector<MenuItem>& menu)
{
    TopLevelWindow* window = WindowOf(wnd);
    if (!window)
        return;
    // Must be worked out before Set fills the bar. menuWidget() is asked first because menuBar()
    // creates a bar when there is none. The first menu takes room in the window, so the client
    // size is applied again.
    bool first = !window->menuWidget() || window->menuBar()->actions().isEmpty();
    window->Menu().Set(menu);
    if (first)
        window->ApplyClientSize();
}

int QtBackend::DoubleTapMs()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

std::uint64_t QtBackend::NowMs()
{
    return static_cast<std::uint64_t>(m_clock.elapsed());
}

void QtBackend::WakeAt(std::uint64_t ms)
{
    std::uint64_t now = NowMs();
    // Starting the timer replaces the earlier wake. At 1000, a wake for 1250 waits 250 ms and one
    // for 900 fires at once; the cap keeps long waits within int.
    m_wake.start(ms > now ? static_cast<int>(std::min<std::uint64_t>(ms - now, 0x7FFFFFFF)) : 0);
}

void QtBackend::RequestPump()
{
    if (m_bPumpQueued)
        return;
    // One queued call serves all requests made until it runs. The flag is cleared before
    // PumpPosted, so a request made during pumping queues another call.
    m_bPumpQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bPumpQueued = false;
            Framework::PumpPosted();
            AfterDelivery();
        },
        Qt::QueuedConnection);
}

int QtBackend::RunMessageLoop()
{
    // A quit that came before the loop started is used up here, returning its code without
    // entering Qt's loop.
    if (m_bQuit) {
        m_bQuit = false;
        return m_nExitCode;
    }
    m_bMainLoop = true;
    AfterDelivery();
    int code = QApplication::exec();
    m_bMainLoop = false;
    m_bQuit = false;
    return code;
}

void QtBackend::RunModalLoop(const std::function<bool()>& done)
{
    // Once the program is told to end no loop starts (a dialog asked for meanwhile).
    if (m_bEnding)
        return;
    ModalLoop modal;
    modal.done = &done;
    m_modal.push_back(&modal);
    AfterDelivery();
    while (!done() && !modal.quit)
        modal.loop.exec();
    m_modal.pop_back();
    AfterDelivery();
}

void QtBackend::QuitMessageLoop(int code)
{
    m_nExitCode = code;
    // Qt's own boxes still open (the program ends under them, at a session end) are
    // closed unanswered, and no new one is shown: there is no window left to ask over.
    m_bEnding = true;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(top); box && box->isVisible())
            box->reject();
    for (ModalLoop* modal : m_modal) {
        modal->quit = true;
        modal->loop.quit();
    }
    // Qt ends every running loop with this; before the loop runs, it returns at once.
    if (m_bMainLoop)
        QCoreApplication::exit(code);
    else
        m_bQuit = true;
}

// Prefers the active window if it is one of ours, else the oldest one alive; null leaves the
// dialog without a parent.
QWidget* QtBackend::DialogParent() const
{
    QWidget* active = QApplication::activeWindow();
    for (CWnd* w : m_order)
        if (TopLevelWindow* t = WindowOf(w); t && t == active)
            return t;
    for (CWnd* w : m_order)
        if (TopLevelWindow* t = WindowOf(w))
            return t;
    return nullptr;
}

void QtBackend::GiveKeysBack(QWidget* window)
{
    // Window managers do not all activate the window a transient one leaves behind.
    auto* top = dynamic_cast<TopLevelWindow*>(window);
    if (!top || !top->isVisible() || m_bEnding)
        return;
    top->activateWindow();
    top->Surface()->setFocus();
}

int QtBackend::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    QPointer<QWidget> parent = DialogParent();
    if (!m_bEnding)
        WaitForPlacement(parent);
    if (m_bEnding)
        return UnansweredMessageBox(type);
    int answer = ShowQtMessageBox(parent, text, caption, type);
    GiveKeysBack(parent);
    AfterDelivery();
    return answer;
}

bool QtBackend::FileDialog(FileDialogRequest& request)
{
    QPointer<QWidget> parent = DialogParent();
    if (!m_bEnding)
        WaitForPlacement(parent);
    if (m_bEnding)
        return false;
    bool ok = ShowQtFileDialog(parent, request);
    GiveKeysBack(parent);
    AfterDelivery();
    return ok;
}

PrintOutcome QtBackend::PrintPicture(const PrintRequest& request)
{
    QPointer<QWidget> parent = DialogParent();
    if (!m_bEnding)
        WaitForPlacement(parent);
    if (m_bEnding)
        return {PrintOutcome::Cancelled, {}};
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrintOutcome outcome = ShowQtPrintPreview(parent, request, *m_printer);
    GiveKeysBack(parent);
    AfterDelivery();
    return outcome;
}

void QtBackend::Beep(UINT)
{
    QApplication::beep();
}

void QtBackend::SetBusyCursor(bool busy)
{
    // Qt stacks override cursors, so each busy call needs its own matching end; an end with
    // nothing on the stack is ignored.
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void QtBackend::ClipboardSetDib(const std::vector<BYTE>& block)
{
    // The clipboard takes ownership of the mime data object, so it isn't deleted here.
    QGuiApplication::clipboard()->setMimeData(MimeDataFromPackedDib(block));
}

bool QtBackend::ClipboardSetDibMade(std::size_t size, const std::function<bool(BYTE*)>& fill)
{
    QMimeData* data = MimeDataMadeInPlace(size, fill);
    if (!data) {
        QGuiApplication::clipboard()->clear();
        return false;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool QtBackend::ClipboardSetPicture(std::shared_ptr<const CClipboardPicture> picture)
{
    QGuiApplication::clipboard()->setMimeData(MimeDataFromPicture(std::move(picture)));
    return true;
}

void QtBackend::ClipboardClear()
{
    QGuiApplication::clipboard()->clear();
}

bool QtBackend::ClipboardGetDib(std::vector<BYTE>& block)
{
    return PackedDibFromMimeData(QGuiApplication::clipboard()->mimeData(), block);
}

bool QtBackend::ClipboardHasDib()
{
    return MimeDataHasPicture(QGuiApplication::clipboard()->mimeData());
}

void QtBackend::ClipboardSetText(const std::string& utf8)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

bool QtBackend::ClipboardGetText(std::string& utf8)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // On false the caller's string is left as it was.
    if (!data || !data->hasText())
        return false;
    utf8 = data->text().toStdString();
    return true;
}

CSize QtBackend::ScreenSize()
{
    // The screen the main window is on once it shows (the About box's shape follows it).
    QScreen* screen = ScaleScreen();
    if (!screen)
        return CSize(0, 0);
    // Qt gives the size in logical units; the ratio turns it into device pixels, so 1280 × 720 at
    // 1.5 gives 1920 × 1080.
    QSize s = screen->size() * screen->devicePixelRatio();
    return CSize(s.width(), s.height());
}

std::string QtBackend::UiFontPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
