// Saving GIF through the whole program: a picture of few colours is written without a
// question and reopens as it was; one of more colours asks first, and Cancel writes
// nothing.
#include "app/files_fixture.h"

#include <filesystem>

#include "document/image_formats.h"
#include "platform/framework/file_dialog.h"

namespace {

std::string SaveAs(const std::string& path)
{
    return "answer file \"" + path + "\" " + std::to_string(FilterIndexOf(path, FileDialogUse::Save)) + "\n" +
           CommandLine(ID_FILE_SAVE_AS);
}

COLORREF Ramp(int x, int y)
{
    return RGB(4 * x, 4 * y, 128);
}

} // namespace

class GifSave : public FilesFixture {};

TEST_F(GifSave, FewColoursAreWrittenWithoutAQuestionAndReopenAsTheyWere)
{
    const std::string in = File("few.bmp"), out = File("few.gif");
    ASSERT_TRUE(
        WriteBmp24(in, 20, 10, [](int x, int y) { return (x + y) % 3 ? RGB(255, 0, 0) : RGB(0, 0, 90); }));
    ASSERT_EQ(
        Run(SaveAs(out) + "answer file cancel\n" + CommandLine(ID_FILE_SAVE_AS), "start \"" + in + "\""), 0)
        << err.str();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Caption(), "few.gif");
    // Save As of a GIF proposes GIF again.
    EXPECT_EQ(Ws()->FileRequests().back().fileName, out);
    EXPECT_EQ(Ws()->FileRequests().back().filterIndex, FilterIndexOf(out, FileDialogUse::Save));
    ASSERT_EQ(Run("", "start \"" + out + "\""), 0) << err.str();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Doc()->m_picture.ReadPixel(x, y) & 0xFFFFFF,
                      (x + y) % 3 ? RGB(255, 0, 0) : RGB(0, 0, 90));
}

TEST_F(GifSave, ManyColoursAskBeforeTheyAreReduced)
{
    const std::string in = File("ramp.bmp"), out = File("ramp.gif");
    ASSERT_TRUE(WriteBmp24(in, 64, 64, Ramp));
    const std::string start = "start \"" + in + "\"";
    ASSERT_EQ(Run("answer message cancel\n" + SaveAs(out), start), 0) << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "GIF keeps at most 256 colours; this picture has more, so they will be reduced to 256."}));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(Caption(), "ramp.bmp");
    ASSERT_EQ(Run("answer message ok\n" + SaveAs(out), start), 0) << err.str();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Caption(), "ramp.gif");
    // The picture itself keeps every colour; the file holds at most 256 near them.
    EXPECT_EQ(Doc()->m_picture.ReadPixel(10, 20), Ramp(10, 20));
    ASSERT_EQ(Run("", "start \"" + out + "\""), 0) << err.str();
    const COLORREF got = Doc()->m_picture.ReadPixel(10, 20);
    EXPECT_NEAR(GetRValue(got), 40, 16);
    EXPECT_NEAR(GetGValue(got), 80, 16);
    EXPECT_EQ(GetBValue(got), 128);
}
