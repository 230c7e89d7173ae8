/*
 * Installs the window system before the application is constructed and started, and runs one idle
 * pass before returning it.
 */
#include "app/program.h"

#include "platform/framework/window_system.h"

std::unique_ptr<CDauberyApp> StartDaubery(IWindowSystem& ws, const std::vector<std::string>& args)
{
    Framework::SetWindowSystem(&ws);
    auto app = std::make_unique<CDauberyApp>();
    app->SetArguments(args);
    if (!app->InitInstance())
        return nullptr;
    Framework::Idle();
    return app;
}
