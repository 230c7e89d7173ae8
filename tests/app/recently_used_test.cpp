// The desktop's recently used list: a new list, merging into one other programs wrote,
// renewing our own entry, and leaving a file that is no such list alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/recently_used.h"
#include "support/temp_dir.h"

namespace {

// Checks AddToRecentlyUsed by its return value and by the text it leaves on disk, and calls
// PictureMimeType and FileUri directly at the end. The lists lie in a temporary folder and the
// times are passed in as fixed strings, so the exact output is known beforehand. Read() fetches
// the whole file, and the tests search it as plain text instead of parsing it as XML, so attribute
// order, spacing and escapes are part of what they pin down.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// As GTK writes it: another program's entry for another file and for ours.
const char kOthers[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/u/notes.txt" added="2026-12-01T10:00:00.000000Z" modified="2026-12-01T10:00:00.000000Z" visited="2026-12-01T10:00:00.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-12-01T10:00:00.000000Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/u/My%20Pictures/cat.png" added="2026-12-02T10:00:00.000000Z" modified="2026-12-02T10:00:00.000000Z" visited="2026-12-02T10:00:00.000000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/png"/>
        <bookmark:applications>
          <bookmark:application name="Pinta" exec="&apos;pinta %u&apos;" modified="2026-12-02T10:00:00.000000Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

TEST(RecentlyUsed, ANewListHoldsTheFileWithItsTypeAndThisProgram)
{
    TempDir dir;
    const std::string xbel = dir.Path("share/recently-used.xbel");
    // The folder "share" does not exist yet, so the call has to make it as well as the list.
    ASSERT_TRUE(AddToRecentlyUsed(xbel, "/home/u/a b#1.jpg", "2027-01-04T21:00:00Z"));
    const std::string text = Read(xbel);
    // The space becomes %20 and the # becomes %23; a bare # would start a fragment and cut the
    // file name short.
    EXPECT_NE(text.find("<bookmark href=\"file:///home/u/a%20b%231.jpg\" added=\"2027-01-04T21:00:00Z\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<mime:mime-type type=\"image/jpeg\"/>"), std::string::npos);
    EXPECT_NE(text.find("name=\"Daubery\" exec=\"&apos;daubery %u&apos;\""), std::string::npos);
    EXPECT_NE(text.find("count=\"1\""), std::string::npos);
    // "</xbel>\n" is 8 characters long, so its last occurrence at size minus 8 means the file ends
    // with it.
    EXPECT_EQ(text.rfind("</xbel>\n"), text.size() - 8);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"share"});
    EXPECT_EQ(std::filesystem::directory_iterator(dir.Path("share"))->path().filename(), "recently-used.xbel")
        << "no temporary file left";
}

TEST(RecentlyUsed, MergesIntoOtherProgramsEntriesWithoutTouchingThem)
{
    TempDir dir;
    const std::string xbel = dir.Path("recently-used.xbel");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // first call reads it.
    std::ofstream(xbel) << kOthers;
    // A file of its own, then one Pinta used already, twice.
    ASSERT_TRUE(AddToRecentlyUsed(xbel, "/home/u/new.png", "2027-01-04T21:00:00Z"));
    ASSERT_TRUE(AddToRecentlyUsed(xbel, "/home/u/My Pictures/cat.png", "2027-01-04T21:01:00Z"));
    // The call before this one adds Daubery beside Pinta in the existing bookmark; this one finds
    // that entry and renews it.
    ASSERT_TRUE(AddToRecentlyUsed(xbel, "/home/u/My Pictures/cat.png", "2027-01-04T21:02:00Z"));
    const std::string text = Read(xbel);
    EXPECT_NE(
        text.find(
            R"(<bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2026-12-01T10:00:00.000000Z" count="3"/>)"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            R"(<bookmark:application name="Pinta" exec="&apos;pinta %u&apos;" modified="2026-12-02T10:00:00.000000Z" count="1"/>)"),
        std::string::npos);
    // Two bookmarks were there and new.png makes three; cat.png goes into the one it already had.
    EXPECT_EQ(Count(text, "<bookmark href="), 3);
    EXPECT_EQ(Count(text, "file:///home/u/My%20Pictures/cat.png"), 1);
    // The added time stays the one first written, while modified and visited move to the time of
    // the last call.
    EXPECT_NE(
        text.find(
            R"(file:///home/u/My%20Pictures/cat.png" added="2026-12-02T10:00:00.000000Z" modified="2027-01-04T21:02:00Z" visited="2027-01-04T21:02:00Z")"),
        std::string::npos)
        << text;
    // The count covers this program's own two calls; Pinta's single use is not added in.
    EXPECT_NE(
        text.find(
            R"(name="Daubery" exec="&apos;daubery %u&apos;" modified="2027-01-04T21:02:00Z" count="2"/>)"),
        std::string::npos)
        << text;
    // One entry under new.png and one under cat.png, so the repeated call made no second one.
    EXPECT_EQ(Count(text, "name=\"Daubery\""), 2);
    EXPECT_EQ(text.substr(0, 200), std::string(kOthers).substr(0, 200));
}

TEST(RecentlyUsed, AFileThatIsNoSuchListIsLeftAlone)
{
    TempDir dir;
    const std::string xbel = dir.Path("recently-used.xbel");
    // An empty file is refused, although a missing one is created. The last text starts like a
    // real list but breaks off inside a bookmark tag, so looking at the head alone would not be
    // enough to refuse it.
    for (const char* damaged :
         {"", "not xml at all\n", "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark"}) {
        SCOPED_TRACE(damaged);
        // Opening the stream empties the file, so each round starts from its own text only.
        std::ofstream(xbel) << damaged;
        EXPECT_FALSE(AddToRecentlyUsed(xbel, "/home/u/a.png", "2027-01-04T21:00:00Z"));
        EXPECT_EQ(Read(xbel), damaged);
    }
}

TEST(RecentlyUsed, TypesAndUris)
{
    // The upper-case ending shows that case does not matter in the extension.
    EXPECT_EQ(PictureMimeType("/a/b.PNG"), "image/png");
    EXPECT_EQ(PictureMimeType("/a/b.jpeg"), "image/jpeg");
    EXPECT_EQ(PictureMimeType("/a/b.bmp"), "image/bmp");
    EXPECT_EQ(PictureMimeType("/a/b.webp"), "image/webp");
    // Without an extension the type falls back to the general one for unknown bytes.
    EXPECT_EQ(PictureMimeType("/a/b"), "application/octet-stream");
    // Escaping goes byte by byte, so the two UTF-8 bytes of one letter become %C3%A9, while the
    // slashes between folders stay. The quote, ampersand and angle brackets are escaped as well,
    // so none of them can end or break the href attribute.
    EXPECT_EQ(FileUri("/tmp/x y/\xC3\xA9&<\">.png"), "file:///tmp/x%20y/%C3%A9%26%3C%22%3E.png");
}

} // namespace
