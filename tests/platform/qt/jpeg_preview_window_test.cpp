// A JPEG too big for the Qt window is drawn at fit before its full decode ends; the
// full picture takes its place at the same scale, and a stroke made meanwhile waits for
// it.
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "document/formats/jpeg_format.h"
#include "ids/daubery_ids.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "support/jpeg_files.h"
#include "view/daubery_view.h"

namespace {

// Opens a large JPEG in the real window while a gate holds its full decode back. The fixture
// writes a photo, reads it once directly into m_plain as the reference, then installs a loader
// hook that blocks on a future until Release() fulfils the promise. Each test starts the program
// with that path, looks or draws while the document is still loading, lets the decode go, and
// compares the document's pixels with m_plain.
std::string WritePhoto(const QTemporaryDir& dir)
{
    constexpr unsigned width = 1600, height = 1200;
    JpegBuffer rgb(new BYTE[std::size_t(width) * height * 3]);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            BYTE* p = rgb.get() + (std::size_t(y) * width + x) * 3;
            // Red runs from 0 at the left to 254 at the right: 1599 * 255 / 1600 rounds down to
            // 254.
            p[0] = BYTE(x * 255 / width);
            p[1] = BYTE(y * 255 / height);
            // A checkerboard of 40-pixel squares: at y = 0, x = 39 gives 0 and so 40, x = 40 gives
            // 1 and so 220.
            p[2] = BYTE((x / 40 + y / 40) % 2 ? 220 : 40);
        }
    const std::string path = dir.filePath("big.jpg").toStdString();
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // string cannot do.
    EXPECT_EQ(WriteJpegFile(path, rgb.get(), width, height, 90), 1);
    return path;
}

bool SamePixels(const CDIBSectionLiteEx& a, const CDIBSectionLiteEx& b)
{
    // Size and depth are compared first, so memcmp, which takes its length from a alone, runs only
    // on pictures of the same shape.
    return a.Width() == b.Width() && a.Height() == b.Height() && a.BitCount() == b.BitCount() &&
           std::memcmp(a.m_pBits, b.m_pBits, std::size_t(a.Stride()) * std::size_t(a.Height())) == 0;
}

class QtJpegPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = WritePhoto(m_dir);
        std::string reason;
        PictureMetadata metadata;
        SaveOptions options;
        ASSERT_TRUE(JpegFormat().Read(m_path, m_plain, metadata, options, reason));
        // The full decode waits until the test lets it go.
        CPictureLoading::s_beforeRead = [held = m_held.get_future().share()](const std::string&) {
            // The shared future is copied with the lambda and may be waited on repeatedly; once
            // released, a later wait returns at once.
            held.wait();
        };
    }
    void TearDown() override
    {
        // Comes first: a test that failed before its own Release() would otherwise leave the
        // decode waiting while the program is taken down.
        Release();
        // The hook is static and would outlive this fixture.
        CPictureLoading::s_beforeRead = nullptr;
        if (m_program.app)
            if (auto* doc = dynamic_cast<CDauberyDoc*>(m_program.frame->GetActiveDocument()))
                doc->SetModifiedFlag(false);
        m_program.app.reset();
    }
    void Release()
    {
        // Both the test and TearDown call this, and a second set_value would throw. The flag is a
        // plain bool, so the calls must not overlap: the stroke test joins its thread first.
        if (!m_released) {
            m_released = true;
            m_held.set_value();
        }
    }
    CDauberyDoc* Doc() const { return static_cast<CDauberyDoc*>(m_program.frame->GetActiveDocument()); }

    QTemporaryDir m_dir;
    TempHome m_home;
    std::string m_path;
    CDIBSectionLiteEx m_plain;
    std::promise<void> m_held;
    bool m_released = false;
    // Declared last and so destroyed first, while the photo's directory and the home still exist.
    QtProgram m_program;
};

TEST_F(QtJpegPreviewTest, ShownAtFitBeforeTheFullDecodeThenTheFullPictureAtTheSameScale)
{
    // Started with the file: the window's first paint is done while the decode is held.
    ASSERT_TRUE(m_program.Start({m_path}));
    CDauberyView* view = m_program.frame->View();
    ASSERT_TRUE(Doc()->IsLoading());
    EXPECT_GT(view->Shrink(), 1);
    EXPECT_EQ(view->Shrink(), view->FitShrink());
    const int shrink = view->Shrink();

    Release();
    ASSERT_TRUE(WaitFor([&] { return !Doc()->IsLoading(); }));
    EXPECT_TRUE(SamePixels(Doc()->m_picture, m_plain));
    EXPECT_EQ(view->Shrink(), shrink);
    // Putting the full picture in the preview's place is not a step to undo.
    EXPECT_FALSE(Doc()->CanUndo());
    ASSERT_TRUE(WaitFor([&] { return !m_program.frame->HasInvalidArea(); }));
}

TEST_F(QtJpegPreviewTest, AStrokeDuringTheDecodeLandsOnTheFullPicture)
{
    ASSERT_TRUE(m_program.Start({m_path}));
    ASSERT_TRUE(Doc()->IsLoading());
    m_program.frame->OnToolCommand(ID_TOOL_PEN);
    QWidget* widget = m_program.widget;
    const CPoint origin = m_program.frame->View()->ClientOriginInTop();
    QWindow* window = widget->window()->windowHandle();
    auto at = [&](int x, int y) {
        // Mouse events take logical pixels: at a ratio of 2 and an origin of 0, picture point (20,
        // 30) becomes (10, 15).
        return widget->mapTo(widget->window(),
                             (QPointF(origin.x + x, origin.y + y) / widget->devicePixelRatioF()).toPoint());
    };
    // Let go from a second thread, as the press below may hold this one until the decode ends.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Release();
    });
    QTest::mousePress(window, Qt::LeftButton, {}, at(20, 30));
    releaser.join();
    for (int x = 25; x <= 80; x += 5)
        QTest::mouseMove(window, at(x, 30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(80, 30));

    // No WaitFor: by now the stroke itself must have waited for the decode.
    ASSERT_FALSE(Doc()->IsLoading());
    ASSERT_EQ(Doc()->m_picture.Width(), m_plain.Width());
    ASSERT_TRUE(WaitFor([&] { return Doc()->CanUndo(); }));
    EXPECT_FALSE(SamePixels(Doc()->m_picture, m_plain));
    // Undo must lead to the full picture, not to the preview the stroke began over.
    Doc()->OnEditUndo();
    EXPECT_TRUE(SamePixels(Doc()->m_picture, m_plain));
}

} // namespace
