// The runner's script lines: words, quotes and their escapes, comments, and errors that
// name the line and end the script.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/script_runner.h"
#include "support/script_fixture.h"

namespace {
using Words = std::vector<std::string>;

struct SplitCase {
    const char* line;
    Words words;
};

TEST(SplitScriptLine, WordsQuotesAndEscapes)
{
    const SplitCase cases[] = {
        {"", {}},
        {" \t \r", {}},
        {"view tap 10 20", {"view", "tap", "10", "20"}},
        // Tabs separate too, and the CR of a CRLF line is no part of the last word.
        {"  key\tCtrl+Z \r", {"key", "Ctrl+Z"}},
        {"type \"two  words\"", {"type", "two  words"}},
        {"type \"\"", {"type", ""}},
        {R"(type "say \"hi\"")", {"type", "say \"hi\""}},
        {R"(type "a\\b" "c\nd")", {"type", "a\\b", "c\nd"}},
        // Any other escaped character stands for itself.
        {R"(type "\q\ ")", {"type", "q "}},
        // Outside quotes a backslash is an ordinary character.
        {R"(type a\nb)", {"type", "a\\nb"}},
        {"answer dialog 1001=\"a b\" ok", {"answer", "dialog", "1001=a b", "ok"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        // A # inside a line is part of a word, not a comment.
        {"answer file /p/a#b.png", {"answer", "file", "/p/a#b.png"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitScriptLine(c.line), c.words) << c.line;
}

TEST(SplitScriptLine, AQuoteLeftOpenIsAnError)
{
    for (const char* line : {"\"", "type \"open", R"(type "escaped end\")", "type \"ends in backslash\\"})
        EXPECT_THROW(SplitScriptLine(line), std::runtime_error) << line;
}

struct Outcome {
    int status;
    std::string err;
};

Outcome RunScript(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRunner runner(in, out, err);
    const int status = runner.Run();
    return {status, err.str()};
}

TEST(ScriptLines, CommentsAndBlankLinesDoNothingButCount)
{
    EXPECT_EQ(RunScript("# unknown words in a comment\n\n   # indented\n\t\r\nwindow 480 640\n").status, 0);
    const Outcome o = RunScript("# one\n\n  # three\n\t\nwindow 480 x\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "line 5: not a number: x\n");
}

struct ErrorCase {
    const char* script;
    const char* err;
};

// Home-isolated, as `start` runs the whole program.
class ScriptErrors : public ScriptFixture {};

TEST_F(ScriptErrors, NameTheLineAndEndTheScript)
{
    const ErrorCase cases[] = {
        {"window 480\n", "line 1: too few arguments for window\n"},
        {"window 480 640\nwindow \"480 640\n", "line 2: unterminated quote\n"},
        {"window 480 640\ncommand ID_TOOL_PEN\n", "line 2: command needs a running program\n"},
        // The lines after the failing one do not run: one error only.
        {"bogus\nother\n", "line 1: bogus needs a running program\n"},
        // From inside the program's own loop the line is still the right one.
        {"start\n# two\nfrobnicate\nstate\n", "line 3: unknown command frobnicate\n"},
        {"start\nstart\n", "line 2: start given twice\n"},
        {"start\ncommand ID_TOOL_PENCIL\n", "line 2: no command named ID_TOOL_PENCIL\n"},
        {"start\ncommand 12x\n", "line 2: not a number: 12x\n"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_EQ(err.str(), c.err) << c.script;
        if (std::string(c.script).find("state") != std::string::npos) {
            EXPECT_EQ(LastState(), "") << "a line after the error ran: " << c.script;
        }
    }
}
// A command goes by its id's name as well as by its number.
TEST_F(ScriptErrors, CommandsGoByNameOrNumber)
{
    ASSERT_EQ(Run("start\ncommand ID_TOOL_PEN\n"), 0) << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_PEN));
    ASSERT_EQ(Run("start\ncommand ID_TOOL_LINE\ncommand " + std::to_string(ID_TOOL_AIR) + "\n"), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_AIR));
    EXPECT_EQ(Frame()->m_nLastDrawTool, static_cast<int>(ID_TOOL_AIR));
}
} // namespace
