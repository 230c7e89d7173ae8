// Crash recovery in the whole program: when the copy is written and removed, and the
// question at the next start.
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A copy of the user's whose recorded file is not the user's to write comes back
// untitled, so that Save asks where to write instead of writing where another chose.
TEST_F(Recovery, ARecordedPathThatIsNotTheUsersComesBackUntitled)
{
    const std::string strangers = File("strangers");
    fs::create_directory(strangers);
    const std::string theirs = File("theirs.bmp");
    WriteSolidBmp(theirs, 4, 4, RGB(1, 2, 3));
    const bool privileged = geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(chown(strangers.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    }
    std::vector<std::string> paths{"victim.bmp", File("no-folder/victim.bmp")};
    if (privileged)
        paths.insert(paths.end(), {strangers + "/victim.bmp", theirs});
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CDauberyDoc drawn;
        ASSERT_TRUE(drawn.m_picture.LoadBmp(theirs));
        drawn.SetPathName(path);
        ASSERT_TRUE(WriteRecoveryCopy(RecoveryFolder() + "/1-1.recovery", SnapshotForRecovery(drawn)));
        ASSERT_EQ(Run("", "answer message yes\nstart"), 0) << err.str();
        EXPECT_EQ(Messages(), std::vector<std::string>{"Recover the unsaved picture from Untitled?"});
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_EQ(Caption(), "Untitled") << "the window names the picture it shows";
        EXPECT_TRUE(Doc()->IsModified());
        End();
    }
    EXPECT_FALSE(fs::exists(strangers + "/victim.bmp"));
}

// What the user alone could not have put in the folder is not offered, not read and
// not touched, and a pipe among them does not hold the start up.
TEST_F(Recovery, OnlyTheUsersOwnPrivateFilesAreOffered)
{
    const std::string folder = RecoveryFolder();
    CDauberyDoc drawn;
    WriteSolidBmp(File("a.bmp"), 4, 4, RGB(1, 2, 3));
    ASSERT_TRUE(drawn.m_picture.LoadBmp(File("a.bmp")));
    const RecoveryCopy copy = SnapshotForRecovery(drawn);
    const auto good = [&](const std::string& path) { ASSERT_TRUE(WriteRecoveryCopy(path, copy)); };
    const auto in = [&](const std::string& name) { return folder + "/" + name; };

    good(in("open.recovery"));
    chmod(in("open.recovery").c_str(), 0644);
    good(in("group.recovery"));
    chmod(in("group.recovery").c_str(), 0660);
    good(File("outside.recovery"));
    fs::create_symlink(File("outside.recovery"), in("link.recovery"));
    fs::create_symlink("/dev/zero", in("zero.recovery"));
    good(in("second-name.recovery"));
    fs::create_hard_link(in("second-name.recovery"), File("second-name"));
    ASSERT_EQ(mkfifo(in("pipe.recovery").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = in("socket.recovery");
    if (socketPath.size() < sizeof address.sun_path) {
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    if (geteuid() == 0) {
        good(in("strangers.recovery"));
        ASSERT_EQ(chown(in("strangers.recovery").c_str(), 65534, 65534), 0);
    }
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(folder))
        before.push_back(entry.path().filename().string());
    std::sort(before.begin(), before.end());

    // No answer is queued: a question would end the script with an error.
    ASSERT_EQ(Run("", "start"), 0) << err.str();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_FALSE(Doc()->IsModified());
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(folder))
        after.push_back(entry.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing was removed or set aside";
    close(sock);
}

// A copy that cannot be restored is said once, then kept aside and not offered again.
TEST_F(Recovery, ACopyThatCannotBeRestoredIsSetAsideAfterItsMessage)
{
    CDauberyDoc drawn;
    WriteSolidBmp(File("a.bmp"), 4, 4, RGB(1, 2, 3));
    ASSERT_TRUE(drawn.m_picture.LoadBmp(File("a.bmp")));
    RecoveryCopy copy = SnapshotForRecovery(drawn);
    copy.dib.resize(copy.dib.size() - 1);
    const std::string file = RecoveryFolder() + "/1-1.recovery";
    ASSERT_TRUE(WriteRecoveryCopy(file, copy));
    ASSERT_EQ(Run("", "answer message yes\nstart"), 0) << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Recover the unsaved picture from Untitled?",
                                        "The unsaved picture from Untitled could not be recovered."}));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(file + ".unreadable"));
    End();
    ASSERT_EQ(Run("", "start"), 0) << err.str();
    EXPECT_EQ(Messages(), std::vector<std::string>{}) << "not offered again";
    EXPECT_TRUE(fs::exists(file + ".unreadable"));
}

} // namespace
