#include "platform/qt/top_level_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"

TopLevelWindow::TopLevelWindow(QtBackend& backend, CWnd* wnd, QWidget* owner)
    : QMainWindow(owner, owner ? Qt::Dialog : Qt::Window), m_backend(backend), m_wnd(wnd),
      m_surface(new SurfaceWidget(backend, wnd, this)),
      m_menu(
          std::make_unique<NativeMenuBar>(this, [this](UINT id) { m_backend.PostMenuCommand(m_wnd, id); })),
      m_bResizable(owner == nullptr)
{
    setCentralWidget(m_surface);
    // F10 opens the first menu, as on every desktop, wherever the focus is in the
    // window; the program has no use for the key.
    auto* f10 = new QAction(this);
    f10->setShortcut(Qt::Key_F10);
    f10->setShortcutContext(Qt::WindowShortcut);
    connect(f10, &QAction::triggered, this, [this] {
        if (!menuWidget() || menuBar()->actions().isEmpty() || !m_wnd || !m_backend.AcceptsInput(m_wnd))
            return;
        menuBar()->setActiveAction(menuBar()->actions().first());
    });
    addAction(f10);
    setAcceptDrops(owner == nullptr);
    // A dialog belongs to its owner: placed over it, with a title and a close button
    // but nothing to minimise or maximise it.
    if (owner)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
}

void TopLevelWindow::CentreOnOwner()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    QRect area = owner->window()->frameGeometry();
    QRect mine = frameGeometry();
    mine.moveCenter(area.center());
    // Where the window system keeps positions to itself, the owner's may not lie on the
    // screen it is on: the dialog stays on that screen rather than go to the one the
    // position names.
    if (QScreen* screen = owner->window()->screen(); screen && !screen->geometry().contains(mine.center()))
        mine.moveCenter(screen->availableGeometry().center());
    move(mine.topLeft());
}

namespace {
// The local files of a drop: file:// addresses only.
std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}
} // namespace

// A drop is taken while a dialog is up too: the framework keeps it until the dialog closes.
void TopLevelWindow::dragEnterEvent(QDragEnterEvent* e)
{
    if (m_wnd && !DroppedFiles(e->mimeData()).empty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TopLevelWindow::dragMoveEvent(QDragMoveEvent* e)
{
    if (m_wnd && !DroppedFiles(e->mimeData()).empty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TopLevelWindow::dropEvent(QDropEvent* e)
{
    std::vector<std::string> files = DroppedFiles(e->mimeData());
    if (!m_wnd || files.empty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    m_backend.PostOpenFiles(m_wnd, std::move(files));
}

TopLevelWindow::~TopLevelWindow() = default;

void TopLevelWindow::Detach()
{
    m_wnd = nullptr;
    m_surface->Detach();
}

void TopLevelWindow::SetCaption(const std::string& caption)
{
    // "[*]" is where Qt puts the mark; one in the caption itself is written twice.
    setWindowTitle(QString::fromStdString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) +
                   QStringLiteral("[*]"));
}

void TopLevelWindow::SetClientDeviceSize(int width, int height)
{
    QSize wanted(std::max(1, width), std::max(1, height));
    if (wanted == m_wanted && m_surface->DeviceSize() == wanted)
        return;
    m_wanted = wanted;
    if (m_surface->DeviceSize() != wanted)
        ApplyClientSize();
}

void TopLevelWindow::ApplyClientSize()
{
    if (m_wanted.isEmpty())
        return;
    // Fix the client size, let the window grow around it (menu bar, frame), then
    // let the user resize a main window freely again.
    m_surface->setFixedSize(m_surface->LogicalSizeFor(m_wanted));
    if (QLayout* l = layout()) {
        l->activate();
        resize(l->totalMinimumSize());
    }
    if (m_bResizable) {
        m_surface->setMinimumSize(1, 1);
        m_surface->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TopLevelWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The native window exists from the first show on.
    QWindow* handle = windowHandle();
    if (m_bWatchesScreen || !handle)
        return;
    m_bWatchesScreen = true;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
        WatchScreenDpi(screen);
        FollowScreen(screen);
    });
    WatchScreenDpi(handle->screen());
    // It may open on another screen than the primary one the start-up measured.
    if (m_wnd)
        m_backend.FollowScreen(m_wnd, handle->screen());
}

void TopLevelWindow::WatchScreenDpi(QScreen* screen)
{
    disconnect(m_screenDpi);
    if (!screen)
        return;
    // Queued: the window's own ratio is brought up to date after the screen's signal.
    m_screenDpi = connect(
        screen, &QScreen::logicalDotsPerInchChanged, this,
        [this, watched = QPointer<QScreen>(screen)] {
            if (watched)
                FollowScreen(watched);
        },
        Qt::QueuedConnection);
}

void TopLevelWindow::FollowScreen(QScreen* screen)
{
    if (!m_wnd)
        return;
    m_backend.FollowScreen(m_wnd, screen);
    if (m_bResizable)
        m_surface->DeliverDeviceSize();
    else
        ApplyClientSize();
    m_backend.AfterDelivery();
}

void TopLevelWindow::closeEvent(QCloseEvent* e)
{
    // The framework decides: it may ask about changes and then destroys the window.
    e->ignore();
    if (m_wnd)
        m_backend.DeliverClose(m_wnd);
}
