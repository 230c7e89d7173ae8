// Forty random changes made in the real window with the mouse, the tools and the menu,
// then Undo from the Edit menu all the way back and Redo (its menu item, Ctrl+Y and
// Ctrl+Shift+Z in turn) all the way forward: every state comes back pixel for pixel.
#include <QAction>
#include <QMenuBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"

namespace {

QAction* Item(QMenuBar* bar, const QString& text)
{
    for (QAction* a : bar->findChildren<QAction*>())
        if (ShownText(a) == text)
            return a;
    return nullptr;
}

std::vector<BYTE> Rows(const CDIBSectionLite& picture)
{
    return std::vector<BYTE>(picture.m_pBits, picture.m_pBits + picture.RowBytes());
}

} // namespace

TEST(QtHistoryWalk, FortyRandomChangesUndoAndRedoPixelForPixel)
{
    QtProgram program;
    ASSERT_TRUE(program.Start());
    CMainFrame* frame = program.frame;
    QWidget* widget = program.widget;
    QWindow* window = widget->window()->windowHandle();
    auto* bar = widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* undo = Item(bar, "Undo");
    QAction* redo = Item(bar, "Redo");
    QAction* flipH = Item(bar, "Flip Horizontal");
    QAction* flipV = Item(bar, "Flip Vertical");
    ASSERT_TRUE(undo && redo && flipH && flipV);
    auto* doc = static_cast<CDauberyDoc*>(frame->GetActiveDocument());
    const CPoint origin = frame->View()->ClientOriginInTop();
    const int w = doc->m_picture.Width(), h = doc->m_picture.Height();

    std::mt19937 random(40);
    auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
    auto at = [&](int x, int y) {
        return widget->mapTo(widget->window(), QPoint(origin.x + x, origin.y + y));
    };
    auto drag = [&](int steps) {
        QTest::mousePress(window, Qt::LeftButton, {}, at(pick(0, w - 1), pick(0, h - 1)));
        QPoint last;
        for (int i = 0; i < steps; ++i)
            QTest::mouseMove(window, last = at(pick(0, w - 1), pick(0, h - 1)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, last);
    };
    const UINT strokeTools[] = {ID_TOOL_PEN,  ID_TOOL_BRUSH,     ID_TOOL_ERASER,
                                ID_TOOL_AIR,  ID_TOOL_SMOOTH,    ID_TOOL_LINE,
                                ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE};

    std::vector<std::vector<BYTE>> states{Rows(doc->m_picture)};
    constexpr int kChanges = 40;
    for (int i = 0; i < kChanges; ++i) {
        frame->OnCommand(ID_COLOR_FIRST + pick(0, 27), 0);
        const int kind = i % 12;
        if (kind < 9) {
            frame->OnCommand(strokeTools[kind], 0);
            drag(kind >= 5 ? 2 : 6);
        } else if (kind == 9) {
            frame->OnCommand(ID_TOOL_FILL, 0);
            const QPoint p = at(pick(0, w - 1), pick(0, h - 1));
            QTest::mousePress(window, Qt::LeftButton, {}, p);
            QTest::mouseRelease(window, Qt::LeftButton, {}, p);
        } else {
            (kind == 10 ? flipH : flipV)->trigger();
        }
        ASSERT_TRUE(WaitFor([&] { return doc->m_history.UndoCount() == std::size_t(i + 1); }))
            << "change " << i;
        states.push_back(Rows(doc->m_picture));
    }
    for (int i = kChanges - 1; i >= 0; --i) {
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        ASSERT_TRUE(WaitFor([&] { return doc->m_history.UndoCount() == std::size_t(i); })) << "undo " << i;
        ASSERT_TRUE(Rows(doc->m_picture) == states[i]) << "undo to " << i;
    }
    EXPECT_FALSE(doc->IsModified()) << "back to the new picture";
    for (int i = 1; i <= kChanges; ++i) {
        ASSERT_TRUE(WaitFor([&] { return redo->isEnabled(); }));
        if (i % 3 == 0)
            redo->trigger();
        else if (i % 3 == 1)
            QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(WaitFor([&] { return Rows(doc->m_picture) == states[i]; })) << "redo to " << i;
    }
    EXPECT_FALSE(redo->isEnabled());
    doc->SetModifiedFlag(false);
}
