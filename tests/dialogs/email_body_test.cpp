// The mail dialog's message field holds several lines: Return breaks the line there
// instead of pressing OK.
#include "ids/daubery_ids.h"
#include "support/script_fixture.h"

class EmailBody : public ScriptFixture {};

TEST_F(EmailBody, ReturnInTheMessageBreaksTheLine)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_FILE_SEND_MAIL) +
                  "type someone\nkey Tab\nkey Tab\ntype a\nkey Enter\ntype b\n"
                  "state\nkey Escape\n"),
              0)
        << err.str();
    std::string s = LastState();
    EXPECT_NE(s.find(StateKey(IDC_EMAIL_MESSAGE) + " \"a\\nb\""), std::string::npos) << s;
    EXPECT_NE(s.find("\"dialog\": \"To:\""), std::string::npos) << "still open: " << s;
}
