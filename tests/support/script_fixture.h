// Runs scripts through the headless program and gives access to the program and its
// picture afterwards. Each test gets a fresh home folder (so the documents folder and
// any settings are fresh too) and a fresh folder for its own files; both are removed
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "platform/headless/headless_window_system.h"
#include "script/script_runner.h"
#include "support/script_lines.h"
#include "support/temp_dir.h"
#include "view/daubery_view.h"

class ScriptFixture : public ::testing::Test {
protected:
    ScriptFixture()
    {
        Remember("HOME", m_home);
        Remember("XDG_CONFIG_HOME", m_config);
        Remember("XDG_STATE_HOME", m_state);
        m_homePath = m_homeDir.Path("home");
        std::filesystem::create_directory(m_homePath);
        setenv("HOME", m_homePath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
    }
    ~ScriptFixture() override
    {
        m_runner.reset();
        Restore("HOME", m_home);
        Restore("XDG_CONFIG_HOME", m_config);
        Restore("XDG_STATE_HOME", m_state);
    }

    // Runs `script` as it stands; the program stays alive afterwards for direct checks.
    // Returns the runner's exit status; output lines are kept in `out` and `err`.
    int Run(const std::string& script)
    {
        m_in = std::make_unique<std::istringstream>(script);
        out.str("");
        err.str("");
        m_runner.reset();
        m_runner = std::make_unique<ScriptRunner>(*m_in, out, err);
        return m_runner->Run();
    }

    // Ends the program object as the end of the process would.
    void End() { m_runner.reset(); }

    HeadlessWindowSystem* Ws() const { return m_runner->WindowSystem(); }
    bool Running() const { return m_runner->App()->m_pMainWnd != nullptr; }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_runner->App()->m_pMainWnd); }
    CDauberyDoc* Doc() const { return static_cast<CDauberyDoc*>(Frame()->GetActiveDocument()); }
    CDauberyView* View() const { return Frame()->View(); }
    COLORREF Pixel(int x, int y) const { return Doc()->m_picture.ReadPixel(x, y); }
    // The last state line printed.
    std::string LastState() const
    {
        std::string text = out.str(), line, last;
        std::istringstream lines(text);
        while (std::getline(lines, line))
            if (!line.empty() && line[0] == '{')
                last = line;
        return last;
    }

    std::string Home() const { return m_homePath; }
    std::string Documents() const { return m_homePath + "/Documents"; }
    // A path in the test's own folder.
    std::string File(const std::string& name) const { return files.Path(name); }

    TempDir files;
    std::ostringstream out;
    std::ostringstream err;

private:
    static void Remember(const char* name, std::optional<std::string>& slot)
    {
        const char* v = std::getenv(name);
        slot = v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot)
    {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }

    TempDir m_homeDir;
    std::string m_homePath;
    std::optional<std::string> m_home;
    std::optional<std::string> m_config;
    std::optional<std::string> m_state;
    std::unique_ptr<std::istringstream> m_in;
    std::unique_ptr<ScriptRunner> m_runner;
};
