/*
 * Drives a real Qt window with synthetic input and checks what reaches the framework window behind
 * it, and that what the framework draws shows on the screen widget. PatternWindow records the
 * mouse, key, wheel, command, timer and close messages it gets, and the tests compare those
 * records with what was sent. Events given to the QWindow take Qt's whole route and are mostly
 * waited for with WaitFor, while those sent straight to the widget are handled before sendEvent
 * returns. The later tests cover modal loops, dialogs, the wait cursor and where the keyboard
 * focus goes after a menu or box closes.
 */
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

#include "platform/framework/file_dialog.h"
#include "platform/framework/wait_cursor.h"
#include "qt_test_support.h"

namespace {
// Renders the widget anew and drops the alpha byte, so results compare directly with 0xRRGGBB
// values.
QRgb PixelAt(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

// QTest events go to the window, so they pass through Qt's own mapping and grab.
QWindow* WindowOf(QWidget* widget)
{
    return widget->window()->windowHandle();
}

// The client area need not start at the window's corner, for instance when a menu bar sits above
// it, so points are converted before they go to the window.
QPoint InWindow(QWidget* widget, QPoint p)
{
    return widget->mapTo(widget->window(), p);
}

// Compares the text exactly as Qt stores it, doubled ampersands included, and gives null when
// there is no such action.
QAction* FindAction(QMenuBar* bar, const QString& text)
{
    for (QAction* a : bar->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

class QtWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtSystem();
        ASSERT_TRUE(wnd.CreateTopLevel("pattern", 64, 48));
        widget = ShownClientWidget(wnd);
        ASSERT_NE(widget, nullptr);
    }

    PatternWindow wnd;
    // Belongs to the window, not to the fixture; it must not be used once the window has been
    // closed for good.
    QWidget* widget = nullptr;
};
} // namespace

TEST_F(QtWindowTest, ShowsTheSurfaceOnePixelToOne)
{
    EXPECT_EQ(widget->size(), QSize(64, 48));
    QImage shot = widget->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(64, 48));
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // At a width of 64 the pattern changes from red to blue between x = 31 and x = 32. Checking
    // both sides of that edge, and the neighbours of the single green pixel at (5, 7), would
    // reveal a shift or a scaling by even one pixel.
    EXPECT_EQ(shot.pixel(31, 47) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(32, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shot.pixel(5, 7) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(shot.pixel(5, 6) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(6, 7) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(QtWindowTest, PresentShowsLaterDrawingWithoutAFullRepaint)
{
    {
        // The drawing context is gone before the wait begins, so the new pixel has to appear
        // without further drawing by the test.
        CClientDC dc(&wnd);
        dc.SetPixel(40, 20, RGB(0, 255, 255));
    }
    ASSERT_TRUE(WaitFor([&] { return PixelAt(widget, 40, 20) == 0x00FFFFu; }));
    EXPECT_EQ(PixelAt(widget, 41, 20), 0x0000FFu);
}

TEST_F(QtWindowTest, StylusArrivesInClientPixelsWithItsSamples)
{
    QWindow* window = WindowOf(widget);
    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(widget, QPoint(10, 12)));
    QTest::mouseMove(window, InWindow(widget, QPoint(20, 25)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(widget, QPoint(20, 25)));
    ASSERT_TRUE(WaitFor([&] { return wnd.mouse.size() >= 3; }));
    // The wait accepts three or more, this check exactly three, so a surplus message fails here.
    ASSERT_EQ(wnd.mouse.size(), 3u);
    EXPECT_EQ(wnd.mouse[0].kind, Framework::MouseKind::Down);
    EXPECT_EQ(wnd.mouse[0].point, CPoint(10, 12));
    EXPECT_EQ(wnd.mouse[1].kind, Framework::MouseKind::Move);
    EXPECT_EQ(wnd.mouse[1].point, CPoint(20, 25));
    ASSERT_EQ(wnd.mouse[1].history.size(), 1u);
    // Samples count in quarter pixels: 20 * 4 = 80 and 25 * 4 = 100.
    EXPECT_EQ(wnd.mouse[1].history[0].x, 80);
    EXPECT_EQ(wnd.mouse[1].history[0].y, 100);
    EXPECT_EQ(wnd.mouse[2].kind, Framework::MouseKind::Up);
    EXPECT_EQ(wnd.mouse[2].point, CPoint(20, 25));
}

TEST_F(QtWindowTest, SubPixelPositionsKeepTheirQuarters)
{
    // Built by hand because the QTest calls take whole pixels only.
    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, widget->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &e);
    };
    send(QEvent::MouseButtonPress, QPointF(3.0, 3.0), Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(10.6, 7.3), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(10.6, 7.3), Qt::NoButton);
    ASSERT_EQ(wnd.mouse.size(), 3u);
    EXPECT_EQ(wnd.mouse[1].point, CPoint(10, 7));
    ASSERT_EQ(wnd.mouse[1].history.size(), 1u);
    // 10.6 * 4 = 42.4 becomes 42 and 7.3 * 4 = 29.2 becomes 29, while the message's point drops
    // the fraction: (10, 7), not (11, 7).
    EXPECT_EQ(wnd.mouse[1].history[0].x, 42);
    EXPECT_EQ(wnd.mouse[1].history[0].y, 29);
}

TEST_F(QtWindowTest, OtherButtonsAndHoverAreNotTheStylus)
{
    QWindow* window = WindowOf(widget);
    QTest::mouseClick(window, Qt::RightButton, {}, InWindow(widget, QPoint(5, 5)));
    QTest::mouseMove(window, InWindow(widget, QPoint(9, 9)));
    // Absence cannot be waited for, so unwanted messages get a short time to arrive before the
    // list is checked.
    QTest::qWait(20);
    EXPECT_TRUE(wnd.mouse.empty());
    // A quick second tap arrives as a double click; it is still a tap.
    QTest::mouseDClick(window, Qt::LeftButton, {}, InWindow(widget, QPoint(6, 6)));
    ASSERT_TRUE(WaitFor([&] { return wnd.mouse.size() >= 2; }));
    EXPECT_EQ(wnd.mouse.front().kind, Framework::MouseKind::Down);
    EXPECT_EQ(wnd.mouse.back().kind, Framework::MouseKind::Up);
}

TEST_F(QtWindowTest, WheelTurnsArriveInNotchUnitsAtTheirPoint)
{
    // One notch down with Shift, then half a notch sideways as a touchpad gives it.
    QWheelEvent down(QPointF(12, 30), widget->mapToGlobal(QPointF(12, 30)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &down);
    QWheelEvent side(QPointF(40, 5), widget->mapToGlobal(QPointF(40, 5)), QPoint(), QPoint(60, 0),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &side);
    // Qt gives 120 units for a notch: -120 arrives as -WHEEL_DELTA with its sign kept, and 60 as
    // half of WHEEL_DELTA in dx, since it came on the horizontal axis.
    ASSERT_EQ(wnd.wheels.size(), 2u);
    EXPECT_EQ(wnd.wheels[0].modifiers, MOD_SHIFT);
    EXPECT_EQ(wnd.wheels[0].dx, 0);
    EXPECT_EQ(wnd.wheels[0].dy, -WHEEL_DELTA);
    EXPECT_EQ(wnd.wheels[0].point, CPoint(12, 30));
    EXPECT_EQ(wnd.wheels[1].dx, WHEEL_DELTA / 2);
    EXPECT_EQ(wnd.wheels[1].point, CPoint(40, 5));
}

TEST_F(QtWindowTest, KeysBecomeVirtualKeysAndTypedText)
{
    QWindow* window = WindowOf(widget);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_A, Qt::NoModifier, 10);
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return wnd.keys.size() >= 4; }));
    // Each pair is a key and its modifiers. Letters come as capitals whatever is typed: the plain
    // A key is 'A' here but "a" in the typed text.
    std::vector<std::pair<UINT, UINT>> expected = {
        {'Z', MOD_CONTROL}, {'A', 0}, {VK_TAB, 0}, {VK_INSERT, MOD_SHIFT}};
    EXPECT_EQ(wnd.keys, expected);
    // Only the plain key types a character; Ctrl+Z and Tab type nothing.
    EXPECT_EQ(wnd.chars, "a");
}

TEST_F(QtWindowTest, MenuItemsIssueCommandsAndFollowTheirStates)
{
    std::vector<MenuItem> menu = {
        MenuItem{
            "File", 0, {MenuItem{"Save & Quit", 100, {}}, MenuItem{"", 0, {}}, MenuItem{"Grid", 101, {}}}},
    };
    // Index 2 is Grid, as the entry with the empty label counts too.
    menu[0].items[2].checked = true;
    QtSystem().SetMenuBar(&wnd, menu);
    auto* bar = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Qt reads a single ampersand in a label as a shortcut mark, so the literal one in "Save &
    // Quit" has to be doubled on its way into the action.
    QAction* save = FindAction(bar, "Save && Quit");
    QAction* grid = FindAction(bar, "Grid");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isChecked());
    // The client area keeps its size when the menu bar appears above it.
    EXPECT_TRUE(WaitFor([&] { return widget->size() == QSize(64, 48); }));

    save->trigger();
    ASSERT_TRUE(WaitFor([&] { return !wnd.commands.empty(); }));
    EXPECT_EQ(wnd.commands, std::vector<UINT>{100});

    // Triggering a checked item does not flip its mark: the update handlers own it.
    grid->trigger();
    // Qt flips a checkable action before it reports the trigger, so the mark has to be put back
    // for the next check to hold.
    ASSERT_TRUE(WaitFor([&] { return wnd.commands.size() == 2; }));
    EXPECT_TRUE(grid->isChecked());

    menu[0].items[0].enabled = false;
    menu[0].items[2].checked = false;
    QtSystem().SetMenuBar(&wnd, menu);
    // Refreshed in place: the same actions, so an open menu is not torn down.
    EXPECT_EQ(FindAction(bar, "Save && Quit"), save);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(grid->isChecked());
}

TEST_F(QtWindowTest, TimersFire)
{
    // Waiting for two messages shows that the timer repeats until it is killed.
    wnd.SetTimer(7, 30);
    ASSERT_TRUE(WaitFor([&] { return wnd.timers.size() >= 2; }));
    EXPECT_EQ(wnd.timers[0], 7u);
    wnd.KillTimer(7);
}

TEST_F(QtWindowTest, ResizingTheWindowResizesTheClientArea)
{
    // The window is resized by a difference because it may be larger than its client area: 64 + 36
    // = 100 and 48 + 12 = 60.
    widget->window()->resize(widget->window()->size() + QSize(36, 12));
    ASSERT_TRUE(WaitFor([&] { return wnd.size == CSize(100, 60); }));
    // The new size can be known before the picture has been redrawn, so the far corner is waited
    // for as well. After that the colours must meet at the new middle, x = 50. QColor::rgb() has
    // full alpha, which is why this pixel is compared unmasked.
    ASSERT_TRUE(WaitFor([&] { return widget->grab().toImage().pixel(99, 59) == QColor(0, 0, 255).rgb(); }));
    EXPECT_EQ(PixelAt(widget, 49, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(widget, 50, 0), 0x0000FFu);
}

TEST_F(QtWindowTest, CloseAsksTheFrameworkWhichMayRefuse)
{
    wnd.allowClose = false;
    widget->window()->close();
    ASSERT_EQ(wnd.closeRequests, 1);
    EXPECT_TRUE(widget->window()->isVisible());
    EXPECT_NE(QtClientWidget(&QtSystem(), &wnd), nullptr);

    wnd.allowClose = true;
    // A QPointer turns null when its object is deleted, so it can be asked after the close, which
    // a plain pointer could not. The framework's side is gone as soon as close returns, while the
    // Qt window may be deleted later from the event loop.
    QPointer<QWidget> window = widget->window();
    window->close();
    EXPECT_FALSE(wnd.IsCreated());
    EXPECT_EQ(QtClientWidget(&QtSystem(), &wnd), nullptr);
    EXPECT_TRUE(WaitFor([&] { return window.isNull(); }));
}

TEST_F(QtWindowTest, ModalLoopRunsUntilItsConditionHolds)
{
    // Runs only once the modal loop processes events. The click makes a press and a release, the
    // two messages that fulfil the loop's condition.
    QTimer::singleShot(
        0, [&] { QTest::mouseClick(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, QPoint(1, 1))); });
    QtSystem().RunModalLoop([&] { return wnd.mouse.size() >= 2; });
    EXPECT_EQ(wnd.mouse.size(), 2u);
}

TEST_F(QtWindowTest, QuitEndsARunningModalLoop)
{
    QTimer::singleShot(0, [] { QtSystem().QuitMessageLoop(3); });
    // The condition never holds, so only the quit request can end this loop. Its code, 3, is kept
    // for the main loop to return.
    QtSystem().RunModalLoop([] { return false; });
    // Ending a loop before the main one ran makes the main one return at once.
    EXPECT_EQ(QtSystem().RunMessageLoop(), 3);
}

TEST_F(QtWindowTest, AWindowWithItsDialogShownTakesNoInput)
{
    PatternWindow dialog;
    ASSERT_TRUE(dialog.CreateTopLevel("dialog", 30, 20));
    QWidget* dialogWidget = ShownClientWidget(dialog);
    ASSERT_NE(dialogWidget, nullptr);
    // The dialog was given no parent by the test; the window that was already open has become its
    // parent.
    EXPECT_EQ(dialogWidget->window()->parentWidget(), widget->window());

    QTest::mouseClick(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, QPoint(5, 5)));
    QTest::keyClick(WindowOf(widget), Qt::Key_A);
    widget->window()->close();
    // This click also serves as a marker: it was sent after the input meant for the covered
    // window, so once it arrives the empty lists below mean that input was held back and is not
    // merely late.
    QTest::mouseClick(WindowOf(dialogWidget), Qt::LeftButton, {}, InWindow(dialogWidget, QPoint(3, 4)));
    ASSERT_TRUE(WaitFor([&] { return dialog.mouse.size() == 2; }));
    EXPECT_TRUE(wnd.mouse.empty());
    EXPECT_TRUE(wnd.keys.empty());
    EXPECT_EQ(wnd.closeRequests, 0);

    dialog.DestroyWindow();
    QTest::mouseClick(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget, QPoint(5, 5)));
    EXPECT_TRUE(WaitFor([&] { return wnd.mouse.size() == 2; }));
}

// The wait cursor is the application's override cursor, and nesting ends cleanly:
// the program's own cursor is back once the outermost wait ends.
TEST_F(QtWindowTest, TheWaitCursorCoversTheWorkAndGoesAfterIt)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            CWaitCursor inner;
            // Lifts both nested waits at once, not just the inner one. It is destroyed before
            // inner, being declared after it, so the wait cursor is back while outer is still
            // alive.
            CWaitCursor::Pause question;
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a question shows the ordinary cursor";
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Once a menu closes with one Escape, however it was opened, and once a box or a dialog
// closes, the window's keys (Ctrl+S) reach the window again.
TEST(QtKeysBackTest, KeysGoBackToTheWindowAfterAMenuABoxOrADialogCloses)
{
    QtSystem();
    PatternWindow wnd;
    ASSERT_TRUE(wnd.CreateTopLevel("menus", 200, 100));
    // The last value of each menu is the letter that opens it together with Alt; Alt+E below
    // relies on it.
    QtSystem().SetMenuBar(&wnd, {MenuItem{"File", 0, {MenuItem{"Save", 100, {}}}, true, false, 'F'},
                                 MenuItem{"Edit", 0, {MenuItem{"Undo", 101, {}}}, true, false, 'E'}});
    QWidget* widget = ShownClientWidget(wnd);
    ASSERT_NE(widget, nullptr);
    auto* bar = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The opener for the mouse takes the second action's place in the bar, so both menus must be
    // there and laid out first.
    ASSERT_TRUE(WaitFor([&] { return bar->isVisible() && bar->actions().size() == 2; }));
    auto ctrlSReaches = [&](const char* after) {
        // Opening and closing a menu may itself leave keys in the list; without clearing it the
        // exact comparison below would not be about Ctrl+S alone.
        wnd.keys.clear();
        QTest::keyClick(WindowOf(widget), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] { return !wnd.keys.empty(); })) << after;
        EXPECT_EQ(wnd.keys, (std::vector<std::pair<UINT, UINT>>{{'S', MOD_CONTROL}})) << after;
        EXPECT_EQ(QApplication::focusWidget(), widget) << after;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"the mouse",
         [&] {
             // The title's rectangle is in the bar's coordinates, but the mouse events go to the
             // window, so its centre is converted.
             const QPoint title =
                 bar->mapTo(widget->window(), bar->actionGeometry(bar->actions()[1]).center());
             QTest::mousePress(WindowOf(widget), Qt::LeftButton, {}, title);
             QTest::mouseRelease(WindowOf(widget), Qt::LeftButton, {}, title);
         }},
        {"F10", [&] { QTest::keyClick(WindowOf(widget), Qt::Key_F10); }},
        {"Alt+E", [&] { QTest::keyClick(WindowOf(widget), Qt::Key_E, Qt::AltModifier); }},
    };
    for (const auto& [how, open] : openers) {
        // Gives each opener the same start, whatever the round before did to the focus.
        widget->setFocus();
        open();
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; })) << how;
        // Sent once only: if a way of opening needed a second Escape, Ctrl+S would not reach the
        // window afterwards.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; })) << how;
        QTest::qWait(20);
        ctrlSReaches(how);
    }

    // Has to be called before each box, since MessageBox and FileDialog do not return until the
    // box is closed. The program's own dialog does not block, so it is simply destroyed.
    auto closeWhenModal = [] { WhenModalShows<QWidget>([](QWidget* modal) { modal->close(); }); };
    closeWhenModal();
    QtSystem().MessageBox("text", "Daubery", MB_OK);
    ctrlSReaches("a message box");
    closeWhenModal();
    FileDialogRequest request;
    QtSystem().FileDialog(request);
    ctrlSReaches("the file dialog");
    PatternWindow dialog;
    ASSERT_TRUE(dialog.CreateTopLevel("dialog", 30, 20));
    ASSERT_NE(ShownClientWidget(dialog), nullptr);
    dialog.DestroyWindow();
    ctrlSReaches("the program's own dialog");
    wnd.DestroyWindow();
}
