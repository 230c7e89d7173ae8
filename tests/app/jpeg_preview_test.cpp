// A JPEG too big for the window opens as a reduced preview while the full picture is
// read behind it; nothing reaches the picture before the full one is there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "app/status_texts.h"
#include "document/daubery_doc.h"
#include "document/formats/jpeg_format.h"
#include "files_fixture.h"
#include "support/jpeg_files.h"

namespace {

constexpr unsigned kWidth = 1600, kHeight = 1200;

void WritePhoto(const std::string& path)
{
    JpegBuffer rgb(new BYTE[std::size_t(kWidth) * kHeight * 3]);
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x) {
            BYTE* p = rgb.get() + (std::size_t(y) * kWidth + x) * 3;
            p[0] = BYTE(x * 255 / kWidth);
            p[1] = BYTE(y * 255 / kHeight);
            p[2] = BYTE((x / 40 + y / 40) % 2 ? 220 : 40);
        }
    ASSERT_EQ(WriteJpegFile(path, rgb.get(), kWidth, kHeight, 90), 1);
}

bool SamePixels(const CDIBSectionLiteEx& a, const CDIBSectionLiteEx& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.BitCount() == b.BitCount() &&
           a.Stride() == b.Stride() &&
           std::memcmp(a.m_pBits, b.m_pBits, std::size_t(a.Stride()) * std::size_t(a.Height())) == 0;
}

class JpegPreview : public FilesFixture {
protected:
    void SetUp() override
    {
        m_path = File("big.jpg");
        WritePhoto(m_path);
        ASSERT_EQ(Run(""), 0);
        Doc()->m_bPreviewLargeJpeg = true;
        std::string reason;
        PictureMetadata metadata;
        SaveOptions options;
        ASSERT_TRUE(JpegFormat().Read(m_path, m_plain, metadata, options, reason));
    }
    void TearDown() override { CPictureLoading::s_beforeRead = nullptr; }

    CDocument* Open() { return AfxGetApp()->OpenDocumentFile(m_path); }

    std::string m_path;
    CDIBSectionLiteEx m_plain;
};

TEST_F(JpegPreview, FullPictureArrivesAsAPlainOpenReadsIt)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Doc()->IsLoading());
    const CDIBSectionLiteEx& preview = Doc()->Loading().Preview();
    EXPECT_LE(preview.Width() * 2, int(kWidth + 1));
    EXPECT_EQ(Doc()->Loading().Width(), int(kWidth));
    EXPECT_EQ(Doc()->Loading().Height(), int(kHeight));
    // Shown at fit from the start: the scroll area is the fit of the full size.
    CRect client;
    View()->GetClientRect(&client);
    EXPECT_LE(View()->ZoomedSize().cx, client.Width() + 32);
    EXPECT_EQ(View()->ZoomedSize().cx, LONG((kWidth + View()->Shrink() - 1) / View()->Shrink()));
    EXPECT_EQ(Caption(), "big.jpg");
    // Nothing to point at until the pixels are here.
    EXPECT_EQ(CollectStatusTexts(*Frame()).picture, "");

    ASSERT_TRUE(Doc()->FinishLoading());
    EXPECT_FALSE(Doc()->IsLoading());
    EXPECT_TRUE(SamePixels(Doc()->m_picture, m_plain));
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_saveOptions.quality, 90);
    EXPECT_NE(CollectStatusTexts(*Frame()).picture, "");
    EXPECT_TRUE(Messages().empty());
}

// The stroke waits for the full picture, and Undo goes back to it, not to the preview.
TEST_F(JpegPreview, StrokeDuringLoadingLandsOnTheFullPicture)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CPictureLoading::s_beforeRead = [released](const std::string&) { released.wait(); };
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Doc()->IsLoading());
    ASSERT_FALSE(Doc()->LoadingReady());
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    const CPoint origin = View()->ClientOriginInTop();
    using Framework::MouseKind;
    Framework::DeliverMouse(Frame(), MouseKind::Down, POINT{origin.x + 20, origin.y + 20}, {});
    Framework::DeliverMouse(Frame(), MouseKind::Move, POINT{origin.x + 120, origin.y + 90},
                            {POINT{(origin.x + 120) * 4, (origin.y + 90) * 4}});
    Framework::DeliverMouse(Frame(), MouseKind::Up, POINT{origin.x + 120, origin.y + 90}, {});
    releaser.join();

    EXPECT_FALSE(Doc()->IsLoading());
    ASSERT_EQ(Doc()->m_picture.Width(), int(kWidth));
    EXPECT_EQ(Doc()->m_picture.Height(), int(kHeight));
    EXPECT_FALSE(SamePixels(Doc()->m_picture, m_plain));
    ASSERT_TRUE(Doc()->CanUndo());
    Doc()->OnEditUndo();
    EXPECT_TRUE(SamePixels(Doc()->m_picture, m_plain));
    EXPECT_FALSE(Doc()->CanUndo());
}

// The preview was good but the file went bad before the full read: the open fails as
// any open does and the picture before it stays.
TEST_F(JpegPreview, BrokenFullReadLeavesThePictureBefore)
{
    const int width = Doc()->m_picture.Width(), height = Doc()->m_picture.Height();
    const COLORREF corner = Pixel(0, 0);
    CPictureLoading::s_beforeRead = [](const std::string& path) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3);
    };
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Doc()->IsLoading());
    EXPECT_FALSE(Doc()->FinishLoading());
    EXPECT_FALSE(Doc()->IsLoading());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot open big.jpg: Load Error"}));
    EXPECT_EQ(Doc()->m_picture.Width(), width);
    EXPECT_EQ(Doc()->m_picture.Height(), height);
    EXPECT_EQ(Pixel(0, 0), corner);
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Caption(), "Untitled");
    EXPECT_EQ(View()->Shrink(), 1);
}

// A picture the window holds at its size opens whole, at once, as before.
TEST_F(JpegPreview, SmallPictureOpensWhole)
{
    m_path = File("small.jpg");
    std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), m_path);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Doc()->IsLoading());
    EXPECT_EQ(Doc()->m_picture.Width(), 227);
}

} // namespace
