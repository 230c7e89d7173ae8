// The script runner: runs the whole program on the headless window system from a
// script of stylus, key, command and answer lines, and prints `state` lines.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class HeadlessWindowSystem;
class CDauberyApp;
class CWnd;

class ScriptRunner {
public:
    ScriptRunner(std::istream& script, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    // 0 at the end of the script, 2 (with the line and reason on `err`) otherwise.
    int Run();
    // From now on SIGTERM and SIGHUP end the session as the `session-end` line does,
    // between two lines, also while the runner waits for the next one.
    static void EndSessionOnSignals();

    // The program and window system of the run; alive until the runner is destroyed.
    CDauberyApp* App() const { return m_app; }
    HeadlessWindowSystem* WindowSystem() const { return m_ws; }

private:
    bool NextLine();
    // Runs a line's events in order; a loop the program starts meanwhile takes the
    // remaining ones before any further line.
    void Deliver(std::vector<std::function<void()>> events);
    void Execute(const std::vector<std::string>& words);
    void Stylus(const std::vector<std::string>& w, std::size_t first, bool inView);
    void Key(const std::string& combo);
    void Wheel(const std::vector<std::string>& w);
    void Answer(const std::vector<std::string>& w);
    void Clipboard(const std::vector<std::string>& w);
    void Start(const std::vector<std::string>& w);
    std::string StateJson();
    // Where keys, characters and screenshots go: the open dialog, else the main window.
    CWnd* ActiveWindow() const;
    void Screenshot(const std::string& path);

    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    int m_line = 0;
    int m_windowW = 480;
    int m_windowH = 640;
    bool m_windowGiven = false;
    // The settings file a `settings` line named; "" starts from the defaults.
    std::string m_settingsPath;
    int m_screenW = -1;
    int m_screenH = -1;
    bool m_started = false;
    HeadlessWindowSystem* m_ws = nullptr;
    std::deque<std::function<void()>> m_pending;
    CDauberyApp* m_app = nullptr;
};

// Splits a script line into words: spaces separate, "quoted" words take \" \\ \n
// escapes, and in ID=TEXT the TEXT may be quoted.
std::vector<std::string> SplitScriptLine(const std::string& line);
