/*
 * Drives the started program through its Qt window with synthetic mouse and key events, then
 * checks the screen, the menu, the clipboard and the text box. Each test holds its own QtProgram,
 * whose Start must succeed before the frame and widget are used. Input enters at the top-level
 * QWindow and passes through Qt's dispatch. Effects may come later, so checks on painting, menu
 * state and the clipboard poll with WaitFor, which runs the event loop. Each test ends by clearing
 * the modified flag and then destroying the program.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/edit_ctrl.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"

namespace {
// Searches children at any depth, so entries inside submenus are found too. The first action whose
// shown text matches wins, and null means no match.
QAction* MenuAction(QMenuBar* bar, const QString& text)
{
    for (QAction* a : bar->findChildren<QAction*>())
        if (ShownText(a) == text)
            return a;
    return nullptr;
}
} // namespace

TEST(QtProgramTest, AStrokeWithTheMouseLandsOnTheScreenAndCanBeUndone)
{
    QtProgram program;
    ASSERT_TRUE(program.Start());
    auto& app = program.app;
    CMainFrame* frame = program.frame;
    QWidget* widget = program.widget;
    EXPECT_EQ(widget->window()->windowHandle()->title(), "Untitled");

    auto* bar = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << ShownText(a);
    EXPECT_EQ(menus, QStringList({"File", "Edit", "View", "Options", "About"}));
    QAction* undo = MenuAction(bar, "Undo");
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !undo->isEnabled(); }));

    CPoint origin = frame->View()->ClientOriginInTop();
    QPoint from(origin.x + 20, origin.y + 30), to(origin.x + 80, origin.y + 30);
    QWindow* window = widget->window()->windowHandle();
    // The events go to the top-level window, while the stroke is planned in client widget
    // coordinates, so each point is mapped first.
    auto at = [&](QPoint p) { return widget->mapTo(widget->window(), p); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(from));
    for (int x = from.x() + 5; x <= to.x(); x += 5)
        QTest::mouseMove(window, at(QPoint(x, from.y())));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(to));

    // Counts the near-black pixels (gray below 64) on the stroke's row, both ends included: x from
    // 20 to 80 past the view's origin gives 61 for an unbroken line.
    auto inkAlongTheStroke = [&] {
        QImage shot = widget->grab().toImage();
        int dark = 0;
        for (int x = from.x(); x <= to.x(); ++x)
            dark += qGray(shot.pixel(x, from.y())) < 64;
        return dark;
    };
    ASSERT_TRUE(WaitFor([&] { return inkAlongTheStroke() == to.x() - from.x() + 1; }));
    QImage shot = widget->grab().toImage();
    // Ten rows below the stroke the canvas is still white, so the dark count does not come from a
    // window that is dark all over.
    EXPECT_EQ(shot.pixel(from.x(), from.y() + 10) & 0xFFFFFF, 0xFFFFFFu);

    ASSERT_TRUE(WaitFor([&] { return undo->isEnabled(); }));
    undo->trigger();
    EXPECT_TRUE(WaitFor([&] { return inkAlongTheStroke() == 0; }));

    frame->View()->GetDocument()->SetModifiedFlag(false);
    app.reset();
    EXPECT_EQ(QtClientWidget(&QtSystem(), frame), nullptr);
}

// In the real window the text box keeps Ctrl+A, the clipboard keys and Delete: they go
// through Qt's key events and the desktop clipboard, not the picture commands.
TEST(QtProgramTest, TheTextBoxTakesTheEditingKeysAndTheDesktopClipboard)
{
    QtProgram program;
    ASSERT_TRUE(program.Start());
    auto& app = program.app;
    CMainFrame* frame = program.frame;
    QWidget* widget = program.widget;
    ASSERT_TRUE(DragTextBox(frame, widget));
    QWindow* window = widget->window()->windowHandle();
    CEdit* box = frame->View()->m_pTextEdit;

    for (QChar c : QString("hi there"))
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return QGuiApplication::clipboard()->text() == "hi there"; }));
    QTest::keyClick(window, Qt::Key_Delete);
    EXPECT_EQ(box->GetWindowText(), "");
    // The same box must still be open: Delete emptied its text and did not remove the box itself.
    ASSERT_EQ(frame->View()->m_pTextEdit, box) << "Delete did not clear the selection";
    QGuiApplication::clipboard()->setText("from elsewhere");
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->GetWindowText(), "from elsewhere");

    frame->View()->GetDocument()->SetModifiedFlag(false);
    app.reset();
}
