// The desktop shell services, with a fake program in place of the browser and the mail
// composer: the argument vector it receives, the attachment's copy in the private
// outgoing folder, and the refusals.
#include "platform/framework/shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"DAUBERY_BROWSER", "DAUBERY_MAIL_COMPOSER", "XDG_CACHE_HOME"}) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        // The fake writes each argument on a line of its own and exits with the status
        // found in a file beside it.
        m_fake = m_dir.Path("fake");
        m_args = m_dir.Path("args");
        m_status = m_dir.Path("status");
        std::ofstream(m_fake) << "#!/bin/sh\n: > '" << m_args
                              << "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_args
                              << "'; done\nexit $(cat '" << m_status << "')\n";
        chmod(m_fake.c_str(), 0755);
        ExitWith(0);
        setenv("DAUBERY_BROWSER", m_fake.c_str(), 1);
        setenv("DAUBERY_MAIL_COMPOSER", m_fake.c_str(), 1);
        setenv("XDG_CACHE_HOME", m_dir.Path("cache").c_str(), 1);
    }
    void TearDown() override
    {
        for (auto& [name, value] : m_saved)
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
    }
    void ExitWith(int status) { std::ofstream(m_status) << status << "\n"; }
    // The arguments of the fake's last run; empty when it did not run.
    std::vector<std::string> Args()
    {
        std::vector<std::string> out;
        std::ifstream in(m_args);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        std::filesystem::remove(m_args);
        return out;
    }

    TempDir m_dir;
    std::string m_fake, m_args, m_status;
    DesktopShellServices m_shell;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};
} // namespace

TEST_F(ShellTest, BrowserGetsTheAddressAsItsOnlyArgument)
{
    const std::string url = "http://daubery.example/a b;$(touch x)";
    EXPECT_TRUE(m_shell.OpenUrl(url));
    EXPECT_EQ(Args(), std::vector<std::string>{url});
    ExitWith(3);
    EXPECT_FALSE(m_shell.OpenUrl(url));
    setenv("DAUBERY_BROWSER", m_dir.Path("missing").c_str(), 1);
    EXPECT_FALSE(m_shell.OpenUrl(url));
}

TEST_F(ShellTest, ComposerGetsSubjectBodyAPrivateCopyOfTheAttachmentAndEachRecipient)
{
    const std::string attachment = m_dir.Path("afx1A.tmp.png");
    std::ofstream(attachment) << "picture bytes";
    ASSERT_TRUE(
        m_shell.ComposeMail({" a@daubery.example; b@daubery.example,", "Hi 'there'", "line", attachment}));
    const std::string folder = DesktopShellServices::OutgoingFolder();
    EXPECT_EQ(folder, m_dir.Path("cache") + "/daubery/outgoing");
    const std::string copy = folder + "/afx1A.tmp.png";
    EXPECT_EQ(Args(), (std::vector<std::string>{"--subject", "Hi 'there'", "--body", "line", "--attach", copy,
                                                "a@daubery.example", "b@daubery.example"}));
    EXPECT_EQ(Slurp(copy), "picture bytes");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // An empty body is left out; the composer's failure is reported.
    ExitWith(1);
    EXPECT_FALSE(m_shell.ComposeMail({"a@daubery.example", "hello", "", attachment}));
    EXPECT_EQ(Args(),
              (std::vector<std::string>{"--subject", "hello", "--attach", copy, "a@daubery.example"}));
}

TEST_F(ShellTest, ComposerIsNotStartedForRecipientsItWouldReadAsOptionsOrNone)
{
    const std::string attachment = m_dir.Path("a.bmp");
    std::ofstream(attachment) << "BM";
    for (const char* to : {"--attach=/etc/passwd", "a@daubery.example, -x", " ; , "}) {
        EXPECT_FALSE(m_shell.ComposeMail({to, "hello", "", attachment})) << to;
        EXPECT_TRUE(Args().empty()) << to;
    }
    // A missing attachment is not sent without it.
    EXPECT_FALSE(m_shell.ComposeMail({"a@daubery.example", "hello", "", m_dir.Path("gone.bmp")}));
    EXPECT_TRUE(Args().empty());
}

TEST_F(ShellTest, CopiesOlderThanADayAreClearedFromTheOutgoingFolder)
{
    const std::string attachment = m_dir.Path("new.png");
    std::ofstream(attachment) << "new";
    ASSERT_TRUE(m_shell.ComposeMail({"a@daubery.example", "hello", "", attachment}));
    const std::filesystem::path folder = DesktopShellServices::OutgoingFolder();
    std::ofstream(folder / "old.png") << "old";
    std::ofstream(folder / "recent.png") << "recent";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(folder / "old.png", now - std::chrono::hours(25));
    std::filesystem::last_write_time(folder / "recent.png", now - std::chrono::hours(23));
    ASSERT_TRUE(m_shell.ComposeMail({"a@daubery.example", "hello", "", attachment}));
    EXPECT_FALSE(std::filesystem::exists(folder / "old.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "recent.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "new.png"));
}

TEST(RunProgramTest, ExitStatusOrStillRunningAfterTheWait)
{
    EXPECT_TRUE(RunProgram({"true"}));
    EXPECT_FALSE(RunProgram({"false"}));
    EXPECT_FALSE(RunProgram({"/no/such/program"}));
    // A launcher that stays in the foreground counts as started once the wait is over.
    // It tells its process id first, so that the test ends it instead of leaving it behind.
    TempDir dir;
    const std::string pidFile = dir.Path("pid");
    EXPECT_TRUE(RunProgram(
        {"sh", "-c", "echo $$ >\"$0.new\" && mv \"$0.new\" \"$0\" && exec sleep 30", pidFile}, 50));
    pid_t pid = 0;
    for (int i = 0; i < 1000 && !(std::ifstream(pidFile) >> pid); ++i)
        usleep(10000);
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
}

// The browser and the composer neither read our input nor write into our terminal, and
// run in a session of their own.
TEST(RunProgramTest, StartsDetachedWithItsStandardStreamsOnDevNull)
{
    TempDir dir;
    const std::string report = dir.Path("report");
    // Read before anything is redirected: $(...) runs in a subshell, $$ names the shell.
    ASSERT_TRUE(
        RunProgram({"sh", "-c",
                    "x=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2; cut -d\" \" -f6 /proc/$$/stat); "
                    "printf '%s\\n' \"$x\" >\"$0\"",
                    report}));
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
    EXPECT_NE(std::stol(lines[3]), static_cast<long>(getsid(0)));
}

TEST(SplitRecipients, SplitsAtCommasAndSemicolonsAndTrims)
{
    EXPECT_EQ(SplitRecipients("a@x.example"), std::vector<std::string>{"a@x.example"});
    EXPECT_EQ(SplitRecipients(" a@x.example ,b@y.example;; c d@z.example "),
              (std::vector<std::string>{"a@x.example", "b@y.example", "c d@z.example"}));
    EXPECT_TRUE(SplitRecipients(" ,; ").empty());
}
