// Runs a script through the headless program and gives access to the program and its
// picture afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "script/script_runner.h"
#include "view/daubery_view.h"

class ScriptFixture : public ::testing::Test {
protected:
    // Runs `script`; returns the exit status. Output lines are kept in `out`.
    int Run(const std::string& script)
    {
        m_in = std::make_unique<std::istringstream>(script);
        out.str("");
        err.str("");
        m_runner = std::make_unique<ScriptRunner>(*m_in, out, err);
        return m_runner->Run();
    }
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

    std::ostringstream out;
    std::ostringstream err;

private:
    std::unique_ptr<std::istringstream> m_in;
    std::unique_ptr<ScriptRunner> m_runner;
};
