// The whole program started in the Qt window, for tests that drive it as a user would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "qt_test_support.h"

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
