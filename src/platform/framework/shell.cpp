/*
 * Starts outside programs with an argument vector and waits a limited time for their result.
 * Callers reach the services through Shell(), which gives the installed object or, without one, a
 * built-in desktop object. Both desktop operations end in RunProgram, which spawns the program
 * detached and polls it until it exits or the wait runs out. ComposeMail first splits the To field
 * into separate recipients and copies an attachment into a private per-user folder, so the
 * composer is given the copy's path. The installed pointer and RunProgram's list of children still
 * running last between calls and have no lock.
 */
#include "platform/framework/shell.h"
#include "platform/framework/user_folders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace {
// Not owned: whoever installs an object keeps it alive until another one, or null, is set.
IShellServices* g_services = nullptr;

// A variable set to an empty string counts as unset, so the fallback is used.
std::string Setting(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string Trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    // A non-blank was found above, so the last one exists too: for "  a b\r\n" b is 2, the last
    // non-blank is at 4 and 3 characters are kept.
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// Creates `dir` (and its parents) and makes sure it is a directory of ours with mode 0700.
bool MakePrivateFolder(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct stat st {};
    // lstat does not follow a link, so a link in the folder's place is refused even when it leads
    // to a directory of ours.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || chmod(dir.c_str(), 0700) == 0;
}
// Copies handed to the composer earlier: it has long read them by now.
void RemoveOldCopies(const std::filesystem::path& dir)
{
    std::error_code ec;
    const auto cutoff = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.last_write_time(ec) < cutoff)
            std::filesystem::remove(entry.path(), ec);
}
} // namespace

IShellServices& Shell()
{
    static DesktopShellServices desktop;
    return g_services ? *g_services : desktop;
}

void SetShellServices(IShellServices* services)
{
    g_services = services;
}

std::vector<std::string> SplitRecipients(const std::string& to)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The test is <= so that start passes the end by one to stop: "a, b;" gives "a", "b" and, at
    // start 5, an empty piece that is dropped.
    while (start <= to.size()) {
        std::size_t end = to.find_first_of(",;", start);
        if (end == std::string::npos)
            end = to.size();
        std::string r = Trim(to.substr(start, end - start));
        if (!r.empty())
            out.push_back(std::move(r));
        start = end + 1;
    }
    return out;
}

bool RunProgram(const std::vector<std::string>& argv, int waitMs)
{
    // Programs that outlived their wait earlier are reaped now, so none is left a zombie.
    static std::vector<pid_t> stillRunning;
    // waitpid gives 0 for a child still running; its pid (reaped now) or -1 (nothing to wait for)
    // takes it off the list.
    std::erase_if(stillRunning, [](pid_t p) {
        int st = 0;
        return waitpid(p, &st, WNOHANG) != 0;
    });
    if (argv.empty() || argv[0].empty())
        return false;
    // The pointers lead into the strings of `argv`, which outlive the spawn; the null after them
    // ends the vector.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Detached: a session of its own (no signal of our terminal or our end reaches it)
    // and nothing of ours to read from or write to.
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &files, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        // Tested after waitpid, so even a wait of 0 looks at the child once.
        if (std::chrono::steady_clock::now() >= deadline) {
            stillRunning.push_back(pid);
            return true;
        }
        usleep(10000);
    }
}

bool DesktopShellServices::OpenUrl(const std::string& url)
{
    return RunProgram({Setting("DAUBERY_BROWSER", "xdg-open"), url});
}

std::string DesktopShellServices::OutgoingFolder()
{
    const std::string base = UserBaseFolder("XDG_CACHE_HOME", ".cache");
    if (base.empty())
        return {};
    return base + "/daubery/outgoing";
}

bool DesktopShellServices::ComposeMail(const MailMessage& mail)
{
    std::vector<std::string> recipients = SplitRecipients(mail.to);
    if (recipients.empty())
        return false;
    // Refused before anything is copied, so a rejected mail leaves no file in the outgoing folder.
    for (const std::string& r : recipients)
        if (r.front() == '-')
            return false;

    std::vector<std::string> argv = {Setting("DAUBERY_MAIL_COMPOSER", "xdg-email"), "--subject",
                                     mail.subject};
    if (!mail.body.empty()) {
        argv.push_back("--body");
        argv.push_back(mail.body);
    }
    if (!mail.attachment.empty()) {
        std::filesystem::path folder = OutgoingFolder();
        if (folder.empty() || !MakePrivateFolder(folder))
            return false;
        RemoveOldCopies(folder);
        // Only the bare file name is kept, so a later attachment of the same name replaces the
        // earlier copy.
        std::filesystem::path copy = folder / std::filesystem::path(mail.attachment).filename();
        std::error_code ec;
        std::filesystem::copy_file(mail.attachment, copy, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec)
            return false;
        argv.push_back("--attach");
        argv.push_back(copy.string());
    }
    argv.insert(argv.end(), recipients.begin(), recipients.end());
    return RunProgram(argv);
}
