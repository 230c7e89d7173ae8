// Forty random changes made in the real window with the mouse, the keys, the tools and
// the menu (strokes, shapes, fills, flips, a moved selection, a placed paste, a text box
// drawn in), then Undo from the Edit menu all the way back and Redo (its menu item, Ctrl+Y and
// Ctrl+Shift+Z in turn) all the way forward: every state comes back pixel for pixel.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/rect_tracker.h"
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
    // A random point, y drawn before x: in at(pick(), pick()) the order would be the
    // compiler's, and gcc and clang would walk differently.
    auto randomAt = [&](int x0, int x1, int y0, int y1) {
        const int y = pick(y0, y1);
        const int x = pick(x0, x1);
        return at(x, y);
    };
    // The moves and the lift come from a timer, so that a press that runs a tracker's
    // own loop (a selection, a piece being moved, the text box) gets them inside it.
    auto dragThrough = [&](const std::vector<QPoint>& points) {
        bool lifted = false;
        QTimer::singleShot(0, [&] {
            for (std::size_t i = 1; i < points.size(); ++i)
                QTest::mouseMove(window, points[i]);
            QTest::mouseRelease(window, Qt::LeftButton, {}, points.back());
            lifted = true;
        });
        QTest::mousePress(window, Qt::LeftButton, {}, points.front());
        ASSERT_TRUE(WaitFor([&] { return lifted; }));
    };
    auto drag = [&](int steps) {
        std::vector<QPoint> points{randomAt(0, w - 1, 0, h - 1)};
        for (int i = 0; i < steps; ++i)
            points.push_back(randomAt(0, w - 1, 0, h - 1));
        dragThrough(points);
    };
    auto tap = [&](QPoint p) { dragThrough({p, p}); };
    // The selection's frame, in the view's pixels (the picture's, at actual size).
    auto selected = [&] {
        CRectTracker* tracker = frame->View()->m_pTracker;
        return tracker ? CRect(tracker->m_rect) : CRect();
    };
    QImage piece(14, 11, QImage::Format_RGB32);
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            piece.setPixel(x, y, qRgb(x * 18, y * 23, 200));
    const UINT strokeTools[] = {ID_TOOL_PEN,  ID_TOOL_BRUSH,     ID_TOOL_ERASER,
                                ID_TOOL_AIR,  ID_TOOL_SMOOTH,    ID_TOOL_LINE,
                                ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE};

    std::vector<std::vector<BYTE>> states{Rows(doc->m_picture)};
    constexpr int kChanges = 40;
    for (int i = 0; i < kChanges; ++i) {
        // Any colour but white (slot 14): a white stroke over the white picture may change nothing.
        const int slot = pick(0, 26);
        frame->OnCommand(ID_COLOR_FIRST + (slot < 14 ? slot : slot + 1), 0);
        const int kind = i % 15;
        if (kind < 9) {
            frame->OnCommand(strokeTools[kind], 0);
            drag(kind >= 5 ? 2 : 6);
        } else if (kind == 9) {
            frame->OnCommand(ID_TOOL_FILL, 0);
            tap(randomAt(0, w - 1, 0, h - 1));
        } else if (kind < 12) {
            (kind == 10 ? flipH : flipV)->trigger();
        } else if (kind == 12) {
            // A piece selected, lifted and moved twice; the next tool places it: one step.
            frame->OnCommand(ID_TOOL_SELECT, 0);
            const int x = pick(0, w - 40), y = pick(0, h - 40);
            dragThrough({at(x, y), at(x + 15, y + 15), at(x + 30, y + 30)});
            dragThrough(
                {at(x + 10, y + 10), at(x + 10 + pick(-20, 20), y + 10), randomAt(10, w - 10, 10, h - 10)});
            const CRect placed = selected();
            ASSERT_FALSE(placed.IsRectEmpty()) << "change " << i;
            dragThrough({at(placed.left + 5, placed.top + 5), randomAt(10, w - 10, 10, h - 10)});
            frame->OnCommand(ID_TOOL_PEN, 0);
        } else if (kind == 13) {
            // Pasted from the desktop's clipboard, dragged, placed.
            QGuiApplication::clipboard()->setImage(piece);
            frame->OnCommand(ID_EDIT_PASTE, 0);
            ASSERT_TRUE(WaitFor([&] { return !selected().IsRectEmpty(); })) << "change " << i;
            const CRect placed = selected();
            dragThrough({at(placed.left + 3, placed.top + 3), randomAt(10, w - 10, 10, h - 10)});
            frame->OnCommand(ID_TOOL_PEN, 0);
        } else {
            // A text box typed into with the keys, drawn in by a tap of the selection tool
            // outside it.
            frame->OnCommand(ID_TOOL_TEXT, 0);
            const int x = pick(0, w - 120), y = pick(0, h - 60);
            dragThrough({at(x, y), at(x + 50, y + 20), at(x + 110, y + 50)});
            ASSERT_TRUE(WaitFor([&] { return frame->View()->m_pTextEdit != nullptr; })) << "change " << i;
            for (char c : std::string("Hi"))
                QTest::keyClick(window, c);
            frame->OnCommand(ID_TOOL_SELECT, 0);
            tap(at(x > w / 2 ? 2 : w - 3, y > h / 2 ? 2 : h - 3));
        }
        ASSERT_TRUE(WaitFor([&] { return doc->m_history.UndoCount() == std::size_t(i + 1); }))
            << "change " << i;
        states.push_back(Rows(doc->m_picture));
        EXPECT_TRUE(states[i + 1] != states[i])
            << "change " << i << " changed nothing; the walk would not see it";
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
