// Every format the program reads, opened in the Qt window the ways a desktop user opens
// a picture (the command line, a second start, a drop, the Open dialog), and every
// format it writes saved through Save As's own dialog and read back.
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "document/daubery_doc.h"
#include "document/format_test_support.h"
#include "document/formats/png_format.h"
#include "document/image_formats.h"
#include "ids/daubery_ids.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/single_instance.h"
#include "qt_program.h"
#include "view/daubery_view.h"

namespace {

// A picture of `width` x `height`, 32-bit with alpha when `alpha` gives any pixel less
// than 255, else 24-bit.
using Picture = std::unique_ptr<CDIBSectionLiteEx>;

Picture Painted(int width, int height, const std::function<COLORREF(int, int)>& color,
                const std::function<int(int, int)>& alpha)
{
    bool transparent = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            transparent = transparent || alpha(x, y) < 255;
    auto made = std::make_unique<CDIBSectionLiteEx>();
    CDIBSectionLiteEx& p = *made;
    BITMAPINFOHEADER h = PlainBitmapHeader(width, height, transparent ? 32 : 24);
    EXPECT_TRUE(p.CreateFromInfo(&h, nullptr, nullptr));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            p.WritePixel(x, y, color(x, y));
            if (transparent)
                p.m_pBits[p.Stride() * std::size_t(height - 1 - y) + std::size_t(x) * 4 + 3] =
                    static_cast<BYTE>(255 - alpha(x, y));
        }
    p.m_bAlpha = transparent;
    return made;
}

// 16 x 12 pixels of distinct colours (few enough for a GIF's palette), the top-left 4 x 3
// transparent where the format keeps transparency.
Picture Written(bool transparent)
{
    return Painted(
        16, 12, [](int x, int y) { return RGB(16 * x, 20 * y, 255 - 8 * (x + y)); },
        [transparent](int x, int y) { return transparent && x < 4 && y < 3 ? 0 : 255; });
}

// The pattern tests/data/heif's files were made from (see its README).
Picture HeifPattern()
{
    return Painted(
        32, 24, [](int x, int y) { return RGB((8 * x) & 255, (10 * y) & 255, (255 - 4 * (x + y)) & 255); },
        [](int x, int y) { return x < 8 && y < 6       ? 0
                                  : y >= 18 && y <= 20 ? 128
                                                       : 255; });
}

std::string TestData(const std::string& name)
{
    return std::string(DAUBERY_TESTDATA) + "/" + name;
}

// One picture file of a format the program reads, and what it must show.
struct Fixture {
    std::string name;
    std::string path;
    Picture expected;
    int tolerance = 0;
};

// A file of every readable format: the writable ones written here by their own format
// objects, the others made by other programs (tests/data).
std::vector<Fixture> EveryReadableFormat(const QTemporaryDir& dir)
{
    std::vector<Fixture> all;
    for (const ImageFormat& format : ImageFormats()) {
        if (!format.CanWrite())
            continue;
        Fixture f;
        f.name = std::string(format.Name());
        f.path = dir.filePath("written." +
                              QString::fromStdString(std::string(format.DefaultExtension())).toLower())
                     .toStdString();
        f.expected = Written(format.KeepsTransparency());
        f.tolerance = f.name == "JPEG" ? 24 : 0;
        WriteFailure failure;
        EXPECT_TRUE(format.Write(f.path, *f.expected, PictureMetadata(), SaveOptions(), failure)) << f.name;
        all.push_back(std::move(f));
    }
    all.push_back({"HEIC", TestData("heif/rgba-lossless.heic"), HeifPattern()});
    all.push_back({"AVIF", TestData("heif/rgba-lossless.avif"), HeifPattern()});
    auto source = std::make_unique<FormatRead>();
    ReadWith(PngFormat(), TestData("pngsuite/basn6a08.png"), *source);
    EXPECT_TRUE(source->ok) << source->reason;
    Picture icon = std::make_unique<CDIBSectionLiteEx>();
    icon->CopyFrom(source->picture);
    all.push_back({"ICO", TestData("ico/basn6a08.ico"), std::move(icon)});
    return all;
}

// Every format of the registry has a fixture: a new one added without it fails here.
TEST(QtPictureFormatsTest, EveryReadableFormatHasAFixture)
{
    QTemporaryDir dir;
    std::vector<Fixture> all = EveryReadableFormat(dir);
    for (const ImageFormat& format : ImageFormats())
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Fixture& f) {
            return f.name == format.Name();
        })) << format.Name();
}

// The picture the document holds is the expected one, and the window shows it: its
// opaque pixels on the screen as they are in the picture.
void ExpectShown(const Fixture& f, const QtProgram& program)
{
    CDauberyView* view = program.frame->View();
    QWidget* widget = program.widget;
    const CDIBSectionLiteEx& got = static_cast<CDauberyDoc*>(view->GetDocument())->m_picture;
    const CDIBSectionLiteEx& want = *f.expected;
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    EXPECT_EQ(got.HasAlpha(), want.HasAlpha());
    int wrong = 0;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) {
            const int alpha = AlphaAt(want, x, y);
            bool same = AlphaAt(got, x, y) == alpha;
            const COLORREF a = got.ReadPixel(x, y), b = want.ReadPixel(x, y);
            if (alpha > 0)
                same = same && std::abs(GetRValue(a) - GetRValue(b)) <= f.tolerance &&
                       std::abs(GetGValue(a) - GetGValue(b)) <= f.tolerance &&
                       std::abs(GetBValue(a) - GetBValue(b)) <= f.tolerance;
            if (!same && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << a << " alpha "
                              << AlphaAt(got, x, y) << ", not " << b << " alpha " << alpha;
        }

    // The window catches up with a change on its own time: wait until it shows it.
    const CPoint origin = view->ClientOriginInTop();
    CRect client;
    view->GetClientRect(&client);
    std::string first;
    int compared = 0;
    auto shownRight = [&] {
        const QImage shot = widget->grab().toImage();
        first.clear();
        compared = 0;
        for (int y = 0; y < got.Height(); ++y)
            for (int x = 0; x < got.Width(); ++x) {
                const CRect at = view->CanvasToWindow(CRect(x, y, x + 1, y + 1));
                if (AlphaAt(got, x, y) != 255 || !client.PtInRect(at.TopLeft()))
                    continue;
                const COLORREF c = got.ReadPixel(x, y);
                const QRgb shown = shot.pixel(origin.x + at.left, origin.y + at.top) & 0xFFFFFFu;
                if (shown != (qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFFu) && first.empty())
                    first =
                        std::to_string(x) + "," + std::to_string(y) + " shown as " + std::to_string(shown);
                ++compared;
            }
        return compared > 0 && first.empty();
    };
    EXPECT_TRUE(WaitFor(shownRight)) << "pixel " << first << " of " << compared;
}

// Chooses filter `index` (from 0) as a click in the dialog's list of types does.
void ChooseFilter(QFileDialog* dialog, int index)
{
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(index);
    emit types->activated(index);
    emit types->textActivated(types->itemText(index));
}

class QtPictureFormatsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fixtures = EveryReadableFormat(dir);
        ASSERT_TRUE(program.Start());
        view = program.frame->View();
    }
    CDocument* Doc() const { return view->GetDocument(); }

    QTemporaryDir dir;
    std::vector<Fixture> fixtures;
    QtProgram program;
    CDauberyView* view = nullptr;
};

} // namespace

// "Open with" a picture of each format: the program starts showing it.
TEST(QtPictureFormatsStartTest, APictureOfEachFormatNamedAtStartIsShown)
{
    QTemporaryDir dir;
    for (const Fixture& f : EveryReadableFormat(dir)) {
        SCOPED_TRACE(f.name);
        QtProgram program;
        ASSERT_TRUE(program.Start({f.path}));
        CDauberyView* view = program.frame->View();
        EXPECT_EQ(view->GetDocument()->GetPathName(), f.path);
        ExpectShown(f, program);
        program.app.reset();
    }
}

TEST_F(QtPictureFormatsWindowTest, APictureOfEachFormatHandedOverOrDroppedIsShown)
{
    auto* backend = dynamic_cast<QtBackend*>(&QtSystem());
    ASSERT_NE(backend, nullptr);
    QWidget* window = program.widget->window();
    const QPoint at = program.widget->mapTo(window, QPoint(40, 40));
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        HandOver request;
        request.files = {f.path};
        ASSERT_TRUE(backend->TakeHandOver(request));
        ASSERT_TRUE(WaitFor([&] { return Doc()->GetPathName() == f.path; })) << "handed over";
        ExpectShown(f, program);

        Framework::DeliverMenuCommand(program.frame, ID_FILE_NEW);
        ASSERT_TRUE(WaitFor([&] { return Doc()->GetPathName().empty(); }));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.path))});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
        EXPECT_TRUE(enter.isAccepted() && drop.isAccepted());
        ASSERT_TRUE(WaitFor([&] { return Doc()->GetPathName() == f.path; })) << "dropped";
        ExpectShown(f, program);
    }
}

// File Open starts on All pictures, which lists the file whatever its format, and opens it.
TEST_F(QtPictureFormatsWindowTest, APictureOfEachFormatChosenInTheOpenDialogIsShown)
{
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const QString folder = QFileInfo(QString::fromStdString(f.path)).absolutePath();
        const QString fileName = QFileInfo(QString::fromStdString(f.path)).fileName();
        QString preselected;
        bool listed = false;
        WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
            preselected = dialog->selectedNameFilter();
            dialog->setDirectory(folder);
            auto* list = dialog->findChild<QListView*>("listView");
            listed = list && QTest::qWaitFor(
                                 [&] {
                                     const QModelIndex root = list->rootIndex();
                                     for (int r = 0; r < list->model()->rowCount(root); ++r)
                                         if (list->model()->index(r, 0, root).data().toString() == fileName)
                                             return true;
                                     return false;
                                 },
                                 5000);
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(fileName);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Framework::DeliverMenuCommand(program.frame, ID_FILE_OPEN);
        EXPECT_TRUE(preselected.startsWith("All pictures")) << preselected.toStdString();
        EXPECT_TRUE(listed) << "All pictures lists " << fileName.toStdString();
        ASSERT_EQ(Doc()->GetPathName(), f.path);
        ExpectShown(f, program);
    }
}

// Save As of each format the program writes: its filter chosen in the dialog and a bare
// name typed, the file gets the format's extension, and it reopens as it was saved.
TEST_F(QtPictureFormatsWindowTest, SaveAsOfEachWritableFormatAddsItsExtensionAndReopens)
{
    const Fixture* opened = nullptr;
    for (const Fixture& f : fixtures)
        if (f.name == "BMP")
            opened = &f;
    ASSERT_NE(opened, nullptr);
    HandOver request;
    request.files = {opened->path};
    ASSERT_TRUE(dynamic_cast<QtBackend*>(&QtSystem())->TakeHandOver(request));
    ASSERT_TRUE(WaitFor([&] { return Doc()->GetPathName() == opened->path; }));

    for (const ImageFormat& format : ImageFormats()) {
        if (!format.CanWrite())
            continue;
        SCOPED_TRACE(format.Name());
        const std::string ext =
            QString::fromStdString(std::string(format.DefaultExtension())).toLower().toStdString();
        const int filter = FilterIndexOf("x." + ext, FileDialogUse::Save);
        ASSERT_GT(filter, 0);
        const QString bare = QString::fromStdString("saved-" + ext);
        QString proposedFilter;
        WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
            proposedFilter = dialog->selectedNameFilter();
            EXPECT_EQ(dialog->nameFilters().size(),
                      static_cast<qsizetype>(ImageFileFilters(FileDialogUse::Save).size()));
            ChooseFilter(dialog, filter - 1);
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(bare);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Framework::DeliverMenuCommand(program.frame, ID_FILE_SAVE_AS);
        const std::string saved = dir.filePath(bare).toStdString() + "." + ext;
        EXPECT_EQ(Doc()->GetPathName(), saved);
        FormatRead back;
        ReadWith(format, saved, back);
        ASSERT_TRUE(back.ok) << back.reason;
        ASSERT_EQ(back.picture.Width(), opened->expected->Width());
        ASSERT_EQ(back.picture.Height(), opened->expected->Height());
        const int tolerance = format.Name() == "JPEG" ? 24 : 0;
        int wrong = 0;
        for (int y = 0; y < back.picture.Height(); ++y)
            for (int x = 0; x < back.picture.Width(); ++x) {
                const COLORREF a = back.picture.ReadPixel(x, y), b = opened->expected->ReadPixel(x, y);
                wrong += std::abs(GetRValue(a) - GetRValue(b)) > tolerance ||
                         std::abs(GetGValue(a) - GetGValue(b)) > tolerance ||
                         std::abs(GetBValue(a) - GetBValue(b)) > tolerance ||
                         AlphaAt(back.picture, x, y) != 255;
            }
        EXPECT_EQ(wrong, 0);
    }
}
