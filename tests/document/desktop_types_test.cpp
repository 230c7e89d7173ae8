// The desktop entry and the metainfo offer the program for exactly the picture types it
// reads: each format's own MIME type, and no type that no format takes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "document/image_formats.h"

namespace {
// Gathers the MIME types named in the desktop entry and in the metainfo, and holds each set
// against the format registry. The check runs both ways: every format's first type must be listed,
// and every listed type must belong to some format. A file that cannot be read comes back as an
// empty string, which the first test refuses before it parses anything. The second test tries the
// two parsers on small samples.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The desktop entry's MimeType= list.
std::set<std::string> DesktopTypes(const std::string& entry)
{
    std::set<std::string> types;
    // The match points into the entry's characters, so the entry has to outlive it.
    std::smatch line;
    // The key must start a line, or X-MimeType= would match too.
    if (!std::regex_search(entry, line, std::regex("(^|\n)MimeType=([^\n]*)")))
        return types;
    const std::string list = line[2];
    for (std::size_t at = 0; at < list.size();) {
        // Without a closing semicolon the last item ends at the end of the list. With one, as in
        // image/png;image/bmp; the position lands on the size, 20, and the loop stops with no
        // empty item added.
        const std::size_t end = std::min(list.find(';', at), list.size());
        if (end > at)
            types.insert(list.substr(at, end - at));
        at = end + 1;
    }
    return types;
}

// The metainfo's <mediatype> elements.
std::set<std::string> MetainfoTypes(const std::string& xml)
{
    std::set<std::string> types;
    // Kept in a named variable because the iterators below hold a pointer to it.
    const std::regex element("<mediatype>\\s*([^<\\s]+)\\s*</mediatype>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it)
        types.insert((*it)[1]);
    return types;
}

void ExpectTheRegistrysTypes(const std::set<std::string>& listed, const char* where)
{
    SCOPED_TRACE(where);
    std::set<std::string> known;
    for (const ImageFormat& format : ImageFormats()) {
        // front() below needs at least one type.
        ASSERT_FALSE(format.MimeTypes().empty()) << format.Name();
        // The first is the type's own name; the others are older aliases.
        EXPECT_TRUE(listed.count(std::string(format.MimeTypes().front())))
            << format.Name() << " is not offered for " << format.MimeTypes().front();
        // Aliases may be listed but need not be.
        for (std::string_view type : format.MimeTypes())
            known.insert(std::string(type));
    }
    for (const std::string& type : listed)
        EXPECT_TRUE(known.count(type)) << "offered for " << type << ", which no format reads";
}
} // namespace

TEST(DesktopTypes, TheEntryAndTheMetainfoListEveryFormatsTypeAndNoOther)
{
    const std::string entry = ReadText(DAUBERY_SOURCE_DIR "/desktop/org.daubery.Daubery.desktop");
    const std::string metainfo = ReadText(DAUBERY_SOURCE_DIR "/desktop/org.daubery.Daubery.metainfo.xml");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(metainfo.empty());
    ExpectTheRegistrysTypes(DesktopTypes(entry), "desktop entry");
    ExpectTheRegistrysTypes(MetainfoTypes(metainfo), "metainfo");
}

TEST(DesktopTypes, TheListsAreReadAsTheDesktopWritesThem)
{
    EXPECT_EQ(DesktopTypes("[Desktop Entry]\nName=x\nMimeType=image/png;image/bmp;\nIcon=y\n"),
              (std::set<std::string>{"image/bmp", "image/png"}));
    EXPECT_EQ(DesktopTypes("X-MimeType=image/gif;\nMimeType=image/png\n"),
              (std::set<std::string>{"image/png"}));
    EXPECT_TRUE(DesktopTypes("Name=x\n").empty());
    EXPECT_EQ(MetainfoTypes("<provides><mediatype>image/png</mediatype>\n<mediatype> image/bmp </mediatype>"),
              (std::set<std::string>{"image/bmp", "image/png"}));
}
