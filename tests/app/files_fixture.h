// The whole program on the headless window system with a fresh home folder (so the
// documents folder is a fresh one too) and a fresh folder for picture files.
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
#include "document/temp_dir.h"
#include "platform/headless/headless_window_system.h"
#include "script/script_runner.h"

// A 24-bit BMP of one colour.
inline void WriteSolidBmp(const std::string& path, int width, int height, COLORREF color)
{
    CDIBSectionLite dib;
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    ASSERT_TRUE(dib.CreateFromInfo(&header, nullptr, nullptr));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = dib.m_pBits + dib.Stride() * std::size_t(y) + 3 * std::size_t(x);
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    ASSERT_TRUE(dib.SaveBmp(path));
}

inline void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

class FilesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Remember("HOME", m_home);
        Remember("XDG_CONFIG_HOME", m_config);
        m_homePath = m_homeDir.Path("home");
        std::filesystem::create_directory(m_homePath);
        setenv("HOME", m_homePath.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        m_runner.reset();
        Restore("HOME", m_home);
        Restore("XDG_CONFIG_HOME", m_config);
    }

    // Runs `script` after the `start` line; the program stays alive afterwards for
    // direct checks. Returns the runner's exit status.
    int Run(const std::string& script, const std::string& start = "start")
    {
        m_in = std::make_unique<std::istringstream>(start + "\n" + script);
        out.str("");
        err.str("");
        m_runner.reset();
        m_runner = std::make_unique<ScriptRunner>(*m_in, out, err);
        return m_runner->Run();
    }

    HeadlessWindowSystem* Ws() const { return m_runner->WindowSystem(); }
    bool Running() const { return m_runner->App()->m_pMainWnd != nullptr; }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_runner->App()->m_pMainWnd); }
    CDauberyDoc* Doc() const { return static_cast<CDauberyDoc*>(Frame()->GetActiveDocument()); }
    std::string Caption() const { return Frame()->GetWindowText(); }
    std::vector<std::string> Messages() const { return Ws()->TakeMessages(); }
    // The close request of the window manager: no command, so no save-policy step.
    void CloseWindow() const { Framework::DeliverClose(Frame()); }

    std::string Home() const { return m_homePath; }
    std::string Documents() const { return m_homePath + "/Documents"; }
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
    std::unique_ptr<std::istringstream> m_in;
    std::unique_ptr<ScriptRunner> m_runner;
};
