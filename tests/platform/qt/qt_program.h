// The whole program started in the Qt window, for tests that drive it as a user would.
#pragma once

#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "ids/daubery_ids.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"

struct QtProgram {
    std::unique_ptr<CDauberyApp> app;
    CMainFrame* frame = nullptr;
    QWidget* widget = nullptr;

    // False when the program does not start or its window never shows with its first
    // paint done.
    // `args` are the command line's words after the program's name.
    bool Start(std::vector<std::string> args = {})
    {
        QtSystem();
        app = std::make_unique<CDauberyApp>();
        app->SetArguments(std::move(args));
        if (!app->InitInstance())
            return false;
        frame = static_cast<CMainFrame*>(app->m_pMainWnd);
        widget = frame ? QtClientWidget(&QtSystem(), frame) : nullptr;
        return widget && WaitFor([&] { return widget->isVisible() && !frame->HasInvalidArea(); });
    }
};

// Chooses the text tool and drags a text box on the picture from (10, 10) to (150, 60)
// of the view; false when no box opens. The drag runs the tracker's own loop, which
// takes the moves and the lift.
inline bool DragTextBox(CMainFrame* frame, QWidget* widget)
{
    frame->OnCommand(ID_TOOL_TEXT, 0);
    const CPoint origin = frame->View()->ClientOriginInTop();
    QWindow* window = widget->window()->windowHandle();
    auto at = [&](int x, int y) {
        return widget->mapTo(widget->window(), QPoint(origin.x + x, origin.y + y));
    };
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(window, at(60, 30));
        QTest::mouseMove(window, at(150, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(150, 60));
    });
    QTest::mousePress(window, Qt::LeftButton, {}, at(10, 10));
    return WaitFor([&] { return frame->View()->m_pTextEdit != nullptr; });
}
