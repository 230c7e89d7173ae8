// Saves killed at random moments: the target is always the old file byte for byte or
// the complete new one, and the next save leaves no temporary file behind, for every
// format. A hard-linked target, written in place, is the old or the new one once the
// next start or the next save into its folder has finished a copy cut off. The moments come from a fixed
// seed, printed; DAUBERY_KILL_SEED=N runs another.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/daubery_doc.h"
#include "document/image_formats.h"
#include "message_recorder.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/staged_copy.h"
#include "support/temp_dir.h"

namespace {
constexpr int kTrials = 24;
constexpr unsigned kSeed = 20250104;

bool NoisePicture(CDauberyDoc& doc, int width, int height, unsigned seed)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, 24);
    if (!doc.m_picture.CreateFromInfo(&header, nullptr, nullptr))
        return false;
    // Bands with some noise: every file differs all through, yet compresses quickly.
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < doc.m_picture.Stride() * std::size_t(height); ++i)
        doc.m_picture.m_pBits[i] = static_cast<BYTE>((i / 4096 * seed) + (random() % 4 == 0 ? 8 : 0));
    return true;
}
// Saves `doc` over `target` in a child process killed after `delay` microseconds;
// whether the kill came before the save ended.
bool KilledSave(CDauberyDoc& doc, const std::string& target, long delay)
{
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0)
        _exit(doc.OnSaveDocument(target) ? 0 : 1);
    usleep(static_cast<useconds_t>(delay));
    kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFSIGNALED(status);
}
} // namespace

namespace {
// Every format the program writes, by its place in the registry: a case each, so that
// ctest runs them side by side and a failure names its format.
std::vector<std::size_t> WrittenFormats()
{
    std::vector<std::size_t> written;
    for (std::size_t i = 0; i < ImageFormats().size(); ++i)
        if (ImageFormats()[i].CanWrite())
            written.push_back(i);
    return written;
}

class SaveKillEachFormat : public ::testing::TestWithParam<std::size_t> {};
} // namespace

TEST_P(SaveKillEachFormat, AKilledSaveLeavesTheOldFileOrTheNewOneAndTheNextSaveCleansUp)
{
    const char* given = std::getenv("DAUBERY_KILL_SEED");
    const unsigned seed = given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : kSeed;
    std::cout << "kill test seed " << seed << " (DAUBERY_KILL_SEED=N takes another)\n";
    SCOPED_TRACE("DAUBERY_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    MessageRecorder recorder;
    TempDir dir, references;
    CDauberyDoc older, newer;
    ASSERT_TRUE(NoisePicture(older, 4000, 3000, 1));
    ASSERT_TRUE(NoisePicture(newer, 4000, 3000, 2));
    const ImageFormat& format = ImageFormats()[GetParam()];
    std::string ext = ".";
    ext += format.DefaultExtension();
    const std::string oldCopy = references.Path(std::string("old") + ext);
    const std::string newCopy = references.Path(std::string("new") + ext);
    ASSERT_TRUE(older.OnSaveDocument(oldCopy));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(newer.OnSaveDocument(newCopy));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::vector<BYTE> oldBytes = ReadBytes(oldCopy), newBytes = ReadBytes(newCopy);
    ASSERT_NE(oldBytes, newBytes);

    const std::string target = dir.Path(std::string("pic") + ext);
    int killed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        WriteBytes(target, oldBytes);
        // Kills spread over the whole save, and a little past it.
        std::uniform_int_distribution<long> moment(0, saveTime.count() * 5 / 4);
        const long delay = moment(random);
        killed += KilledSave(newer, target, delay);
        const std::vector<BYTE> now = ReadBytes(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "trial " << trial << ", killed after " << delay << " us: " << now.size() << " bytes";
    }
    std::cout << ext << ": " << killed << " of " << kTrials
              << " saves killed before they ended (a save takes " << saveTime.count() << " us)\n";
    ASSERT_TRUE(newer.OnSaveDocument(target));
    EXPECT_EQ(ReadBytes(target), newBytes);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{std::string("pic") + ext}) << "no temporary file left";
    std::filesystem::remove(target);
    // A format that cannot hold every colour asks before it saves; nothing else is said.
    for (const std::string& message : recorder.messages)
        EXPECT_EQ(message, format.LossText(newer.m_picture));
}

INSTANTIATE_TEST_SUITE_P(Written, SaveKillEachFormat, ::testing::ValuesIn(WrittenFormats()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(ImageFormats()[info.param].Name());
                         });

TEST(SaveKill, AKilledSaveOverAHardLinkedFileIsFinishedByTheNextStartOrSave)
{
    const char* given = std::getenv("DAUBERY_KILL_SEED");
    const unsigned seed = given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : kSeed;
    SCOPED_TRACE("DAUBERY_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    MessageRecorder recorder;
    TempDir dir, references, state;
    // The state folder, where the next start finds the copies to finish, is the test's.
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const std::string keptState = oldState ? oldState : "";
    setenv("XDG_STATE_HOME", state.Folder().c_str(), 1);
    CDauberyDoc older, newer;
    ASSERT_TRUE(NoisePicture(older, 4000, 3000, 1));
    ASSERT_TRUE(NoisePicture(newer, 4000, 3000, 2));
    const std::string oldCopy = references.Path("old.bmp"), newCopy = references.Path("new.bmp");
    ASSERT_TRUE(older.OnSaveDocument(oldCopy));
    ASSERT_TRUE(newer.OnSaveDocument(newCopy));
    const std::vector<BYTE> oldBytes = ReadBytes(oldCopy), newBytes = ReadBytes(newCopy);

    const std::string target = dir.Path("pic.bmp"), link = dir.Path("link.bmp");
    const auto reset = [&] {
        std::filesystem::remove(target);
        std::filesystem::remove(link);
        WriteBytes(target, oldBytes);
        std::filesystem::create_hard_link(target, link);
    };
    reset();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(newer.OnSaveDocument(target));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(ReadBytes(link), newBytes) << "written in place";

    int killed = 0, sealed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        reset();
        std::uniform_int_distribution<long> moment(0, saveTime.count() * 5 / 4);
        const long delay = moment(random);
        killed += KilledSave(newer, target, delay);
        for (const std::string& name : dir.Entries())
            sealed += IsStagedCopyName(name);
        // Every other trial the next start finishes it, else the next save beside it.
        if (trial % 2 == 0) {
            FinishStagedCopies();
        } else {
            AtomicFile other;
            ASSERT_TRUE(other.Open(dir.Path("other.bmp")));
        }
        const std::vector<BYTE> now = ReadBytes(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "trial " << trial << ", killed after " << delay << " us: " << now.size() << " bytes";
        EXPECT_TRUE(ReadBytes(link) == now) << "trial " << trial << ": the links part";
        // A start leaves an unfinished temporary for the next save there to clear.
        if (trial % 2 == 1) {
            EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.bmp", "pic.bmp"})) << "trial " << trial;
        }
    }
    std::cout << "hard-linked .bmp: " << killed << " of " << kTrials << " saves killed before they ended, "
              << sealed << " of them while copying in place (a save takes " << saveTime.count() << " us)\n";
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(state.Entries(), std::vector<std::string>{"daubery"});
    EXPECT_TRUE(std::filesystem::is_empty(state.Path("daubery/staged"))) << "no note of a copy left";
    if (oldState)
        setenv("XDG_STATE_HOME", keptState.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}
