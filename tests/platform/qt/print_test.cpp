// Printing to a PDF, read back with pdftoppm (poppler-utils): the picture at its own
// size by its resolution (96 dots per inch when it names none) where that fits, else
// as large as the printable area holds with its shape kept; centred either way. Then
// File > Print... in the window: the preview, and its page printed.
#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "canvas/packed_dib.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/print_layout.h"
#include "platform/qt/qt_print.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace {

// A4 in points, as pdftoppm renders it at 72 dots per inch, and 10 mm margins.
constexpr double kPageWidth = 595.28, kPageHeight = 841.89, kMargin = 72 * 10 / 25.4;

struct Rendered {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The box of every pixel that is not white paper.
    QRect Ink() const
    {
        QRect box;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[3 * (std::size_t(y) * width + x)];
                if (p[0] < 250 || p[1] < 250 || p[2] < 250)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }
    QRgb At(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (std::size_t(y) * width + x)];
        return qRgb(p[0], p[1], p[2]);
    }
};

// The PDF's first page at 72 dots per inch; empty when pdftoppm cannot read it.
Rendered RenderPage(const std::string& pdf, const std::string& stem)
{
    Rendered r;
    const std::string command = "pdftoppm -r 72 -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0)
        return r;
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> r.width >> r.height >> max;
    in.get();
    if (magic != "P6" || max != 255)
        return Rendered{};
    r.rgb.resize(std::size_t(r.width) * r.height * 3);
    in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
    return r;
}

void ToA4Pdf(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

// The renderer's colour conversion may move a channel by a step or two.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
           std::abs(qBlue(a) - qBlue(b)) <= 4;
}

struct Previewed {
    int pages = -1;
    QString caption;
    bool closed = false;
};

// Runs `open` (which opens the preview from the event loop), then prints the preview's
// page to `pdf` as "Print to File" would: through the dialog's own printer.
template <class Open> Previewed PrintThroughPreview(Open open, const std::string& pdf)
{
    Previewed seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* widget = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!widget || !preview->isVisible())
            return;
        poll.stop();
        seen.caption = preview->windowTitle();
        seen.pages = widget->pageCount();
        ToA4Pdf(*preview->printer(), pdf);
        widget->print();
    });
    poll.start(20);
    open();
    if (WaitFor([&] { return seen.pages >= 0; }))
        seen.closed =
            WaitFor([&] { return !qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()); });
    return seen;
}

bool HavePdftoppm()
{
    return std::system("command -v pdftoppm >/dev/null 2>&1") == 0;
}

} // namespace

TEST(QtPrintTest, ThePictureKeepsItsSizeWhenItFitsElseFillsThePageWithItsShapeKept)
{
    QtSystem();
    ASSERT_TRUE(HavePdftoppm()) << "pdftoppm (poppler-utils, scripts/install-deps.sh) reads the printed page";
    const double areaW = kPageWidth - 2 * kMargin, areaH = kPageHeight - 2 * kMargin;
    struct Case {
        const char* what;
        int width, height;
        LONG perMetre;
        double printedW, printedH; // points
    } cases[] = {
        {"no resolution: 96 dpi", 192, 96, 0, 144, 72},
        {"300 dpi", 600, 300, 11811, 144, 72},
        {"too wide", 4000, 1000, 0, areaW, areaW / 4},
        {"too tall", 500, 4000, 0, areaH / 8, areaH},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDIBSectionLiteEx picture;
        ASSERT_TRUE(MakePicture24(picture, c.width, c.height, Solid(RGB(0, 0, 255))));
        const std::string pdf = dir.Path("page.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            ToA4Pdf(printer, pdf);
            ASSERT_TRUE(PaintPictureOnPage(printer, MakePackedDib(picture), CSize(c.perMetre, c.perMetre)));
        }
        const Rendered page = RenderPage(pdf, dir.Path("page"));
        ASSERT_GT(page.width, 0) << "pdftoppm read no page";
        EXPECT_NEAR(page.width, kPageWidth, 1);
        const QRect ink = page.Ink();
        EXPECT_NEAR(ink.width(), c.printedW, 1.5);
        EXPECT_NEAR(ink.height(), c.printedH, 1.5);
        // Centred on the paper: the margins are the same on every side.
        EXPECT_NEAR(ink.left() + ink.width() / 2.0, kPageWidth / 2, 1.5);
        EXPECT_NEAR(ink.top() + ink.height() / 2.0, kPageHeight / 2, 1.5);
        EXPECT_TRUE(Near(page.At(ink.center().x(), ink.center().y()), qRgb(0, 0, 255)));
    }

    QPrinter printer(QPrinter::HighResolution);
    ToA4Pdf(printer, dir.Path("none.pdf"));
    EXPECT_FALSE(PaintPictureOnPage(printer, {1, 2, 3}, CSize())) << "a block that is no picture";
}

TEST(QtPrintTest, PlacesOnAPageOfDevicePixels)
{
    // A 600 dpi printer, a 4 x 6 inch area at (100, 200).
    const CRect page(100, 200, 100 + 2400, 200 + 3600);
    const CSize dpi(600, 600);
    struct Case {
        CSize picture, perMetre;
        CRect expected;
    } cases[] = {
        {{96, 96}, {0, 0}, {1000, 1700, 1600, 2300}},           // one inch, by 96 dpi
        {{96, 96}, {-5, -5}, {1000, 1700, 1600, 2300}},         // a nonsense resolution counts as none
        {{300, 150}, {11811, 11811}, {1000, 1850, 1600, 2150}}, // one by half an inch at 300 dpi
        {{1000, 100}, {0, 0}, {100, 1880, 2500, 2120}},         // fitted to the width
        {{100, 1000}, {0, 0}, {1120, 200, 1480, 3800}},         // fitted to the height
        {{0, 10}, {0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturePlaceOnPage(c.picture, c.perMetre, page, dpi), c.expected)
            << c.picture.cx << "x" << c.picture.cy;
    // A huge resolution still leaves a dot on the page, never nothing.
    EXPECT_EQ(PicturePlaceOnPage({1, 1}, {1 << 30, 1 << 30}, page, dpi).Size(), CSize(1, 1));
}

TEST(QtPrintTest, FilePrintShowsThePreviewAndPrintsTheOpenedPicture)
{
    ASSERT_TRUE(HavePdftoppm()) << "pdftoppm (poppler-utils, scripts/install-deps.sh) reads the printed page";
    TempDir dir;
    const std::string bmp = dir.Path("red.bmp"), pdf = dir.Path("printed.pdf");
    // 192 x 96 at 150 dots per inch: 1.28 by 0.64 inches.
    CDIBSectionLiteEx red;
    ASSERT_TRUE(MakePicture24(red, 192, 96, Solid(RGB(255, 0, 0))));
    red.m_info.bmiHeader.biXPelsPerMeter = red.m_info.bmiHeader.biYPelsPerMeter = 5906;
    ASSERT_TRUE(red.SaveBmp(bmp));
    QtProgram program;
    ASSERT_TRUE(program.Start({bmp}));
    auto* bar = program.widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* print = nullptr;
    for (QAction* a : bar->findChildren<QAction*>())
        if (ShownText(a) == "Print...")
            print = a;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut().toString(QKeySequence::PortableText), "Ctrl+P");

    const Previewed shown = PrintThroughPreview([&] { print->trigger(); }, pdf);
    ASSERT_GE(shown.pages, 0) << "no preview opened";
    EXPECT_TRUE(shown.closed) << "printed from, it closes by itself";
    EXPECT_EQ(shown.pages, 1);
    EXPECT_EQ(shown.caption, "Print red.bmp");
    const Rendered page = RenderPage(pdf, dir.Path("printed"));
    ASSERT_GT(page.width, 0) << "nothing was printed";
    const QRect ink = page.Ink();
    // Edges between the page's pixels tint one more on each side.
    EXPECT_NEAR(ink.width(), 1.28 * 72, 2.5) << "by the picture's own resolution";
    EXPECT_NEAR(ink.height(), 0.64 * 72, 2.5);
    EXPECT_NEAR(ink.left() + ink.width() / 2.0, kPageWidth / 2, 1.5);
    EXPECT_TRUE(Near(page.At(ink.center().x(), ink.center().y()), qRgb(255, 0, 0)));
    EXPECT_TRUE(program.frame->IsCreated()) << "the program goes on";
}

TEST(QtPrintTest, APrinterThatCannotStartIsSaidAndTheProgramGoesOn)
{
    TempDir dir;
    const std::string bmp = dir.Path("red.bmp");
    ASSERT_TRUE(WriteBmp24(bmp, 16, 16, Solid(RGB(255, 0, 0))));
    QtProgram program;
    ASSERT_TRUE(program.Start({bmp}));
    QString said;
    bool printedFrom = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            said = box->text();
            box->accept();
            poll.stop();
            return;
        }
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        auto* widget = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
        if (printedFrom || !widget || !preview->isVisible())
            return;
        printedFrom = true;
        // A file in a folder that is not there: the printer cannot start.
        ToA4Pdf(*preview->printer(), dir.Path("no such folder/page.pdf"));
        widget->print();
    });
    poll.start(20);
    Framework::DeliverMenuCommand(program.frame, ID_FILE_PRINT);
    ASSERT_TRUE(WaitFor([&] { return !said.isEmpty(); })) << "nothing was said";
    EXPECT_EQ(said, "Cannot print red.bmp: the printer could not be started.");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("no such folder")));
    EXPECT_TRUE(program.frame->IsCreated());
}

TEST(QtPrintTest, WhereThePictureIsTransparentThePaperShows)
{
    ASSERT_TRUE(HavePdftoppm()) << "pdftoppm (poppler-utils, scripts/install-deps.sh) reads the printed page";
    TempDir dir;
    // 96 x 48: the left half opaque green, the right half wholly transparent.
    QImage image(96, 48, QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x)
            image.setPixel(x, y, x < 48 ? qRgba(0, 160, 0, 255) : qRgba(0, 0, 255, 0));
    // An opened PNG has no resolution of its own: 96 dots per inch, half an inch each half.
    const std::string png = dir.Path("half.png"), pdf = dir.Path("half.pdf");
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    QtProgram program;
    ASSERT_TRUE(program.Start({png}));
    ASSERT_TRUE(static_cast<CDauberyDoc*>(program.frame->GetActiveDocument())->m_picture.HasAlpha());
    const Previewed shown =
        PrintThroughPreview([&] { Framework::DeliverMenuCommand(program.frame, ID_FILE_PRINT); }, pdf);
    ASSERT_EQ(shown.pages, 1);
    const Rendered page = RenderPage(pdf, dir.Path("half"));
    ASSERT_GT(page.width, 0) << "nothing was printed";
    // Only the opaque half leaves ink: half an inch wide, one inch from the middle's left.
    const QRect ink = page.Ink();
    EXPECT_NEAR(ink.width(), 36, 1.5);
    EXPECT_NEAR(ink.height(), 36, 1.5);
    EXPECT_NEAR(ink.left(), kPageWidth / 2 - 36, 1.5);
    EXPECT_TRUE(Near(page.At(ink.center().x(), ink.center().y()), qRgb(0, 160, 0)));
}

TEST(QtPrintTest, ThePapersTurnChosenInThePreviewStaysForTheNextPrint)
{
    TempDir dir;
    const std::string bmp = dir.Path("red.bmp");
    ASSERT_TRUE(WriteBmp24(bmp, 16, 16, Solid(RGB(255, 0, 0))));
    QtProgram program;
    ASSERT_TRUE(program.Start({bmp}));
    // Each preview is closed unprinted; the first turns the paper, the second reads it.
    std::vector<QPageLayout::Orientation> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        seen.push_back(preview->printer()->pageLayout().orientation());
        preview->printer()->setPageOrientation(QPageLayout::Landscape);
        preview->reject();
    });
    poll.start(20);
    for (int i = 0; i < 2; ++i) {
        Framework::DeliverMenuCommand(program.frame, ID_FILE_PRINT);
        ASSERT_TRUE(WaitFor([&] { return seen.size() == std::size_t(i + 1); })) << "preview " << i;
    }
    EXPECT_EQ(seen[0], QPageLayout::Portrait);
    EXPECT_EQ(seen[1], QPageLayout::Landscape);
}
