// The program in the Qt window as a desktop user drives it: wheel, keys, menus.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "app/status_texts.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/dialog.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/message_box.h"
#include "platform/framework/static_ctrl.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/single_instance.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
// Starts the whole program anew for each test and hands out its frame, its view and the Qt widget
// that shows them. Tests send Qt events to the widget or its window and then read the program's
// own state.
class QtDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtProgram program;
        const bool started = program.Start();
        app = std::move(program.app);
        frame = program.frame;
        widget = program.widget;
        // Checked only after app has been taken over, so that TearDown, which runs after a failed
        // SetUp too, still has it to destroy.
        ASSERT_TRUE(started);
        view = frame->View();
    }
    void TearDown() override
    {
        // The view is null when the start failed or when the test itself closed the window.
        if (view)
            view->GetDocument()->SetModifiedFlag(false);
        app.reset();
    }
    // A point of the view's client area in the widget's (logical) coordinates.
    QPointF InView(CPoint p) const
    {
        // The program counts in device pixels and Qt in logical ones. With an origin of (30, 20)
        // and a ratio of 2, the point (100, 100) becomes (65, 60).
        CPoint o = view->ClientOriginInTop();
        return QPointF(o.x + p.x, o.y + p.y) / widget->devicePixelRatioF();
    }
    void Wheel(CPoint at, QPoint angle, Qt::KeyboardModifiers mods = {}, QPoint pixels = {})
    {
        // A mouse wheel reports its angle, 120 for one notch, and a touchpad its distance in
        // pixels; a test fills in one of them and leaves the other at zero.
        QPointF local = InView(at);
        QWheelEvent e(local, widget->mapToGlobal(local), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
        // sendEvent returns after the event has been handled, so a test can read the scroll
        // position straight away.
        QCoreApplication::sendEvent(widget, &e);
    }

    // Only app owns anything here. The pointers below are borrowed and end with the program's
    // window.
    std::unique_ptr<CDauberyApp> app;
    CMainFrame* frame = nullptr;
    QWidget* widget = nullptr;
    CDauberyView* view = nullptr;
};
} // namespace

TEST_F(QtDesktopTest, TheWheelScrollsAndCtrlWheelZoomsAroundThePointer)
{
    // A notch scrolls 48 layout pixels, whatever the pixel ratio; a touchpad's
    // distances are in layout pixels too.
    const int s = DialogScale(), notch = 48 * s;
    // Zoomed in so that the picture is larger than the view and can scroll to 400 in both
    // directions.
    view->SetZoom(4);
    view->ScrollToPosition(CPoint(400, 400));
    Wheel(CPoint(100, 100), QPoint(0, -120));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(400, 400 + notch));
    Wheel(CPoint(100, 100), QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(400 + notch, 400 + notch));
    // The scroll position moves against the fingers: -10 across adds 10 * s and 20 down takes 20 *
    // s away.
    Wheel(CPoint(100, 100), QPoint(0, 0), {}, QPoint(-10, 20));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(400 + notch + 10 * s, 400 + notch - 20 * s));

    // Remembers which canvas point lies under the pointer; zooming must leave that point there,
    // which means the scroll position has to change with the zoom.
    CPoint under = view->WindowToCanvas(CPoint(120, 90));
    Wheel(CPoint(120, 90), QPoint(0, -120), Qt::ControlModifier);
    EXPECT_EQ(view->m_nZoom, 2);
    EXPECT_EQ(view->WindowToCanvas(CPoint(120, 90)), under);
    // What the window shows follows at once.
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
}

TEST_F(QtDesktopTest, PageKeysScrollAndCtrlPlusZooms)
{
    // Keys are sent to the native window rather than to the widget, so they take the same way
    // through Qt as real ones.
    QWindow* window = widget->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
    // Ctrl with the equals key must zoom in just as Ctrl with plus does; the two presses go from 1
    // by way of 2 to 4.
    QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(view->m_nZoom, 4);
    // Zooming in keeps the middle of the view in place.
    EXPECT_GT(view->GetDeviceScrollPosition().x, 0);
    view->ScrollToPosition(CPoint(0, 0));
    QTest::keyClick(window, Qt::Key_PageDown);
    CRect client;
    view->GetClientRect(&client);
    // A page is the client height less an overlap of 16 layout pixels: at scale 1 a view 300 high
    // moves by 284.
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, client.Height() - 16 * DialogScale()));
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    // The furthest position is the total width less the visible part, where the right edge of the
    // picture meets that of the view.
    EXPECT_EQ(view->GetDeviceScrollPosition().x, view->GetTotalSize().cx - client.Width());
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(view->GetDeviceScrollPosition().y, 0);
    QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->m_nZoom, 1);
}

namespace {
// findChildren searches all levels, so entries inside the menus are found as well as the menus'
// own titles. The first action with the shown text wins, and the result is null when there is
// none.
QAction* FindMenuAction(QWidget* window, const QString& shown)
{
    for (QAction* a : window->findChildren<QMenuBar*>().value(0)->findChildren<QAction*>())
        if (ShownText(a) == shown)
            return a;
    return nullptr;
}
} // namespace

TEST_F(QtDesktopTest, MenusCarryMnemonicsAndTheirKeys)
{
    struct Case {
        QString shown, text, key;
    };
    const Case cases[] = {
        {"File", "&File", ""},
        {"New", "&New", "Ctrl+N"},
        {"Save As...", "Save &As...", ""},
        {"Send...", "Sen&d...", ""},
        {"Exit", "E&xit", "Ctrl+Q"},
        {"Undo", "&Undo", "Ctrl+Z"},
        {"Clear selection", "C&lear selection", "Del"},
        {"Stretch...", "&Stretch...", "Ctrl+W"},
        {"About Daubery WindowsMobile 5.0 ...", "&About Daubery WindowsMobile 5.0 ...", ""},
    };
    for (const Case& c : cases) {
        QAction* a = FindMenuAction(widget->window(), c.shown);
        ASSERT_NE(a, nullptr) << c.shown.toStdString();
        EXPECT_TRUE(WaitFor([&] { return a->text() == c.text; })) << a->text().toStdString();
        // The key is the shortcut a screen reader reads apart from the name, and what
        // the menu shows; it binds nothing: the frame's own table turns keys into commands.
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), c.key);
        if (c.key.isEmpty())
            continue;
        int triggered = 0;
        auto connection = QObject::connect(a, &QAction::triggered, [&] { ++triggered; });
        QShortcutEvent e(a->shortcut(), 0);
        QCoreApplication::sendEvent(a, &e);
        QObject::disconnect(connection);
        EXPECT_EQ(triggered, 0) << c.shown.toStdString();
    }
}

TEST_F(QtDesktopTest, F10AndAltLetterOpenTheMenus)
{
    auto* bar = widget->window()->findChild<QMenuBar*>();
    QWindow* window = widget->window()->windowHandle();
    // Puts the focus on the picture first, so the keys must reach the menus from there.
    widget->setFocus();
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    QMenu* edit = FindMenuAction(widget->window(), "Edit")->menu();
    EXPECT_TRUE(WaitFor([&] { return edit->isVisible(); }));
    edit->close();
    // An open menu takes the keyboard, so F10 has to wait until this one is gone.
    ASSERT_TRUE(WaitFor([&] { return !edit->isVisible(); }));

    QTest::keyClick(window, Qt::Key_F10);
    ASSERT_TRUE(WaitFor([&] { return bar->activeAction() != nullptr; }));
    EXPECT_EQ(ShownText(bar->activeAction()), "File");
    QMenu* file = bar->activeAction()->menu();
    ASSERT_NE(file, nullptr);
    // F10 must open the menu, not just highlight its title.
    EXPECT_TRUE(WaitFor([&] { return file->isVisible(); }));
    // Closed here so that no popup is left open when TearDown destroys the program.
    file->close();
}

TEST_F(QtDesktopTest, CtrlQExitsAndSendIsOnTheFileMenu)
{
    QAction* send = FindMenuAction(widget->window(), "Send...");
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(WaitFor([&] { return send->isEnabled(); }));
    QTest::keyClick(widget->window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    // Waits because the exit need not be finished when the key click returns.
    EXPECT_TRUE(WaitFor([&] { return app->m_pMainWnd == nullptr; }));
    // The view went with the window. Clearing the pointer keeps TearDown from using it.
    view = nullptr;
}

TEST_F(QtDesktopTest, ButtonsShowTheirCommandsNameAsATip)
{
    struct Case {
        UINT id;
        const char* tip;
    };
    const Case cases[] = {{ID_EDIT_UNDO, "Undo"},
                          {ID_TOGGLE_TOOLBOX, "Show/hide tool box"},
                          {ID_TOOL_PEN, "Pen (P)"},
                          {ID_TOOL_AIR, "Airbrush (A)"}};
    for (const Case& c : cases) {
        CToolBar* bar = c.id == ID_EDIT_UNDO || c.id == ID_TOGGLE_TOOLBOX
                            ? &frame->m_wndCommandBar
                            : static_cast<CToolBar*>(&frame->m_wndToolsBar);
        CRect r;
        bar->GetItemRect(bar->CommandToIndex(c.id), &r);
        CPoint o = bar->ClientOriginInTop();
        // Item rectangles are in the bar's layout units, shown enlarged by the UI scale.
        const int s = DialogScale();
        QPoint at =
            (QPointF(o.x + (r.left + 4) * s, o.y + (r.top + 4) * s) / widget->devicePixelRatioF()).toPoint();
        QHelpEvent e(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &e);
        EXPECT_TRUE(WaitFor([&] { return QToolTip::text() == c.tip; }))
            << c.tip << " got " << QToolTip::text().toStdString();
    }
    // Over the picture: no tip.
    QPointF inPicture = InView(CPoint(20, 20));
    QHelpEvent e(QEvent::ToolTip, inPicture.toPoint(), widget->mapToGlobal(inPicture.toPoint()));
    QCoreApplication::sendEvent(widget, &e);
    EXPECT_TRUE(WaitFor([&] { return QToolTip::text().isEmpty(); }));
}

TEST_F(QtDesktopTest, TheWindowShowsTheProgramsIcon)
{
    QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    QImage big = icon.pixmap(256, 256).toImage().convertToFormat(QImage::Format_ARGB32);
    // Has to hold before the reads below, since QImage::pixel needs a point inside the image.
    ASSERT_EQ(big.size(), QSize(256, 256));
    // The logo on a clear square: a clear corner, the palette's wood in the middle.
    EXPECT_EQ(qAlpha(big.pixel(0, 0)), 0);
    // The comparison is exact, so changed artwork needs a new colour or a new point here.
    EXPECT_EQ(big.pixel(128, 150), qRgb(0xC8, 0x96, 0x5A));
}

namespace {
// A 6 x 4 BMP in a fresh folder.
std::string MakeBmp(QTemporaryDir& dir, const char* name)
{
    std::string path = dir.filePath(name).toStdString();
    CDIBSectionLiteEx pic;
    BITMAPINFOHEADER h = PlainBitmapHeader(6, 4, 24);
    pic.CreateFromInfo(&h, nullptr, nullptr);
    pic.SaveBmp(path);
    return path;
}
} // namespace

// The title names the picture (its file's name, or Untitled) with the mark of unsaved
// changes, through the hand-over of a second start, saves and New.
TEST_F(QtDesktopTest, TheTitleNamesThePictureAndMarksUnsavedChanges)
{
    QWindow* window = widget->window()->windowHandle();
    auto* doc = static_cast<CDauberyDoc*>(view->GetDocument());
    // The mark follows at the next idle pass.
    auto titled = [&](const QString& title) {
        Framework::Idle();
        return WaitFor([&] { return window->title() == title; });
    };
    EXPECT_TRUE(titled("Untitled")) << window->title().toStdString();
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(titled("Untitled*")) << window->title().toStdString();
    doc->SetModifiedFlag(false);

    QTemporaryDir dir;
    const std::string path = MakeBmp(dir, "handed.bmp");
    HandOver request;
    request.files = {path};
    dynamic_cast<QtBackend&>(QtSystem()).TakeHandOver(request);
    EXPECT_TRUE(titled("handed.bmp")) << window->title().toStdString();
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(titled("handed.bmp*")) << window->title().toStdString();
    Framework::DeliverMenuCommand(frame, ID_FILE_SAVE);
    EXPECT_TRUE(titled("handed.bmp")) << window->title().toStdString();
    ASSERT_TRUE(doc->DoSave(dir.filePath("other.png").toStdString(), true));
    EXPECT_TRUE(titled("other.png")) << window->title().toStdString();
    Framework::DeliverMenuCommand(frame, ID_FILE_NEW);
    EXPECT_TRUE(titled("Untitled")) << window->title().toStdString();
}

// A picture named on the command line ("Open with") names the window from the start.
TEST(QtStartTest, APictureNamedAtStartNamesTheWindow)
{
    QTemporaryDir dir;
    QtProgram program;
    ASSERT_TRUE(program.Start({MakeBmp(dir, "opened with.bmp")}));
    QWindow* window = program.widget->window()->windowHandle();
    EXPECT_TRUE(WaitFor([&] { return window->title() == "opened with.bmp"; }))
        << window->title().toStdString();
}

TEST_F(QtDesktopTest, APictureDroppedOnTheWindowOpens)
{
    QTemporaryDir dir;
    std::string path = MakeBmp(dir, "dropped.bmp");
    QWidget* window = widget->window();
    // The drag events go to the top-level window, so the point is moved from the widget's
    // coordinates to the window's.
    QPoint at = widget->mapTo(window, InView(CPoint(30, 30)).toPoint());
    // Sends one drag event and returns whether the window accepted it. The mime data is a local,
    // which is enough because sendEvent is done with the event before it returns.
    auto drag = [&](const QList<QUrl>& urls, QEvent::Type type) {
        QMimeData data;
        data.setUrls(urls);
        if (type == QEvent::Drop) {
            QDropEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(window, &e);
            return e.isAccepted();
        }
        QDragEnterEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(drag({QUrl("https://example.org/a.png")}, QEvent::DragEnter)) << "only local files";
    EXPECT_TRUE(drag({QUrl::fromLocalFile(QString::fromStdString(path))}, QEvent::DragEnter));
    EXPECT_TRUE(drag({QUrl::fromLocalFile(QString::fromStdString(path))}, QEvent::Drop));
    // Opening may go on after the drop event has returned, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return view->GetDocument()->GetPathName() == path; }));
    // The width of 6 shows that the file was read and not just its path noted.
    EXPECT_EQ(static_cast<CDauberyDoc*>(view->GetDocument())->m_picture.Width(), 6);
}

TEST_F(QtDesktopTest, ASecondStartsPictureOpensAndTheWindowComesForward)
{
    QTemporaryDir dir;
    std::string path = MakeBmp(dir, "second.bmp");
    // TakeHandOver is called on QtBackend itself, so the system object has to be cast to it.
    auto* backend = dynamic_cast<QtBackend*>(&QtSystem());
    ASSERT_NE(backend, nullptr);
    // Minimised first, so that coming forward is a change the test can see.
    widget->window()->showMinimized();
    HandOver request;
    request.files = {path};
    request.activationToken = "token-1";
    backend->TakeHandOver(request);
    EXPECT_FALSE(widget->window()->isMinimized());
    // The token is handed on through the environment, which is where XDG activation expects a
    // started program to find it.
    EXPECT_EQ(qgetenv("XDG_ACTIVATION_TOKEN"), "token-1");
    EXPECT_TRUE(WaitFor([&] { return view->GetDocument()->GetPathName() == path; }));
    // The environment belongs to the whole process, so the token must not stay behind for later
    // tests.
    qunsetenv("XDG_ACTIVATION_TOKEN");

    // Without a file it only comes forward.
    backend->TakeHandOver({});
    // The path is already the expected one, so waiting for it would succeed at once. The pause
    // gives a wrongly queued opening time to happen.
    QTest::qWait(50);
    EXPECT_EQ(view->GetDocument()->GetPathName(), path);
}

// A picture handed over by a second start or dropped while a message box or a dialog is
// up is kept, not thrown away with a beep, and opens once the box or dialog closes.
TEST_F(QtDesktopTest, APictureHandedOverOrDroppedUnderABoxOpensWhenItCloses)
{
    QTemporaryDir dir;
    const std::string handed = MakeBmp(dir, "handed.bmp"), dropped = MakeBmp(dir, "dropped.bmp");
    auto* backend = dynamic_cast<QtBackend*>(&QtSystem());
    ASSERT_NE(backend, nullptr);
    CDocument* doc = view->GetDocument();

    // A second start's picture under a message box.
    QString text;
    std::string pathUnderTheBox = "unset";
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        HandOver request;
        request.files = {handed};
        EXPECT_TRUE(backend->TakeHandOver(request)) << "taken: the second start may say it worked";
        QTest::qWait(50);
        pathUnderTheBox = doc->GetPathName();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    AfxMessageBox("A box");
    EXPECT_EQ(text, "A box");
    EXPECT_EQ(pathUnderTheBox, "") << "nothing opens under the box";
    EXPECT_TRUE(WaitFor([&] { return doc->GetPathName() == handed; })) << doc->GetPathName();

    // A drop on the main window while one of the program's dialogs is up.
    QWidget* window = widget->window();
    bool accepted = false;
    QTimer::singleShot(50, [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
        QPoint at = widget->mapTo(window, InView(CPoint(30, 30)).toPoint());
        // As a drag does: it enters, then drops.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &e);
        accepted = enter.isAccepted() && e.isAccepted();
        QTest::qWait(50);
        pathUnderTheBox = doc->GetPathName();
        for (CWnd* w : FrameworkState::Get().topLevels)
            if (auto* dialog = dynamic_cast<CDialog*>(w))
                dialog->EndDialog(IDCANCEL);
        // As after the click that would have closed it.
        backend->AfterDelivery();
    });
    Framework::DeliverMenuCommand(frame, ID_IMAGE_ATTRIBUTES);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(pathUnderTheBox, handed) << "nothing opens under the dialog";
    EXPECT_TRUE(WaitFor([&] { return doc->GetPathName() == dropped; })) << doc->GetPathName();
}

namespace {
class QtTouchPenTest : public QtDesktopTest {
protected:
    void Pen(QEvent::Type type, CPoint at, bool eraser = false)
    {
        // Kept to the end of the process, as the window system is: destroyed by an exit
        // handler, a device unregisters itself from a Qt that is already gone.
        static QPointingDevice* const pen = new QPointingDevice(
            "test pen", 901, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        static QPointingDevice* const rubber = new QPointingDevice(
            "test pen eraser", 902, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        QPointF local = InView(at);
        Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent e(type, eraser ? rubber : pen, local, widget->mapToGlobal(local), 0.5, 0, 0, 0, 0, 0, {},
                       Qt::LeftButton, buttons);
        QCoreApplication::sendEvent(widget, &e);
    }
    QPoint InWindow(CPoint at) const { return widget->mapTo(widget->window(), InView(at).toPoint()); }
    COLORREF Pixel(int x, int y) const
    {
        return static_cast<CDauberyDoc*>(view->GetDocument())->m_picture.ReadPixel(x, y);
    }
    // Pixels of the picture inside `r` that are not white.
    int Ink(const CRect& r) const
    {
        const CDIBSectionLiteEx& pic = static_cast<CDauberyDoc*>(view->GetDocument())->m_picture;
        int n = 0;
        for (int y = r.top; y < std::min<int>(r.bottom, pic.Height()); ++y)
            for (int x = r.left; x < std::min<int>(r.right, pic.Width()); ++x)
                n += Pixel(x, y) != RGB(255, 255, 255);
        return n;
    }
    QPointingDevice* Touchscreen()
    {
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }
};
} // namespace

// A finger held on a colour makes it the background; a quick tap still chooses the
// foreground.
TEST_F(QtTouchPenTest, AFingerHeldOnAColourChoosesTheBackground)
{
    QWindow* window = widget->window()->windowHandle();
    CColorDlgBar& colors = frame->m_wndColorBar;
    auto on = [&](int slot) {
        CRect r;
        colors.GetItemRect(colors.CommandToIndex(ID_COLOR_FIRST + static_cast<UINT>(slot)), &r);
        const int s = DialogScale();
        const CPoint o = colors.ClientOriginInTop();
        const QPointF local = QPointF(o.x + (r.left + r.right) / 2 * s, o.y + (r.top + r.bottom) / 2 * s) /
                              widget->devicePixelRatioF();
        return widget->mapTo(widget->window(), local.toPoint());
    };
    QTest::touchEvent(window, Touchscreen()).press(0, on(16));
    EXPECT_TRUE(WaitFor([&] { return frame->m_crBack == RGB(0xFF, 0, 0); }));
    QTest::touchEvent(window, Touchscreen()).release(0, on(16));
    EXPECT_EQ(frame->m_crFore, RGB(0, 0, 0)) << "the held press chose no foreground";
    QTest::touchEvent(window, Touchscreen()).press(1, on(20));
    QTest::touchEvent(window, Touchscreen()).release(1, on(20));
    EXPECT_EQ(frame->m_crFore, RGB(0, 0, 0xFF));
    EXPECT_EQ(frame->m_crBack, RGB(0xFF, 0, 0));
}

TEST_F(QtTouchPenTest, APalmOnTheScreenWhileThePenDrawsIsIgnored)
{
    frame->OnToolCommand(ID_TOOL_PEN);
    QWindow* window = widget->window()->windowHandle();
    Pen(QEvent::TabletPress, CPoint(20, 40));
    // A touchEvent sequence is sent when the temporary it returns is destroyed, at the end of the
    // statement. Each statement is therefore one touch event.
    QTest::touchEvent(window, Touchscreen()).press(0, InWindow(CPoint(200, 200)));
    // Pen and palm moves alternate, so a stroke that gave way to the palm would break up or jump.
    for (int x = 25; x <= 80; x += 5) {
        Pen(QEvent::TabletMove, CPoint(x, 40));
        QTest::touchEvent(window, Touchscreen()).move(0, InWindow(CPoint(200 + x, 220)));
    }
    QTest::touchEvent(window, Touchscreen()).release(0, InWindow(CPoint(280, 220)));
    Pen(QEvent::TabletRelease, CPoint(80, 40));
    // The stroke covers x = 20 to 80 with both ends, 61 pixels; the 81 is the rectangle's
    // exclusive edge.
    EXPECT_EQ(Ink(CRect(20, 40, 81, 41)), 61) << "the whole pen stroke";
    // The same count over the whole picture leaves no room for a mark made elsewhere.
    EXPECT_EQ(Ink(CRect(0, 0, 4096, 4096)), 61) << "and nothing of the palm";
}

TEST_F(QtTouchPenTest, ThePensEraserEndErasesAndTheToolComesBack)
{
    frame->OnToolCommand(ID_TOOL_PEN);
    Pen(QEvent::TabletPress, CPoint(20, 40));
    for (int x = 25; x <= 80; x += 5)
        Pen(QEvent::TabletMove, CPoint(x, 40));
    Pen(QEvent::TabletRelease, CPoint(80, 40));
    // Without a stroke to begin with, the count of 0 after erasing would prove nothing.
    ASSERT_EQ(Ink(CRect(20, 40, 81, 41)), 61);

    Pen(QEvent::TabletPress, CPoint(10, 40), true);
    // The tool changes as soon as the eraser end touches, without a command from the user.
    EXPECT_EQ(frame->m_nCurrentTool, static_cast<int>(ID_TOOL_ERASER));
    // Runs from 10 to 90, past both ends of the stroke, so that no end pixel is left over.
    for (int x = 15; x <= 90; x += 5)
        Pen(QEvent::TabletMove, CPoint(x, 40), true);
    Pen(QEvent::TabletRelease, CPoint(90, 40), true);
    EXPECT_EQ(Ink(CRect(20, 40, 81, 41)), 0);
    EXPECT_EQ(frame->m_nCurrentTool, static_cast<int>(ID_TOOL_PEN));
    // The last drawing tool must be the pen again as well, so that the eraser does not stay behind
    // as the tool to go back to.
    EXPECT_EQ(frame->m_nLastDrawTool, static_cast<int>(ID_TOOL_PEN));
}

// A question over the picture keeps the pen off it, as it keeps the mouse off.
TEST_F(QtTouchPenTest, APenStrokeUnderAQuestionLeavesThePictureAlone)
{
    frame->OnToolCommand(ID_TOOL_PEN);
    bool asked = false;
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        Pen(QEvent::TabletPress, CPoint(20, 40));
        for (int x = 25; x <= 80; x += 5)
            Pen(QEvent::TabletMove, CPoint(x, 40));
        Pen(QEvent::TabletRelease, CPoint(80, 40));
        box->reject();
    });
    QtSystem().MessageBox("Save changes to Untitled?", "Daubery WindowsMobile 5.0", MB_YESNOCANCEL);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Ink(CRect(0, 0, 4096, 4096)), 0);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(QtTouchPenTest, OneFingerDrawsTwoFingersZoomAndScrollWithoutDrawing)
{
    frame->OnToolCommand(ID_TOOL_PEN);
    QWindow* window = widget->window()->windowHandle();
    QTest::touchEvent(window, Touchscreen()).press(0, InWindow(CPoint(20, 60)));
    for (int x = 25; x <= 60; x += 5)
        QTest::touchEvent(window, Touchscreen()).move(0, InWindow(CPoint(x, 60)));
    QTest::touchEvent(window, Touchscreen()).release(0, InWindow(CPoint(60, 60)));
    // x = 20 to 60 with both ends makes 41 pixels. The wait allows for finger strokes that reach
    // the picture later than their events.
    EXPECT_TRUE(WaitFor([&] { return Ink(CRect(20, 60, 61, 61)) == 41; }));

    // A pinch spreading from 40 to 130 pixels apart: two levels in, nothing drawn.
    int before = Ink(CRect(0, 0, 4096, 4096));
    // Both fingers go down in one event, 40 pixels apart around x = 200.
    QTest::touchEvent(window, Touchscreen())
        .press(0, InWindow(CPoint(180, 200)))
        .press(1, InWindow(CPoint(220, 200)));
    // The half distance d runs 25, 35, 45, 55, 65, so the fingers end 130 apart. That is 3.25
    // times the start, and the zoom must end at 4.
    for (int d = 25; d <= 65; d += 10)
        QTest::touchEvent(window, Touchscreen())
            .move(0, InWindow(CPoint(200 - d, 200)))
            .move(1, InWindow(CPoint(200 + d, 200)));
    QTest::touchEvent(window, Touchscreen())
        .release(0, InWindow(CPoint(135, 200)))
        .release(1, InWindow(CPoint(265, 200)));
    EXPECT_EQ(view->m_nZoom, 4);
    // Compared with the count taken before the pinch, so the line from the first part may stay.
    EXPECT_EQ(Ink(CRect(0, 0, 4096, 4096)), before);

    // Both fingers moving up 96 pixels scroll down 96.
    CPoint scroll = view->GetDeviceScrollPosition();
    QTest::touchEvent(window, Touchscreen())
        .press(0, InWindow(CPoint(150, 300)))
        .press(1, InWindow(CPoint(250, 300)));
    // The fingers stay 100 pixels apart in all six steps, so this must count as scrolling and
    // leave the zoom alone.
    for (int dy = 16; dy <= 96; dy += 16)
        QTest::touchEvent(window, Touchscreen())
            .move(0, InWindow(CPoint(150, 300 - dy)))
            .move(1, InWindow(CPoint(250, 300 - dy)));
    QTest::touchEvent(window, Touchscreen())
        .release(0, InWindow(CPoint(150, 204)))
        .release(1, InWindow(CPoint(250, 204)));
    // The fingers end at y = 300 - 96 = 204. They do not move sideways, so x must stay as it was.
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(scroll.x, scroll.y + 96));
    EXPECT_EQ(view->m_nZoom, 4);
    EXPECT_EQ(Ink(CRect(0, 0, 4096, 4096)), before);
}

TEST(QtDialogPlacementTest, ADialogIsTransientForItsOwnerCentredAndCannotBeMinimised)
{
    // There is no fixture here, so the test brings up the Qt side itself before it creates
    // windows.
    QtSystem();
    PatternWindow owner;
    ASSERT_TRUE(owner.CreateTopLevel("owner", 300, 200));
    QWidget* ownerWidget = ShownClientWidget(owner);
    ASSERT_NE(ownerWidget, nullptr);
    // Moves the owner away from where it was placed, so the dialog has to follow its actual
    // position.
    ownerWidget->window()->move(100, 80);
    PatternWindow dialog;
    ASSERT_TRUE(dialog.CreateTopLevel("dialog", 120, 60));
    QWidget* dialogWidget = ShownClientWidget(dialog);
    ASSERT_NE(dialogWidget, nullptr);
    QWidget* shown = dialogWidget->window();
    // Transient for the owner's native window, which is what lets a window manager keep the dialog
    // above it.
    EXPECT_EQ(shown->windowHandle()->transientParent(), ownerWidget->window()->windowHandle());
    Qt::WindowFlags flags = shown->windowFlags();
    // Customised: the window manager shows only the buttons named.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    QPoint offset = shown->frameGeometry().center() - ownerWidget->window()->frameGeometry().center();
    // Centred to within the rounding of the frame's halves.
    EXPECT_TRUE(std::abs(offset.x()) <= 3 && std::abs(offset.y()) <= 3) << offset.x() << "," << offset.y();
    // The dialog goes first, while its owner still exists.
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

// Run by test-qt-two-screens: a dialog drawn at the scale it opened at keeps its device
// pixels on a screen of another ratio, so none of it is cut off or left blank.
TEST(QtScreensTest, ADialogMovedToAScreenOfAnotherRatioKeepsItsDevicePixels)
{
    QtSystem();
    const auto screens = QGuiApplication::screens();
    if (screens.size() < 2 ||
        qRound(screens[0]->devicePixelRatio()) == qRound(screens[1]->devicePixelRatio()))
        GTEST_SKIP() << "needs screens of two ratios (test-qt-two-screens)";
    PatternWindow owner;
    ASSERT_TRUE(owner.CreateTopLevel("owner", 300, 200));
    ASSERT_NE(ShownClientWidget(owner), nullptr);
    PatternWindow dialog;
    ASSERT_TRUE(dialog.CreateTopLevel("dialog", 120, 60));
    QWidget* shown = ShownClientWidget(dialog);
    ASSERT_NE(shown, nullptr);
    // Over to the second screen and back to the first, so the ratio changes in both directions.
    for (QScreen* to : {screens[1], screens[0]}) {
        shown->window()->move(to->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(WaitFor([&] { return shown->window()->screen() == to; }));
        const qreal ratio = to->devicePixelRatio();
        // The logical size makes up for the ratio: at ratio 2 the widget shrinks to 60 x 30, which
        // is still 120 x 60 device pixels.
        EXPECT_TRUE(WaitFor([&] { return shown->size() == QSize(qRound(120 / ratio), qRound(60 / ratio)); }))
            << "ratio " << ratio << ": " << shown->width() << "x" << shown->height();
        CRect client;
        dialog.GetClientRect(&client);
        // The program's side must not notice the move, so its client area keeps the size it was
        // created with.
        EXPECT_EQ(client.Size(), CSize(120, 60));
        EXPECT_EQ(dialog.size, CSize(120, 60));
        ASSERT_TRUE(WaitFor([&] { return !dialog.HasInvalidArea(); }));
        // The green pixel at (5, 7) and the blue right half, in device pixels.
        const QImage image = shown->grab().toImage();
        EXPECT_EQ(image.pixel(5, 7) & 0xFFFFFF, 0x00FF00u);
        // (119, 59) is the last pixel of the 120 x 60 area, so a dialog that was cut off or left
        // partly blank fails here.
        EXPECT_EQ(image.pixel(119, 59) & 0xFFFFFF, 0x0000FFu);
    }
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

namespace {
// Keeps what a widget's window was like when it first showed.
class FirstShow : public QObject {
public:
    explicit FirstShow(QWidget* client) : m_client(client) { client->window()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !seen) {
            seen = true;
            size = m_client->size();
            ratio = m_client->devicePixelRatioF();
        }
        return false;
    }
    bool seen = false;
    QSize size;
    qreal ratio = 0;

private:
    QWidget* m_client;
};
} // namespace

// Run by test-qt-two-screens: a dialog over a window on the screen of ratio 2 is of that
// ratio and size from its first show, not laid out for the primary screen and mended
// after (under a compositor that says where a window is only once it shows, the mending
// came too late and the dialog stayed at half its size).
TEST(QtScreensTest, ADialogOpensAtTheRatioOfItsOwnersScreen)
{
    QtSystem();
    const auto screens = QGuiApplication::screens();
    if (screens.size() < 2 ||
        qRound(screens[0]->devicePixelRatio()) == qRound(screens[1]->devicePixelRatio()))
        GTEST_SKIP() << "needs screens of two ratios (test-qt-two-screens)";
    for (QScreen* to : {screens[1], screens[0]}) {
        PatternWindow owner;
        ASSERT_TRUE(owner.CreateTopLevel("owner", 300, 200));
        QWidget* ownerWidget = ShownClientWidget(owner);
        ASSERT_NE(ownerWidget, nullptr);
        // Put on the screen as a compositor does, which tells the screen but not where on
        // the desktop the window is: its position still lies on the first screen.
        ownerWidget->window()->windowHandle()->setScreen(to);
        ASSERT_TRUE(WaitFor([&] { return ownerWidget->window()->screen() == to; }));
        PatternWindow dialog;
        ASSERT_TRUE(dialog.CreateTopLevel("dialog", 120, 60));
        QWidget* client = QtClientWidget(&QtSystem(), &dialog);
        ASSERT_NE(client, nullptr);
        FirstShow first(client);
        ASSERT_NE(ShownClientWidget(dialog), nullptr);
        const qreal ratio = to->devicePixelRatio();
        ASSERT_TRUE(first.seen);
        EXPECT_EQ(first.ratio, ratio);
        EXPECT_EQ(first.size, QSize(qRound(120 / ratio), qRound(60 / ratio))) << "ratio " << ratio;
        EXPECT_EQ(client->window()->screen(), to);
        dialog.DestroyWindow();
        owner.DestroyWindow();
    }
}

TEST(QtScaleTest, TheProgramsDialogsFollowTheScreensPixelRatio)
{
    QtSystem();
    qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // The scale is a whole number of at least 1: a ratio of 1.5 rounds to 2, and one below a half
    // still gives 1.
    EXPECT_EQ(DialogScale(), std::max(1, qRound(ratio)));
    // Run again with QT_SCALE_FACTOR=2 by the test suite.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(DialogScale(), qRound(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()));
    }
}

namespace {
class QtBarsTest : public QtDesktopTest {
protected:
    void SetUp() override
    {
        QtDesktopTest::SetUp();
        // Read after the program has started, because its window decides which screen's ratio
        // counts.
        s = DialogScale();
    }
    // A tap at `device`, a point of `bar`'s client area in device pixels.
    void Tap(CWnd& bar, CPoint device)
    {
        // From the bar's device pixels to the top-level area, then to logical units, then to
        // window coordinates. The click goes to the window, so Qt and the program have to find the
        // button under it themselves.
        CPoint o = bar.ClientOriginInTop();
        QPointF local = QPointF(o.x + device.x, o.y + device.y) / widget->devicePixelRatioF();
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), local.toPoint()));
    }
    // Where the middle of button `index` is shown: its layout is in unscaled units.
    CPoint Middle(CToolBar& bar, int index) const
    {
        CRect r;
        bar.GetItemRect(index, &r);
        // Halved before it is scaled, so the point sits on a whole unit: a button from 0 to 23
        // gives 11, shown at 22 when s is 2.
        return CPoint((r.left + r.right) / 2 * s, (r.top + r.bottom) / 2 * s);
    }
    QRgb Shown(CWnd& wnd, int x, int y) const
    {
        CPoint o = wnd.ClientOriginInTop();
        // The grabbed image is in device pixels, so nothing is divided by the ratio here. Negative
        // x or y reach what is drawn just outside wnd.
        return widget->grab().toImage().pixel(o.x + x, o.y + y) & 0xFFFFFF;
    }
    // Device pixels per layout unit. A test that moves the window to another screen has to update
    // it before using Middle.
    int s = 1;
};
} // namespace

// The right button on a colour makes it the background; the foreground stays.
TEST_F(QtBarsTest, TheRightButtonOnAColourChoosesTheBackground)
{
    CColorDlgBar& colors = frame->m_wndColorBar;
    CPoint o = colors.ClientOriginInTop();
    const CPoint red = Middle(colors, 16);
    QPointF local = QPointF(o.x + red.x, o.y + red.y) / widget->devicePixelRatioF();
    QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {},
                      widget->mapTo(widget->window(), local.toPoint()));
    EXPECT_EQ(frame->m_crBack, RGB(0xFF, 0, 0));
    EXPECT_EQ(frame->m_crFore, RGB(0, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
    EXPECT_EQ(Shown(frame->m_wndColorSwatch, 12 * s - 1, 16 * s - 1), 0xFF0000u);
}

// A double click on a colour opens Edit Colours on it; typing into its focused red
// field moves the others, and Return gives the button and the foreground the colour.
TEST_F(QtBarsTest, ADoubleClickOnAColourOpensEditColours)
{
    CColorDlgBar& colors = frame->m_wndColorBar;
    const CPoint o = colors.ClientOriginInTop();
    const CPoint olive = Middle(colors, 3);
    const QPoint at = widget->mapTo(
        widget->window(), (QPointF(o.x + olive.x, o.y + olive.y) / widget->devicePixelRatioF()).toPoint());
    std::string before, after;
    QTimer::singleShot(0, [&] {
        CDialog* dialog = nullptr;
        WaitFor([&] {
            for (CWnd* w : FrameworkState::Get().topLevels)
                if (auto* d = dynamic_cast<CDialog*>(w); d && d->GetWindowText() == "Edit Colours")
                    dialog = d;
            return dialog != nullptr;
        });
        QWidget* client = dialog ? QtClientWidget(Framework::WindowSystem(), dialog) : nullptr;
        if (!client)
            return;
        before = dialog->GetDlgItem(IDC_COLOR_HEX)->GetWindowText();
        QTest::keyClicks(client, "200");
        after = dialog->GetDlgItem(IDC_COLOR_HEX)->GetWindowText();
        QTest::keyClick(client, Qt::Key_Return);
    });
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitFor([&] { return !after.empty(); })) << "no Edit Colours";
    EXPECT_EQ(before, "#808000");
    EXPECT_EQ(after, "#C88000");
    ASSERT_TRUE(WaitFor([&] { return g_crPalette[3] == RGB(200, 0x80, 0); }));
    EXPECT_EQ(frame->m_crFore, RGB(200, 0x80, 0));
}

// Run at ratio 1 and again at ratio 2 (test-qt-ratio2): the bars are laid out in their
// own units and shown enlarged by the whole UI scale, so taps land at the shown places.
TEST_F(QtBarsTest, TheBarsAreShownEnlargedAndTakeTapsWhereTheirButtonsAreShown)
{
    CToolsBar& tools = frame->m_wndToolsBar;
    CRect first;
    tools.GetItemRect(0, &first);
    EXPECT_EQ(first.Size(), CSize(23, 22));
    EXPECT_EQ(tools.GetWindowRectInParent().Width(), s * (2 * 23 + 2 * tools.m_cxLeftBorder));
    // The first button's lower edge, dark then shadow, is s device pixels thick each.
    const int x = Middle(tools, 0).x;
    for (int k = 0; k < s; ++k) {
        EXPECT_EQ(Shown(tools, x, first.bottom * s - 1 - k), 0x404040u) << k;
        EXPECT_EQ(Shown(tools, x, (first.bottom - 1) * s - 1 - k), 0x808080u) << k;
        EXPECT_EQ(Shown(tools, x, (first.bottom - 2) * s - 1 - k), 0xC0C0C0u) << k;
    }

    for (int i = 0; i < static_cast<int>(ToolTable().size()); ++i) {
        Tap(tools, Middle(tools, i));
        EXPECT_EQ(frame->m_nCurrentTool, static_cast<int>(ToolTable()[i].id)) << "button " << i;
    }

    CColorDlgBar& colors = frame->m_wndColorBar;
    CRect swatch = frame->m_wndColorSwatch.GetWindowRectInParent();
    EXPECT_EQ(swatch.Size(), CSize(12 * s, 16 * s));
    for (int slot : {0, 13, 14, 27}) {
        Tap(colors, Middle(colors, slot));
        EXPECT_EQ(frame->m_crFore, g_crPalette[slot]) << "slot " << slot;
    }
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
    const COLORREF c = g_crPalette[27];
    const QRgb shown = static_cast<QRgb>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    // The foreground at the top left, the background (white) at the bottom right.
    EXPECT_EQ(Shown(frame->m_wndColorSwatch, 0, 0), shown);
    EXPECT_EQ(Shown(frame->m_wndColorSwatch, 8 * s - 1, 10 * s - 1), shown);
    EXPECT_EQ(Shown(frame->m_wndColorSwatch, 12 * s - 1, 16 * s - 1), 0xFFFFFFu);
    // Its frame, one unscaled pixel outside it.
    EXPECT_EQ(Shown(frame->m_wndColorSwatch, -s, 8 * s), 0x404040u);

    // The line tool's widths: each band hits at its enlarged place in the picture.
    const CToolRow* line = FindToolRow(ID_TOOL_LINE);
    ASSERT_TRUE(line && !line->bands.empty());
    frame->OnToolCommand(ID_TOOL_LINE);
    const CRect picture = frame->m_wndOptionPicture.GetWindowRectInParent();
    for (auto it = line->bands.rbegin(); it != line->bands.rend(); ++it) {
        CPoint middle((it->left + it->right) / 2 * s, (it->top + it->bottom) / 2 * s);
        Tap(tools, CPoint(picture.left + middle.x, picture.top + middle.y));
        EXPECT_EQ(line->option(*frame), it->value) << "band at " << it->left << "," << it->top;
    }
}

// Run by test-qt-two-screens on two offscreen screens of ratios 1 and 2 side by side:
// the main window's own screen sets the scale, whichever screen is the primary one.
TEST_F(QtBarsTest, MovedToAScreenOfAnotherRatioTheWindowTakesItsScale)
{
    QWidget* window = widget->window();
    QScreen* home = window->screen();
    QScreen* other = nullptr;
    // Ratios are compared after rounding, because two screens that round to the same scale would
    // change nothing.
    for (QScreen* screen : QGuiApplication::screens())
        if (qRound(screen->devicePixelRatio()) != qRound(home->devicePixelRatio()))
            other = screen;
    if (!other)
        GTEST_SKIP() << "needs screens of two ratios (test-qt-two-screens)";
    ASSERT_EQ(s, qRound(home->devicePixelRatio()));
    // The size in logical units, which must stay the same on both screens.
    const QSize logical = widget->size();
    CToolsBar& tools = frame->m_wndToolsBar;
    // There and back, so that both enlarging and shrinking are tried on one running window.
    for (QScreen* to : {other, home}) {
        window->move(to->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(WaitFor([&] { return window->screen() == to; }));
        // Shown positions and taps below are worked out from s, so it has to follow the window
        // first.
        s = qRound(to->devicePixelRatio());
        SCOPED_TRACE("on the screen of ratio " + std::to_string(s));
        EXPECT_EQ(DialogScale(), s) << "the scale of the window's screen";
        // Qt gives the screen's size in logical units, and the program wants device pixels.
        EXPECT_EQ(QtSystem().ScreenSize(), CSize(to->size().width() * s, to->size().height() * s))
            << "the size of the window's screen";
        // The window keeps its size on the desktop and draws into the device pixels it
        // now has.
        EXPECT_EQ(widget->size(), logical);
        CRect client;
        frame->GetClientRect(&client);
        // The widget keeps its width while the client area changes: 400 logical pixels are 400
        // device pixels at scale 1 and 800 at scale 2.
        EXPECT_EQ(client.Width(), widget->width() * s);
        EXPECT_EQ(client.Height(), widget->height() * s);
        EXPECT_EQ(tools.GetWindowRectInParent().Width(), s * (2 * 23 + 2 * tools.m_cxLeftBorder));
        // Pixels are grabbed next, so the repaint at the new scale has to be finished.
        ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
        CRect first;
        tools.GetItemRect(0, &first);
        const int x = Middle(tools, 0).x;
        for (int k = 0; k < s; ++k) {
            EXPECT_EQ(Shown(tools, x, first.bottom * s - 1 - k), 0x404040u) << k;
            EXPECT_EQ(Shown(tools, x, (first.bottom - 1) * s - 1 - k), 0x808080u) << k;
        }
        // The first and the last button are enough: an error in the scale grows with the distance
        // from the bar's corner and would show most at the last one.
        for (int i : {0, static_cast<int>(ToolTable().size()) - 1}) {
            Tap(tools, Middle(tools, i));
            EXPECT_EQ(frame->m_nCurrentTool, static_cast<int>(ToolTable()[i].id)) << "button " << i;
        }
    }
}

// Run at ratios 1, 2 and 3: the view's scroll bars and the About box's logo are enlarged
// by the UI scale as the bars and dialogs are; the picture itself stays at device pixels.
TEST_F(QtBarsTest, TheViewsScrollBarsAndTheAboutLogoAreEnlarged)
{
    CRect client;
    view->GetClientRect(&client);
    const CPoint middle(client.Width() / 2, client.Height() / 2);
    for (int i = 0; i < 4 && !(view->HasVertBar() && view->HasHorzBar()); ++i)
        Wheel(middle, QPoint(0, WHEEL_DELTA), Qt::ControlModifier);
    ASSERT_TRUE(view->HasVertBar() && view->HasHorzBar());
    view->GetClientRect(&client);
    const CRect window = view->GetWindowRectInParent();
    EXPECT_EQ(window.Width() - client.Width(), 16 * s);
    EXPECT_EQ(window.Height() - client.Height(), 16 * s);
    // The down arrow is where it is drawn: a tap in its middle scrolls a line.
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
    EXPECT_EQ(Shown(*view, client.Width() + 16 * s - 1, client.Height() - 1), 0x404040u) << "its dark edge";
    const CPoint before = view->GetDeviceScrollPosition();
    Tap(*view, CPoint(client.Width() + 8 * s, client.Height() - 8 * s));
    EXPECT_GT(view->GetDeviceScrollPosition().y, before.y);
    EXPECT_EQ(view->GetDeviceScrollPosition().x, before.x);

    CSize logo, bitmap;
    CRect control;
    QTimer::singleShot(0, [&] {
        WaitFor([&] {
            for (CWnd* w : FrameworkState::Get().topLevels)
                if (auto* about = dynamic_cast<CDialog*>(w)) {
                    if (auto* picture = dynamic_cast<CStatic*>(about->GetDlgItem(IDC_ABOUT_LOGO));
                        picture && picture->GetBitmap()) {
                        logo = picture->ImageRect().Size();
                        bitmap = CSize(picture->GetBitmap()->Width(), picture->GetBitmap()->Height());
                        picture->GetClientRect(&control);
                    }
                    about->EndDialog(IDOK);
                    return true;
                }
            return false;
        });
    });
    Framework::DeliverMenuCommand(frame, ID_APP_ABOUT);
    ASSERT_GT(bitmap.cx, 0);
    // Enlarged by the scale, or as near as its place allows; never cut off.
    EXPECT_LE(logo.cx, control.Width());
    EXPECT_LE(logo.cy, control.Height());
    EXPECT_TRUE(logo == CSize(bitmap.cx * s, bitmap.cy * s) || logo.cx == control.Width() ||
                logo.cy == control.Height())
        << logo.cx << "x" << logo.cy << " in " << control.Width() << "x" << control.Height();
    EXPECT_GT(logo.cx, bitmap.cx * s * 9 / 10);
    EXPECT_GT(logo.cy, bitmap.cy * s * 9 / 10);
}

// The status bar is there from the start in the window, at the screen's scale: its
// height, its sunken panes' edges and its text grow with it; a resting pointer's
// picture pixel shows, and goes when the pointer leaves.
TEST_F(QtBarsTest, TheStatusBarIsShownEnlargedAndFollowsTheRestingPointer)
{
    CStatusBar& bar = frame->m_wndStatusBar;
    ASSERT_TRUE(bar.IsWindowVisible());
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(bar.GetWindowRectInParent(),
              CRect(0, client.bottom - CStatusBar::kHeight * s, client.right, client.bottom));
    EXPECT_EQ(view->GetWindowRectInParent().bottom, client.bottom - CStatusBar::kHeight * s);
    auto* menus = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(menus, nullptr);
    QAction* item = nullptr;
    for (QAction* a : menus->findChildren<QAction*>())
        if (ShownText(a) == "Status Bar")
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());

    // A point whose device pixels are whole logical pixels at ratios 1, 2 and 3.
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseMove(window, widget->mapTo(widget->window(), InView(CPoint(12, 18)).toPoint()));
    ASSERT_TRUE(WaitFor([&] { return bar.GetPaneText(kStatusCursor) == "12, 18"; }))
        << bar.GetPaneText(kStatusCursor);
    EXPECT_EQ(bar.GetPaneText(kStatusZoom), "100%");
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
    const CRect pane = bar.GetPaneRect(kStatusCursor);
    for (int k = 0; k < s; ++k) {
        EXPECT_EQ(Shown(bar, pane.left + 10 * s, pane.top + k), 0x808080u) << "top edge " << k;
        EXPECT_EQ(Shown(bar, pane.left + 10 * s, pane.bottom - 1 - k), 0xFFFFFFu) << "bottom edge " << k;
    }
    int inkTop = pane.bottom, inkBottom = pane.top;
    for (int y = pane.top + s; y < pane.bottom - s; ++y)
        for (int x = pane.left + s; x < pane.right - s; ++x)
            if (Shown(bar, x, y) == 0) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y + 1);
            }
    EXPECT_GE(inkBottom - inkTop, 8 * s) << "the digits' height grows with the scale";

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    ASSERT_TRUE(WaitFor([&] { return bar.GetPaneText(kStatusCursor).empty(); }));
}
