/*
 * Plays a text script against the program through a headless window system. NextLine reads a line,
 * SplitScriptLine cuts it into words, and Execute turns them into framework input, queued dialog
 * answers, or output such as state lines and pictures. NextLine is also the window system's event
 * source, so a loop that the program starts while handling one line pulls the following lines
 * itself, and Execute can be entered again before it has returned. The parts of a tap or drag wait
 * in m_pending, which is emptied before another line is read. A bad line throws ScriptError, which
 * ends the run in Run with the line's number.
 */
#include "script/script_runner.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "canvas/alpha_dib.h"
#include "canvas/packed_dib.h"
#include "document/daubery_doc.h"
#include "document/image_formats.h"
#include "ids/daubery_ids.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/translation.h"
#include "platform/headless/headless_window_system.h"
#include "script/command_names.h"
#include "script/json_writer.h"
#include "script/png_screenshot.h"
#include "tools/tool_random.h"
#include "view/daubery_view.h"

namespace {
// Written by the signal handler and read in NextLine. A volatile sig_atomic_t is a type the
// language lets a handler set.
volatile std::sig_atomic_t g_sessionEndSignal = 0;

// Run catches it as a std::exception and prints its text after the line number, so messages don't
// name the line themselves.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int ToInt(const std::string& s)
{
    // Takes the number of characters stoi read. stoi stops at the first one that doesn't fit, so
    // `12px` gives 12 with `used` at 2, and the comparison with the word's length of 4 refuses it.
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (...) {
        // Text without a number and a number too large for int both end here, with the same
        // message.
        throw ScriptError("not a number: " + s);
    }
    if (used != s.size())
        throw ScriptError("not a number: " + s);
    return v;
}

// A command id as a number or by its name (ID_EDIT_UNDO).
UINT CommandId(const std::string& word)
{
    // The first character decides: a digit or a minus sign means a number, anything else a name.
    // An empty word goes on to ToInt, which refuses it.
    if (!word.empty() && (word[0] < '0' || word[0] > '9') && word[0] != '-') {
        if (UINT id = CommandIdByName(word))
            return id;
        throw ScriptError("no command named " + word);
    }
    return static_cast<UINT>(ToInt(word));
}

} // namespace

// Cuts a line at spaces, tabs and carriage returns. Quotes protect blanks but don't end a word, so
// `a"b c"d` is the single word `ab cd`.
std::vector<std::string> SplitScriptLine(const std::string& line)
{
    std::vector<std::string> words;
    std::string cur;
    // Kept apart from `cur` because a word may be empty: `""` sets it without adding a character,
    // and the empty word is still stored.
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            inWord = true;
            // Moves the same `i` as the outer loop and stops on the closing quote, which the outer
            // loop's own step then passes.
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    char e = line[++i];
                    // `\n` becomes a line break; after a backslash any other character stands for
                    // itself, which is how a quote or a backslash gets into a quoted word.
                    cur += e == 'n' ? '\n' : e;
                } else {
                    cur += line[i];
                }
            }
            // The inner loop reaches the end of the line only when it met no closing quote.
            if (i >= line.size())
                throw ScriptError("unterminated quote");
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord)
                words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(cur);
    return words;
}

ScriptRunner::ScriptRunner(std::istream& script, std::ostream& out, std::ostream& err)
    : m_in(script), m_out(out), m_err(err)
{
}

ScriptRunner::~ScriptRunner()
{
    // The program goes first, while the window system is still registered for whatever its
    // destructors call. The registration is then cleared before the window system is deleted, so
    // the framework isn't left holding a dead pointer.
    delete m_app;
    FrameworkState::Get().posted.clear();
    Framework::SetWindowSystem(nullptr);
    delete m_ws;
    // The next script starts in English, as this one did.
    UseLanguage("C");
}

// Runs a line's events in order, with an idle pass between them but none after the last. They go
// through the shared queue rather than a local loop so that NextLine can hand them to a loop that
// one of them starts.
void ScriptRunner::Deliver(std::vector<std::function<void()>> events)
{
    for (auto& e : events)
        m_pending.push_back(std::move(e));
    while (!m_pending.empty()) {
        // Moved out and popped before it runs: the event may start a loop that takes the rest from
        // the same queue through NextLine. The queue can therefore be empty when `e` returns,
        // which is why its state is tested again each time.
        auto e = std::move(m_pending.front());
        m_pending.pop_front();
        e();
        if (!m_pending.empty())
            Framework::Idle();
    }
}

// The event source: performs one event, signal or line and returns true, or returns false once the
// script has ended. Blank lines and comments are passed over without returning.
bool ScriptRunner::NextLine()
{
    // The rest of a line's own events (a tap's lift, a drag's moves) come first: a loop
    // of the program's own, such as a tracker's, started by the line's first event.
    if (!m_pending.empty()) {
        auto e = std::move(m_pending.front());
        m_pending.pop_front();
        e();
        return true;
    }
    std::string line;
    for (;;) {
        // A session-end signal is a line of its own, run between the script's lines.
        if (g_sessionEndSignal) {
            // Cleared before the delivery, so a signal that arrives while the program is handling
            // this one is noticed on the next call. With no program to tell, the signal is used up
            // without effect.
            g_sessionEndSignal = 0;
            if (m_started && m_app)
                Framework::DeliverSessionEnd();
            return true;
        }
        if (!std::getline(m_in, line)) {
            // The signal interrupts the wait for the next line; reading goes on after it.
            if (!g_sessionEndSignal)
                return false;
            // The interrupted read leaves the stream failed, and a failed stream reads nothing
            // more. The C library's own flags on stdin are reset as well, for a script that comes
            // from there.
            m_in.clear();
            std::clearerr(stdin);
            continue;
        }
        // Blank lines and comments are counted too, so an error names the line as an editor
        // numbers it.
        ++m_line;
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        Execute(SplitScriptLine(line));
        return true;
    }
}

void ScriptRunner::EndSessionOnSignals()
{
    // The word `struct` is needed, as a function of the same name hides the type.
    struct sigaction action {};
    // The handler only sets the flag; NextLine does the work later, outside the signal's context.
    // The lambda captures nothing, so it converts to a plain function pointer.
    action.sa_handler = [](int) { g_sessionEndSignal = 1; };
    sigemptyset(&action.sa_mask);
    // No restart: the signal must end the wait for the next line.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Returns 0 when the script ran to its end and 2 when an exception stopped it. The event source is
// set before the first line, because `start` itself may open a dialog that needs lines.
int ScriptRunner::Run()
{
    m_ws = new HeadlessWindowSystem;
    Framework::SetWindowSystem(m_ws);
    m_ws->SetEventSource([this] { return NextLine(); });
    try {
        // Lines before `start` run here; `start` runs the program's own loop, which
        // pulls the remaining lines.
        while (!m_started && NextLine()) {
        }
        if (m_started && m_app && m_app->m_pMainWnd)
            m_ws->RunMessageLoop();
        // Lines after the program ended (for example a final `state`).
        while (NextLine()) {
        }
    } catch (const std::exception& e) {
        // m_line is the last line read. If a loop started by an earlier line was reading, that is
        // the inner line, not the one that started the loop.
        m_err << "line " << m_line << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}

// The order of the tests matters: commands above needStarted work without a program, before
// `start` or after its end, and those below rely on a main window.
void ScriptRunner::Execute(const std::vector<std::string>& w)
{
    if (w.empty())
        return;
    const std::string& cmd = w[0];
    // `n` includes the command word, so need(3) asks for two arguments. Extra words aren't refused
    // here.
    auto need = [&](std::size_t n) {
        if (w.size() < n)
            throw ScriptError("too few arguments for " + cmd);
    };
    auto needStarted = [&] {
        if (!m_started || !m_app || !m_app->m_pMainWnd)
            throw ScriptError(cmd + " needs a running program");
    };
    if (cmd == "window") {
        need(3);
        m_windowW = ToInt(w[1]);
        m_windowH = ToInt(w[2]);
        // Lets Start tell a size the script asked for from the default, so that a settings file
        // overrides only the latter.
        m_windowGiven = true;
        return;
    }
    if (cmd == "screen") {
        need(3);
        m_screenW = ToInt(w[1]);
        m_screenH = ToInt(w[2]);
        // Before `start` this just sets the size; a running program is also told that its
        // surroundings changed.
        m_ws->SetScreenSize(CSize(m_screenW, m_screenH));
        if (m_started)
            Framework::DeliverSettingChange();
        return;
    }
    if (cmd == "settings") {
        need(2);
        if (m_started)
            throw ScriptError("settings must come before start");
        m_settingsPath = w[1];
        return;
    }
    if (cmd == "language") {
        need(2);
        if (m_started)
            throw ScriptError("language must come before start");
        if (!UseLanguage(w[1]))
            throw ScriptError("no translation into " + w[1]);
        return;
    }
    if (cmd == "start") {
        Start(w);
        return;
    }
    if (cmd == "state") {
        m_out << StateJson() << "\n";
        // Flushed at once, so a process that drives the script through a pipe can read the state
        // before it sends its next line.
        m_out.flush();
        return;
    }
    if (cmd == "answer") {
        Answer(w);
        return;
    }
    if (cmd == "clipboard") {
        Clipboard(w);
        return;
    }
    needStarted();
    auto* frame = static_cast<CMainFrame*>(m_app->m_pMainWnd);
    // While a selection's own loop holds the stylus, lines that would change the
    // document, the tool or the zoom are dropped, as the loop drops keys and menus.
    if (FrameworkState::Get().stylusGrab &&
        (cmd == "command" || cmd == "zoom" || cmd == "quit" || cmd == "wheel"))
        return;
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap" || cmd == "drag" || cmd == "hover" ||
        cmd == "leave") {
        Stylus(w, 0, false);
    } else if (cmd == "right-tap") {
        need(3);
        Framework::DeliverSecondaryPress(ActiveWindow(), POINT{ToInt(w[1]), ToInt(w[2])});
    } else if (cmd == "view") {
        need(2);
        // The stylus word is w[1] here, as in `view down 10 20`, so reading starts one word later
        // and the view's origin is added to the points.
        Stylus(w, 1, true);
    } else if (cmd == "key") {
        need(2);
        Key(w[1]);
    } else if (cmd == "type") {
        need(2);
        Framework::DeliverChar(ActiveWindow(), w[1]);
    } else if (cmd == "command") {
        need(2);
        // Goes straight to the frame's handler, whereas `menu` finds its item by its texts and
        // enters through the framework.
        frame->OnCommand(CommandId(w[1]), 0);
    } else if (cmd == "menu") {
        need(3);
        UINT id = frame->FindMenuItem(w[1], w[2]);
        if (!id)
            throw ScriptError("no menu item " + w[1] + " " + w[2]);
        Framework::DeliverMenuCommand(frame, id);
    } else if (cmd == "zoom") {
        need(2);
        const std::string& z = w[1];
        // Each level is paired with its divisor: 0.25 shows the picture at a quarter, a shrink of
        // 4. Levels are compared as text, so `0.50` is refused.
        static const std::pair<const char*, int> shrinks[] = {{"0.5", 2}, {"0.25", 4}, {"0.125", 8}};
        CDauberyView* v = frame->View();
        if (z == "1" || z == "2" || z == "4" || z == "8" || z == "16" || z == "32") {
            if (v)
                v->SetZoom(ToInt(z));
        } else if (z == "fit") {
            if (v)
                v->SetShrink(v->FitShrink());
        } else {
            auto it = std::find_if(std::begin(shrinks), std::end(shrinks),
                                   [&](const auto& s) { return z == s.first; });
            if (it == std::end(shrinks))
                throw ScriptError("zoom must be 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32 or fit");
            if (v)
                v->SetShrink(it->second);
        }
    } else if (cmd == "scroll") {
        need(3);
        if (CDauberyView* v = frame->View())
            v->ScrollToPosition(CPoint(ToInt(w[1]), ToInt(w[2])));
    } else if (cmd == "eraser-end") {
        need(2);
        // The pen turned over: its eraser end comes down before its stylus lines and
        // lifts after them, as the Qt window reports a tablet's eraser.
        if (w[1] != "down" && w[1] != "up")
            throw ScriptError("eraser-end takes down or up");
        Framework::DeliverPenEraser(frame, w[1] == "down");
    } else if (cmd == "drop") {
        // Each word after the command is one file, so a path with blanks needs quotes.
        need(2);
        // As the desktop hands files over: dropped on the window, or from a second start.
        Framework::DeliverOpenFiles(ActiveWindow(), std::vector<std::string>(w.begin() + 1, w.end()));
    } else if (cmd == "wheel") {
        need(3);
        Wheel(w);
    } else if (cmd == "wait") {
        need(2);
        m_ws->AdvanceTime(static_cast<std::uint64_t>(ToInt(w[1])));
    } else if (cmd == "picture") {
        need(2);
        auto* doc = static_cast<CDauberyDoc*>(frame->GetActiveDocument());
        // A picture with transparency keeps it, in a bitmap with an alpha mask.
        const bool written = doc && (doc->m_picture.HasAlpha() ? SaveAlphaBmp(doc->m_picture, w[1])
                                                               : doc->m_picture.SaveBmp(w[1]));
        if (!written)
            throw ScriptError("cannot write the picture to " + w[1]);
    } else if (cmd == "picture-png") {
        need(2);
        auto* doc = static_cast<CDauberyDoc*>(frame->GetActiveDocument());
        // As Save writes a PNG, without taking the name.
        const ImageFormat* png = FormatOfPath("picture.png");
        // The fixed name above serves only to pick the PNG writer; the file goes to w[1], whatever
        // its ending.
        WriteFailure failure;
        if (!doc || !png || !png->Write(w[1], doc->m_picture, doc->m_metadata, doc->m_saveOptions, failure))
            throw ScriptError("cannot write the picture to " + w[1]);
    } else if (cmd == "screenshot") {
        need(2);
        Screenshot(w[1]);
    } else if (cmd == "quit") {
        // Takes the route of the Exit command, while `close` imitates the window's button and does
        // nothing during a dialog.
        frame->OnCommand(ID_APP_EXIT, 0);
    } else if (cmd == "close") {
        // As the window manager's close button: a window with a dialog open takes none.
        if (!HeadlessWindowSystem::OpenDialog())
            Framework::DeliverClose(frame);
    } else if (cmd == "session-end") {
        Framework::DeliverSessionEnd();
    } else {
        throw ScriptError("unknown command " + cmd);
    }
}

void ScriptRunner::Start(const std::vector<std::string>& w)
{
    if (m_started)
        throw ScriptError("start given twice");
    // Set before InitInstance, which may show a dialog whose loop pulls more lines: a second
    // `start` among them must be refused. m_app is assigned before that call for the same reason,
    // so those lines find the program.
    m_started = true;
    // A negative width means that no `screen` line came, and the screen is then made as large as
    // the window.
    if (m_screenW < 0)
        m_ws->SetScreenSize(CSize(m_windowW, m_windowH));
    // A fixed seed makes the tools' random numbers repeat from run to run, so pictures can be
    // compared.
    SeedToolRandom(1);
    m_app = new CDauberyApp;
    // A settings file gives the window its size unless a `window` line does.
    m_app->m_strSettingsPath = m_settingsPath;
    m_app->m_bSettingsPathChosen = true;
    if (m_windowGiven || m_settingsPath.empty()) {
        m_app->m_nStartWidth = m_windowW;
        m_app->m_nStartHeight = m_windowH;
    }
    m_app->SetArguments(std::vector<std::string>(w.begin() + 1, w.end()));
    if (!m_app->InitInstance())
        throw ScriptError("the program did not start");
    Framework::Idle();
}

// `first` is the index of the stylus word in `w`. Without `inView` the points are in the active
// window's own coordinates; with it they are relative to the view and are shifted by its origin.
void ScriptRunner::Stylus(const std::vector<std::string>& w, std::size_t first, bool inView)
{
    auto* frame = static_cast<CMainFrame*>(m_app->m_pMainWnd);
    // An open dialog takes the stylus in its own client coordinates; like a disabled
    // owner, the main window's view takes none meanwhile.
    CWnd* target = ActiveWindow();
    // Dropped without an error, and before the coordinates are looked at.
    if (inView && target != frame)
        return;
    CPoint origin(0, 0);
    if (inView) {
        CDauberyView* v = frame->View();
        if (!v)
            throw ScriptError("no view");
        origin = v->ClientOriginInTop();
    }
    const std::string& cmd = w[first];
    // Reads the pair at `i` and `i + 1`. An odd count of numbers is caught here, when the second
    // of a pair is missing.
    auto pt = [&](std::size_t i) {
        if (i + 1 >= w.size())
            throw ScriptError("missing coordinates for " + cmd);
        return CPoint(ToInt(w[i]) + origin.x, ToInt(w[i + 1]) + origin.y);
    };
    // The history of a move is in quarters of a pixel, unlike its position: (3, 5) becomes (12,
    // 20).
    auto quarter = [](CPoint p) { return POINT{p.x * 4, p.y * 4}; };
    using Framework::MouseKind;
    if (cmd == "down") {
        Framework::DeliverMouse(target, MouseKind::Down, pt(first + 1), {});
    } else if (cmd == "up") {
        Framework::DeliverMouse(target, MouseKind::Up, pt(first + 1), {});
    } else if (cmd == "tap") {
        CPoint p = pt(first + 1);
        // Two events rather than two calls, so a loop that the press starts can receive the lift.
        // Both keep the window that was active when the line began, even if the press opens a
        // dialog.
        Deliver({[=] { Framework::DeliverMouse(target, MouseKind::Down, p, {}); },
                 [=] { Framework::DeliverMouse(target, MouseKind::Up, p, {}); }});
    } else if (cmd == "move") {
        // All the points of the line make one Move: the last is its position and the whole list,
        // that one included, its history.
        std::vector<POINT> history;
        CPoint last;
        for (std::size_t i = first + 1; i < w.size(); i += 2) {
            last = pt(i);
            history.push_back(quarter(last));
        }
        if (history.empty())
            throw ScriptError("move needs a point");
        Framework::DeliverMouse(target, MouseKind::Move, last, history);
    } else if (cmd == "hover") {
        Framework::DeliverHover(target, pt(first + 1));
    } else if (cmd == "leave") {
        Framework::DeliverPointerLeave(target);
    } else if (cmd == "drag") {
        CPoint a = pt(first + 1), b = pt(first + 3);
        // The optional fifth number after the word, as in `drag 10 10 50 10 4`; without it the
        // drag takes 8 steps.
        int steps = w.size() > first + 5 ? ToInt(w[first + 5]) : 8;
        if (steps < 1)
            throw ScriptError("drag needs at least one step");
        std::vector<std::function<void()>> events;
        events.push_back([=] { Framework::DeliverMouse(target, MouseKind::Down, a, {}); });
        for (int s = 1; s <= steps; ++s) {
            // The cast below cuts toward zero, so half a pixel is added first in the drag's
            // direction. From 10 to 20 in 4 steps, x is 13, 15 and 18, and then the end point.
            double t = static_cast<double>(s) / steps;
            CPoint p(static_cast<LONG>(a.x + (b.x - a.x) * t + (b.x >= a.x ? 0.5 : -0.5)),
                     static_cast<LONG>(a.y + (b.y - a.y) * t + (b.y >= a.y ? 0.5 : -0.5)));
            // The end is taken as given, not calculated: going from 20 to 10, the sum would be 9.5
            // and be cut to 9.
            if (s == steps)
                p = b;
            events.push_back([=] { Framework::DeliverMouse(target, MouseKind::Move, p, {quarter(p)}); });
        }
        events.push_back([=] { Framework::DeliverMouse(target, MouseKind::Up, b, {}); });
        Deliver(std::move(events));
    } else {
        throw ScriptError("unknown stylus command " + cmd);
    }
}

namespace {
// 1 to 24 for the names F1 to F24, 0 for any other name.
int FunctionKeyNumber(const std::string& name)
{
    // A zero after the F is refused, so neither `F0` nor `F01` is a key.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0')
        return 0;
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
        // Builds the number digit by digit: for `F12`, n is 1 and then 1 * 10 + 2 = 12.
        n = n * 10 + (name[i] - '0');
    }
    return n <= 24 ? n : 0;
}

// The key names besides letters, digits and F1 to F24.
constexpr std::pair<const char*, UINT> kKeyNames[] = {
    {"Delete", VK_DELETE}, {"Insert", VK_INSERT},   {"Backspace", VK_BACK}, {"Enter", VK_RETURN},
    {"Return", VK_RETURN}, {"Escape", VK_ESCAPE},   {"Tab", VK_TAB},        {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Up", VK_UP},           {"Down", VK_DOWN},      {"Home", VK_HOME},
    {"End", VK_END},       {"PageUp", VK_PRIOR},    {"PageDown", VK_NEXT},  {"Plus", VK_OEM_PLUS},
    {"=", VK_OEM_PLUS},    {"Minus", VK_OEM_MINUS}, {"-", VK_OEM_MINUS},    {"Space", VK_SPACE},
};
} // namespace

// Takes modifiers off the front one by one, so `Ctrl+Shift+Z` leaves `Z` with two flags set, and
// then looks up what remains.
void ScriptRunner::Key(const std::string& combo)
{
    UINT mods = 0;
    std::string rest = combo;
    for (;;) {
        // A plus at the very start isn't a separator. The key itself is written `Plus` or `=`, as
        // in `Ctrl+Plus`; a bare `+` matches no name.
        std::size_t plus = rest.find('+');
        if (plus == std::string::npos || plus == 0)
            break;
        std::string m = rest.substr(0, plus);
        if (m == "Ctrl")
            mods |= MOD_CONTROL;
        else if (m == "Shift")
            mods |= MOD_SHIFT;
        else if (m == "Alt")
            mods |= MOD_ALT;
        else
            break;
        rest = rest.substr(plus + 1);
    }
    // The virtual key of a letter or digit is its ASCII code, in upper case for letters. `a` and
    // `A` are thus the same key, and Shift has to be written out.
    UINT vk = 0;
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(rest[0])));
    else if (int f = FunctionKeyNumber(rest); f > 0)
        vk = VK_F1 + static_cast<UINT>(f - 1);
    else if (auto it = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                    [&](const auto& k) { return rest == k.first; });
             it != std::end(kKeyNames))
        vk = it->second;
    else
        throw ScriptError("unknown key " + combo);
    Framework::DeliverKey(ActiveWindow(), vk, mods);
}

// After the two distances come modifiers, `pixels` and `at X Y` in whatever order; modifiers may
// be joined by plus signs or stand as separate words.
void ScriptRunner::Wheel(const std::vector<std::string>& w)
{
    UINT mods = 0;
    bool pixels = false;
    bool placed = false;
    CPoint at;
    for (std::size_t i = 3; i < w.size(); ++i) {
        if (w[i] == "at") {
            if (i + 2 >= w.size())
                throw ScriptError("wheel at needs X Y");
            at = CPoint(ToInt(w[i + 1]), ToInt(w[i + 2]));
            placed = true;
            // Passes X and Y; the loop's own step passes `at`.
            i += 2;
            continue;
        }
        // The added plus ends the last piece like the others: `Ctrl+pixels` becomes `Ctrl+pixels+`
        // and yields two pieces.
        std::string rest = w[i] + "+";
        for (std::size_t plus; (plus = rest.find('+')) != std::string::npos; rest.erase(0, plus + 1)) {
            std::string m = rest.substr(0, plus);
            if (m == "Ctrl")
                mods |= MOD_CONTROL;
            else if (m == "Shift")
                mods |= MOD_SHIFT;
            else if (m == "Alt")
                mods |= MOD_ALT;
            else if (m == "pixels")
                pixels = true;
            else
                throw ScriptError("unknown wheel modifier " + m);
        }
    }
    // In the view's window coordinates (the open dialog's client coordinates), by
    // default over its middle.
    CWnd* target = ActiveWindow();
    auto* frame = static_cast<CMainFrame*>(m_app->m_pMainWnd);
    // The window that `at` is measured in: the view when the main window is active, otherwise the
    // target itself.
    CWnd* area = target == frame && frame->View() ? static_cast<CWnd*>(frame->View()) : target;
    CRect client;
    area->GetClientRect(&client);
    if (!placed)
        at = CPoint(client.Width() / 2, client.Height() / 2);
    // The event goes to the top window, so a point measured in the view is moved into that
    // window's coordinates, the default middle included.
    if (area != target) {
        CPoint origin = area->ClientOriginInTop();
        at.Offset(origin.x, origin.y);
    }
    int dx = ToInt(w[1]), dy = ToInt(w[2]);
    // The product comes before the integer division, so a short distance isn't lost to an early
    // rounding; what remains is cut toward zero.
    if (pixels) {
        // As the Qt window passes a touchpad's distances on: wheel units at a notch's rate.
        dx = dx * WHEEL_DELTA / WHEEL_NOTCH_PIXELS;
        dy = dy * WHEEL_DELTA / WHEEL_NOTCH_PIXELS;
    }
    Framework::DeliverWheel(target, at, dx, dy, mods);
}

// Stores an answer in the window system for a box shown later. It needs no running program, so a
// question asked during `start` can be answered in advance.
void ScriptRunner::Answer(const std::vector<std::string>& w)
{
    if (w.size() < 3)
        throw ScriptError("answer needs a kind and a value");
    if (w[1] == "message") {
        static const std::pair<const char*, int> buttons[] = {
            {"ok", IDOK}, {"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}};
        for (const auto& b : buttons)
            if (w[2] == b.first) {
                m_ws->QueueMessageAnswer(b.second);
                return;
            }
        throw ScriptError("unknown message answer " + w[2]);
    }
    if (w[1] == "file") {
        FileAnswer a;
        if (w[2] == "cancel") {
            a.cancel = true;
        } else {
            // A file actually named `cancel` needs some path in front, such as `./cancel`, as the
            // bare word is taken as the button.
            a.path = w[2];
            if (w.size() > 3)
                a.filterIndex = ToInt(w[3]);
        }
        m_ws->QueueFileAnswer(a);
        return;
    }
    if (w[1] == "dialog") {
        DialogAnswer a;
        // The last word is the button and the words before it fill fields. `answer dialog ok`
        // leaves the loop below nothing to do.
        std::size_t last = w.size() - 1;
        if (w[last] == "ok")
            a.ok = true;
        else if (w[last] == "cancel")
            a.ok = false;
        else
            throw ScriptError("a dialog answer ends with ok or cancel");
        // Splits at the first equals sign, so `101=a=b` gives field 101 the text `a=b`, and `101=`
        // gives it an empty text. The id must be a number; names aren't looked up here.
        auto split = [](const std::string& word) {
            std::size_t eq = word.find('=');
            if (eq == std::string::npos || eq == 0)
                throw ScriptError("expected ID=VALUE, not " + word);
            return std::make_pair(static_cast<UINT>(ToInt(word.substr(0, eq))), word.substr(eq + 1));
        };
        for (std::size_t i = 2; i < last; ++i) {
            if (w[i] == "select") {
                // Steps on to the pair after `select`, and mustn't reach the closing ok or cancel.
                if (++i >= last)
                    throw ScriptError("select needs ID=INDEX");
                auto [id, index] = split(w[i]);
                a.selections.emplace_back(id, ToInt(index));
            } else {
                a.texts.push_back(split(w[i]));
            }
        }
        m_ws->QueueDialogAnswer(std::move(a));
        return;
    }
    throw ScriptError("unknown answer kind " + w[1]);
}

void ScriptRunner::Clipboard(const std::vector<std::string>& w)
{
    if (w.size() < 2)
        throw ScriptError("clipboard needs an action");
    // `hold` and `release` switch the same flag, so the clipboard stays held over the lines
    // between them.
    if (w[1] == "hold") {
        m_ws->HoldClipboard(true);
    } else if (w[1] == "release") {
        m_ws->HoldClipboard(false);
    } else if (w[1] == "put-bmp" && w.size() > 2) {
        CDIBSectionLite dib;
        if (!dib.LoadBmp(w[2]))
            throw ScriptError("cannot read " + w[2]);
        m_ws->ClipboardSetDib(MakePackedDib(dib));
    } else if (w[1] == "put-block" && w.size() > 2) {
        // The file's bytes as another program might leave a block: unchecked.
        std::ifstream in(w[2], std::ios::binary);
        if (!in)
            throw ScriptError("cannot read " + w[2]);
        m_ws->ClipboardSetDib(std::vector<BYTE>(std::istreambuf_iterator<char>(in), {}));
    } else if (w[1] == "get-bmp" && w.size() > 2) {
        std::vector<BYTE> block;
        CDIBSectionLite dib;
        // Each step feeds the next: the block is fetched, decoded into `dib` and then written. The
        // first that fails skips the rest, and all share one message.
        if (!m_ws->ClipboardGetDib(block) || !ReadPackedDib(block.data(), block.size(), dib) ||
            !(dib.HasAlpha() ? SaveAlphaBmp(dib, w[2]) : dib.SaveBmp(w[2])))
            throw ScriptError("the clipboard holds no bitmap to write to " + w[2]);
    } else {
        throw ScriptError("unknown clipboard action " + w[1]);
    }
}

// While a dialog is open, the picture is of its surface alone. The idle pass comes before the
// surface is read, so that pending updates can reach it.
void ScriptRunner::Screenshot(const std::string& path)
{
    CWnd* top = ActiveWindow();
    Framework::Idle();
    if (!WriteSurfacePng(top->GetSurface(), path))
        throw ScriptError("cannot write the screenshot to " + path);
}

// The window that input goes to: an open dialog, or else the main window. It reads m_app
// unchecked, so it may be called only after needStarted has passed.
CWnd* ScriptRunner::ActiveWindow() const
{
    if (CDialog* dialog = HeadlessWindowSystem::OpenDialog())
        return dialog;
    return m_app->m_pMainWnd;
}
