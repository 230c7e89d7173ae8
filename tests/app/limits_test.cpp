// The program under resource limits, run as its own process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/script_lines.h"
#include "support/temp_dir.h"

namespace {
struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the program headless on `script` with the file-size limit `fileBytes`, the way
// a shell's ulimit leaves it: the signal for a write past it at its default.
Outcome RunWithFileSizeLimit(const std::string& folder, const std::string& script, rlim_t fileBytes)
{
    const std::string scriptPath = folder + "/run.script", outPath = folder + "/out.txt";
    std::ofstream(scriptPath) << script;
    pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{fileBytes, fileBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        setenv("HOME", folder.c_str(), 1);
        if (!std::freopen(outPath.c_str(), "w", stdout))
            _exit(99);
        execl(DAUBERY_BINARY, DAUBERY_BINARY, "--headless", "--script", scriptPath.c_str(), nullptr);
        _exit(98);
    }
    Outcome result;
    waitpid(child, &result.status, 0);
    std::ifstream in(outPath);
    result.out.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}
} // namespace

// A save past the limit fails and says so; the program goes on with the picture, the
// old file stays and no partial file is left.
TEST(Limits, ASaveCutOffByAFileSizeLimitFailsAndTheProgramGoesOn)
{
    TempDir dir;
    const std::string folder = dir.Folder();
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directory(folder + "/pics");
    for (const char* name : {"old.bmp", "old.jpg"}) {
        SCOPED_TRACE(name);
        const std::string target = folder + "/pics/" + name;
        std::ofstream(target) << "old";
        // A noisy picture so that the JPEG file is big too.
        const Outcome run = RunWithFileSizeLimit(folder,
                                                 "start\n" + CommandLine(ID_TOOL_AIR) +
                                                     "view drag 5 5 300 400 40\n"
                                                     "view drag 300 5 5 400 40\n" +
                                                     CommandLine(ID_TOOL_PEN) + "answer file \"" + target +
                                                     "\"\n" + CommandLine(ID_FILE_SAVE) + "state\n",
                                                 4000);
        ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
        const bool bmp = name[4] == 'b';
        // As the state line writes the message: the format's words, a new line, then why.
        const std::string said =
            std::string(bmp ? "\"" : "\"Write Error\\n") + "Cannot save " + name + ": file too large.\"";
        EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\"modified\": true"), std::string::npos) << run.out;
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder + "/pics"), {}), 1);
        std::filesystem::remove(target);
    }
}
