// Forty random changes of every kind through the whole program, then Undo all the way
// back and Redo all the way forward: every state comes back pixel for pixel.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include "view/selection_fixture.h"

namespace {

// A stylus drag as separate lines, as the selection tests make them.
std::string Drag(int x0, int y0, int x1, int y1)
{
    // The middle move lies halfway, rounded down, so a drag from 2 2 to 25 17 passes 13 9. The up
    // repeats the last move's point, which leaves the lift nothing new to reach.
    auto pt = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    return "view down " + pt(x0, y0) + "\nview move " + pt((x0 + x1) / 2, (y0 + y1) / 2) + "\nview move " +
           pt(x1, y1) + "\nview up " + pt(x1, y1) + "\n";
}

// Reads the file in binary so that comparing two strings compares the files byte for byte. A file
// that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One random change of each kind in turn, on a picture of `w` x `h`, which the
// whole-picture commands change.
class ChangeMaker {
public:
    // Keeps a reference to the caller's generator, which must outlive this object, but its own
    // copy of the piece's path.
    ChangeMaker(std::mt19937& random, std::string piece) : m_random(random), m_piece(std::move(piece)) {}

    // Returns script text and runs nothing. Sizes are tracked here as the text is made, so the
    // texts must go into the script in the order of the calls.
    std::string Next(int kind)
    {
        std::ostringstream s;
        s << CommandLine(ID_COLOR_FIRST + Pick(0, 27));
        // Forty changes make kinds 0 to 39, so cases 0 to 7 come up three times and the others
        // twice.
        switch (kind % 16) {
        case 0:
            s << Tool(ID_TOOL_PEN) << Stroke();
            break;
        case 1:
            s << Tool(ID_TOOL_BRUSH) << Stroke();
            break;
        case 2:
            s << Tool(ID_TOOL_ERASER) << Stroke();
            break;
        case 3:
            s << Tool(ID_TOOL_AIR) << "view down " << Point() << "\nwait 120\nview move " << Point()
              << "\nview up " << Point() << "\n";
            break;
        case 4:
            s << Tool(ID_TOOL_SMOOTH) << Stroke();
            break;
        case 5:
            // Picks one of four tools by adding to the first one's id, which needs their ids to be
            // consecutive.
            s << Tool(ID_TOOL_LINE + Pick(0, 3)) << Drag(X(), Y(), X(), Y());
            break;
        case 6:
            s << Tool(ID_TOOL_FILL) << "view down " << Point() << "\nview up 0 0\n";
            break;
        case 7: {
            // A piece lifted and moved twice: one step.
            const int x = Pick(0, m_w - 12), y = Pick(0, m_h - 12);
            // The first drag stays on the picture: at width 200, x is at most 188 and the far
            // corner 198. The second starts 5 pixels inside that box, so it takes hold of the
            // piece instead of starting a new box.
            s << Tool(ID_TOOL_SELECT) << Drag(x, y, x + 10, y + 10) << Drag(x + 5, y + 5, X(), Y())
              << Drag(X(), Y(), X(), Y());
            break;
        }
        case 8:
            // The piece is 14 x 11 and lands at the top left, so a drag from 3 3 grabs it.
            s << "clipboard put-bmp " << m_piece << "\n"
              << CommandLine(ID_EDIT_PASTE) << Drag(3, 3, X(), Y());
            break;
        case 9:
            // Drawn in by a tap of the selection tool outside the box.
            s << Tool(ID_TOOL_TEXT) << Drag(2, 2, Pick(20, 36), Pick(14, 30)) << "type Hi\n"
              << Tool(ID_TOOL_SELECT) << "view down " << m_w - 2 << " " << m_h - 2 << "\nview up " << m_w - 2
              << " " << m_h - 2 << "\n";
            break;
        case 10: {
            const int x = Pick(0, m_w - 12), y = Pick(0, m_h - 12);
            s << Tool(ID_TOOL_SELECT) << Drag(x, y, x + 11, y + 9) << CommandLine(ID_EDIT_CLEAR);
            break;
        }
        case 11:
            s << CommandLine(ID_IMAGE_FLIP_H);
            break;
        case 12:
            s << CommandLine(ID_IMAGE_FLIP_V);
            break;
        case 13:
            // The new size is stored before the text is written, and later points are picked from
            // it. The dialog's answer must stand before the command that opens the dialog.
            m_w = Pick(100, 260);
            m_h = Pick(80, 200);
            s << "answer dialog " << IDC_ATTR_WIDTH << "=" << m_w << " " << IDC_ATTR_HEIGHT << "=" << m_h
              << " ok\n"
              << CommandLine(ID_IMAGE_ATTRIBUTES);
            break;
        case 14: {
            // Percentages that keep the picture between 60 and 300 pixels a side, several tiles.
            auto percent = [&](int side) {
                // The lower bound rounds up and the upper one down, so the scaled side keeps
                // within the limits. A side of 90 needs at least 67 percent, giving 60, where 66
                // would give 59; a side of 260 takes at most 115, giving 299.
                return Pick(std::max(60, (6000 + side - 1) / side), std::min(140, 30000 / side));
            };
            const int h = percent(m_w), v = percent(m_h);
            s << "answer dialog " << IDC_STRETCH_HORIZONTAL << "=" << h << " " << IDC_STRETCH_VERTICAL << "="
              << v << " ok\n"
              << CommandLine(ID_IMAGE_STRETCH);
            // Cut down to whole pixels as 150 at 67 percent becomes 100. Both percentages were
            // picked from the old sides, so these updates come last.
            m_w = m_w * h / 100;
            m_h = m_h * v / 100;
            break;
        }
        default:
            s << Tool(ID_TOOL_RECT + Pick(0, 2)) << Drag(X(), Y(), X(), Y());
            break;
        }
        return s.str();
    }

private:
    // Both ends are included, and hi must not be below lo: hi = lo - 1 would divide by zero. Plain
    // modulo makes a draw depend on the generator alone, not on a library's distribution.
    int Pick(int lo, int hi)
    {
        return lo + static_cast<int>(m_random() % static_cast<unsigned>(hi - lo + 1));
    }
    int X() { return Pick(0, m_w - 1); }
    int Y() { return Pick(0, m_h - 1); }
    std::string Point() { return std::to_string(X()) + " " + std::to_string(Y()); }
    // The tool, which also ends the selection or text box of the change before.
    static std::string Tool(UINT id) { return CommandLine(id); }
    std::string Stroke()
    {
        std::string s = "view down " + Point() + "\n";
        for (int i = 0; i < 4; ++i)
            s += "view move " + Point() + "\n";
        return s + "view up " + Point() + "\n";
    }

    std::mt19937& m_random;
    std::string m_piece;
    // Must match the size of the picture the script starts with, or points could fall outside it.
    int m_w = 200, m_h = 150;
};

} // namespace

class HistoryWalk : public SelectionFixture {};

// One script makes all 121 pictures, the first state and three runs of forty; the comparisons come
// after it has ended.
TEST_F(HistoryWalk, FortyRandomChangesUndoAndRedoPixelForPixel)
{
    // A fixed seed, so a failing change number can be met again on the next run.
    std::mt19937 random(40);
    ChangeMaker maker(random, Picture("piece.bmp", 14, 11, Other));
    constexpr int kChanges = 40;
    std::ostringstream script;
    script << "start " << Picture("p.bmp", 200, 150) << "\n";
    // Only adds a line to the script; the file exists once Run has carried it out.
    auto shot = [&](const std::string& name) { script << "picture " << Path(name) << "\n"; };
    shot("do-0.bmp");
    for (int i = 1; i <= kChanges; ++i) {
        script << maker.Next(i - 1);
        shot("do-" + std::to_string(i) + ".bmp");
    }
    // The last selection or text box ends as Undo takes it.
    const int steps = kChanges;
    for (int i = 1; i <= steps; ++i) {
        script << CommandLine(ID_EDIT_UNDO);
        shot("undo-" + std::to_string(i) + ".bmp");
    }
    for (int i = 1; i <= steps; ++i) {
        script << CommandLine(ID_EDIT_REDO);
        shot("redo-" + std::to_string(i) + ".bmp");
    }
    script << "state\n";
    ASSERT_EQ(Run(script.str()), 0) << err.str();
    // Holds only if each change made exactly one history step, those with several drags included.
    EXPECT_EQ(Doc()->m_history.UndoCount(), static_cast<std::size_t>(kChanges));
    EXPECT_EQ(Doc()->m_history.RedoCount(), 0u);
    EXPECT_TRUE(Doc()->IsModified());

    std::vector<std::string> states;
    // The index is the number of changes applied, 0 to 40.
    for (int i = 0; i <= kChanges; ++i)
        states.push_back(Bytes(Path("do-" + std::to_string(i) + ".bmp")));
    // Comparing inside EXPECT_TRUE keeps whole bitmap files out of the failure message.
    for (int i = 1; i < kChanges; ++i)
        EXPECT_TRUE(states[i] != states[i - 1])
            << "change " << i << " changed nothing; the walk would not see it";
    // Undo counts back from the end: undo-1 must equal do-39 and undo-40 must equal do-0.
    for (int i = 1; i <= kChanges; ++i)
        EXPECT_TRUE(Bytes(Path("undo-" + std::to_string(i) + ".bmp")) == states[kChanges - i])
            << "undo " << i;
    for (int i = 1; i <= kChanges; ++i)
        EXPECT_TRUE(Bytes(Path("redo-" + std::to_string(i) + ".bmp")) == states[i]) << "redo " << i;
}
