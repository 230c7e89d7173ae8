// The Qt window below actual size: Ctrl+wheel goes down to 1/2, a mouse stroke lands at
// the canvas pixels under it (canvas = window x 2), and the window shows the area average.
#include <QMenuBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"

TEST(QtReducedViewTest, CtrlWheelGoesBelowActualSizeAndAStrokeLandsAtTheCanvasPixels)
{
    QtProgram program;
    ASSERT_TRUE(program.Start());
    auto& app = program.app;
    CMainFrame* frame = program.frame;
    QWidget* widget = program.widget;
    CDauberyView* view = frame->View();
    CDIBSectionLiteEx& pic = view->GetDocument()->m_picture;
    ASSERT_GT(pic.Width(), 200);
    frame->OnToolCommand(ID_TOOL_PEN);

    const CPoint origin = view->ClientOriginInTop();
    auto local = [&](int x, int y) {
        return QPointF(origin.x + x, origin.y + y) / widget->devicePixelRatioF();
    };
    QWheelEvent wheel(local(40, 40), widget->mapToGlobal(local(40, 40)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
    ASSERT_EQ(view->ZoomFactor(), 0.5);
    ASSERT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));

    // The menu names the new levels with their mnemonics, and Actual size its key.
    auto* bar = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList texts;
    for (QAction* a : bar->findChildren<QAction*>())
        texts << a->text() + (a->shortcut().isEmpty() ? QString() : u'\t' + a->shortcut().toString());
    EXPECT_TRUE(texts.contains("&View"));
    EXPECT_TRUE(texts.contains("&Fit"));
    EXPECT_TRUE(texts.contains("&Actual size\tCtrl+0")) << texts.join(", ").toStdString();

    QWindow* window = widget->window()->windowHandle();
    auto at = [&](int x, int y) { return widget->mapTo(widget->window(), local(x, y).toPoint()); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(20, 30));
    for (int x = 25; x <= 80; x += 5)
        QTest::mouseMove(window, at(x, 30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(80, 30));

    // Window row 30 is canvas row 60; window x 20..80 is canvas x 40..160.
    ASSERT_TRUE(WaitFor([&] { return pic.ReadPixel(100, 60) == RGB(0, 0, 0); }));
    for (int x = 40; x <= 160; ++x)
        EXPECT_EQ(pic.ReadPixel(x, 60), RGB(0, 0, 0)) << x;
    EXPECT_EQ(pic.ReadPixel(100, 30), RGB(0xFF, 0xFF, 0xFF)) << "drawn at window coordinates";
    EXPECT_EQ(pic.ReadPixel(100, 61), RGB(0xFF, 0xFF, 0xFF));
    // Window (50, 30) shows canvas 100..101 by 60..61: two black pixels and two white.
    ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
    if (widget->devicePixelRatioF() == 1.0) {
        QImage shot = widget->grab().toImage();
        EXPECT_EQ(shot.pixel(origin.x + 50, origin.y + 30) & 0xFFFFFF, 0x808080u);
    }

    view->GetDocument()->SetModifiedFlag(false);
    app.reset();
}
