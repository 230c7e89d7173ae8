// The Qt 6 Widgets window system, the one users run: real windows showing the
// framework's surfaces, with mouse, pen and touch as the stylus. This header is free
// of Qt so that program code can start it.
#pragma once

#include <functional>
#include <memory>

#include "platform/framework/window_system.h"

class CWinApp;
class QWidget;

// Creates the Qt application object (once per process) and the window system on it.
// Qt's own options are taken out of argc/argv.
std::unique_ptr<IWindowSystem> CreateQtWindowSystem(int& argc, char** argv);

// Reads the desktop's high-contrast setting and the toolkit's palette again: windows
// made afterwards take their colours (see platform/qt/desktop_colors.h).
void TakeDesktopColors();

// False when Qt would find no screen to open: neither DISPLAY nor WAYLAND_DISPLAY is
// set and QT_QPA_PLATFORM names no platform that runs without one.
bool QtDisplayAvailable();

// The widget that shows a top-level window's client area (for tests that drive the
// real widgets), or null when `ws` is not the Qt window system or `top` has none.
QWidget* QtClientWidget(IWindowSystem* ws, CWnd* top);

// The platform's start-up around an application object: creates the window system,
// hands over to a running instance of the same program file (this process then ends
// with 0), runs InitInstance and the message loop, and lets later starts raise the
// main window. Returns the exit code; 1 when InitInstance fails, 2 without a display.
int RunApplicationInQt(int& argc, char** argv, const std::function<std::unique_ptr<CWinApp>()>& makeApp);
