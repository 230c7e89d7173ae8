// Texts in the user's language: placeholders filled in any order, mnemonics in any
// script, and catalogues chosen by name, with plural forms as the catalogue says.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/framework/mnemonic.h"
#include "platform/framework/translation.h"
#include "support/temp_dir.h"

namespace {
TEST(FillTest, PlaceholdersTakeTheirArguments)
{
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> args;
        const char* filled;
    };
    // With no number, placeholders take arguments in turn, while %2$s picks one by position, so a
    // translation may reorder them. %% gives one percent sign, and a placeholder with no argument
    // left becomes empty. Anything else after a percent sign stays as written, and text put in
    // from an argument is not scanned again, as the last case shows.
    const Case cases[] = {
        {"Cannot open %s: %s", {"a.png", "Read Error"}, "Cannot open a.png: Read Error"},
        {"between %d and %d.", {"1", "99"}, "between 1 and 99."},
        {"%2$s, then %1$s", {"first", "second"}, "second, then first"},
        {"100%% of %s", {"it"}, "100% of it"},
        {"%s and %s", {"one"}, "one and "},
        {"a lone % sign, %x and %", {}, "a lone % sign, %x and %"},
        {"%s", {"%s%d"}, "%s%d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fill(c.format, c.args), c.filled) << c.format;
}

TEST(MnemonicTest, TheMarkedCharacterInAnyScript)
{
    struct Case {
        const char* marked;
        const char* text;
        char32_t mnemonic;
    };
    // A single & before a character marks it and is dropped, and && stands for one plain
    // ampersand. When two are marked, both signs go but the first one counts. An & with nothing
    // after it stays in the text and gives 0. The result is a whole code point, so Ф comes back as
    // one character although it takes two bytes in UTF-8.
    const Case cases[] = {
        {"Save &As...", "Save As...", U'A'},
        {"Sen&d...", "Send...", U'd'},
        {"Cut && &Paste", "Cut & Paste", U'P'},
        {"&Файл", "Файл", U'Ф'},
        {"ファイル(&F)", "ファイル(F)", U'F'},
        {"Rotate &180\u00B0", "Rotate 180\u00B0", U'1'},
        {"No mark", "No mark", 0},
        {"Trailing &", "Trailing &", 0},
        {"&One &Two", "One Two", U'O'},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(SplitMnemonic(c.marked, &text), c.mnemonic) << c.marked;
        EXPECT_EQ(text, c.text) << c.marked;
    }
}

// A catalogue file as msgfmt writes it: the header, then each message id with its
// translation, sorted by id (gettext looks them up by a binary search).
void WriteCatalogue(const std::string& path, const std::map<std::string, std::string>& entries)
{
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The header is seven 32-bit words, 28 bytes, followed by two tables of n entries at 8 bytes
    // each (length, offset). Three entries put the first string at 28 + 48 = 76.
    const std::uint32_t start = 28 + 16 * n;
    std::string blob;
    std::vector<std::uint32_t> idTable, strTable;
    // Both loops walk the same map, so entry k of one table matches entry k of the other, and the
    // map's order supplies the sorting.
    for (const auto& [id, str] : entries) {
        // The length leaves out the closing zero byte that is still written after the string, and
        // offsets count from the start of the file. An empty first id has length 0 at 76, so
        // "Open" follows at 77.
        idTable.push_back(static_cast<std::uint32_t>(id.size()));
        idTable.push_back(start + static_cast<std::uint32_t>(blob.size()));
        blob += id + '\0';
    }
    for (const auto& [id, str] : entries) {
        strTable.push_back(static_cast<std::uint32_t>(str.size()));
        strTable.push_back(start + static_cast<std::uint32_t>(blob.size()));
        blob += str + '\0';
    }
    // Words four and five are where the two tables begin. The 0 after them is the size of the hash
    // table: there is none.
    const std::uint32_t header[7] = {0x950412de, 0, n, 28, 28 + 8 * n, 0, start};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(idTable.data()),
              static_cast<std::streamsize>(4 * idTable.size()));
    out.write(reinterpret_cast<const char*>(strTable.data()),
              static_cast<std::streamsize>(4 * strTable.size()));
    out << blob;
}

// A literal with the zero bytes inside it.
template <std::size_t N> std::string Bytes(const char (&text)[N])
{
    // Only the closing zero is cut off. Building the string from a plain pointer would stop at the
    // first zero inside it and lose the later plural forms.
    return std::string(text, N - 1);
}

// Gives each test a small Polish catalogue in its own folder, laid out as gettext searches it:
// language, LC_MESSAGES, then the domain's .mo file.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no test goes on without
        // its catalogue.
        ASSERT_FALSE(m_dir.Folder().empty());
        std::filesystem::create_directories(m_dir.Path("pl/LC_MESSAGES"));
        // The empty id carries the catalogue's header with the plural rule. A plural entry's id is
        // the singular and plural joined by a zero byte, and its translation holds forms 0, 1 and
        // 2 in the same way.
        WriteCatalogue(m_dir.Path("pl/LC_MESSAGES/daubery.mo"),
                       {{"", "Content-Type: text/plain; charset=UTF-8\n"
                             "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
                             "(n%100<10 || n%100>=20) ? 1 : 2);\n"},
                        {"Open", "Otwórz"},
                        {Bytes("%d colour\0%d colours"), Bytes("%d kolor\0%d kolory\0%d kolorów")}});
        SetCatalogueFolder(m_dir.Folder());
    }
    // The language outlives the fixture, and the plural test counts on starting in English.
    void TearDown() override { UseLanguage("C"); }

    TempDir m_dir;
};

TEST_F(CatalogueTest, ALanguageWithACatalogueTranslatesAndBackToEnglish)
{
    ASSERT_TRUE(UseLanguage("pl"));
    EXPECT_EQ(CurrentLanguage(), "pl");
    EXPECT_STREQ(Tr("Open"), "Otwórz");
    EXPECT_STREQ(Tr("Not in the catalogue"), "Not in the catalogue");
    // The empty text would otherwise be the catalogue's header.
    EXPECT_STREQ(Tr(""), "");
    ASSERT_TRUE(UseLanguage("C"));
    EXPECT_EQ(CurrentLanguage(), "C");
    EXPECT_STREQ(Tr("Open"), "Open");
}

TEST_F(CatalogueTest, PluralFormsFollowTheCataloguesRule)
{
    EXPECT_EQ(TrN("%d colour", "%d colours", 1), "%d colour");
    EXPECT_EQ(TrN("%d colour", "%d colours", 5), "%d colours");
    ASSERT_TRUE(UseLanguage("pl"));
    // 12 ends in 2, but 12 % 100 lies between 10 and 19, so it takes form 2. 22 passes both checks
    // and takes form 1, and 256 ends in 6 and takes form 2.
    const std::pair<unsigned long, const char*> forms[] = {
        {1, "%d kolor"},    {2, "%d kolory"},  {4, "%d kolory"},   {5, "%d kolorów"},
        {12, "%d kolorów"}, {22, "%d kolory"}, {25, "%d kolorów"}, {256, "%d kolorów"},
    };
    for (const auto& [n, form] : forms)
        EXPECT_EQ(TrN("%d colour", "%d colours", n), form) << n;
}

TEST_F(CatalogueTest, ALanguageWithoutACatalogueIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(UseLanguage("pl"));
    EXPECT_FALSE(UseLanguage("xx"));
    EXPECT_STREQ(Tr("Open"), "Otwórz");
    // A region or encoding of a language with a catalogue finds it.
    EXPECT_TRUE(UseLanguage("pl_PL.UTF-8"));
    EXPECT_STREQ(Tr("Open"), "Otwórz");
}

TEST_F(CatalogueTest, TheDesktopsLanguageEvenWhereItsLocaleIsNotInstalled)
{
    // These three outrank LANG when the message language is looked up, so they are cleared to let
    // LANG decide.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "pl_PL.UTF-8", 1);
    UseDesktopLanguage();
    // The encoding is dropped from the name but the region stays, and the lookup still reaches the
    // plain "pl" catalogue.
    EXPECT_EQ(CurrentLanguage(), "pl_PL");
    EXPECT_STREQ(Tr("Open"), "Otwórz");
    // Numbers keep one form whatever the language.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // strtod follows LC_NUMERIC. With the Polish decimal comma it would stop at the point and
    // return 1.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);

    // The C locale asked for by name is English.
    setenv("LC_ALL", "C", 1);
    // LANG still names Polish here, so the English result comes from LC_ALL outranking it.
    unsetenv("LANGUAGE");
    UseDesktopLanguage();
    EXPECT_EQ(CurrentLanguage(), "C");
    EXPECT_STREQ(Tr("Open"), "Open");
}
} // namespace
