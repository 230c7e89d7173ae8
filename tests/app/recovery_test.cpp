// Crash recovery in the whole program: when the copy is written and removed, and the
// question at the next start.
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "app/files_fixture.h"
#include "canvas/packed_dib.h"
#include "document/recovery_copy.h"
#include "support/picture.h"

namespace {

namespace fs = std::filesystem;

const std::string kPen = "command ID_TOOL_PEN\n";
const std::string kNoCopy = "\"recoveryCopy\": \"\"";

class Recovery : public FilesFixture {
protected:
    // The state lines printed, in order.
    std::vector<std::string> States() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{')
                lines.push_back(line);
        return lines;
    }
    static bool HasCopy(const std::string& state) { return state.find(kNoCopy) == std::string::npos; }
    std::string OwnCopy() const { return Frame()->m_recovery.CopyOnDisk(); }
    // The copy's picture is the document's, byte for byte.
    void ExpectCopyOfPicture(const std::string& file) const
    {
        RecoveryCopy copy;
        ASSERT_TRUE(ReadRecoveryCopy(file, copy));
        CDauberyDoc restored;
        ASSERT_TRUE(restored.RestoreRecovered(copy));
        EXPECT_EQ(MakePackedDib(restored.m_picture), MakePackedDib(Doc()->m_picture));
        EXPECT_EQ(copy.path, Doc()->GetPathName());
        EXPECT_EQ(copy.title, Doc()->GetTitle());
    }
};

// Two seconds after the last change, and never while the stylus is still down.
TEST_F(Recovery, WrittenTwoSecondsAfterTheLastChangeAndNeverMidStroke)
{
    ASSERT_EQ(Run(kPen + "view down 20 20\nview move 30 30\nwait 3000\nstate\n"
                         "view move 40 45\nview up 40 45\nwait 1900\nstate\nwait 200\nstate\n"),
              0)
        << err.str();
    const std::vector<std::string> states = States();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(HasCopy(states[0])) << "mid-stroke";
    EXPECT_FALSE(HasCopy(states[1])) << "1.9 s after the stroke";
    EXPECT_TRUE(HasCopy(states[2])) << "2.1 s after the stroke";
    const std::string file = OwnCopy();
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(Home()) / ".local/state/daubery/recovery");
    ExpectCopyOfPicture(file);
    EXPECT_NE(Pixel(40, 45), Pixel(100, 100)) << "the whole stroke is in the picture";
}

TEST_F(Recovery, RemovedWhenSavedOrDiscardedAndAtANormalEnd)
{
    const std::string change = kPen + "view drag 10 10 60 40\nwait 2100\nstate\n";
    ASSERT_EQ(Run(change + "answer file \"" + File("saved.bmp") + "\"\ncommand ID_FILE_SAVE_AS\nstate\n" +
                  change + "answer message no\ncommand ID_FILE_NEW\nstate\n" + change),
              0)
        << err.str();
    const std::vector<std::string> states = States();
    ASSERT_EQ(states.size(), 5u);
    EXPECT_TRUE(HasCopy(states[0]));
    EXPECT_FALSE(HasCopy(states[1])) << "after Save As";
    EXPECT_TRUE(HasCopy(states[2]));
    EXPECT_FALSE(HasCopy(states[3])) << "after File New, changes discarded";
    EXPECT_TRUE(HasCopy(states[4]));
    const std::string file = OwnCopy();
    ASSERT_TRUE(fs::exists(file));
    // A change that is undone is still a change to copy.
    EXPECT_TRUE(Doc()->IsModified());
    End();
    EXPECT_FALSE(fs::exists(file)) << "a normal end removes it";
}

// A copy that a killed process left: Yes gives back its picture with its path and title,
// marked modified; No removes it.
TEST_F(Recovery, TheNextStartOffersACopyLeftBehind)
{
    const std::string bmp = File("holiday.bmp");
    WriteSolidBmp(bmp, 30, 20, RGB(10, 20, 30));
    const std::vector<unsigned char> original = ReadBytes(bmp);
    CDauberyDoc drawn;
    ASSERT_TRUE(drawn.m_picture.LoadBmp(bmp));
    drawn.m_picture.WritePixel(3, 4, RGB(200, 0, 0));
    drawn.SetPathName(bmp);
    RecoveryCopy copy = SnapshotForRecovery(drawn);
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    copy.pid = child;
    const std::string left = RecoveryFolder() + "/" + std::to_string(child) + ".recovery";
    ASSERT_TRUE(WriteRecoveryCopy(left, copy));

    ASSERT_EQ(Run("", "answer message no\nstart"), 0) << err.str();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Recover the unsaved picture from holiday.bmp?"});
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), "");

    ASSERT_TRUE(WriteRecoveryCopy(left, copy));
    ASSERT_EQ(Run("", "answer message yes\nstart"), 0) << err.str();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Recover the unsaved picture from holiday.bmp?"});
    EXPECT_EQ(Doc()->GetPathName(), bmp);
    EXPECT_EQ(Doc()->GetTitle(), "holiday.bmp");
    EXPECT_EQ(Caption(), "holiday.bmp");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Pixel(3, 4), RGB(200, 0, 0));
    EXPECT_EQ(Pixel(4, 4), RGB(10, 20, 30));
    EXPECT_EQ(ReadBytes(bmp), original) << "the file itself is not touched";
    // The picture is in this process's own copy before the old one is gone.
    EXPECT_FALSE(fs::exists(left));
    ExpectCopyOfPicture(OwnCopy());
}

} // namespace
