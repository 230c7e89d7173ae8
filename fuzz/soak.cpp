// The whole program under random input. Random scripts of taps and drags on every
// button and in the view (from the layout the state reports), commands, keys, typed
// text, zooms, scrolls, waits, dialog answers with hostile values, crafted files and
// clipboard blocks run one by one, each in a child process on the headless window
// system. Some scripts also end the session with a real SIGTERM at a random moment,
// often with a dialog or a drag open; the program must then end cleanly. A script that
// crashes the program, trips a sanitizer, hangs or outlives its session end is reduced
// to the few lines that still do it, and both are written out with the seed.
//
//   daubery_soak [--seconds S] [--seed N] [--lines L] [--out DIR]
//   daubery_soak --replay FILE          runs one script and says how it ended
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "document/jpeg_adapter.h"
#include "document/png_adapter.h"
#include "ids/daubery_ids.h"
#include "platform/gdi/gdi_objects.h"
#include "script/script_runner.h"
#include "script_quote.h"

namespace {

using Clock = std::chrono::steady_clock;

// A box in window pixels. Point treats the right and bottom edges of a button as lying just
// outside it.
struct Rect {
    int l = 0, t = 0, r = 0, b = 0;
};

// Settings with their defaults; the three times are in seconds. timeout limits a single run and
// shrinkSeconds a whole reduction, while a replay path that is not empty makes main run that one
// file and no random scripts.
struct Options {
    double seconds = 60;
    unsigned seed = 1;
    int lines = 300;
    double timeout = 30;
    double shrinkSeconds = 180;
    std::string out = ".";
    std::string replay;
    bool verbose = false;
};

std::vector<std::string> Lines(const std::string& script);

// The line of a script where the soak sends SIGTERM to the program (the session end)
// instead of passing a line on.
const char kSessionEndMark[] = "# soak: SIGTERM here";

// The program's standard input and output as pipes: lines go in while what it writes
// is read, so neither side waits on the other.
class Conversation {
public:
    Conversation(int in, int out, Clock::time_point deadline) : m_in(in), m_out(out), m_deadline(deadline)
    {
        fcntl(m_in, F_SETFL, O_NONBLOCK);
        fcntl(m_out, F_SETFL, O_NONBLOCK);
    }
    ~Conversation()
    {
        CloseInput();
        close(m_out);
    }
    // False when the program has gone or is too slow.
    bool Send(const std::string& bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(m_in, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            else if (!Pump(true))
                return false;
        }
        return true;
    }
    // Until `lines` lines have come out in all; false when the program ended first.
    bool AwaitLines(std::size_t lines)
    {
        while (std::count(m_output.begin(), m_output.end(), '\n') < static_cast<std::ptrdiff_t>(lines))
            if (!Pump(false))
                return false;
        return true;
    }
    void CloseInput()
    {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
    }
    // Everything up to the end of its output.
    const std::string& Rest()
    {
        while (Pump(false)) {
        }
        return m_output;
    }

private:
    // Waits for room to write (`writing`) or for output, reading what came; false at the
    // end of the output or the deadline.
    bool Pump(bool writing)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        if (left.count() <= 0 || m_ended)
            return false;
        pollfd p[2] = {{m_out, POLLIN, 0}, {writing ? m_in : -1, POLLOUT, 0}};
        poll(p, 2, static_cast<int>(std::min<long long>(left.count(), 100)));
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(m_out, buffer, sizeof buffer);
            if (n > 0) {
                m_output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0)
                m_ended = true;
            break;
        }
        return !m_ended || writing;
    }

    int m_in, m_out;
    Clock::time_point m_deadline;
    std::string m_output;
    bool m_ended = false;
};

// How a run ended: "ok" for the end of the script or a script error, else what went
// wrong ("signal 11", "exit 1", "hang", "running after the session end"). A script with
// the session-end mark is fed through a pipe line by line: at the mark the program gets
// SIGTERM, then `state` lines, the last of which must show it has ended.
std::string RunScript(const std::string& script, const std::string& work, double timeout, bool quiet)
{
    const std::size_t mark = script.find(std::string("\n") + kSessionEndMark + "\n");
    const bool sessionEnd = mark != std::string::npos;
    int feed[2] = {-1, -1}, back[2] = {-1, -1};
    if (sessionEnd && (pipe2(feed, O_CLOEXEC) != 0 || pipe2(back, O_CLOEXEC) != 0))
        return "ok";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        return "ok";
    if (child == 0) {
        if (chdir(work.c_str()) != 0)
            _exit(97);
        // A fresh state folder: the recovery copy a child left is not the next one's.
        std::error_code ignored;
        std::filesystem::remove_all(work + "/home/.state", ignored);
        setenv("HOME", (work + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (work + "/home/.config").c_str(), 1);
        setenv("XDG_STATE_HOME", (work + "/home/.state").c_str(), 1);
        if (quiet) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
        }
        SetDibMemoryCap(std::size_t(64) << 20);
        std::istringstream text(script);
        if (sessionEnd) {
            // Only the soak holds the other ends, so the program sees its input end.
            close(feed[1]);
            close(back[0]);
            dup2(feed[0], 0);
            dup2(back[1], 1);
            close(feed[0]);
            close(back[1]);
            ScriptRunner::EndSessionOnSignals();
        }
        std::ostringstream out, err;
        ScriptRunner runner(sessionEnd ? std::cin : static_cast<std::istream&>(text),
                            quiet && !sessionEnd ? out : std::cout, quiet ? err : std::cerr);
        const int code = runner.Run();
        // Where the script stopped, for --verbose, and the last state line.
        std::ofstream(work + "/last-error.txt") << err.str();
        if (!sessionEnd)
            std::ofstream(work + "/last-out.txt") << out.str();
        std::fflush(nullptr);
        _exit(code);
    }
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    std::string lastState;
    if (sessionEnd) {
        close(feed[0]);
        close(back[1]);
        Conversation program(feed[1], back[0], deadline);
        // The lines up to the mark and a state line after them: once that state is out,
        // the program has run them all (a dialog they left open is open), and the
        // signal comes a moment later, mid-line or between lines.
        const std::string before = script.substr(0, mark + 1) + "state\n";
        const std::vector<std::string> lines = Lines(before);
        const auto states =
            static_cast<std::size_t>(std::count(lines.begin(), lines.end(), std::string("state")));
        if (program.Send(before) && program.AwaitLines(states)) {
            usleep(static_cast<useconds_t>(std::hash<std::string>{}(script) % 3000));
            kill(child, SIGTERM);
            // The program takes the signal at its next line, so a line already on its
            // way may run first: the second state line is the one after the session end.
            program.Send("state\nstate\n");
        }
        program.CloseInput();
        std::istringstream out(program.Rest());
        for (std::string line; std::getline(out, line);)
            if (!line.empty())
                lastState = line;
    }
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return "hang";
        }
        usleep(2000);
    }
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    if (code != 0 && code != 2)
        return "exit " + std::to_string(code);
    if (sessionEnd)
        std::ofstream(work + "/last-out.txt") << lastState << "\n";
    // Every line ran (no script error): the session end must have ended the program.
    if (sessionEnd && code == 0 && lastState.find("\"running\": false") == std::string::npos)
        return "running after the session end";
    return "ok";
}

// The buttons and the view of the first state line.
void ReadLayout(const std::string& work, std::vector<Rect>& buttons, Rect& view)
{
    const std::string path = work + "/layout.json";
    pid_t child = fork();
    if (child == 0) {
        // With stdout pointed at the file, the state line that the runner sends to std::cout lands
        // there, and the parent reads it once the child has ended.
        if (chdir(work.c_str()) != 0 || !std::freopen(path.c_str(), "w", stdout))
            _exit(97);
        setenv("HOME", (work + "/home").c_str(), 1);
        std::istringstream in("start\nstate\n");
        std::ostringstream err;
        ScriptRunner runner(in, std::cout, err);
        const int code = runner.Run();
        std::fflush(nullptr);
        _exit(code);
    }
    waitpid(child, nullptr, 0);
    std::ifstream in(path);
    const std::string state((std::istreambuf_iterator<char>(in)), {});
    // Matches a name with four whole numbers, such as "view": [50, 58, 480, 640], read as left,
    // top, right and bottom. A match with a name other than view is taken for a button.
    const std::regex box("\"([A-Za-z0-9]+)\": \\[(-?\\d+), (-?\\d+), (-?\\d+), (-?\\d+)\\]");
    for (auto it = std::sregex_iterator(state.begin(), state.end(), box); it != std::sregex_iterator();
         ++it) {
        const Rect r{std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])};
        if ((*it)[1] == "view")
            view = r;
        else
            buttons.push_back(r);
    }
    // A view without width means that no usable layout came back, for instance because the child
    // failed. The fixed box keeps the later points in a sensible range.
    if (view.r <= view.l)
        view = {50, 58, 480, 640};
}

void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, so callers check the size before they patch or cut
// at fixed offsets.
std::vector<BYTE> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), {});
}

// Good, cut, damaged and hostile pictures of every format, and names that are not
// pictures at all; the paths are what scripts open, paste and save to.
std::vector<std::string> MakeFiles(const std::string& work, std::mt19937& random)
{
    const std::string dir = work + "/files";
    std::filesystem::create_directories(dir + "/dir.bmp");
    CDIBSectionLiteEx picture;
    BITMAPINFOHEADER header = PlainBitmapHeader(37, 23, 24);
    std::vector<std::string> files = {dir + "/dir.bmp", dir + "/missing.png", dir + "/pic.gif",
                                      dir + "/" + std::string(240, 'l') + ".bmp"};
    if (!picture.CreateFromInfo(&header, nullptr, nullptr))
        return files;
    for (std::size_t i = 0; i < picture.Stride() * 23; ++i)
        picture.m_pBits[i] = static_cast<BYTE>(random());
    picture.SaveBmp(dir + "/good.bmp");
    PngSource source{&picture.m_info.bmiHeader, nullptr, 0, picture.m_pBits};
    WritePngFile(dir + "/good.png", source);
    std::vector<BYTE> rgb(37 * 23 * 3);
    for (BYTE& b : rgb)
        b = static_cast<BYTE>(random());
    if (std::FILE* jpeg = std::fopen((dir + "/good.jpg").c_str(), "wb")) {
        EncodeJpeg(jpeg, 37, 23, 90, JpegOrder::Rgb, [&](unsigned y) { return rgb.data() + 37 * 3 * y; });
        std::fclose(jpeg);
    }
    for (const char* ext : {"bmp", "png", "jpg"}) {
        const std::vector<BYTE> good = ReadFile(dir + "/good." + ext);
        files.push_back(dir + "/good." + ext);
        if (good.size() < 80)
            continue;
        WriteFile(dir + "/cut." + ext, std::vector<BYTE>(good.begin(), good.begin() + good.size() / 2));
        WriteFile(dir + "/head." + ext, std::vector<BYTE>(good.begin(), good.begin() + 60));
        std::vector<BYTE> flipped = good;
        for (int i = 0; i < 8; ++i)
            flipped[20 + random() % (flipped.size() - 20)] ^= static_cast<BYTE>(1 << (random() % 8));
        WriteFile(dir + "/flip." + ext, flipped);
        for (const char* kind : {"cut.", "head.", "flip."})
            files.push_back(dir + "/" + kind + ext);
    }
    // Sizes far beyond the data, and a chunk that claims 2 GB.
    std::vector<BYTE> huge = ReadFile(dir + "/good.bmp");
    if (huge.size() > 26) {
        huge[18] = huge[22] = 0xA0;
        huge[19] = huge[23] = 0x86;
        huge[20] = huge[24] = 0x01;
        WriteFile(dir + "/huge.bmp", huge);
        files.push_back(dir + "/huge.bmp");
    }
    std::vector<BYTE> tall = ReadFile(dir + "/good.jpg");
    for (std::size_t i = 2; i + 7 < tall.size(); ++i)
        if (tall[i] == 0xFF && tall[i + 1] == 0xC0) {
            tall[i + 5] = 0xEA;
            tall[i + 6] = 0x60;
            break;
        }
    WriteFile(dir + "/tall.jpg", tall);
    files.push_back(dir + "/tall.jpg");
    std::vector<BYTE> text = ReadFile(dir + "/good.png");
    if (text.size() > 33) {
        text.resize(33);
        text.insert(text.end(), {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0});
        WriteFile(dir + "/text.png", text);
        files.push_back(dir + "/text.png");
    }
    for (const char* stem : {"good", "cut", "head", "flip", "huge"}) {
        const std::vector<BYTE> bmp = ReadFile(dir + "/" + stem + ".bmp");
        if (bmp.size() > 14)
            WriteFile(dir + "/" + stem + ".dib", std::vector<BYTE>(bmp.begin() + 14, bmp.end()));
    }
    std::filesystem::copy_file(dir + "/good.jpg", dir + "/photo.JPEG",
                               std::filesystem::copy_options::overwrite_existing);
    files.push_back(dir + "/photo.JPEG");
    files.push_back(dir + "/with space \"quoted\".png");
    return files;
}

class Generator {
public:
    Generator(unsigned seed, std::vector<Rect> buttons, Rect view, std::vector<std::string> files,
              std::string work)
        : m_random(seed), m_buttons(std::move(buttons)), m_view(view), m_files(std::move(files)),
          m_work(std::move(work))
    {
    }

    std::string Script(int lines)
    {
        std::string script = Pick({"", "window 480 640\n", "window 640 480\n", "window 320 240\n"});
        if (Chance(5))
            script +=
                "screen " + std::to_string(Between(1, 1200)) + " " + std::to_string(Between(1, 1200)) + "\n";
        script += Chance(4) ? "start " + QuoteScriptWord(File()) + "\n" : "start\n";
        // A third of the scripts end the session at one line: half the time inside a
        // dialog just opened and left unanswered, otherwise anywhere.
        const bool sessionEnd = Chance(3);
        const int at = Between(0, std::max(0, lines - 1));
        bool marked = false;
        for (int i = 0; i < lines; ++i) {
            const std::string line = Line();
            script += line + "\n";
            const bool inDialog = m_lastLeftDialogOpen && Chance(2);
            if (sessionEnd && !marked && (i == at || inDialog)) {
                script += std::string(kSessionEndMark) + "\n";
                marked = true;
            }
        }
        return script + (Chance(2) ? "answer message no\nquit\n" : "");
    }

private:
    // Both ends are included. Chance(4) is thus true for one value out of 1 to 4, and a pick from
    // a list has to stop at its size less one.
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }
    // The list must not be empty, or the range would run from 0 to -1, which the distribution does
    // not allow.
    template <class T> T Pick(std::initializer_list<T> items)
    {
        return items.begin()[Between(0, int(items.size()) - 1)];
    }
    // Takes the calls with string literals and returns a std::string, so that callers can join the
    // result to another literal with +. Two plain character pointers could not be added.
    std::string Pick(std::initializer_list<const char*> items) { return Pick<const char*>(items); }

    std::string Point()
    {
        int x, y;
        // When there are buttons, half of the points fall on one. One in eight of the rest may lie
        // far outside the window, and the others fall in the view, edges included.
        if (!m_buttons.empty() && Chance(2)) {
            const Rect& r = m_buttons[Between(0, int(m_buttons.size()) - 1)];
            // The last pixel inside is one before the right edge. For a box without width, say l =
            // r = 10, max turns the range 10 to 9 into 10 to 10.
            x = Between(r.l, std::max(r.l, r.r - 1));
            y = Between(r.t, std::max(r.t, r.b - 1));
        } else if (Chance(8)) {
            x = Between(-100, 1000);
            y = Between(-100, 1000);
        } else {
            x = Between(m_view.l, m_view.r);
            y = Between(m_view.t, m_view.b);
        }
        return std::to_string(x) + " " + std::to_string(y);
    }
    std::string ViewPoint()
    {
        return std::to_string(Between(-20, 700)) + " " + std::to_string(Between(-20, 900));
    }

    std::string File()
    {
        // One path in six is in the saved folder, under one of four numbers. The folder lasts for
        // the whole soak, so a script may open what an earlier one saved there.
        if (Chance(6))
            return m_work + "/saved/out" + std::to_string(Between(0, 3)) +
                   Pick({".bmp", ".png", ".jpg", ".jpeg", ".gif", ""});
        return m_files[Between(0, int(m_files.size()) - 1)];
    }

    // A clipboard block: one of the files with its 14-byte BMP header cut off (a good
    // block, a short one, a damaged one, one claiming a huge picture), or any file.
    std::string Block()
    {
        const std::string dir = m_work + "/files/";
        return Chance(4) ? File() : dir + Pick({"good", "cut", "head", "flip", "huge"}) + ".dib";
    }

    std::string Text()
    {
        // Mixes empty text, plain numbers, number-like text at the limits (4294967296 is one more
        // than 32 bits hold), long runs and random printable characters. These include quotes and
        // backslashes, so callers pass the result through QuoteScriptWord.
        switch (Between(0, 5)) {
        case 0:
            return "";
        case 1:
            return std::to_string(Between(-5, 20000));
        case 2:
            return Pick({"-1", "0", "4294967296", "99999999999999999999", "1e9", " 12", "0x10", "%n%s",
                         "\xc3\xa9\xe2\x82\xac"});
        case 3:
            return std::string(Between(100, 3000), 'W');
        default: {
            std::string s;
            for (int i = Between(1, 12); i > 0; --i)
                s += static_cast<char>(Between(32, 126));
            return s;
        }
        }
    }

    std::string Command()
    {
        static const int kIds[] = {57600, 57601, 57603, 57604, 57612, 57632, 57634, 57635, 57637, 57642,
                                   57643, 57664, 57680, 57681, 32777, 32787, 32791, 32792, 32793, 32794,
                                   32795, 32796, 32771, 32772, 32773, 32774, 32775, 32776, 32778, 32779,
                                   32780, 32781, 32782, 32783, 32784, 32785, 32786, 32998, 57344};
        // The picture commands and the close zooms.
        static const unsigned kPicture[] = {ID_IMAGE_CROP,         ID_IMAGE_AUTOCROP,   ID_IMAGE_ROTATE_LEFT,
                                            ID_IMAGE_ROTATE_RIGHT, ID_IMAGE_ROTATE_180, ID_IMAGE_ROTATE,
                                            ID_IMAGE_INVERT,       ID_IMAGE_GREYSCALE,  ID_IMAGE_RESIZE,
                                            ID_VIEW_ZOOM_8,        ID_VIEW_ZOOM_16,     ID_VIEW_ZOOM_32,
                                            ID_VIEW_GRID};
        if (Chance(4))
            return std::to_string(kPicture[Between(0, int(std::size(kPicture)) - 1)]);
        if (Chance(10))
            return std::to_string(Between(1000, 1027));
        if (Chance(30))
            return std::to_string(Between(0, 65535));
        return std::to_string(kIds[Between(0, int(std::size(kIds)) - 1)]);
    }

    std::string Controls(std::initializer_list<int> ids)
    {
        std::string line;
        for (int id : ids)
            if (!Chance(3))
                line += " " + std::to_string(id) + "=" + QuoteScriptWord(Text());
        return line;
    }

    // A command, with the answers its dialog or question will want queued before it
    // most of the time; a dialog left without one runs the following lines inside it.
    std::string CommandLine()
    {
        const std::string id = Command();
        std::string before;
        if (Chance(3))
            before += "answer message " + std::string(Pick({"ok", "yes", "no", "cancel"})) + "\n";
        const int n = std::stoi(id);
        if ((n == 57600 || n == 57601 || n == 57603 || n == 57604 || n == 32791 || n == 57612) && !Chance(8))
            before += "answer file " + (Chance(6) ? std::string("cancel") : QuoteScriptWord(File())) + "\n";
        const bool dialog = n == 32777 || n == 32787 || n == 57612 || n == 32796 || n == 57664 ||
                            n == int(ID_IMAGE_ROTATE) || n == int(ID_IMAGE_RESIZE);
        std::string after;
        if (dialog && Chance(2)) {
            before += "answer dialog " + std::string(Pick({"ok", "ok", "cancel"})) + "\n";
        } else if (dialog && Chance(3)) {
            // Left open: the following lines run inside it.
            m_lastLeftDialogOpen = true;
        } else if (dialog) {
            // Answered from inside: hostile text typed into its fields, then OK or Escape.
            for (int i = Between(0, 3); i > 0; --i)
                after += "\ntype " + QuoteScriptWord(Text()) + "\nkey " + Pick({"Tab", "Tab", "Return"});
            after += "\nkey " + std::string(Pick({"Return", "Escape", "Escape"}));
        }
        return before + "command " + id + after;
    }

    std::string Line()
    {
        m_lastLeftDialogOpen = false;
        switch (Between(0, 23)) {
        case 0:
        case 1:
        case 2:
            return (Chance(4) ? "answer message no\n" : "") + ("tap " + Point());
        case 3:
        case 4:
            return "drag " + Point() + " " + Point() + " " + std::to_string(Between(1, 12));
        case 5:
            return Pick({"down ", "up ", "move "}) + Point();
        case 6:
        case 7:
            return "view drag " + ViewPoint() + " " + ViewPoint() + " " + std::to_string(Between(1, 10));
        case 8:
            return "view " + std::string(Pick({"tap ", "down ", "up ", "move "})) + ViewPoint();
        case 9:
        case 10:
        case 11:
        case 12:
            return CommandLine();
        case 13:
            return (Chance(3) ? "answer message no\n" : "") +
                   ("key " + std::string(Pick({"Ctrl+Z", "Delete", "Shift+Insert", "Ctrl+Insert",
                                               "Shift+Delete", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+A",
                                               "Escape", "Return", "Enter", "Insert", "F6"})));
        case 14:
            return "type " + QuoteScriptWord(Text());
        case 15:
            return "zoom " + std::string(Pick({"1", "2", "4", "8", "16", "32"}));
        case 16:
            return "scroll " + std::to_string(Between(-500, 5000)) + " " +
                   std::to_string(Between(-500, 5000));
        case 17:
            return "wait " + std::to_string(Pick<int>({0, 10, 250, 1000, 2100, 5000, Between(0, 60000)}));
        case 18:
            // A standing supply of answers for questions and file dialogs that taps raise.
            return Chance(2) ? "answer message " + std::string(Pick({"ok", "yes", "no", "no", "cancel"}))
                             : "answer file " + QuoteScriptWord(File());
        case 19:
            if (Chance(3))
                return "clipboard " + std::string(Pick({"hold", "release"}));
            return Chance(2) ? "clipboard put-bmp " + QuoteScriptWord(m_work + "/files/good.bmp")
                             : "clipboard put-block " + QuoteScriptWord(Block());
        case 20:
            return "state";
        case 21:
            return "screen " + std::to_string(Between(120, 1200)) + " " + std::to_string(Between(120, 1200));
        default:
            return "wheel " + std::to_string(Between(-1200, 1200)) + " " +
                   std::to_string(Between(-1200, 1200)) + Pick({"", " Ctrl", " Shift", " pixels"}) +
                   (Chance(2) ? " at " + ViewPoint() : std::string());
        }
    }

    std::mt19937 m_random;
    // The last line opened a dialog and left it waiting for the lines after it.
    bool m_lastLeftDialogOpen = false;
    std::vector<Rect> m_buttons;
    Rect m_view;
    std::vector<std::string> m_files;
    std::string m_work;
};

// Splits a script for Shrink, which removes whole lines and puts the rest together with Joined. A
// last line without a newline gains one on the way back.
std::vector<std::string> Lines(const std::string& script)
{
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines)
        s += line + "\n";
    return s;
}

// Removes ever smaller runs of lines while the script still fails the same way.
std::string Shrink(const std::string& script, const std::string& failure, const std::string& work,
                   const Options& options)
{
    std::vector<std::string> lines = Lines(script);
    const auto until = Clock::now() + std::chrono::duration<double>(options.shrinkSeconds);
    // Starts with half the script and halves the run when a whole pass removes nothing: 300 lines
    // give 150, 75, 37, 18, 9, 4, 2 and 1. A pass that removed something is repeated at the same
    // size, because lines that were needed before may now be free to go.
    for (std::size_t chunk = lines.size() / 2; chunk >= 1 && Clock::now() < until;) {
        bool removed = false;
        for (std::size_t at = 0; at < lines.size() && Clock::now() < until;) {
            std::vector<std::string> candidate = lines;
            candidate.erase(candidate.begin() + at, candidate.begin() + std::min(lines.size(), at + chunk));
            // The outcome must be the very same text, so a cut that turns "signal 11" into "hang"
            // is refused. After an accepted cut, at stays put, since the lines that follow have
            // moved up to it.
            if (RunScript(Joined(candidate), work, options.timeout, true) == failure) {
                lines = std::move(candidate);
                removed = true;
            } else {
                at += chunk;
            }
        }
        if (!removed)
            chunk /= 2;
    }
    return Joined(lines);
}

// An option that lacks its value falls through to the final else and is refused like an unknown
// one. When an option is repeated the last value wins, and a value that is not a number reads as
// 0.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue)
            o.seconds = std::atof(argv[++i]);
        else if (arg == "--seed" && hasValue)
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--lines" && hasValue)
            o.lines = std::atoi(argv[++i]);
        else if (arg == "--timeout" && hasValue)
            o.timeout = std::atof(argv[++i]);
        else if (arg == "--shrink-seconds" && hasValue)
            o.shrinkSeconds = std::atof(argv[++i]);
        else if (arg == "--out" && hasValue)
            o.out = argv[++i];
        else if (arg == "--verbose")
            o.verbose = true;
        else if (arg == "--replay" && hasValue)
            o.replay = argv[++i];
        else
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: daubery_soak [--seconds S] [--seed N] [--lines L] [--timeout S] "
                     "[--shrink-seconds S] [--out DIR] [--verbose] | --replay FILE\n";
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/daubery-soak-XXXXXX";
    if (!mkdtemp(base.data())) {
        std::cerr << "cannot make a work folder\n";
        return 2;
    }
    const std::string work = base;
    // A program that ends before taking all its lines must not end the soak too.
    std::signal(SIGPIPE, SIG_IGN);
    std::filesystem::create_directories(work + "/home/Documents");
    std::filesystem::create_directories(work + "/saved");
    std::mt19937 fileRandom(options.seed);
    const std::vector<std::string> files = MakeFiles(work, fileRandom);

    if (!options.replay.empty()) {
        std::ifstream in(options.replay);
        // The files it names were made in the work folder of its own run.
        const std::string script =
            std::regex_replace(std::string((std::istreambuf_iterator<char>(in)), {}),
                               std::regex("/daubery-soak-[A-Za-z0-9]{6}/"),
                               "/" + std::filesystem::path(work).filename().string() + "/");
        const std::string outcome = RunScript(script, work, options.timeout, !options.verbose);
        std::cout << "replay " << options.replay << ": " << outcome << "\n";
        if (!options.verbose) {
            // Where it stopped and what its last state line said.
            std::ifstream err(work + "/last-error.txt"), out(work + "/last-out.txt");
            std::string line, last;
            while (std::getline(out, line))
                if (!line.empty())
                    last = line;
            const std::string why((std::istreambuf_iterator<char>(err)), {});
            std::cout << why << last << "\n";
        }
        std::filesystem::remove_all(work);
        return outcome == "ok" ? 0 : 1;
    }

    std::vector<Rect> buttons;
    Rect view;
    ReadLayout(work, buttons, view);
    std::cout << "soak: seed " << options.seed << ", " << options.seconds << " s, " << options.lines
              << " lines a script, " << buttons.size() << " places to tap\n";
    const auto until = Clock::now() + std::chrono::duration<double>(options.seconds);
    int runs = 0;
    int result = 0;
    while (Clock::now() < until) {
        Generator generator(options.seed * 1000003u + static_cast<unsigned>(runs), buttons, view, files,
                            work);
        const std::string script = generator.Script(options.lines);
        const std::string outcome = RunScript(script, work, options.timeout, true);
        ++runs;
        if (options.verbose) {
            std::ifstream in(work + "/last-error.txt");
            std::string why;
            std::getline(in, why);
            std::cout << "script " << runs - 1 << ": " << outcome
                      << (why.empty() ? "" : ", stopped at " + why) << "\n";
        }
        if (outcome == "ok")
            continue;
        const std::string stem =
            options.out + "/soak-" + std::to_string(options.seed) + "-" + std::to_string(runs - 1);
        std::ofstream(stem + ".script") << script;
        std::cout << "soak: script " << runs - 1 << " of seed " << options.seed << " ended with " << outcome
                  << "; written to " << stem << ".script, reducing it...\n";
        const std::string small = Shrink(script, outcome, work, options);
        std::ofstream(stem + ".min.script") << small;
        std::cout << "soak: " << Lines(small).size() << " lines still do it (" << stem << ".min.script):\n"
                  << small << "repeat with: daubery_soak --replay " << stem << ".min.script\n";
        result = 1;
        break;
    }
    std::cout << "soak: " << runs << " scripts" << (result ? "" : ", none failed") << "\n";
    std::filesystem::remove_all(work);
    return result;
}
