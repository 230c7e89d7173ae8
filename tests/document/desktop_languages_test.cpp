// The desktop entry and the metainfo speak every language the program ships: software
// centres and application menus show the name and summary in it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/languages.h"

namespace {
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The value of `key` in the entry, or "" when it has none.
std::string EntryValue(const std::string& entry, const std::string& key)
{
    const std::string start = "\n" + key + "=";
    const std::size_t at = entry.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    return entry.substr(from, entry.find('\n', from) - from);
}

TEST(DesktopLanguages, TheEntryAndTheMetainfoCarryEachShippedLanguage)
{
    const std::string entry =
        "\n" + ReadText(std::string(DAUBERY_SOURCE_DIR) + "/desktop/org.daubery.Daubery.desktop");
    const std::string metainfo =
        ReadText(std::string(DAUBERY_SOURCE_DIR) + "/desktop/org.daubery.Daubery.metainfo.xml");
    ASSERT_FALSE(EntryValue(entry, "Comment").empty());
    ASSERT_FALSE(ShippedLanguages().empty());
    for (const std::string& language : ShippedLanguages()) {
        SCOPED_TRACE(language);
        EXPECT_FALSE(EntryValue(entry, "Name[" + language + "]").empty());
        const std::string comment = EntryValue(entry, "Comment[" + language + "]");
        EXPECT_FALSE(comment.empty());
        EXPECT_NE(comment, EntryValue(entry, "Comment")) << "not translated";
        EXPECT_FALSE(EntryValue(entry, "GenericName[" + language + "]").empty());
        EXPECT_NE(metainfo.find("<name xml:lang=\"" + language + "\">"), std::string::npos);
        const std::string summary = "<summary xml:lang=\"" + language + "\">" + comment + "</summary>";
        EXPECT_NE(metainfo.find(summary), std::string::npos)
            << "the summary differs from the entry's comment";
    }
}
} // namespace
