// Fingers and the pen in the Qt window, as the stylus messages they make: one pointer
// draws at a time, a resting hand never draws, two fingers zoom and scroll, and the
// pen's eraser end says when it touches. The whole program's answers are in
// desktop_test.cpp.
#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include "platform/framework/file_dialog.h"
#include "qt_test_support.h"

namespace {
using Kind = Framework::MouseKind;

class TouchWindow : public PatternWindow {
public:
    void OnPenEraser(bool touching) override { eraser.push_back({touching, mouse.size()}); }
    void OnRButtonDown(UINT, CPoint p) override { secondary.push_back(p); }
    // Where the secondary button was pressed.
    std::vector<CPoint> secondary;
    // Whether the eraser end came or went, and how many stylus messages came before.
    std::vector<std::pair<bool, std::size_t>> eraser;
};

QPointingDevice* TouchScreen()
{
    // Made once and shared by the tests. The first use has to come after QtSystem(), which SetUp
    // calls.
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

const QPointingDevice* Pen(QPointingDevice::PointerType end)
{
    // Both ends are made on the first call, whichever is asked for. They are separate devices with
    // their own ids, and the pointer type tells them apart.
    auto make = [](const char* name, qint64 id, QPointingDevice::PointerType type) {
        return new QPointingDevice(QString::fromLatin1(name), id, QInputDevice::DeviceType::Stylus, type,
                                   QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1,
                                   2);
    };
    static const QPointingDevice* tip = make("test pen", 1001, QPointingDevice::PointerType::Pen);
    static const QPointingDevice* eraser =
        make("test pen eraser", 1002, QPointingDevice::PointerType::Eraser);
    return end == QPointingDevice::PointerType::Eraser ? eraser : tip;
}

class QtTouchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtSystem();
        ASSERT_TRUE(wnd.CreateTopLevel("touch", 120, 100));
        widget = ShownClientWidget(wnd);
        ASSERT_NE(widget, nullptr);
    }

    // Sends one tablet event straight to the widget. sendEvent returns after the event is handled,
    // so a test can check the messages at once.
    void Pen(QEvent::Type type, QPointF at,
             QPointingDevice::PointerType end = QPointingDevice::PointerType::Pen)
    {
        // `button` is the one that caused the event and `buttons` are those held after it, so a
        // move has no cause and a release has nothing held.
        Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        // The `::` is needed because this method hides the function of the same name.
        QTabletEvent e(type, ::Pen(end), at, widget->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                       button, buttons);
        QCoreApplication::sendEvent(widget, &e);
    }
    // The sequence sends its points when the temporary is destroyed, at the end of the statement.
    // Each Touch() statement is therefore one event holding all the fingers chained onto it.
    QTest::QTouchEventWidgetSequence Touch() { return QTest::touchEvent(widget, TouchScreen()); }

    std::vector<Kind> Kinds() const
    {
        std::vector<Kind> kinds;
        for (const auto& m : wnd.mouse)
            kinds.push_back(m.kind);
        return kinds;
    }

    TouchWindow wnd;
    QWidget* widget = nullptr;
};
} // namespace

// The right mouse button and the pen's barrel button, hovering or held as the tip
// touches, are the secondary button; the tip held with it draws nothing.
TEST_F(QtTouchTest, TheRightButtonAndThePensBarrelButtonAreTheSecondaryButton)
{
    QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(30, 20));
    auto barrel = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QTabletEvent e(type, ::Pen(QPointingDevice::PointerType::Pen), at, widget->mapToGlobal(at), 0.5, 0, 0,
                       0, 0, 0, Qt::NoModifier, button, buttons);
        QCoreApplication::sendEvent(widget, &e);
    };
    barrel(QEvent::TabletPress, QPointF(40, 25), Qt::RightButton, Qt::RightButton);
    barrel(QEvent::TabletRelease, QPointF(40, 25), Qt::RightButton, Qt::NoButton);
    barrel(QEvent::TabletPress, QPointF(50, 30), Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    barrel(QEvent::TabletMove, QPointF(60, 30), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    barrel(QEvent::TabletRelease, QPointF(60, 30), Qt::LeftButton, Qt::RightButton);
    EXPECT_EQ(wnd.secondary, (std::vector<CPoint>{CPoint(30, 20), CPoint(40, 25), CPoint(50, 30)}));
    EXPECT_TRUE(wnd.mouse.empty()) << "nothing drawn";
    // The tip alone draws again.
    Pen(QEvent::TabletPress, QPointF(10, 10));
    Pen(QEvent::TabletRelease, QPointF(10, 10));
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
}

TEST_F(QtTouchTest, OneFingerDrawsEverySampleFromWhereItLanded)
{
    Touch().press(0, QPoint(10, 12));
    // Within the first moment's slop it still waits; then it draws all it did.
    Touch().move(0, QPoint(12, 13));
    // The finger has moved only 2 by 1 pixels, so nothing tells a stroke from a resting hand yet.
    EXPECT_TRUE(wnd.mouse.empty());
    Touch().move(0, QPoint(30, 14));
    Touch().move(0, QPoint(40, 20));
    Touch().release(0, QPoint(40, 20));
    // The Down comes late but carries the landing point (10, 12). The held-back sample (12, 13) is
    // not lost: it travels in the history of the first Move.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Move, Kind::Up}));
    EXPECT_EQ(wnd.mouse[0].point, CPoint(10, 12));
    EXPECT_EQ(wnd.mouse[1].point, CPoint(30, 14));
    ASSERT_EQ(wnd.mouse[1].history.size(), 2u);
    // History is in quarter pixels: 12 x 4 = 48 and 13 x 4 = 52.
    EXPECT_EQ(wnd.mouse[1].history[0].x, 48);
    EXPECT_EQ(wnd.mouse[1].history[0].y, 52);
    EXPECT_EQ(wnd.mouse[2].point, CPoint(40, 20));
    EXPECT_EQ(wnd.mouse[3].point, CPoint(40, 20));
}

TEST_F(QtTouchTest, ATapDrawsAtOnceAndAFingerHeldStillDrawsAfterAMoment)
{
    Touch().press(0, QPoint(20, 20));
    Touch().release(0, QPoint(20, 20));
    // A finger that lifts before the waiting time is over must still leave its dot, so the release
    // sends the Down and the Up together.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
    EXPECT_EQ(wnd.mouse[0].point, CPoint(20, 20));

    wnd.mouse.clear();
    Touch().press(1, QPoint(50, 60));
    // Without movement or release only the passing of time can start the stroke.
    ASSERT_TRUE(WaitFor([&] { return !wnd.mouse.empty(); }));
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Down});
    EXPECT_EQ(wnd.mouse[0].point, CPoint(50, 60));
    Touch().release(1, QPoint(50, 60));
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
}

TEST_F(QtTouchTest, APalmDuringAFingerStrokeNeitherStartsMovesNorEndsIt)
{
    Touch().press(0, QPoint(10, 10));
    Touch().move(0, QPoint(30, 10));
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move}));
    // Finger 0 already draws, so the later finger has no say. `stationary` keeps finger 0 in the
    // event as still touching.
    Touch().stationary(0).press(1, QPoint(90, 80));
    Touch().stationary(0).move(1, QPoint(95, 85));
    Touch().move(0, QPoint(40, 10)).release(1, QPoint(95, 85));
    Touch().press(2, QPoint(100, 90)).stationary(0);
    Touch().release(0, QPoint(40, 10)).stationary(2);
    // The hand still resting draws nothing once the stroke has ended.
    Touch().move(2, QPoint(60, 40));
    Touch().release(2, QPoint(60, 40));
    // Two Moves in all, both from finger 0: (30, 10) and (40, 10). The palm's own positions must
    // turn up nowhere.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Move, Kind::Up}));
    EXPECT_EQ(wnd.mouse[2].point, CPoint(40, 10));
    EXPECT_EQ(wnd.mouse[3].point, CPoint(40, 10));
}

TEST_F(QtTouchTest, APalmAndTheMouseDuringAPenStrokeAreIgnored)
{
    Pen(QEvent::TabletPress, QPointF(10, 10));
    Touch().press(0, QPoint(80, 80));
    Pen(QEvent::TabletMove, QPointF(20, 15));
    Touch().move(0, QPoint(90, 70));
    QTest::mousePress(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), QPoint(60, 60)));
    // Gives the resting finger time to begin a stroke, which it would do if the pen were not down.
    QTest::qWait(200);
    Pen(QEvent::TabletRelease, QPointF(25, 15));
    Touch().release(0, QPoint(90, 70));
    QTest::mouseRelease(widget->window()->windowHandle(), Qt::LeftButton, {},
                        widget->mapTo(widget->window(), QPoint(60, 60)));
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
    EXPECT_EQ(wnd.mouse[0].point, CPoint(10, 10));
    EXPECT_EQ(wnd.mouse[1].point, CPoint(20, 15));
    EXPECT_EQ(wnd.mouse[2].point, CPoint(25, 15));
    EXPECT_TRUE(wnd.eraser.empty());
}

TEST_F(QtTouchTest, APenTakesOverFromAHandThatTouchedFirst)
{
    Touch().press(0, QPoint(80, 80));
    // The finger is still in its waiting time and has sent nothing, so the pen can take over
    // without a stroke to break off.
    Pen(QEvent::TabletPress, QPointF(10, 10));
    Touch().move(0, QPoint(60, 60));
    Pen(QEvent::TabletRelease, QPointF(12, 10));
    Touch().release(0, QPoint(60, 60));
    // Time for a late Down of the finger to show up, if its waiting had not been called off.
    QTest::qWait(200);
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
    EXPECT_EQ(wnd.mouse[0].point, CPoint(10, 10));
}

TEST_F(QtTouchTest, TwoFingersZoomAndScrollAboutTheirCentreDrawingNothing)
{
    Touch().press(0, QPoint(40, 50));
    Touch().stationary(0).press(1, QPoint(60, 50));
    // Spread from 20 to 40 pixels: one step in (1.5 times), not two (2.25 times).
    Touch().move(0, QPoint(30, 50)).move(1, QPoint(70, 50));
    ASSERT_EQ(wnd.wheels.size(), 1u);
    EXPECT_EQ(wnd.wheels[0].modifiers, UINT(MOD_CONTROL));
    EXPECT_EQ(wnd.wheels[0].dy, WHEEL_DELTA);
    EXPECT_EQ(wnd.wheels[0].point, CPoint(50, 50));
    // Both fingers 24 pixels down: half a notch's worth of scrolling, the picture
    // following them.
    wnd.wheels.clear();
    // The distance stays at 40 pixels, so there is no zoom step, only the 74 - 50 = 24 pixels of
    // scrolling.
    Touch().move(0, QPoint(30, 74)).move(1, QPoint(70, 74));
    ASSERT_EQ(wnd.wheels.size(), 1u);
    EXPECT_EQ(wnd.wheels[0].modifiers, 0u);
    EXPECT_EQ(wnd.wheels[0].dx, 0);
    EXPECT_EQ(wnd.wheels[0].dy, WHEEL_DELTA * 24 / WHEEL_NOTCH_PIXELS);
    // Closing them steps back out.
    wnd.wheels.clear();
    Touch().move(0, QPoint(45, 74)).move(1, QPoint(55, 74));
    // Closing from 40 to 10 pixels may take more than one step, so only the last wheel message is
    // looked at.
    ASSERT_FALSE(wnd.wheels.empty());
    EXPECT_EQ(wnd.wheels.back().modifiers, UINT(MOD_CONTROL));
    EXPECT_LT(wnd.wheels.back().dy, 0);
    // The finger left behind when the other lifts does not start drawing.
    wnd.wheels.clear();
    Touch().release(1, QPoint(55, 74)).stationary(0);
    Touch().move(0, QPoint(10, 10));
    // Longer than a held finger needs to begin drawing, so the checks below also cover a delayed
    // start.
    QTest::qWait(200);
    Touch().release(0, QPoint(10, 10));
    EXPECT_TRUE(wnd.wheels.empty());
    EXPECT_TRUE(wnd.mouse.empty());
}

TEST_F(QtTouchTest, TheEraserEndIsAnnouncedAroundItsStrokeAndTheTipIsNot)
{
    using End = QPointingDevice::PointerType;
    Pen(QEvent::TabletPress, QPointF(10, 10), End::Eraser);
    Pen(QEvent::TabletMove, QPointF(20, 10), End::Eraser);
    Pen(QEvent::TabletRelease, QPointF(20, 10), End::Eraser);
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
    ASSERT_EQ(wnd.eraser.size(), 2u);
    // The announcement comes before the Down (0 messages so far), and the end comes after the Up
    // (3 messages), so the whole stroke lies between the two.
    EXPECT_EQ(wnd.eraser[0], std::make_pair(true, std::size_t(0)));
    EXPECT_EQ(wnd.eraser[1], std::make_pair(false, std::size_t(3)));

    Pen(QEvent::TabletPress, QPointF(10, 30));
    Pen(QEvent::TabletRelease, QPointF(10, 30));
    // The tip's Down and Up bring the 3 messages to 5, while the eraser list stays at 2.
    EXPECT_EQ(wnd.mouse.size(), 5u);
    EXPECT_EQ(wnd.eraser.size(), 2u);
}

TEST_F(QtTouchTest, TouchesJustAfterThePenAreItsHandAndLaterOnesDraw)
{
    Pen(QEvent::TabletPress, QPointF(10, 10));
    Pen(QEvent::TabletRelease, QPointF(10, 10));
    ASSERT_EQ(wnd.mouse.size(), 2u);
    // The hand rests on as the pen lifts, then slides: no stroke of it.
    Touch().press(0, QPoint(80, 80));
    Touch().move(0, QPoint(60, 60));
    QTest::qWait(200);
    Touch().release(0, QPoint(60, 60));
    EXPECT_EQ(wnd.mouse.size(), 2u);
    // A hover of the pen is heard of too.
    QTest::qWait(1100);
    Pen(QEvent::TabletMove, QPointF(30, 30));
    Touch().press(0, QPoint(80, 80));
    Touch().release(0, QPoint(80, 80));
    EXPECT_EQ(wnd.mouse.size(), 2u);
    // The same wait, this time with no pen event after it, so the touch draws again.
    QTest::qWait(1100);
    Touch().press(0, QPoint(80, 80));
    Touch().release(0, QPoint(80, 80));
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Up, Kind::Down, Kind::Up}));
}

TEST_F(QtTouchTest, APenButtonPressedWhileHoveringDrawsNothing)
{
    // Built by hand because the fixture's Pen() can only press the left button. The pressure is 0
    // throughout, as the tip never touches.
    QTabletEvent press(QEvent::TabletPress, ::Pen(QPointingDevice::PointerType::Pen), QPointF(10, 10),
                       widget->mapToGlobal(QPointF(10, 10)), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::RightButton, Qt::RightButton);
    QCoreApplication::sendEvent(widget, &press);
    // A move has no causing button, but the right one is still held; that alone must not count as
    // drawing.
    QTabletEvent hover(QEvent::TabletMove, ::Pen(QPointingDevice::PointerType::Pen), QPointF(30, 10),
                       widget->mapToGlobal(QPointF(30, 10)), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton,
                       Qt::RightButton);
    QCoreApplication::sendEvent(widget, &hover);
    QTabletEvent lift(QEvent::TabletRelease, ::Pen(QPointingDevice::PointerType::Pen), QPointF(30, 10),
                      widget->mapToGlobal(QPointF(30, 10)), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::RightButton,
                      Qt::NoButton);
    QCoreApplication::sendEvent(widget, &lift);
    EXPECT_TRUE(wnd.mouse.empty());
}

namespace {
// Not run under Wayland with the others: the headless compositor's file dialog takes
// no touches.
class QtModalInputTest : public QtTouchTest {};
} // namespace

// Every modal box and dialog keeps the pen and the touch screen from the window under
// it, as Qt keeps the mouse.
TEST_F(QtModalInputTest, PenAndTouchesDrawNothingWhileABoxOrADialogIsOpen)
{
    auto whileModal = [](std::function<void()> act) {
        WhenModalShows<QWidget>([act](QWidget* modal) {
            act();
            modal->close();
        });
    };
    auto underEach = [&](const char* input, std::function<void()> stroke) {
        SCOPED_TRACE(input);
        whileModal(stroke);
        QtSystem().MessageBox("Save changes to Untitled?", "Daubery", MB_YESNOCANCEL);
        EXPECT_TRUE(wnd.mouse.empty()) << "under a message box";

        whileModal(stroke);
        FileDialogRequest request;
        QtSystem().FileDialog(request);
        EXPECT_TRUE(wnd.mouse.empty()) << "under the file dialog";

        PatternWindow dialog;
        ASSERT_TRUE(dialog.CreateTopLevel("dialog", 30, 20));
        ASSERT_NE(ShownClientWidget(dialog), nullptr);
        stroke();
        dialog.DestroyWindow();
        EXPECT_TRUE(wnd.mouse.empty()) << "under the program's own dialog";

        // And once it has gone, the same stroke draws.
        stroke();
        EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
        wnd.mouse.clear();
    };
    // The fingers first: touches just after the pen are its hand anyway.
    underEach("touch", [&] {
        Touch().press(0, QPoint(20, 40));
        Touch().move(0, QPoint(50, 40));
        Touch().release(0, QPoint(50, 40));
    });
    underEach("pen", [&] {
        Pen(QEvent::TabletPress, QPointF(10, 10));
        Pen(QEvent::TabletMove, QPointF(30, 10));
        Pen(QEvent::TabletRelease, QPointF(30, 10));
    });
}

namespace {
// Contacts of the touch screen with the size it reports, through Qt's own path from the
// window system to the widget.
class QtPalmTest : public QtTouchTest {
protected:
    struct Contact {
        int id;
        QEventPoint::State state;
        QPoint at;    // in the widget
        qreal sizeMm; // the contact's diameter; 0: the screen gives none
    };
    void Contacts(const std::vector<Contact>& contacts)
    {
        const qreal dpi = widget->screen()->physicalDotsPerInch();
        QList<QWindowSystemInterface::TouchPoint> points;
        for (const Contact& c : contacts) {
            QWindowSystemInterface::TouchPoint p;
            p.id = c.id;
            p.state = c.state;
            p.pressure = c.state == QEventPoint::Released ? 0 : 0.5;
            const qreal d = c.sizeMm / 25.4 * dpi;
            const QPointF global = widget->mapToGlobal(QPointF(c.at));
            p.area = QRectF(global.x() - d / 2, global.y() - d / 2, d, d);
            p.normalPosition = QPointF(0.5, 0.5);
            points.append(p);
        }
        QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
            widget->window()->windowHandle(), TouchScreen(), points);
    }
};
using S = QEventPoint::State;
constexpr qreal kFinger = 9, kPalm = 40;
} // namespace

TEST_F(QtPalmTest, AContactAsWideAsAPalmNeverDrawsAndAFingerBesideItDoes)
{
    // A palm alone, resting and sliding.
    Contacts({{0, S::Pressed, QPoint(60, 60), kPalm}});
    Contacts({{0, S::Updated, QPoint(80, 70), kPalm}});
    QTest::qWait(200);
    Contacts({{0, S::Released, QPoint(80, 70), kPalm}});
    EXPECT_TRUE(wnd.mouse.empty());

    // A palm that lands first and a finger after it: the finger's stroke, no pinch.
    Contacts({{0, S::Pressed, QPoint(90, 80), kPalm}});
    Contacts({{0, S::Stationary, QPoint(90, 80), kPalm}, {1, S::Pressed, QPoint(10, 10), kFinger}});
    Contacts({{0, S::Updated, QPoint(95, 70), kPalm}, {1, S::Updated, QPoint(40, 10), kFinger}});
    Contacts({{0, S::Stationary, QPoint(95, 70), kPalm}, {1, S::Released, QPoint(40, 10), kFinger}});
    Contacts({{0, S::Released, QPoint(95, 70), kPalm}});
    EXPECT_TRUE(wnd.wheels.empty()) << "no pinch, no scroll";
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
    EXPECT_EQ(wnd.mouse[0].point, CPoint(10, 10));
    EXPECT_EQ(wnd.mouse[2].point, CPoint(40, 10));

    // A first contact that spreads into a palm while it waits draws nothing.
    wnd.mouse.clear();
    Contacts({{0, S::Pressed, QPoint(30, 30), kFinger}});
    Contacts({{0, S::Updated, QPoint(31, 30), kPalm}});
    QTest::qWait(200);
    Contacts({{0, S::Updated, QPoint(60, 30), kPalm}});
    Contacts({{0, S::Released, QPoint(60, 30), kPalm}});
    EXPECT_TRUE(wnd.mouse.empty());

    // Without a size from the screen every contact is a finger.
    Contacts({{0, S::Pressed, QPoint(20, 50), 0}});
    Contacts({{0, S::Updated, QPoint(50, 50), 0}});
    Contacts({{0, S::Released, QPoint(50, 50), 0}});
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Up}));
}
