#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "platform/framework/clipboard_picture.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/qt/qt_clipboard.h"
#include "qt_test_support.h"

namespace {
// Stores the value low byte first, whatever the host's byte order: 0x00FF0000 becomes 00 00 FF 00,
// which as a B G R 0 table entry is red.
void Put32(std::vector<BYTE>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A packed block: header, `table` entries (as B G R 0 quads), then `rows` (bottom-up).
std::vector<BYTE> Block(int w, int h, int bits, std::uint32_t clrUsed,
                        const std::vector<std::uint32_t>& table, const std::vector<BYTE>& rows)
{
    std::vector<BYTE> b(40 + 4 * table.size(), 0);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<std::uint32_t>(w));
    Put32(b, 8, static_cast<std::uint32_t>(h));
    // Two 16-bit fields in one write: planes in the low half and bits per pixel in the high half,
    // so 24 bits give 0x00180001.
    Put32(b, 12, 1u | static_cast<std::uint32_t>(bits) << 16);
    Put32(b, 20, static_cast<std::uint32_t>(rows.size()));
    // Offset 16, the compression, stays 0 for plain rows. A zero here stands for the full table of
    // the depth, not for an empty one.
    Put32(b, 32, clrUsed);
    for (std::size_t i = 0; i < table.size(); ++i)
        Put32(b, 40 + 4 * i, table[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// 3 x 2 at 24 bits: bottom row blue, green, red; top row white, black, gray.
std::vector<BYTE> Block24()
{
    // Three pixels take 9 bytes and are padded to 12, so the block is 40 + 2 * 12 = 64 bytes long.
    return Block(3, 2, 24, 0, {},
                 {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0});
}

QImage DecodedAs(const QMimeData* data, const char* type)
{
    return QImage::fromData(data->data(QString::fromLatin1(type)));
}

class QtClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { QtSystem(); }
};
} // namespace

TEST_F(QtClipboardTest, OurBlockComesBackUnchangedAndOtherProgramsGetFiles)
{
    std::vector<BYTE> block = Block24();
    QtSystem().ClipboardSetDib(block);
    ASSERT_TRUE(QtSystem().ClipboardHasDib());
    std::vector<BYTE> back;
    ASSERT_TRUE(QtSystem().ClipboardGetDib(back));
    EXPECT_EQ(back, block);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    for (const char* type : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(type);
        QImage image = DecodedAs(data, type);
        ASSERT_EQ(image.size(), QSize(3, 2));
        // QImage counts rows from the top, so (0, 0) comes from the second row stored. The mask
        // drops the alpha byte.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0x808080u);
        EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
    }
    QByteArray bmp = data->data("image/bmp");
    // A BMP file is a 14-byte file header followed by the block itself, here 14 + 64 = 78 bytes.
    ASSERT_EQ(bmp.size(), static_cast<qsizetype>(14 + block.size()));
    EXPECT_EQ(std::memcmp(bmp.constData() + 14, block.data(), block.size()), 0);

    // The clipboard owns the object behind data, so nothing may read it after this call.
    QtSystem().ClipboardClear();
    EXPECT_FALSE(QtSystem().ClipboardHasDib());
}

// A block written straight into the clipboard's storage is the block handed over, and
// a block that could not be written leaves the clipboard empty.
TEST_F(QtClipboardTest, ABlockWrittenInPlaceIsTheBlockHandedOver)
{
    const std::vector<BYTE> block = Block24();
    ASSERT_TRUE(QtSystem().ClipboardSetDibMade(block.size(), [&](BYTE* out) {
        std::memcpy(out, block.data(), block.size());
        return true;
    }));
    std::vector<BYTE> back;
    ASSERT_TRUE(QtSystem().ClipboardGetDib(back));
    EXPECT_EQ(back, block);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("image/bmp"), BmpFileFromPackedDib(block));
    EXPECT_FALSE(QtSystem().ClipboardSetDibMade(block.size(), [](BYTE*) { return false; }));
    EXPECT_FALSE(QtSystem().ClipboardHasDib());
}

// The BMP and PNG files other programs get, for every depth: the PNG of a 24-bit block
// is made from its rows directly, bottom-up or top-down, others through the BMP file.
TEST_F(QtClipboardTest, TheBmpFileSkipsTheColourTableTheBlockCarries)
{
    struct Case {
        const char* name;
        std::vector<BYTE> block;
        QRgb left, right;
    };
    // The expected colours follow from the bytes. In the first case index 1 picks 0x0000FF00,
    // green, for the left pixel and index 0 picks red for the right one. In the 1-bit case 0x40 is
    // 01000000, so the left pixel is entry 0, black, and the next one is entry 1, white.
    std::vector<Case> cases = {
        // Two used entries only: the rows follow the second one.
        {"8-bit, 2 colours used", Block(2, 1, 8, 2, {0x00FF0000, 0x0000FF00}, {1, 0, 0, 0}), 0x00FF00,
         0xFF0000},
        // 32 bits without masks still reserves three entries before the rows.
        {"32-bit with reserved entries", Block(2, 1, 32, 0, {0, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}),
         0xFF0000, 0x0000FF},
        {"1-bit", Block(2, 1, 1, 0, {0x00000000, 0x00FFFFFF}, {0x40, 0, 0, 0}), 0x000000, 0xFFFFFF},
        {"24-bit", Block(2, 1, 24, 0, {}, {0, 0, 255, 255, 0, 0, 0, 0}), 0xFF0000, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = BmpFileFromPackedDib(c.block);
        ASSERT_FALSE(file.isEmpty());
        std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(c.block));
        // The BMP is decoded from an offset to its rows that must allow for the table; a wrong
        // offset would show up as wrong colours.
        for (const QImage& image : {QImage::fromData(file, "BMP"), DecodedAs(data.get(), "image/png")}) {
            ASSERT_EQ(image.size(), QSize(2, 1));
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, c.left);
            EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, c.right);
        }
    }
    // Top-down 24-bit rows: the first row stored is the top one.
    std::vector<BYTE> topDown = Block24();
    // A negative height, 0xFFFFFFFE in the header, marks the rows as top-down. The bytes stay as
    // they are, so the picture turns over: blue moves to the top left and gray to the bottom
    // right.
    Put32(topDown, 8, static_cast<std::uint32_t>(-2));
    std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(topDown));
    const QImage image = DecodedAs(data.get(), "image/png");
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0x808080u);
}

// The PNG of every depth is made from the block's rows, not through a picture-size
// image: paletted rows keep their table (indexes past it black), 16- and 32-bit rows
// are read through their masks, narrow channels widened by repeating their bits.
TEST_F(QtClipboardTest, ThePngOfEveryDepthComesFromTheRows)
{
    struct Case {
        const char* name;
        std::vector<BYTE> block;
        std::vector<QRgb> row;
    };
    auto masked = [](int bits, std::vector<std::uint32_t> masks, std::vector<BYTE> rows) {
        std::vector<BYTE> b = Block(int(rows.size() * 8 / bits), 1, bits, 0, masks, rows);
        Put32(b, 16, BI_BITFIELDS);
        return b;
    };
    const std::vector<Case> cases = {
        {"2-bit",
         Block(4, 1, 2, 0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF}, {0x1B, 0, 0, 0}),
         {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}},
        {"4-bit, an index past the 3 entries used",
         Block(3, 1, 4, 3, {0x00102030, 0x00405060, 0x00708090}, {0x21, 0x70, 0, 0}),
         {0x708090, 0x405060, 0x000000}},
        {"8-bit",
         Block(3, 1, 8, 0, std::vector<std::uint32_t>(256, 0x00ABCDEF), {0, 7, 255, 0}),
         {0xABCDEF, 0xABCDEF, 0xABCDEF}},
        // 5-5-5 without masks: 0x7FFF white, 0x4210 a middle grey, 0x001F blue.
        {"16-bit",
         Block(3, 1, 16, 0, {0, 0, 0}, {0xFF, 0x7F, 0x10, 0x42, 0x1F, 0x00, 0, 0}),
         {0xFFFFFF, 0x848484, 0x0000FF}},
        {"16-bit 5-6-5",
         masked(16, {0xF800, 0x07E0, 0x001F}, {0x00, 0x84, 0xE0, 0x07}),
         {0x848200, 0x00FF00}},
        {"32-bit masks",
         masked(32, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x11, 0x22, 0x33, 0, 0xFF, 0, 0, 0}),
         {0x112233, 0xFF0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(c.block));
        const QImage image = DecodedAs(data.get(), "image/png");
        ASSERT_EQ(image.size(), QSize(int(c.row.size()), 1));
        for (std::size_t x = 0; x < c.row.size(); ++x)
            EXPECT_EQ(image.pixel(int(x), 0) & 0xFFFFFF, c.row[x]) << "pixel " << x;
    }
    // A paletted picture big enough for several bands on the thread: as its BMP reads.
    const int w = 1500, h = 1000;
    std::vector<std::uint32_t> table(256);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::uint32_t(i * 0x010203u) & 0xFFFFFF;
    std::vector<BYTE> rows(std::size_t(w) * h);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = BYTE(i * 13 + i / 1499);
    const std::vector<BYTE> big = Block(w, h, 8, 0, table, rows);
    std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(big));
    const QImage png = DecodedAs(data.get(), "image/png"), bmp = DecodedAs(data.get(), "image/bmp");
    ASSERT_EQ(png.size(), QSize(w, h));
    int differ = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; ++x)
            differ += (png.pixel(x, y) & 0xFFFFFF) != (bmp.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
}

TEST_F(QtClipboardTest, ABlockShorterThanItsHeaderClaimsIsOfferedOnlyToUs)
{
    std::vector<BYTE> block = Block24();
    block.resize(block.size() - 1);
    EXPECT_TRUE(BmpFileFromPackedDib(block).isEmpty());
    // One byte less than a header, so not even the sizes may be read from it.
    EXPECT_TRUE(BmpFileFromPackedDib(std::vector<BYTE>(39, 0)).isEmpty());
    std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(block));
    EXPECT_TRUE(data->hasFormat(kDibMimeType));
    EXPECT_FALSE(data->hasFormat("image/bmp"));
    EXPECT_FALSE(data->hasFormat("image/png"));
}

TEST_F(QtClipboardTest, AnOpaquePictureFromAnotherProgramBecomesA24BitBlock)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 255));
    image.setPixel(0, 1, qRgba(0, 0, 255, 255));
    image.setPixel(1, 1, qRgba(0, 255, 0, 255));
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(QtSystem().ClipboardHasDib());
    std::vector<BYTE> block;
    ASSERT_TRUE(QtSystem().ClipboardGetDib(block));
    // Rows of 6 bytes padded to 8; the bottom row first.
    ASSERT_EQ(block.size(), 40u + 16u);
    EXPECT_EQ(block[12] | block[13] << 8, 1);
    EXPECT_EQ(block[14] | block[15] << 8, 24);
    std::vector<BYTE> rows(block.begin() + 40, block.end());
    std::vector<BYTE> expected = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(rows, expected);
}

TEST_F(QtClipboardTest, TransparencyCrossesBetweenProgramsBothWays)
{
    // In: another program's PNG with transparent and half transparent pixels.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 255, 128));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    auto* foreign = new QMimeData;
    foreign->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(foreign);
    std::vector<BYTE> block;
    ASSERT_TRUE(QtSystem().ClipboardGetDib(block));
    ASSERT_EQ(block.size(), 124u + 8u);
    EXPECT_EQ(block[0], 124);
    const std::vector<BYTE> rows(block.begin() + 124, block.end());
    EXPECT_EQ(rows, (std::vector<BYTE>{0, 0, 255, 0, 255, 0, 0, 128}));

    // Out: our block with alpha as PNG and BMP files that keep it, and unchanged for us.
    QtSystem().ClipboardSetDib(block);
    std::vector<BYTE> back;
    ASSERT_TRUE(QtSystem().ClipboardGetDib(back));
    EXPECT_EQ(back, block);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    for (const char* type : {"image/png", "image/bmp"}) {
        SCOPED_TRACE(type);
        const QImage shown = DecodedAs(data, type).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(2, 1));
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
        EXPECT_EQ(shown.pixel(1, 0), qRgba(0, 0, 255, 128));
    }
}

TEST_F(QtClipboardTest, APictureOverTheMemoryCapIsRefused)
{
    std::size_t cap = GetDibMemoryCap();
    // The picture needs 10 rows of 32 bytes, 320 in all, which is well over 100.
    SetDibMemoryCap(100);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(PackedDibFromImage(image).empty());
    // Restored before the last check, which needs the normal cap, and for the tests that run
    // later.
    SetDibMemoryCap(cap);
    EXPECT_EQ(PackedDibFromImage(image).size(), 40u + 10u * 32u);
}

namespace {
void PutBe32(QByteArray& out, std::uint32_t v)
{
    // PNG numbers are stored high byte first. The shift is signed so that the loop can end at -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>(v >> shift));
}

// A PNG file start: the signature and a header for a `w` x `h` RGB picture.
QByteArray PngHead(std::uint32_t w, std::uint32_t h)
{
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    // The length counts only the data: two sizes of 4 bytes and five single bytes. The chunk name
    // and the checksum are left out.
    PutBe32(file, 13);
    // The name goes into body because the checksum covers name and data, but not the length.
    QByteArray body("IHDR");
    PutBe32(body, w);
    PutBe32(body, h);
    // 8 bits per channel, colour type 2 (RGB), and zero for compression, filter and interlace. The
    // explicit count is needed because a plain append would stop at the first zero.
    body.append("\x08\x02\x00\x00\x00", 5);
    file.append(body);
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : body) {
        // Plain char may be signed; without the cast a byte above 0x7F would spread ones over the
        // upper bits of the checksum.
        crc ^= static_cast<BYTE>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0);
    }
    PutBe32(file, ~crc);
    return file;
}

// What another program puts on the clipboard: one file of one type.
std::unique_ptr<QMimeData> Foreign(const char* type, const QByteArray& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(type), bytes);
    return data;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

// Chunks that claim more than the data holds, and pictures past the cap, are refused
// before Qt's decoder sees them; the peak memory of the child that reads them shows
// that nothing large was allocated.
TEST_F(QtClipboardTest, ForeignFilesOutsideTheLimitsAreRefusedBeforeDecoding)
{
    std::vector<std::pair<std::string, std::unique_ptr<QMimeData>>> cases;
    for (const char* chunk : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL"}) {
        QByteArray file = PngHead(1, 1);
        // Claims the longest chunk PNG allows, about 2 GB, while only two bytes of data follow.
        PutBe32(file, 0x7FFFFFFF);
        // The count of 2 takes in the literal's closing zero, which ends the keyword "a".
        file.append(chunk).append("a", 2);
        cases.emplace_back(std::string("png ") + chunk, Foreign("image/png", file));
    }
    cases.emplace_back("png past the cap", Foreign("image/png", PngHead(100000, 100000) + QByteArray(40, 0)));
    std::vector<BYTE> hugeBlock = Block24();
    Put32(hugeBlock, 4, 100000);
    Put32(hugeBlock, 8, 100000);
    // The file is made from a valid block and given the huge header afterwards, because
    // BmpFileFromPackedDib returns nothing for a block shorter than its header claims.
    QByteArray huge = BmpFileFromPackedDib(Block24());
    std::memcpy(huge.data() + 14, hugeBlock.data(), 40);
    cases.emplace_back("bmp past the cap", Foreign("image/bmp", huge));
    QByteArray shortRows = BmpFileFromPackedDib(Block24());
    shortRows.chop(1);
    cases.emplace_back("bmp with rows missing", Foreign("image/bmp", shortRows));
    for (auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        // One child per case, so the peak memory that wait4 reports belongs to that case alone.
        pid_t child = fork();
        if (child == 0) {
            std::vector<BYTE> block;
            // _exit skips the exit handlers and buffers inherited from the parent. Status 0 means
            // that the data was refused.
            _exit(PackedDibFromMimeData(data.get(), block) ? 1 : 0);
        }
        int status = 0;
        rusage usage{};
        ASSERT_EQ(wait4(child, &status, 0, &usage), child);
        // False when a signal ended the child, so a crash is not taken for a refusal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "refused";
        // Linux reports ru_maxrss in kilobytes, so the limit is 262144, or 256 MB.
        EXPECT_LT(usage.ru_maxrss, 256L << 10) << "kilobytes at the peak";
    }
}

TEST_F(QtClipboardTest, ForeignFilesWithinTheLimitsArePasted)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setText("Comment", QString(5000, QChar('x')));
    const QByteArray png = Encoded(image, "PNG");
    // "TXt" matches zTXt and iTXt but not tEXt, which has a capital E. Without this check the next
    // one could pass on a file that never had such a chunk.
    ASSERT_NE(png.indexOf("TXt"), -1) << "the file carries a text chunk";
    EXPECT_EQ(CheckedForeignPng(png).indexOf("TXt"), -1);
    for (const auto& [type, bytes] :
         {std::pair{"image/png", png}, std::pair{"image/bmp", Encoded(image, "BMP")}}) {
        SCOPED_TRACE(type);
        std::vector<BYTE> block;
        ASSERT_TRUE(PackedDibFromMimeData(Foreign(type, bytes).get(), block));
        ASSERT_EQ(block.size(), 40u + 8u);
        // Compares the two pixels only, red then blue in B G R order, and leaves out the two bytes
        // of padding.
        EXPECT_EQ(std::vector<BYTE>(block.begin() + 40, block.begin() + 46),
                  (std::vector<BYTE>{0, 0, 255, 255, 0, 0}));
    }
}

// A big picture's files: the BMP shares the one block the clipboard keeps, whoever
// asks and however often, and the PNG, written on a thread from the rows, has every
// pixel, for an opaque block and for one with alpha.
TEST_F(QtClipboardTest, ABigPicturesFilesShareItsBlockAndItsPngIsWholeBothWays)
{
    const int w = 1500, h = 1000;
    std::vector<BYTE> rows(std::size_t((w * 3 + 3) / 4 * 4) * h);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = BYTE(i * 7 + i / 4501);
    const std::vector<BYTE> opaque = Block(w, h, 24, 0, {}, rows);
    ASSERT_GE(opaque.size(), std::size_t(4) << 20) << "big enough for the thread";
    std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(opaque));
    const QByteArray first = data->data("image/bmp"), second = data->data("image/bmp");
    EXPECT_EQ(first.constData(), second.constData()) << "shared, not copied";
    const QImage png = DecodedAs(data.get(), "image/png");
    const QImage bmp = DecodedAs(data.get(), "image/bmp");
    ASSERT_EQ(png.size(), QSize(w, h));
    ASSERT_EQ(bmp.size(), QSize(w, h));
    int differ = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; ++x)
            differ += (png.pixel(x, y) & 0xFFFFFF) != (bmp.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    // The same rows top-down: the PNG, made in bands, is the first one upside down.
    std::unique_ptr<QMimeData> topDown(MimeDataFromPackedDib(Block(w, -h, 24, 0, {}, rows)));
    const QImage flipped = DecodedAs(topDown.get(), "image/png");
    ASSERT_EQ(flipped.size(), QSize(w, h));
    differ = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; ++x)
            differ += flipped.pixel(x, y) != png.pixel(x, h - 1 - y);
    EXPECT_EQ(differ, 0);

    // With alpha: a V5 block of straight alpha, every alpha value present.
    QImage source(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source.setPixel(x, y, qRgba(x & 0xFF, y & 0xFF, (x + y) & 0xFF, (x * 3 + y) & 0xFF));
    const std::vector<BYTE> alpha = PackedDibFromImage(source);
    ASSERT_FALSE(alpha.empty());
    data.reset(MimeDataFromPackedDib(alpha));
    const QImage back = DecodedAs(data.get(), "image/png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(w, h));
    differ = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; ++x)
            differ += back.pixel(x, y) != source.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // Replaced before anyone asks: the thread gives up and the data goes at once.
    data.reset(MimeDataFromPackedDib(opaque));
    data.reset();
}

// Another program asking for the PNG of a big picture right at the Copy waits for the
// encoder, but the window's loop goes on meanwhile (its timers fire, it repaints); and
// when the clipboard is taken over during that wait, the request still gets the whole
// PNG.
TEST_F(QtClipboardTest, APngRequestBeforeTheEncoderIsDoneKeepsTheLoopRunning)
{
    const int w = 3000, h = 2000;
    std::vector<BYTE> rows(std::size_t(w) * 3 * h);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = BYTE(i * 7 + i / 9001);
    const std::vector<BYTE> block = Block(w, h, 24, 0, {}, rows);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(block));
    const QImage png = DecodedAs(data.get(), "image/png");
    timer.stop();
    EXPECT_EQ(png.size(), QSize(w, h));
    EXPECT_GT(ticks, 0) << "the loop ran while the PNG was made";

    QMimeData* taken = MimeDataFromPackedDib(block);
    QTimer::singleShot(0, [&] { delete taken; });
    const QByteArray file = taken->data(QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(file).size(), QSize(w, h)) << "taken over during the wait";
}

namespace {
// A picture read when asked, its rows taken from a block.
class RowsOfBlock : public CClipboardPicture {
public:
    RowsOfBlock(std::vector<BYTE> block, std::size_t head, std::size_t stride, int rows)
        : m_block(std::move(block)), m_head(m_block.begin(), m_block.begin() + std::ptrdiff_t(head)),
          m_stride(stride), m_rows(rows)
    {
    }
    const std::vector<BYTE>& Head() const override { return m_head; }
    std::size_t Stride() const override { return m_stride; }
    int Rows() const override { return m_rows; }
    void ReadRow(int row, BYTE* out, std::vector<BYTE>&) const override
    {
        std::memcpy(out, m_block.data() + m_head.size() + m_stride * std::size_t(row), m_stride);
    }

private:
    std::vector<BYTE> m_block, m_head;
    std::size_t m_stride;
    int m_rows;
};
} // namespace

// A picture read when asked gives other programs and the program itself what its block
// would, for a small paletted picture and a big one whose PNG is made on the thread.
TEST_F(QtClipboardTest, APictureReadWhenAskedGivesWhatItsBlockWould)
{
    const std::vector<BYTE> small =
        Block(3, 1, 4, 3, {0x00102030, 0x00405060, 0x00708090}, {0x21, 0x70, 0, 0});
    const int w = 1500, h = 1000;
    std::vector<BYTE> rows(std::size_t((w * 3 + 3) / 4 * 4) * h);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = BYTE(i * 7 + i / 4501);
    const std::vector<BYTE> big = Block(w, h, 24, 0, {}, rows);
    for (const auto& [block, head, stride, count] :
         std::vector<std::tuple<std::vector<BYTE>, std::size_t, std::size_t, int>>{
             {small, 40 + 3 * 4, 4, 1}, {big, 40, std::size_t((w * 3 + 3) / 4 * 4), h}}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(
            QtSystem().ClipboardSetPicture(std::make_shared<RowsOfBlock>(block, head, stride, count)));
        std::vector<BYTE> back;
        ASSERT_TRUE(QtSystem().ClipboardGetDib(back));
        EXPECT_EQ(back, block);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_EQ(data->data("image/bmp"), BmpFileFromPackedDib(block));
        std::unique_ptr<QMimeData> kept(MimeDataFromPackedDib(block));
        const QImage png = DecodedAs(data, "image/png"), expected = DecodedAs(kept.get(), "image/png");
        ASSERT_EQ(png.size(), expected.size());
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
    QtSystem().ClipboardClear();
}
