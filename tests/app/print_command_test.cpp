// File > Print... in the headless runner, which has no print service: it says so, and
// the script and the picture go on as they were.
#include "support/script_fixture.h"
#include "support/script_lines.h"

namespace {

class PrintCommand : public ScriptFixture {};

TEST_F(PrintCommand, TheRunnerSaysItCannotPrintAndGoesOn)
{
    for (const std::string& line : {std::string("key Ctrl+P\n"), std::string("menu \"File\" \"Print...\"\n"),
                                    CommandLine(ID_FILE_PRINT)}) {
        SCOPED_TRACE(line);
        ASSERT_EQ(Run("start\n" + line + "state\ncommand ID_TOOL_PEN\nview drag 5 5 20 20\nstate\n"), 0)
            << err.str();
        const std::string first = out.str().substr(0, out.str().find('\n'));
        EXPECT_NE(
            first.find("\"messages\": [\"The headless runner has no print service: nothing was printed.\"]"),
            std::string::npos)
            << first;
        EXPECT_NE(first.find("\"modified\": false"), std::string::npos);
        EXPECT_NE(LastState().find("\"modified\": true"), std::string::npos) << "drawing goes on after it";
    }
}

} // namespace
