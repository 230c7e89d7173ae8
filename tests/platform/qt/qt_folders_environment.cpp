// Qt makes a runtime folder under TMPDIR when XDG_RUNTIME_DIR is unset and writes its
// settings into the user's configuration folder, and the program keeps recovery copies
// in the state folder and the desktop's recently used list in the data folder. The test program gives it
// fresh ones and removes them at the end, so that a run leaves nothing behind and finds nothing left by
// another.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "support/temp_dir.h"

namespace {
class QtFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir.emplace();
        const std::string runtime = m_dir->Path("runtime"), config = m_dir->Path("config"),
                          state = m_dir->Path("state"), data = m_dir->Path("data");
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        // The program hands opened files to the desktop's recently used list there.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::optional<TempDir> m_dir;
};

[[maybe_unused]] ::testing::Environment* const g_folders = ::testing::AddGlobalTestEnvironment(new QtFolders);
} // namespace
