/*
 * Picks the picture's name out of the words in a single pass.
 */
#include "platform/framework/command_line.h"

std::string PictureArgument(const std::vector<std::string>& args)
{
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.empty())
            continue;
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (options && a[0] == '-') {
            // The option's value goes too: "--language de a.bmp" gives "a.bmp".
            if (a == "--language" || a == "--script")
                ++i;
            continue;
        }
        return a;
    }
    return {};
}
