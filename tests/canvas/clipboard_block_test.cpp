/*
 * Checks the packed block a canvas is turned into for the clipboard: header, then colour table or
 * masks, then rows, without gaps. The first tests fix that layout, read blocks back at every depth
 * and offer blocks whose header does not match their length. The ClipboardCopy tests then run
 * CopyToClipboard against a recording window system and look at the block, messages and beeps it
 * kept. Its return value does not say whether a block was stored: some failures still return true.
 */
#include <gtest/gtest.h>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/packed_dib.h"
#include "canvas_fixtures.h"
#include "platform/framework/clipboard.h"
#include "support/recording_window_system.h"

namespace {

TEST(PackedDib, LayoutFor24And8Bits)
{
    std::mt19937 rng(40);
    CDIBSectionLiteEx rgb, pal;
    ASSERT_TRUE(MakeCanvas(rgb, EveryDepth()[6], 7, 3, rng));
    ASSERT_TRUE(MakeCanvas(pal, EveryDepth()[3], 7, 3, rng));
    RandomRows(rgb, rng);
    RandomRows(pal, rng);

    const std::vector<BYTE> a = MakePackedDib(rgb);
    // 7 pixels of 3 bytes make 21, padded to 24 per row, and three rows make 72. At 24 bits no
    // table stands between the 40-byte header and the rows.
    ASSERT_EQ(a.size(), 40u + 3 * 24);
    EXPECT_EQ(std::memcmp(a.data(), &rgb.m_info.bmiHeader, 40), 0);
    EXPECT_EQ(std::memcmp(a.data() + 40, rgb.m_pBits, 72), 0);

    const std::vector<BYTE> b = MakePackedDib(pal);
    // 1064 is the 40-byte header plus 256 entries of 4 bytes; rows of 7 bytes are padded to 8.
    ASSERT_EQ(b.size(), 1064u + 3 * 8);
    EXPECT_EQ(std::memcmp(b.data() + 40, pal.m_info.bmiColors, 1024), 0);
    EXPECT_EQ(std::memcmp(b.data() + 1064, pal.m_pBits, 24), 0);

    EXPECT_TRUE(MakePackedDib(CDIBSectionLite()).empty());
}

class EveryDepthPacked : public ::testing::TestWithParam<DepthCase> {};

TEST_P(EveryDepthPacked, BlockReadsBackAsTheSameCanvas)
{
    std::mt19937 rng(41);
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(MakeCanvas(canvas, GetParam(), 11, 5, rng));
    RandomRows(canvas, rng);
    const std::vector<BYTE> block = MakePackedDib(canvas);
    CDIBSectionLiteEx back;
    ASSERT_TRUE(ReadPackedDib(block.data(), block.size(), back));
    // Compares the whole structure, so header fields, unused table entries and masks must all
    // survive the trip.
    EXPECT_EQ(std::memcmp(&back.m_info, &canvas.m_info, sizeof(DIBINFO)), 0);
    EXPECT_EQ(back.m_nColorCount, canvas.m_nColorCount);
    EXPECT_EQ(Rows(back), Rows(canvas));
}

INSTANTIATE_TEST_SUITE_P(Canvas, EveryDepthPacked, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackedDib, BlocksThatLieAreRefused)
{
    std::mt19937 rng(42);
    CDIBSectionLiteEx pal;
    ASSERT_TRUE(MakeCanvas(pal, EveryDepth()[3], 5, 4, rng));
    // Width 5 is padded to 8 bytes, so four rows make the 32 and the block has 1096 bytes.
    const std::vector<BYTE> good = MakePackedDib(pal); // 40 + 1024 + 32

    // Returns a copy of the good block with its header changed. The header goes through a local
    // variable because the byte buffer should not be accessed as a structure directly.
    auto with = [&](auto change) {
        std::vector<BYTE> b = good;
        BITMAPINFOHEADER h;
        std::memcpy(&h, b.data(), 40);
        change(h, b);
        std::memcpy(b.data(), &h, 40);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> block;
        // How much of the block is handed over; the first three cases cut a good block short
        // rather than change it.
        std::size_t length;
    } cases[] = {
        {"shorter than a header", good, 39},
        {"colour table cut", good, 40 + 1000},
        {"last row cut", good, good.size() - 1},
        {"header of another size", with([](BITMAPINFOHEADER& h, auto&) { h.biSize = 124; }), good.size()},
        {"image size beyond the block", with([](BITMAPINFOHEADER& h, auto&) { h.biSizeImage = 33; }),
         good.size()},
        {"zero image size, rows do not fit", with([](BITMAPINFOHEADER& h, auto&) {
             // Without an image size the need comes from the header: 5 rows of 8 bytes are 40, but
             // only 32 follow the table.
             h.biSizeImage = 0;
             h.biHeight = 5;
         }),
         good.size()},
        {"huge picture", with([](BITMAPINFOHEADER& h, auto&) {
             // At 8 bits the rows come to about 2^62 bytes, which a 64-bit size still holds but a
             // 32-bit one would wrap.
             h.biWidth = 0x7FFFFFFF;
             h.biHeight = 0x7FFFFFFF;
             h.biSizeImage = 0;
         }),
         good.size()},
        {"rows beyond 64 bits", with([](BITMAPINFOHEADER& h, auto&) {
             // Four bytes a pixel bring the product close to 2^64, beyond what a signed 64-bit
             // value holds.
             h.biWidth = 0x7FFFFFFF;
             h.biHeight = 0x7FFFFFFF;
             h.biBitCount = 32;
             h.biSizeImage = 0;
         }),
         good.size()},
        {"top-down", with([](BITMAPINFOHEADER& h, auto&) { h.biHeight = -4; }), good.size()},
        {"run-length", with([](BITMAPINFOHEADER& h, auto&) { h.biCompression = BI_RLE8; }), good.size()},
    };
    for (const Case& c : cases) {
        CDIBSectionLiteEx target;
        // The target starts with a picture, so finding it empty afterwards shows that the refusal
        // cleared it.
        ASSERT_TRUE(target.CopyFrom(pal));
        // A copy of exactly `length` bytes, so reading past it is caught by ASan.
        std::vector<BYTE> exact(c.block.begin(), c.block.begin() + static_cast<std::ptrdiff_t>(c.length));
        EXPECT_FALSE(ReadPackedDib(exact.data(), exact.size(), target)) << c.what;
        EXPECT_TRUE(target.IsEmpty()) << c.what;
    }
    EXPECT_FALSE(ReadPackedDib(nullptr, 100, pal));

    // A shorter image size than the rows need is honest: the rest stays zero.
    std::vector<BYTE> shortRows = with([](BITMAPINFOHEADER& h, auto&) { h.biSizeImage = 8; });
    // Cut to header, table and a single row of 8 bytes, exactly what the changed header announces.
    shortRows.resize(40 + 1024 + 8);
    CDIBSectionLiteEx target;
    EXPECT_TRUE(ReadPackedDib(shortRows.data(), shortRows.size(), target));
    // The header keeps the short size from the block and is not raised to the full 32.
    EXPECT_EQ(target.m_info.bmiHeader.biSizeImage, 8u);
}

// A small 24-bit canvas with one coloured pixel, and a window system that records what the copy
// does.
class ClipboardCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const BITMAPINFOHEADER h = Header(3, 2, 24);
        ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, nullptr));
        canvas.WritePixel(0, 0, RGB(1, 2, 3));
    }
    // The failure switches are set through a free function and outlive the fixture, so they are
    // turned off here or the next test would inherit them.
    void TearDown() override { SetClipboardFailureForTest(false, false); }
    RecordingWindowSystem ws;
    CDIBSectionLiteEx canvas;
};

TEST_F(ClipboardCopy, PutsThePackedBlockOnTheClipboard)
{
    EXPECT_TRUE(canvas.CopyToClipboard(nullptr));
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_TRUE(ws.beeps.empty());
    ASSERT_TRUE(ws.hasBlock);
    EXPECT_EQ(ws.block, MakePackedDib(canvas));
    // Opening succeeds only if CopyToClipboard closed the clipboard. The test then has to close it
    // again itself.
    EXPECT_TRUE(OpenClipboard(nullptr)); // closed again
    CloseClipboard();
}

TEST_F(ClipboardCopy, HeldByAnotherProgram)
{
    ws.block = {1, 2, 3};
    ws.hasBlock = true;
    ws.heldByOther = true;
    // Opening fails before anything is emptied, so the other program's block must still be there.
    EXPECT_FALSE(canvas.CopyToClipboard(nullptr));
    EXPECT_EQ(ws.messages, std::vector<std::string>{"Cannot open the Clipboard"});
    EXPECT_EQ(ws.block, (std::vector<BYTE>{1, 2, 3}));
}

TEST_F(ClipboardCopy, NoMemoryBeepsAndLeavesTheClipboardEmpty)
{
    ws.block = {1};
    ws.hasBlock = true;
    // The first switch makes the memory request fail. The old block is gone by then, because the
    // clipboard is emptied first, and the call still returns true.
    SetClipboardFailureForTest(true, false);
    EXPECT_TRUE(canvas.CopyToClipboard(nullptr));
    EXPECT_EQ(ws.beeps, std::vector<UINT>{MB_OK});
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_FALSE(ws.hasBlock);
}

TEST_F(ClipboardCopy, ClipboardThatCannotBeEmptiedKeepsItsContents)
{
    ws.block = {4, 5};
    ws.hasBlock = true;
    // The third switch makes emptying fail. The copy stops there with false, before the new block
    // could replace the old one.
    SetClipboardFailureForTest(false, false, true);
    EXPECT_FALSE(canvas.CopyToClipboard(nullptr));
    EXPECT_EQ(ws.messages, std::vector<std::string>{"Cannot empty the Clipboard"});
    EXPECT_EQ(ws.block, (std::vector<BYTE>{4, 5}));
    EXPECT_TRUE(OpenClipboard(nullptr)) << "closed again";
    CloseClipboard();
}

TEST_F(ClipboardCopy, RefusedBlock)
{
    // The second switch makes the clipboard refuse the finished block. The user gets a message,
    // yet the call returns true.
    SetClipboardFailureForTest(false, true);
    EXPECT_TRUE(canvas.CopyToClipboard(nullptr));
    EXPECT_EQ(ws.messages, std::vector<std::string>{"Unable to set Clipboard data (CF_DIB)."});
    EXPECT_FALSE(ws.hasBlock);
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

} // namespace
