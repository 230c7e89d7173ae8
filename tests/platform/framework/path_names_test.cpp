// A path's folder and file name, at the edges: the root, no folder, a trailing "/",
// and names whose bytes are not ASCII.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/path_names.h"

TEST(PathNames, SplitAtTheLastSlash)
{
    struct Case {
        std::string path, name, folder, prefix;
    };
    const Case cases[] = {
        {"/a/b.png", "b.png", "/a", "/a/"},
        {"/b.png", "b.png", "/", "/"},
        {"b.png", "b.png", ".", ""},
        {"a/b/c", "c", "a/b", "a/b/"},
        {"/a/", "", "/a", "/a/"},
        {"", "", ".", ""},
        {"/d\xc3\xa9j\xc3\xa0/\xc3\xa9t\xc3\xa9.bmp", "\xc3\xa9t\xc3\xa9.bmp", "/d\xc3\xa9j\xc3\xa0",
         "/d\xc3\xa9j\xc3\xa0/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FolderPrefixOf(c.path), c.prefix);
        EXPECT_EQ(FolderPrefixOf(c.path) + FileNameOf(c.path), c.path);
    }
}
