#include <gtest/gtest.h>

#include "platform/framework/command_line.h"

TEST(CommandLine, ThePictureIsTheFirstWordNoOptionTakes)
{
    struct Case {
        std::vector<std::string> args;
        std::string picture;
    };
    const Case cases[] = {
        {{}, ""},
        {{"photo.png"}, "photo.png"},
        {{"--reset", "photo.png", "other.png"}, "photo.png"},
        // An option's value is no picture, in the window as headless.
        {{"--language", "de", "photo.png"}, "photo.png"},
        {{"--script", "run.txt", "--language", "ja"}, ""},
        {{"--language"}, ""},
        // After "--" a name may start with a dash.
        {{"--reset", "--", "-dash.png"}, "-dash.png"},
        {{"", "photo.png"}, "photo.png"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += "[" + a + "]";
        EXPECT_EQ(PictureArgument(c.args), c.picture) << line;
    }
}
