// daubery: the real window by default; `--headless --script FILE` runs a script on the
// in-memory window system.
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/daubery_app.h"
#include "platform/framework/translation.h"
#include "script/script_runner.h"
#ifdef DAUBERY_HAVE_QT
#include "platform/qt/qt_window_system.h"
#endif

namespace {
const char kUsage[] =
    "Usage: daubery [OPTION...] [PICTURE]\n"
    "A small raster paint program for BMP, JPEG, PNG, WebP, TIFF and GIF pictures\n"
    "(HEIC and AVIF photos and icons open too).\n"
    "\n"
    "  PICTURE                     open this picture (a running Daubery opens it instead)\n"
    "  --headless --script FILE    run a script on the in-memory window system, without a\n"
    "                              window (FILE - reads standard input); see the README\n"
    "  --language LANG             with --headless: show the texts in LANG (de, fr, es, it,\n"
    "                              pt_BR, pl, ru, ja, zh_CN); headless runs are English\n"
    "                              otherwise, the window follows the desktop's language\n"
    "  --reset                     start with the default settings (they are written at exit)\n"
    "  --help                      show this help and exit\n"
    "  --version                   show the version and exit\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME, -display NAME, -reverse) are passed on.\n";

// Options Qt takes itself, with the number of words after them.
int QtOptionWords(const std::string& arg)
{
    static const char* const withValue[] = {"-platform",     "-style",       "-display",
                                            "-session",      "-plugin",      "-qwindowgeometry",
                                            "-qwindowtitle", "-qwindowicon", "-stylesheet"};
    for (const char* o : withValue)
        if (arg == o)
            return 1;
    return arg == "-reverse" || arg == "-nograb" || arg == "-dograb" || arg == "-sync" ? 0 : -1;
}

// The command line before any window: help, version, unknown options. Returns the exit
// status to end with, or -1 to go on.
int CheckOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--")
            return -1;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "daubery " << DAUBERY_VERSION << "\n";
            return 0;
        }
        if (arg == "--headless" || arg == "--reset")
            continue;
        if (arg == "--script" || arg == "--language") {
            ++i;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            int words = QtOptionWords(arg);
            if (words < 0) {
                std::cerr << "daubery: unknown option " << arg << "\nTry 'daubery --help'.\n";
                return 2;
            }
            i += words;
        }
    }
    return -1;
}

int RunHeadless(int argc, char** argv)
{
    std::string script;
    std::string language;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            script = argv[i + 1];
        if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc)
            language = argv[i + 1];
    }
    if (script.empty()) {
        std::cerr << "usage: daubery --headless --script FILE   (FILE - reads standard input)\n";
        return 2;
    }
    // English unless asked: a script's results do not depend on the desktop it runs on.
    if (!language.empty() && !UseLanguage(language)) {
        std::cerr << "daubery: no translation into " << language << "\n";
        return 2;
    }
    ScriptRunner::EndSessionOnSignals();
    if (script == "-") {
        ScriptRunner runner(std::cin, std::cout, std::cerr);
        return runner.Run();
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "cannot read the script " << script << "\n";
        return 2;
    }
    ScriptRunner runner(in, std::cout, std::cerr);
    return runner.Run();
}
} // namespace

int main(int argc, char** argv)
{
    // A write past a file-size limit then fails like any other write, and the save that
    // made it says so instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    if (int code = CheckOptions(argc, argv); code >= 0)
        return code;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            return RunHeadless(argc, argv);
#ifdef DAUBERY_HAVE_QT
    if (!QtDisplayAvailable()) {
        std::cerr << "No display to open a window on; run headless instead: " << argv[0]
                  << " --headless --script FILE (see README.md)\n";
        return 2;
    }
    return RunApplicationInQt(argc, argv, [] { return std::make_unique<CDauberyApp>(); });
#else
    std::cerr << "This build has no window system; run it headless: daubery --headless --script FILE\n";
    return 2;
#endif
}
