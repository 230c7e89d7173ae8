// The whole program started in the Qt window, for tests that drive it as a user would.
#pragma once

#include <memory>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "qt_test_support.h"

struct QtProgram {
    std::unique_ptr<CDauberyApp> app;
    CMainFrame* frame = nullptr;
    QWidget* widget = nullptr;

    // False when the program does not start or its window never shows with its first
    // paint done.
    bool Start()
    {
        QtSystem();
        app = std::make_unique<CDauberyApp>();
        if (!app->InitInstance())
            return false;
        frame = static_cast<CMainFrame*>(app->m_pMainWnd);
        widget = frame ? QtClientWidget(&QtSystem(), frame) : nullptr;
        return widget && WaitFor([&] { return widget->isVisible() && !frame->HasInvalidArea(); });
    }
};
