// The format registry: the extension of a name, which format takes it, and the
// filter list the file dialogs show.
#include <gtest/gtest.h>

#include "document/image_formats.h"

namespace {

TEST(ImageFormats, ExtensionIsWhatFollowsTheLastDotOfTheFileName)
{
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"a.bmp", "bmp"},
        {"/pics/A.JpG", "JpG"},
        {"/home/zoë/Фото.JPG", "JPG"},
        {"café.png", "png"},
        {"x.jpé", "jpé"},
        {"résumé.xhtml", "xhtml"},
        {"写真.heics", "heics"},
        {"archive.tar.gz", "gz"},
        {"/dir/.jpg", "jpg"},
        // No dot in the file name itself: no extension, whatever the folder is called.
        {"xBMP", ""},
        {"/album.jpg/cover", ""},
        {"naïve.", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
}

// The extension must match one of a format's whole, ignoring only ASCII case: no
// suffix, prefix or look-alike letters.
TEST(ImageFormats, FormatOfAPathByItsWholeExtension)
{
    struct Case {
        const char* path;
        int filterIndex; // 0: no format
    } cases[] = {
        {"/p/a.bmp", 1},
        {"A.JpG", 2},
        {"/home/zoë/Фото.PNG", 3},
        {"/dir/.jpg", 2},
        {"x.jpeg", 2},
        {"x.JPE", 2},
        {"Фото.jFiF", 2},
        {"x.JPGX", 0},
        {"x.PG", 0},
        {"xBMP", 0},
        {"photo.xcf", 0},
        {"x.jpé", 0},
        {"x.ＪＰＧ", 0},
        {"/album.bmp/cover", 0},
        {"Untitled.BMP", 1},
        {"a.b.c.png", 3},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterIndexOf(c.path), c.filterIndex) << c.path;
        const ImageFormat* format = FormatOfPath(c.path);
        ASSERT_EQ(format != nullptr, c.filterIndex != 0) << c.path;
        if (format) {
            EXPECT_EQ(format, &ImageFormats()[static_cast<std::size_t>(c.filterIndex - 1)]) << c.path;
        }
    }
}

TEST(ImageFormats, FilterListNamesEachFormatThenAllFiles)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"BMP File (*.BMP)", "*.BMP"},
        {"JPG File (*.JPG)", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
        {"PNG File (*.PNG)", "*.PNG"},
        {"All files (*.*)", "*.*"},
        {"All pictures", "*.BMP;*.JPG;*.JPEG;*.JPE;*.JFIF;*.PNG;*.WEBP;*.TIF;*.TIFF;*.GIF;*.HEIC;*.HEIF;*."
                         "HIF;*.AVIF;*.ICO;*.CUR"},
        {"WebP File (*.WEBP)", "*.WEBP"},
        {"TIFF File (*.TIF)", "*.TIF;*.TIFF"},
        {"GIF File (*.GIF)", "*.GIF"},
        {"HEIC File (*.HEIC)", "*.HEIC;*.HEIF;*.HIF"},
        {"AVIF File (*.AVIF)", "*.AVIF"},
        {"Icon File (*.ICO)", "*.ICO;*.CUR"}};
    EXPECT_EQ(ImageFileFilters(), expected);
    EXPECT_EQ(AllFilesFilterIndex(), 4);
    EXPECT_EQ(AllPicturesFilterIndex(), 5);
    EXPECT_EQ(ImageTypesText(),
              "BMP (.bmp), JPEG (.jpg, .jpeg, .jpe, .jfif), PNG (.png), WebP (.webp), TIFF "
              "(.tif, .tiff), GIF (.gif), HEIC (.heic, .heif, .hif), AVIF (.avif) and ICO (.ico, .cur)");
    EXPECT_EQ(SavedTypesText(), "BMP (.bmp), JPEG (.jpg, .jpeg, .jpe, .jfif), PNG (.png), WebP (.webp), TIFF "
                                "(.tif, .tiff) and GIF (.gif)");
}

// Save As lists only what it writes, the first four filters where they always were; a
// read-only format has no index there, but keeps its own in Open's list.
TEST(ImageFormats, SaveAsListsTheFormatsWritten)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"BMP File (*.BMP)", "*.BMP"},
        {"JPG File (*.JPG)", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
        {"PNG File (*.PNG)", "*.PNG"},
        {"All files (*.*)", "*.*"},
        {"All pictures", "*.BMP;*.JPG;*.JPEG;*.JPE;*.JFIF;*.PNG;*.WEBP;*.TIF;*.TIFF;*.GIF"},
        {"WebP File (*.WEBP)", "*.WEBP"},
        {"TIFF File (*.TIF)", "*.TIF;*.TIFF"},
        {"GIF File (*.GIF)", "*.GIF"}};
    const auto save = ImageFileFilters(FileDialogUse::Save);
    EXPECT_EQ(save, expected);
    const struct {
        const char* path;
        int open, save;
    } cases[] = {
        {"a.bmp", 1, 1},  {"a.jpeg", 2, 2}, {"a.png", 3, 3},  {"a.webp", 6, 6},
        {"a.tiff", 7, 7}, {"a.GIF", 8, 8},  {"a.heic", 9, 0}, {"a.avif", 10, 0},
        {"a.ico", 11, 0}, {"a.cur", 11, 0}, {"a.txt", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterIndexOf(c.path, FileDialogUse::Open), c.open) << c.path;
        EXPECT_EQ(FilterIndexOf(c.path, FileDialogUse::Save), c.save) << c.path;
        if (c.save > 0) {
            EXPECT_EQ(FormatOfPath(c.path)->FilterPattern(),
                      save[static_cast<std::size_t>(c.save - 1)].second)
                << c.path;
        }
    }
}

// Which filters keep a name: the dialogs go by the registry; the slide show's first
// four also keep a name by its last three letters.
TEST(ImageFormats, FiltersKeepNames)
{
    struct Case {
        const char* name;
        std::vector<int> dialog; // the filters FilterTakes keeps it with
        std::vector<int> slides; // the filters SlideFilterTakes keeps it with
    } cases[] = {
        {"a.bmp", {1, 4, 5}, {1, 4, 5}},
        {"cBMP", {}, {1, 4}},
        {"x.Xbmp", {}, {1, 4}},
        {"ü.bmṕ", {}, {}},
        {"j.JPG", {2, 4, 5}, {2, 4, 5}},
        {"j.jpeg", {2, 4, 5}, {2, 4, 5}},
        {"j.jpe", {2, 4, 5}, {2, 4, 5}},
        {"j.JFIF", {2, 4, 5}, {2, 4, 5}},
        {"ajpg", {}, {2, 4}},
        {"p.png", {3, 4, 5}, {3, 4, 5}},
        {"w.WebP", {4, 5, 6}, {5, 6}},
        {"scan.TIFF", {4, 5, 7}, {5, 7}},
        {"anim.gif", {4, 5, 8}, {5, 8}},
        {"phone.HEIC", {4, 5, 9}, {5, 9}},
        {"p.heif", {4, 5, 9}, {5, 9}},
        {"p.hif", {4, 5, 9}, {5, 9}},
        {"p.avif", {4, 5, 10}, {5, 10}},
        {"i.ICO", {4, 5, 11}, {5, 11}},
        {"c.cur", {4, 5, 11}, {5, 11}},
        {"notes.txt", {}, {}},
        {"photo.xcf", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> dialog, slides;
        for (int index = 0; index <= 11; ++index) {
            if (FilterTakes(index, c.name))
                dialog.push_back(index);
            if (SlideFilterTakes(index, c.name))
                slides.push_back(index);
        }
        EXPECT_EQ(dialog, c.dialog) << c.name;
        EXPECT_EQ(slides, c.slides) << c.name;
    }
}

} // namespace
