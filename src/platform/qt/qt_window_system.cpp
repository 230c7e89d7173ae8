/*
 * Brings the program up on Qt, from the check for a display to the exit code. RunApplicationInQt
 * makes the window system and registers it with Framework, then either gives this start's picture
 * to a running instance or builds the CWinApp and runs it here. The order matters: the display
 * check comes before QApplication, the language after it, and the window system stays registered
 * for as long as the app exists.
 */
#include "platform/qt/qt_window_system.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/framework/app.h"
#include "platform/framework/command_line.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"
#include "platform/framework/wnd.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_translations.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/surface_widget.h"
#include "platform/qt/top_level_window.h"

namespace {
bool EnvSet(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}
} // namespace

// An application object that exists already is left as it is, and the backend then gets a null
// pointer instead of ownership. QApplication keeps references to argc and argv, so both must
// outlive the returned object.
std::unique_ptr<IWindowSystem> CreateQtWindowSystem(int& argc, char** argv)
{
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        // Every stylus sample counts: a fast stroke must not lose its corners.
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
        QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
        app = std::make_unique<QApplication>(argc, argv);
        // Wayland compositors and task bars find the desktop entry and icon by this name.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.daubery.Daubery"));
        QApplication::setQuitOnLastWindowClosed(false);
    }
    TakeDesktopColors();
    return std::make_unique<QtBackend>(std::move(app));
}

// Asked before QApplication is made, since Qt aborts the process when no platform plugin starts. A
// non-empty QT_QPA_PLATFORM decides alone, and one usable entry of its ";" list is enough: with
// "wayland;xcb" and only DISPLAY set, the first entry fails and the second answers true.
bool QtDisplayAvailable()
{
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    if (requested && *requested) {
        std::string list = requested;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(';', start);
            std::string entry =
                list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The options after ":" are dropped, so "vnc:size=800x600" is compared as "vnc".
            std::string name = entry.substr(0, entry.find(':'));
            if (name == "offscreen" || name == "minimal" || name == "minimalegl" || name == "vnc" ||
                name == "linuxfb" || name == "eglfs" || name == "vkkhrdisplay")
                return true;
            if (name == "xcb" && EnvSet("DISPLAY"))
                return true;
            if (name.rfind("wayland", 0) == 0 && EnvSet("WAYLAND_DISPLAY"))
                return true;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return false;
    }
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
}

// Null when `ws` is null or another kind of window system, or when the backend has no window for
// `top`.
QWidget* QtClientWidget(IWindowSystem* ws, CWnd* top)
{
    auto* backend = dynamic_cast<QtBackend*>(ws);
    TopLevelWindow* window = backend ? backend->WindowOf(top) : nullptr;
    return window ? window->Surface() : nullptr;
}

// Returns 2 without a display, 1 when a running instance refuses the request or InitInstance
// fails, 0 after a hand-over that was taken, else what Run returns.
int RunApplicationInQt(int& argc, char** argv, const std::function<std::unique_ptr<CWinApp>()>& makeApp)
{
    if (!QtDisplayAvailable()) {
        std::fprintf(stderr,
                     "daubery: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run it headless: daubery --headless --script FILE\n");
        return 2;
    }
    // QApplication takes the options it knows, such as -platform, out of argc and argv, so the
    // arguments read below are the ones it left.
    std::unique_ptr<IWindowSystem> ws = CreateQtWindowSystem(argc, argv);
    // After Qt's start, which sets the locale from the environment once more.
    UseDesktopLanguage();
    InstallQtTranslations();
    Framework::SetWindowSystem(ws.get());
    SingleInstance instance(QCoreApplication::applicationFilePath().toStdString());
    // The picture this start names goes to a running instance with its full path, as
    // that one's working folder may differ; the launcher's token lets it come forward.
    HandOver request;
    const std::string picture = PictureArgument(std::vector<std::string>(argv + 1, argv + argc));
    if (!picture.empty())
        request.files.push_back(
            QFileInfo(QString::fromLocal8Bit(picture.c_str())).absoluteFilePath().toStdString());
    request.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
    const std::string named = request.files.empty() ? "the request" : request.files.front();
    instance.SetHandOver(std::move(request));
    int code = 0;
    if (instance.HandOverToRunningInstance()) {
        if (instance.HandOverRefused()) {
            std::fprintf(stderr, "daubery: the running Daubery is ending and could not take %s\n",
                         named.c_str());
            code = 1;
        }
    } else {
        std::unique_ptr<CWinApp> app = makeApp();
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i)
            args.emplace_back(argv[i]);
        app->SetArguments(std::move(args));
        if (app->InitInstance()) {
            // Two instances side by side are never silent.
            if (instance.OtherInstanceUnanswered()) {
                std::fprintf(stderr, "daubery: another instance is running but does not answer\n");
                AfxMessageBox(
                    Tr("Another Daubery is running but does not answer; this one runs on its own."));
            }
            auto* backend = static_cast<QtBackend*>(ws.get());
            // The handler keeps a bare backend pointer; `instance` is declared after `ws` and so
            // is destroyed before it.
            instance.ListenForOtherInstances(
                [backend](const HandOver& h) { return backend->TakeHandOver(h); });
            code = app->Run();
        } else {
            code = 1;
        }
    }
    Framework::SetWindowSystem(nullptr);
    return code;
}
