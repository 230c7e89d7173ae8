// What the history costs on a big picture: each short stroke keeps the tiles it
// touched, kilobytes, where a copy of the picture would be 72 MB.
#include <regex>
#include <vector>

#include "view/selection_fixture.h"

namespace {

// The `bytes` of every state line's history, in order.
std::vector<long long> HistoryBytes(const std::string& out)
{
    std::vector<long long> bytes;
    const std::regex pattern("\"history\": *\\{[^}]*\"bytes\": *([0-9]+)");
    for (std::sregex_iterator it(out.begin(), out.end(), pattern), end; it != end; ++it)
        bytes.push_back(std::stoll((*it)[1]));
    return bytes;
}

} // namespace

class HistoryMemory : public SelectionFixture {};

TEST_F(HistoryMemory, FiftyShortStrokesOnA24MpixelPictureCostAFewMegabytes)
{
    std::string script = "start\nanswer dialog " + std::to_string(IDC_ATTR_WIDTH) + "=6000 " +
                         std::to_string(IDC_ATTR_HEIGHT) + "=4000 ok\n" + CommandLine(ID_IMAGE_ATTRIBUTES) +
                         CommandLine(ID_TOOL_PEN) + "state\n";
    for (int i = 0; i < 50; ++i) {
        const int x = 10 + (i % 10) * 40, y = 10 + (i / 10) * 100;
        script += "view drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 25) +
                  " " + std::to_string(y + 30) + "\n";
    }
    script += "state\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    ASSERT_EQ(Doc()->m_picture.Width(), 6000);
    EXPECT_EQ(Doc()->m_history.UndoCount(), 51u);
    const std::vector<long long> bytes = HistoryBytes(out.str());
    ASSERT_EQ(bytes.size(), 2u) << out.str();
    const long long growth = bytes[1] - bytes[0];
    EXPECT_GT(growth, 50 * 1000) << "each stroke keeps at least its own pixels";
    EXPECT_LT(growth, 4 << 20) << "fifty strokes, not fifty pictures of 72 MB";
    // Every stroke still undoes.
    for (int i = 0; i < 50; ++i)
        Doc()->OnEditUndo();
    EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), RGB(255, 255, 255));
}
