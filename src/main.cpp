// daubery: the real window by default; `--headless --script FILE` runs a script on the
// in-memory window system.
#include <algorithm>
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
struct OptionHelp {
    const char* option;
    const char* help; // lines after the first go below it, in its column
};
const OptionHelp kOptions[] = {
    {"PICTURE", TrLater("open this picture (a running Daubery opens it instead)")},
    {"--headless --script FILE", TrLater("run a script on the in-memory window system, without a\n"
                                         "window (FILE - reads standard input); see the README")},
    {"--language LANG", TrLater("with --headless: show the texts in LANG (de, fr, es, it,\n"
                                "pt_BR, pl, ru, ja, zh_CN); headless runs are English\n"
                                "otherwise, the window follows the desktop's language")},
    {"--reset", TrLater("start with the default settings (they are written at exit)")},
    {"--help", TrLater("show this help and exit")},
    {"--version", TrLater("show the version and exit")},
};

std::string Usage()
{
    std::string text = std::string(Tr("Usage: daubery [OPTION...] [PICTURE]")) + "\n" +
                       Tr("A small raster paint program for BMP, JPEG, PNG, WebP, TIFF and GIF pictures\n"
                          "(HEIC and AVIF photos and icons open too).") +
                       "\n\n";
    constexpr std::size_t kColumn = 28;
    for (const OptionHelp& o : kOptions) {
        std::string option = o.option;
        option.resize(std::max(kColumn, option.size() + 1), ' ');
        const std::string help = Tr(o.help);
        std::size_t start = 0;
        for (bool first = true; start <= help.size(); first = false) {
            const std::size_t end = std::min(help.find('\n', start), help.size());
            text +=
                "  " + (first ? option : std::string(kColumn, ' ')) + help.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return text + "\n" +
           Tr("Qt's own options (-platform NAME, -style NAME, -display NAME, -reverse) are passed on.") +
           "\n";
}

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
            std::cout << Usage();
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
                std::cerr << Fill(Tr("daubery: unknown option %s"), {arg}) << "\n"
                          << Tr("Try 'daubery --help'.") << "\n";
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
    // The window and its command line speak the desktop's language; a headless run stays
    // English unless its --language says otherwise.
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || std::strcmp(argv[i], "--headless") == 0;
    if (!headless)
        UseDesktopLanguage();
    if (int code = CheckOptions(argc, argv); code >= 0)
        return code;
    if (headless)
        return RunHeadless(argc, argv);
#ifdef DAUBERY_HAVE_QT
    if (!QtDisplayAvailable()) {
        std::cerr << Fill(Tr("No display to open a window on; run headless instead: %s --headless --script "
                             "FILE (see README.md)"),
                          {argv[0]})
                  << "\n";
        return 2;
    }
    return RunApplicationInQt(argc, argv, [] { return std::make_unique<CDauberyApp>(); });
#else
    std::cerr << "This build has no window system; run it headless: daubery --headless --script FILE\n";
    return 2;
#endif
}
