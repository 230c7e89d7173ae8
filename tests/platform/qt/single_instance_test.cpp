/*
 * Plays the first and the later starts of one program with SingleInstance objects that share a
 * temporary folder, and checks who hands over to whom, what is carried across and what a crashed
 * start leaves behind. A first instance calls HandOverToRunningInstance, gets false because nobody
 * runs yet, and only then calls ListenForOtherInstances with a callback. Where an answer is
 * expected, the later start runs on a second thread while the test thread keeps Qt's events moving
 * through qWaitFor. The lock and the socket are files in the folder, named by NameFor plus ".lock"
 * or ".sock", so some tests plant or address them directly.
 */
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/qt/single_instance.h"
#include "qt_test_support.h"

namespace {
const std::string kExe = "/opt/daubery/bin/daubery";

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtSystem();
        ASSERT_TRUE(m_dir.isValid());
        // Only the path is set here, the folder is not made yet: the tests that put files in it
        // first call EnsurePrivateFolder themselves.
        folder = m_dir.filePath("run").toStdString();
    }

    // A later start in its own thread, as another process would be, while this
    // thread keeps the first instance's event loop running.
    bool StartAgain(const std::string& exe, int tries, int intervalMs)
    {
        // Atomic because the test thread polls it while the other thread still runs. The plain
        // bool beside it is read only after join, which orders that read after the write.
        std::atomic<bool> finished = false;
        bool handedOver = false;
        std::thread other([&] {
            SingleInstance second(exe, folder);
            handedOver = second.HandOverToRunningInstance(tries, intervalMs);
            finished = true;
        });
        // Waiting this way processes events, so the first instance can answer; going straight to
        // join would block the thread that has to reply. The join comes before the check of the
        // timeout because destroying a joinable std::thread ends the whole process.
        bool ended = QTest::qWaitFor([&] { return finished.load(); }, 20000);
        other.join();
        EXPECT_TRUE(ended);
        return handedOver;
    }

    QTemporaryDir m_dir;
    std::string folder;
};
} // namespace

TEST_F(SingleInstanceTest, ASecondStartRaisesTheFirstAndEnds)
{
    SingleInstance first(kExe, folder);
    ASSERT_FALSE(first.HandOverToRunningInstance(2, 10));
    int raised = 0;
    ASSERT_TRUE(first.ListenForOtherInstances([&] { ++raised; }));
    EXPECT_TRUE(StartAgain(kExe, 40, 10));
    // The callback may run after the later start already has its answer, so the count is waited
    // for and not read at once. The second round shows that one request does not use up the
    // listener.
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
    EXPECT_TRUE(StartAgain(kExe, 40, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 2; }, 5000));
}

TEST_F(SingleInstanceTest, TheSecondStartKeepsLookingWhileTheFirstIsStillStarting)
{
    SingleInstance first(kExe, folder);
    ASSERT_FALSE(first.HandOverToRunningInstance(2, 10));
    int raised = 0;
    // The timer fires inside the event loop that StartAgain runs. With 40 tries 20 ms apart the
    // second start looks for about 800 ms, well past the 150 ms after which the first begins to
    // listen.
    QTimer::singleShot(150, [&] { first.ListenForOtherInstances([&] { ++raised; }); });
    EXPECT_TRUE(StartAgain(kExe, 40, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
}

TEST_F(SingleInstanceTest, WithoutAnAnswerTheSecondStartsNormally)
{
    SingleInstance first(kExe, folder);
    ASSERT_FALSE(first.HandOverToRunningInstance(2, 10));
    // Here the first holds the lock but never listens, so no event loop and no second thread are
    // needed: the second uses up its three tries and gives up.
    SingleInstance second(kExe, folder);
    EXPECT_FALSE(second.HandOverToRunningInstance(3, 10));
    EXPECT_TRUE(second.OtherInstanceUnanswered()) << "so the start can say it runs beside another";
    // It never got the lock, so it does not answer later starts either.
    EXPECT_FALSE(second.ListenForOtherInstances([] {}));
    EXPECT_FALSE(first.OtherInstanceUnanswered());
}

// Whatever a crashed instance left in the lock file (nothing, when it died between
// making and writing it; garbage; another host's name; the number of a live process
// that is not ours), nobody holds the lock, so the next start takes it over at once.
TEST_F(SingleInstanceTest, AnUnreadableLeftoverLockIsTakenOver)
{
    ASSERT_TRUE(SingleInstance::EnsurePrivateFolder(folder));
    // Has to match the path SingleInstance uses for the same program and folder, or the planted
    // content would never be looked at.
    const std::string lockPath = folder + "/" + SingleInstance::NameFor(kExe) + ".lock";
    for (const QByteArray& content :
         {QByteArray(), QByteArray("\x01\xfe garbage"), QByteArray("4242\ndaubery\nsome-other-host\n"),
          QByteArray("1\ninit\n\n")}) {
        SCOPED_TRACE(content.toStdString());
        QFile lock(QString::fromStdString(lockPath));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(content);
        lock.close();
        // Lives for one round only, so it is gone before the next content is written to the same
        // lock file.
        SingleInstance next(kExe, folder);
        EXPECT_FALSE(next.HandOverToRunningInstance());
        EXPECT_FALSE(next.OtherInstanceUnanswered());
        EXPECT_TRUE(next.ListenForOtherInstances([] {}));
    }
}

TEST_F(SingleInstanceTest, AnotherProgramFileIsAnotherInstance)
{
    SingleInstance first(kExe, folder);
    ASSERT_FALSE(first.HandOverToRunningInstance(2, 10));
    ASSERT_TRUE(first.ListenForOtherInstances([] {}));
    // The first is listening in the same folder, yet a start from another path is not handed over,
    // because lock and socket are named after the program file. The last check shows that the path
    // is normalised first: "bin/../bin" and "bin" give one name.
    EXPECT_FALSE(StartAgain("/home/someone/build/daubery", 2, 10));
    EXPECT_NE(SingleInstance::NameFor(kExe), SingleInstance::NameFor("/home/someone/build/daubery"));
    EXPECT_EQ(SingleInstance::NameFor("/usr/bin/../bin/true"), SingleInstance::NameFor("/usr/bin/true"));
}

TEST_F(SingleInstanceTest, WhatACrashedInstanceLeftDoesNotBlockTheNextStart)
{
    ASSERT_TRUE(SingleInstance::EnsurePrivateFolder(folder));
    // Yields a process number that surely belonged to a process that has ended. _exit skips the
    // exit handlers the child inherited from the test program, and waitpid reaps the child, which
    // would otherwise still exist as a zombie.
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    std::string base = folder + "/" + SingleInstance::NameFor(kExe);
    QFile lock(QString::fromStdString(base + ".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child) + "\ndaubery\n\n");
    lock.close();
    // An ordinary file is enough to occupy the socket's path; listening must succeed although the
    // name is already taken.
    QFile socket(QString::fromStdString(base + ".sock"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance next(kExe, folder);
    EXPECT_FALSE(next.HandOverToRunningInstance(2, 10));
    EXPECT_TRUE(next.ListenForOtherInstances([] {}));
}

TEST_F(SingleInstanceTest, OnlyAFolderOfOursThatOthersCannotEnter)
{
    ASSERT_TRUE(SingleInstance::EnsurePrivateFolder(folder));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string open = m_dir.filePath("open").toStdString();
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    // mkdir's mode is cut down by the umask, so chmod makes sure the folder really starts at 0755.
    // EnsurePrivateFolder then accepts it and narrows it to 0700.
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    EXPECT_TRUE(SingleInstance::EnsurePrivateFolder(open));
    ASSERT_EQ(stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string link = m_dir.filePath("link").toStdString();
    ASSERT_EQ(symlink(folder.c_str(), link.c_str()), 0);
    // The link leads to a folder that passed above, so it is the link itself that is refused.
    EXPECT_FALSE(SingleInstance::EnsurePrivateFolder(link));
    EXPECT_FALSE(SingleInstance::EnsurePrivateFolder("relative/run"));

    SingleInstance refused(kExe, link);
    // A refused folder leaves the object without one: it neither hands over nor listens.
    EXPECT_EQ(refused.Folder(), "");
    EXPECT_FALSE(refused.HandOverToRunningInstance(2, 10));
    EXPECT_FALSE(refused.ListenForOtherInstances([] {}));
}

TEST_F(SingleInstanceTest, TheSecondStartHandsOverItsPictureAndToken)
{
    SingleInstance first(kExe, folder);
    ASSERT_FALSE(first.HandOverToRunningInstance(2, 10));
    std::vector<HandOver> got;
    bool take = true;
    ASSERT_TRUE(first.ListenForOtherInstances([&](const HandOver& h) {
        // Recorded before the answer is given, so a refused request is counted in got as well.
        got.push_back(h);
        return take;
    }));
    struct Case {
        HandOver sent;
        bool taken;
    };
    // Any byte of a name passes, newlines and spaces included. A request the running
    // one cannot take (it is ending) is answered so: the later start must not say it
    // worked.
    const Case cases[] = {{{{}, ""}, true},
                          {{{"/home/u/My Pictures/a b.png"}, "tok-123_abc"}, true},
                          {{{"/tmp/line\nbreak.bmp"}, ""}, true},
                          {{{"/tmp/late.bmp"}, ""}, false}};
    for (const Case& c : cases) {
        // Set before the thread starts, so the callback's answer fits this case from the first
        // request on.
        take = c.taken;
        std::atomic<bool> finished = false;
        bool handed = false, refused = false;
        std::thread other([&] {
            SingleInstance second(kExe, folder);
            second.SetHandOver(c.sent);
            handed = second.HandOverToRunningInstance(40, 10);
            refused = second.HandOverRefused();
            finished = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 20000));
        other.join();
        EXPECT_TRUE(handed) << "answered either way: no second instance starts";
        EXPECT_EQ(refused, !c.taken);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return got.size() == static_cast<std::size_t>(&c - cases + 1); }, 5000));
        EXPECT_EQ(got.back().files, c.sent.files);
        EXPECT_EQ(got.back().activationToken, c.sent.activationToken);
    }
}

TEST_F(SingleInstanceTest, ARequestWithNonsenseOrARelativePathIsRefused)
{
    SingleInstance first(kExe, folder);
    ASSERT_FALSE(first.HandOverToRunningInstance(2, 10));
    std::vector<HandOver> got;
    ASSERT_TRUE(first.ListenForOtherInstances([&](const HandOver& h) {
        got.push_back(h);
        return true;
    }));
    const std::string sock = folder + "/" + SingleInstance::NameFor(kExe) + ".sock";
    // Speaks to the socket without SingleInstance, so that any bytes can be sent, and returns all
    // that came back. Reading goes on until the connection ends or a second passes without data.
    auto send = [&](const QByteArray& bytes) {
        QByteArray reply;
        std::atomic<bool> finished = false;
        std::thread other([&] {
            QLocalSocket s;
            s.connectToServer(QString::fromStdString(sock));
            if (s.waitForConnected(2000)) {
                s.write(bytes);
                s.waitForBytesWritten(2000);
                while (s.waitForReadyRead(1000))
                    reply += s.readAll();
            }
            finished = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 10000));
        other.join();
        return reply;
    };
    EXPECT_EQ(send("rm -rf /\nraise\n"), "");
    // The path travels as hex digits, so a newline within a name cannot be taken for the end of
    // the line. The size of 1 checked next also shows that the nonsense before it never reached
    // the callback.
    EXPECT_EQ(send("open " + QByteArray("relative.png").toHex() + "\nraise\n"), "ok\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 1; }, 5000));
    EXPECT_TRUE(got[0].files.empty()) << "a relative name is dropped, the raise stays";
}
