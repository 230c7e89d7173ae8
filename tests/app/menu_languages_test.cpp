// The menus in every shipped language: each item has a mnemonic that is a letter of its
// words, no two items of one menu (nor two menus of the bar) share one, and the texts
// and keys are those of the language.
#include <gtest/gtest.h>

#include <set>

#include "app/app_resources.h"
#include "ids/daubery_ids.h"
#include "platform/framework/frame_wnd.h"
#include "platform/gdi/font_engine.h"
#include "support/languages.h"

namespace {
// Letters as Alt and the open menu take them: either case of Latin, Latin-1, Greek and
// Cyrillic letters is one key.
char32_t Folded(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

void CheckMenu(const std::vector<MenuItem>& items, const std::string& where)
{
    std::set<char32_t> taken;
    for (const MenuItem& item : items) {
        if (item.text.empty())
            continue;
        SCOPED_TRACE(where + " > " + item.text);
        ASSERT_NE(item.mnemonic, 0U) << "no mnemonic";
        const std::u32string letters = DecodeUtf8(item.text);
        bool inText = false;
        for (char32_t c : letters)
            inText = inText || Folded(c) == Folded(item.mnemonic);
        EXPECT_TRUE(inText) << "the mnemonic is no character of the text";
        EXPECT_TRUE(taken.insert(Folded(item.mnemonic)).second) << "the mnemonic is taken in this menu";
        EXPECT_EQ(item.text.find('&'), std::string::npos) << "a mark left in the words";
        if (!item.items.empty())
            CheckMenu(item.items, where + " > " + item.text);
    }
}

class MenuLanguages : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { UseLanguage("C"); }
};

TEST_P(MenuLanguages, MnemonicsAreLettersOfTheWordsAndUniqueInEachMenu)
{
    ASSERT_TRUE(UseBuiltLanguage(GetParam()));
    // With every recent file, whose digits are the File menu's mnemonics too.
    std::vector<std::string> recent;
    for (int k = 0; k < 8; ++k)
        recent.push_back("/pictures/picture" + std::to_string(k) + ".png");
    const std::vector<MenuItem> bar = MakeMainMenu(recent);
    ASSERT_EQ(bar.size(), 5U);
    CheckMenu(bar, "bar");
}

TEST_P(MenuLanguages, TextsAndKeysAreTheLanguages)
{
    ASSERT_TRUE(UseBuiltLanguage(GetParam()));
    const std::vector<MenuItem> bar = MakeMainMenu();
    const bool english = GetParam() == "C";
    EXPECT_EQ(bar[1].text == "Edit", english) << bar[1].text;
    EXPECT_EQ(bar[0].items[0].text == "New", english) << bar[0].items[0].text;
    const std::string save = AcceleratorText({'S', MOD_CONTROL, ID_FILE_SAVE});
    EXPECT_EQ(save.back(), 'S');
    if (english) {
        EXPECT_EQ(save, "Ctrl+S");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLanguages, ::testing::ValuesIn(EveryLanguage()),
                         [](const auto& info) { return info.param; });
} // namespace
