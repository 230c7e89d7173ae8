// Raw deflate streams made apart by libdeflate, reopened and joined, inflate as one
// stream to the data of all of them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "document/deflate_reopen.h"

namespace {

std::vector<BYTE> Compress(const std::vector<BYTE>& data, int level)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    std::vector<BYTE> out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// The raw stream inflated; empty unless it ends cleanly with nothing after it.
std::vector<BYTE> Inflate(std::vector<BYTE> stream)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return {};
    std::vector<BYTE> out(1 << 22);
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool clean = result == Z_STREAM_END && z.avail_in == 0;
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return clean ? out : std::vector<BYTE>{};
}

// Text-like runs, noise that libdeflate stores as it is, and zeros, in many lengths, so
// that the last code of a stream ends on every bit of its byte.
std::vector<std::vector<BYTE>> Pieces()
{
    std::mt19937 random(7);
    std::vector<std::vector<BYTE>> pieces;
    for (int n = 1; n < 400; n += 13) {
        std::vector<BYTE> text(n * 37), noise(n * 211), zeros(n * 5, 0);
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = BYTE("the quick brown fox "[(i * 7 + random() % 3) % 20]);
        for (BYTE& b : noise)
            b = BYTE(random());
        pieces.push_back(text);
        pieces.push_back(noise);
        pieces.push_back(zeros);
    }
    return pieces;
}

TEST(DeflateReopen, JoinedStreamsInflateToAllTheirData)
{
    for (int level : {1, 6, 12}) {
        SCOPED_TRACE(level);
        std::vector<BYTE> joined, expected;
        bool added[2] = {}; // a stored block's header in the padding, or in one more byte
        const std::vector<std::vector<BYTE>> pieces = Pieces();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::vector<BYTE> stream = Compress(pieces[i], level);
            ASSERT_FALSE(stream.empty());
            if (i + 1 < pieces.size()) {
                const std::size_t before = stream.size();
                ASSERT_TRUE(ReopenDeflateEnd(stream)) << "piece " << i;
                ASSERT_TRUE(stream.size() == before + 4 || stream.size() == before + 5);
                added[stream.size() - before - 4] = true;
                // Each reopened stream alone is a stream that goes on, not one that ends.
                EXPECT_TRUE(Inflate(stream).empty());
            }
            joined.insert(joined.end(), stream.begin(), stream.end());
            expected.insert(expected.end(), pieces[i].begin(), pieces[i].end());
        }
        EXPECT_TRUE(added[0] && added[1]);
        EXPECT_EQ(Inflate(joined), expected);
    }
}

TEST(DeflateReopen, RefusesWhatIsNotOneCompleteStream)
{
    const std::vector<BYTE> whole = Compress(std::vector<BYTE>(5000, 'a'), 6);
    std::vector<BYTE> cut(whole.begin(), whole.end() - 1), longer = whole, empty;
    longer.push_back(0);
    std::vector<BYTE> reopened = whole;
    ASSERT_TRUE(ReopenDeflateEnd(reopened));
    for (std::vector<BYTE>* s : {&cut, &longer, &empty, &reopened}) {
        const std::vector<BYTE> before = *s;
        EXPECT_FALSE(ReopenDeflateEnd(*s));
        EXPECT_EQ(*s, before);
    }
}

} // namespace
