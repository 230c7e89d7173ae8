// The whole program on the headless window system, each script started with `start`,
// with helpers for the files a test lays out in its own folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/picture.h"
#include "support/script_fixture.h"
#include "support/temp_dir.h"

// A 24-bit BMP of one colour.
inline void WriteSolidBmp(const std::string& path, int width, int height, COLORREF color)
{
    ASSERT_TRUE(WriteBmp24(path, width, height, Solid(color))) << path;
}

inline void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

class FilesFixture : public ScriptFixture {
protected:
    // Runs `script` after the `start` line. Returns the runner's exit status.
    int Run(const std::string& script, const std::string& start = "start")
    {
        return ScriptFixture::Run(start + "\n" + script);
    }

    std::string Caption() const { return Frame()->GetWindowText(); }
    std::vector<std::string> Messages() const { return Ws()->TakeMessages(); }
    // The close request of the window manager: no command, so no save-policy step.
    void CloseWindow() const { Framework::DeliverClose(Frame()); }
};
