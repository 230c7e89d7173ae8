// Files that are not regular files (a pipe, a device, a socket) given a picture's name:
// every way in refuses them at once, before anything opens them, and the picture in
// hand stays. A pipe nobody writes to would hold an open() for ever; the alarm turns
// such a hang into a failure.
#include "app/files_fixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "document/image_formats.h"
#include "platform/framework/regular_file.h"

namespace {

class SpecialFiles : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        alarm(60);
        ASSERT_EQ(mkfifo(File("pipe.png").c_str(), 0600), 0);
        std::filesystem::create_symlink("/dev/zero", File("zero.jpg"));
        m_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = File("socket.bmp");
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::copy(path.begin(), path.end(), address.sun_path);
        ASSERT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override
    {
        close(m_socket);
        alarm(0);
    }

    int m_socket = -1;
};

const char* const kSpecial[] = {"pipe.png", "zero.jpg", "socket.bmp"};

std::string Refusal(const std::string& name)
{
    return "Cannot open " + name + ": not a picture file.";
}

TEST_F(SpecialFiles, RefusedAtStartByFileOpenAndWhenHandedOver)
{
    for (const std::string name : kSpecial) {
        SCOPED_TRACE(name);
        const std::string quoted = "\"" + File(name) + "\"";
        ASSERT_EQ(Run("", "start " + quoted), 0) << err.str();
        EXPECT_EQ(Messages(), std::vector<std::string>{Refusal(name)});
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_FALSE(Doc()->m_picture.IsEmpty()) << "a new picture instead";

        // File Open and a drop (or a second start's hand-over) keep the picture in hand.
        WriteSolidBmp(File("kept.bmp"), 8, 8, RGB(0, 0, 255));
        const std::string kept = "\"" + File("kept.bmp") + "\"";
        ASSERT_EQ(Run("answer file " + quoted + "\n" + CommandLine(ID_FILE_OPEN) + "drop " + quoted + "\n",
                      "start " + kept),
                  0)
            << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{Refusal(name), Refusal(name)}));
        EXPECT_EQ(Doc()->GetPathName(), File("kept.bmp"));
        EXPECT_EQ(Pixel(3, 3), RGB(0, 0, 255));
    }
}

TEST_F(SpecialFiles, TheSlideShowLeavesThemOut)
{
    WriteSolidBmp(File("real.bmp"), 8, 8, RGB(0, 0, 255));
    ASSERT_EQ(mkfifo(File("pipe.bmp").c_str(), 0600), 0);
    // Every file of the folder, whatever its type.
    const int allFiles = AllFilesFilterIndex();
    ASSERT_EQ(Run("answer file \"" + File("real.bmp") + "\" " + std::to_string(allFiles) + "\n" +
                  CommandLine(ID_FILE_SLIDESHOW) + "wait 2100\nwait 2100\n"),
              0)
        << err.str();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Frame()->m_slideFiles, std::vector<std::string>{File("real.bmp")});
}

// A file checked by its name and swapped for a pipe before it is opened is still
// refused, on the open descriptor.
TEST_F(SpecialFiles, TheReadersOpenOnlyRegularFiles)
{
    for (const std::string name : kSpecial)
        EXPECT_EQ(OpenRegularFile(File(name)), nullptr) << name;
    std::FILE* dir = OpenRegularFile(File(""));
    EXPECT_EQ(dir, nullptr);
    WriteSolidBmp(File("real.bmp"), 8, 8, RGB(0, 0, 255));
    std::FILE* real = OpenRegularFile(File("real.bmp"));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(std::fgetc(real), 'B');
    std::fclose(real);
}

} // namespace
