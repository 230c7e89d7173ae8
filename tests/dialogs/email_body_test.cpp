// The mail dialog's message field holds several lines: Return breaks the line there
// instead of pressing OK.
#include "support/script_fixture.h"

class EmailBody : public ScriptFixture {};

TEST_F(EmailBody, ReturnInTheMessageBreaksTheLine)
{
    ASSERT_EQ(Run("start\ncommand 57612\ntype someone\nkey Tab\nkey Tab\ntype a\nkey Enter\ntype b\n"
                  "state\nkey Escape\n"),
              0)
        << err.str();
    std::string s = LastState();
    EXPECT_NE(s.find("\"1033\": \"a\\nb\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"dialog\": \"To:\""), std::string::npos) << "still open: " << s;
}
