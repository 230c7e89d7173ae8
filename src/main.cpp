// daubery: the real window by default; `--headless --script FILE` runs a script on the
// in-memory window system.
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/daubery_app.h"
#include "script/script_runner.h"
#ifdef DAUBERY_HAVE_QT
#include "platform/qt/qt_window_system.h"
#endif

namespace {
int RunHeadless(int argc, char** argv)
{
    std::string script;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            script = argv[i + 1];
    if (script.empty()) {
        std::cerr << "usage: daubery --headless --script FILE   (FILE - reads standard input)\n";
        return 2;
    }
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
