// The program in the Qt window as a desktop user drives it: wheel, keys, menus.
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"

namespace {
class QtDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtSystem();
        app = std::make_unique<CDauberyApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = static_cast<CMainFrame*>(app->m_pMainWnd);
        widget = QtClientWidget(&QtSystem(), frame);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(WaitFor([&] { return widget->isVisible() && !frame->HasInvalidArea(); }));
        view = frame->View();
    }
    void TearDown() override
    {
        if (view)
            view->GetDocument()->SetModifiedFlag(false);
        app.reset();
    }
    // A point of the view's client area in the widget's (logical) coordinates.
    QPointF InView(CPoint p) const
    {
        CPoint o = view->ClientOriginInTop();
        return QPointF(o.x + p.x, o.y + p.y) / widget->devicePixelRatioF();
    }
    void Wheel(CPoint at, QPoint angle, Qt::KeyboardModifiers mods = {}, QPoint pixels = {})
    {
        QPointF local = InView(at);
        QWheelEvent e(local, widget->mapToGlobal(local), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(widget, &e);
    }

    std::unique_ptr<CDauberyApp> app;
    CMainFrame* frame = nullptr;
    QWidget* widget = nullptr;
    CDauberyView* view = nullptr;
};
} // namespace

TEST_F(QtDesktopTest, TheWheelScrollsAndCtrlWheelZoomsAroundThePointer)
{
    view->SetZoom(4);
    view->ScrollToPosition(CPoint(400, 400));
    Wheel(CPoint(100, 100), QPoint(0, -120));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(400, 448));
    Wheel(CPoint(100, 100), QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(448, 448));
    Wheel(CPoint(100, 100), QPoint(0, 0), {}, QPoint(-10, 20));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(458, 428));

    CPoint under = view->WindowToCanvas(CPoint(120, 90));
    Wheel(CPoint(120, 90), QPoint(0, -120), Qt::ControlModifier);
    EXPECT_EQ(view->m_nZoom, 2);
    EXPECT_EQ(view->WindowToCanvas(CPoint(120, 90)), under);
    // What the window shows follows at once.
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
}

TEST_F(QtDesktopTest, PageKeysScrollAndCtrlPlusZooms)
{
    QWindow* window = widget->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(view->m_nZoom, 4);
    // Zooming in keeps the middle of the view in place.
    EXPECT_GT(view->GetDeviceScrollPosition().x, 0);
    view->ScrollToPosition(CPoint(0, 0));
    QTest::keyClick(window, Qt::Key_PageDown);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, client.Height() - 16));
    QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->GetDeviceScrollPosition().x, view->GetTotalSize().cx - client.Width());
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(view->GetDeviceScrollPosition().y, 0);
    QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->m_nZoom, 1);
}
