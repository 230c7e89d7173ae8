#include "app/program.h"

#include <algorithm>

#include "platform/framework/window_system.h"

std::unique_ptr<CDauberyApp> StartDaubery(IWindowSystem& ws, const std::vector<std::string>& args)
{
    Framework::SetWindowSystem(&ws);
    auto app = std::make_unique<CDauberyApp>();
    CSize screen = ws.ScreenSize();
    // A window that fits the screen, in the portrait shape the program was made for.
    if (screen.cx > 0 && screen.cy > 0 && !ws.IsHeadless()) {
        app->m_nStartHeight = std::max(480, std::min(900, static_cast<int>(screen.cy) - 120));
        app->m_nStartWidth = std::max(480, std::min(1200, app->m_nStartHeight * 3 / 4 + 120));
    }
    app->SetArguments(args);
    if (!app->InitInstance())
        return nullptr;
    Framework::Idle();
    return app;
}

int RunDaubery(IWindowSystem& ws, const std::vector<std::string>& args)
{
    std::unique_ptr<CDauberyApp> app = StartDaubery(ws, args);
    if (!app) {
        Framework::SetWindowSystem(nullptr);
        return 1;
    }
    int code = app->Run();
    app.reset();
    Framework::SetWindowSystem(nullptr);
    return code;
}
