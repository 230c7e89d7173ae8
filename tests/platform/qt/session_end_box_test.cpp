// A session end (SIGTERM, SIGHUP) while one of Qt's message boxes is open, at start-up
// and later: the box goes with the program, which ends as it would without the box,
// and nothing the box was about is decided by it.
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/abandoned_copy.h"
#include "document/daubery_doc.h"
#include "document/recovery_copy.h"
#include "ids/daubery_ids.h"
#include "platform/framework/dialog.h"
#include "platform/framework/framework_state.h"
#include "qt_test_support.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {
// Sends `signal` to this process once `up` holds, checked from the event loop.
void SignalWhen(int signal, std::function<bool()> up)
{
    // Polls every 5 ms, so the signal is raised inside whatever nested loop a box is running. The
    // timer stops before raise, which sends the signal just once. Whatever `up` refers to must
    // live until then.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, signal, up] {
        if (up()) {
            timer->stop();
            timer->deleteLater();
            raise(signal);
        }
    });
    timer->start();
}

// The same once a message box is up, keeping its text.
void SignalWhenABoxShows(int signal, QString& text)
{
    // The text is copied before the signal, since the box may be gone afterwards. Only a
    // QMessageBox counts; other modal widgets leave the timer waiting.
    SignalWhen(signal, [&text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            text = box->text();
        return box != nullptr;
    });
}

// Looks at visible QDialogs, which covers message boxes and Qt's file dialog. The framework's own
// CDialogs are looked for separately through FrameworkState.
bool ABoxIsShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible())
            return true;
    return false;
}

// Binary mode keeps every byte as stored, so two reads can be compared for an untouched file.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test a fresh home and an empty start, leaving it to the test to create the program,
// because files, arguments and signals have to be set up before InitInstance.
class QtSessionEndBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        QtSystem();
        m_folder = RecoveryFolder();
        ASSERT_FALSE(m_folder.empty());
    }
    void TearDown() override
    {
        // The program goes before its recovery folder is removed. The removal matters because some
        // tests leave a copy there on purpose, and the next test's program would find it.
        m_app.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string File(const std::string& name) const { return m_home.Path() + "/" + name; }
    // Needs a live m_app; gives null once the main window is gone.
    CDauberyDoc* Doc() const
    {
        auto* frame = static_cast<CMainFrame*>(m_app->m_pMainWnd);
        return frame ? static_cast<CDauberyDoc*>(frame->GetActiveDocument()) : nullptr;
    }
    // The program ended as a session end ends it: no window, no box, and its loop
    // returns at once with success.
    void ExpectEnded()
    {
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        EXPECT_FALSE(ABoxIsShown());
        EXPECT_EQ(QtSystem().RunMessageLoop(), 0);
    }

    TempHome m_home;
    std::string m_folder;
    std::unique_ptr<CDauberyApp> m_app;
};
} // namespace

TEST_F(QtSessionEndBoxTest, AtStartUpTheOpenMessageGoesWithTheProgram)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        m_app = std::make_unique<CDauberyApp>();
        // The file is never created in the fresh home, so start-up is bound to show the message.
        m_app->SetArguments({File("gone.bmp")});
        QString text;
        SignalWhenABoxShows(signal, text);
        // The result is not checked, since the signal arrives while InitInstance is still running;
        // ExpectEnded judges the outcome.
        m_app->InitInstance();
        EXPECT_EQ(text, "Cannot open gone.bmp: the file cannot be read");
        ExpectEnded();
        // Each signal gets its own program, and the first must be gone before the second is made.
        m_app.reset();
    }
}

TEST_F(QtSessionEndBoxTest, AtStartUpTheRecoveryQuestionLeavesTheCopyForTheNextStart)
{
    CDauberyDoc drawn;
    ASSERT_TRUE(MakePicture24(drawn.m_picture, 30, 20, Solid(RGB(200, 0, 0))));
    RecoveryCopy copy = SnapshotForRecovery(drawn);
    // A child that exits at once and is reaped gives the process number of a program that has
    // ended, so the copy looks left behind. _exit keeps the child from running this process's exit
    // handlers.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    copy.pid = child;
    // The number stands both in the copy and in its file name: child 4321 gives 4321.recovery.
    const std::string left = m_folder + "/" + std::to_string(child) + ".recovery";
    ASSERT_TRUE(WriteRecoveryCopy(left, copy));
    const std::string before = Bytes(left);

    m_app = std::make_unique<CDauberyApp>();
    QString text;
    SignalWhenABoxShows(SIGTERM, text);
    m_app->InitInstance();
    EXPECT_EQ(text, "Recover the unsaved picture from Untitled?");
    ExpectEnded();
    // The unanswered question counts as neither yes nor no: the copy is not removed or rewritten.
    EXPECT_EQ(Bytes(left), before);
    m_app.reset();
    // Still offered.
    const std::vector<AbandonedCopy> offered = AbandonedRecoveryCopies(m_folder);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Name(), fs::path(left).filename().string());
}

TEST_F(QtSessionEndBoxTest, UnderTheSaveQuestionTheOpenedFileIsNotWrittenAndTheCopyIsKept)
{
    const std::string path = File("a.bmp");
    ASSERT_TRUE(WriteBmp24(path, 40, 30, Solid(RGB(10, 20, 30))));
    const std::string before = Bytes(path);
    m_app = std::make_unique<CDauberyApp>();
    m_app->SetArguments({path});
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(Doc(), nullptr);
    ASSERT_EQ(Doc()->GetPathName(), path);
    // From here the picture in memory differs from the file by one black pixel, so a save would
    // show up as changed bytes.
    Doc()->m_picture.WritePixel(5, 5, RGB(0, 0, 0));
    Doc()->SetModifiedFlag(true);
    QWidget* window = QtClientWidget(&QtSystem(), m_app->m_pMainWnd)->window();

    QString text;
    SignalWhenABoxShows(SIGTERM, text);
    // Returns after the question is gone; the signal, not a button, ends it.
    window->close();
    EXPECT_EQ(text, "Save changes to a.bmp?");
    ExpectEnded();
    EXPECT_EQ(Bytes(path), before);
    // This process's copy stays behind for the next start, with the change in it.
    RecoveryCopy kept;
    // The copy is looked up under this process's own name and must still name the file that was
    // opened.
    ASSERT_TRUE(ReadRecoveryCopy(OwnRecoveryFile(m_folder), kept));
    EXPECT_EQ(kept.path, path);
}

TEST_F(QtSessionEndBoxTest, UnderTheProgramsOwnDialogsAndTheFileDialogTheProgramEnds)
{
    struct Case {
        const char* name;
        UINT command;
    };
    for (const Case& c : {Case{"Attributes", ID_IMAGE_ATTRIBUTES}, Case{"Stretch", ID_IMAGE_STRETCH},
                          Case{"About", ID_APP_ABOUT}, Case{"Open", ID_FILE_OPEN}}) {
        SCOPED_TRACE(c.name);
        m_app = std::make_unique<CDauberyApp>();
        ASSERT_TRUE(m_app->InitInstance());
        CWnd* frame = m_app->m_pMainWnd;
        bool signalled = false;
        // Two checks are needed: Qt's file dialog shows as the active modal widget, while the
        // program's own dialogs are found as CDialogs in the framework's list. The result is kept
        // so that a dialog that never opened fails the test.
        SignalWhen(SIGTERM, [&] {
            const auto& tops = FrameworkState::Get().topLevels;
            signalled =
                QApplication::activeModalWidget() ||
                std::any_of(tops.begin(), tops.end(), [](CWnd* w) { return dynamic_cast<CDialog*>(w); });
            return signalled;
        });
        Framework::DeliverMenuCommand(frame, c.command);
        EXPECT_TRUE(signalled);
        // The command may return before the main window has gone, so the end is waited for.
        EXPECT_TRUE(WaitFor([&] { return m_app->m_pMainWnd == nullptr; }));
        EXPECT_FALSE(ABoxIsShown());
        // No dialog may stay registered once the program has ended, or it would reach into the
        // next case.
        for (CWnd* w : FrameworkState::Get().topLevels)
            EXPECT_EQ(dynamic_cast<CDialog*>(w), nullptr) << "a dialog is left";
        m_app.reset();
    }
}
