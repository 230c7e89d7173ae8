#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/qt/qt_clipboard.h"
#include "qt_test_support.h"

namespace {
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
    Put32(b, 12, 1u | static_cast<std::uint32_t>(bits) << 16);
    Put32(b, 20, static_cast<std::uint32_t>(rows.size()));
    Put32(b, 32, clrUsed);
    for (std::size_t i = 0; i < table.size(); ++i)
        Put32(b, 40 + 4 * i, table[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// 3 x 2 at 24 bits: bottom row blue, green, red; top row white, black, gray.
std::vector<BYTE> Block24()
{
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
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0x808080u);
        EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
    }
    QByteArray bmp = data->data("image/bmp");
    ASSERT_EQ(bmp.size(), static_cast<qsizetype>(14 + block.size()));
    EXPECT_EQ(std::memcmp(bmp.constData() + 14, block.data(), block.size()), 0);

    QtSystem().ClipboardClear();
    EXPECT_FALSE(QtSystem().ClipboardHasDib());
}

TEST_F(QtClipboardTest, TheBmpFileSkipsTheColourTableTheBlockCarries)
{
    struct Case {
        const char* name;
        std::vector<BYTE> block;
        QRgb left, right;
    };
    std::vector<Case> cases = {
        // Two used entries only: the rows follow the second one.
        {"8-bit, 2 colours used", Block(2, 1, 8, 2, {0x00FF0000, 0x0000FF00}, {1, 0, 0, 0}), 0x00FF00,
         0xFF0000},
        // 32 bits without masks still reserves three entries before the rows.
        {"32-bit with reserved entries", Block(2, 1, 32, 0, {0, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}),
         0xFF0000, 0x0000FF},
        {"1-bit", Block(2, 1, 1, 0, {0x00000000, 0x00FFFFFF}, {0x40, 0, 0, 0}), 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = BmpFileFromPackedDib(c.block);
        ASSERT_FALSE(file.isEmpty());
        QImage image = QImage::fromData(file, "BMP");
        ASSERT_EQ(image.size(), QSize(2, 1));
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, c.left);
        EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, c.right);
    }
}

TEST_F(QtClipboardTest, ABlockShorterThanItsHeaderClaimsIsOfferedOnlyToUs)
{
    std::vector<BYTE> block = Block24();
    block.resize(block.size() - 1);
    EXPECT_TRUE(BmpFileFromPackedDib(block).isEmpty());
    EXPECT_TRUE(BmpFileFromPackedDib(std::vector<BYTE>(39, 0)).isEmpty());
    std::unique_ptr<QMimeData> data(MimeDataFromPackedDib(block));
    EXPECT_TRUE(data->hasFormat(kDibMimeType));
    EXPECT_FALSE(data->hasFormat("image/bmp"));
    EXPECT_FALSE(data->hasFormat("image/png"));
}

TEST_F(QtClipboardTest, APictureFromAnotherProgramBecomesA24BitBlockOnWhite)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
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
    std::vector<BYTE> expected = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    EXPECT_EQ(rows, expected);
}

TEST_F(QtClipboardTest, APictureOverTheMemoryCapIsRefused)
{
    std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(100);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(PackedDibFromImage(image).empty());
    SetDibMemoryCap(cap);
    EXPECT_EQ(PackedDibFromImage(image).size(), 40u + 10u * 32u);
}
