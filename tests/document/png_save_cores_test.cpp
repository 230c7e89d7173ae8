// PNG saves deflated on several threads: whatever the number of threads the file is
// the same, its IDAT chunks hold one valid zlib stream (header, joined runs, Adler-32
// of the whole), it decodes with libpng to the picture, and it is no bigger than zlib's
// default level makes of the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "document/bgr_row.h"
#include "document/png_adapter.h"
#include "document/png_parallel_deflate.h"
#include "png_test_support.h"
#include "support/temp_dir.h"

namespace {

struct Picture {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    std::vector<BYTE> bits;

    Picture(int width, int height, int bitCount)
    {
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitCount);
        bits.resize(StrideFor(width, bitCount) * height);
        for (int i = 0; i < (bitCount <= 8 ? 1 << bitCount : 0); ++i)
            colors.push_back(RGBQUAD{BYTE(i * 37), BYTE(i * 91), BYTE(255 - i), 0});
    }
    std::size_t Stride() const { return StrideFor(header.biWidth, header.biBitCount); }
    PngSource Source() const
    {
        return {&header, colors.empty() ? nullptr : colors.data(), int(colors.size()), bits.data()};
    }
};

// Smooth shading, an edge and fine grain, as in a photograph; other depths get runs of
// bytes with some noise.
void Paint(Picture& p, unsigned seed)
{
    std::mt19937 random(seed);
    const int w = p.header.biWidth, h = p.header.biHeight;
    if (p.header.biBitCount != 24) {
        for (std::size_t i = 0; i < p.bits.size(); ++i)
            p.bits[i] = random() % 8 == 0 ? BYTE(random()) : BYTE(i / 97);
        return;
    }
    for (int y = 0; y < h; ++y) {
        BYTE* row = p.bits.data() + p.Stride() * std::size_t(y);
        for (int x = 0; x < w; ++x) {
            const double fx = x / double(w), fy = y / double(h);
            const bool disc = (fx - 0.6) * (fx - 0.6) + (fy - 0.4) * (fy - 0.4) < 0.05;
            const int grain = int(random() % 9) - 4;
            row[3 * x] =
                BYTE(std::clamp(int(130 + 80 * std::sin((fx + fy) * 5)) - (disc ? 70 : 0) + grain, 0, 255));
            row[3 * x + 1] = BYTE(std::clamp(int(110 + 90 * std::cos(fy * 9 - fx * 2)) + grain, 0, 255));
            row[3 * x + 2] = BYTE(
                std::clamp(int(120 + 100 * std::sin(fx * 7 + fy * 3)) + (disc ? 60 : 0) + grain, 0, 255));
        }
    }
}

// The same picture through plain libpng on one thread, with its default filters and
// level: the size to stay near.
std::size_t LibpngSize(const Picture& p, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 0;
    }
    png_init_io(png, file);
    const bool palette = p.header.biBitCount <= 8;
    png_set_IHDR(png, info, p.header.biWidth, p.header.biHeight, palette ? p.header.biBitCount : 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    for (const RGBQUAD& c : p.colors)
        entries.push_back(png_color{c.rgbRed, c.rgbGreen, c.rgbBlue});
    if (palette)
        png_set_PLTE(png, info, entries.data(), int(entries.size()));
    png_write_info(png, info);
    if (!palette)
        png_set_bgr(png);
    for (int y = p.header.biHeight - 1; y >= 0; --y)
        png_write_row(png, p.bits.data() + p.Stride() * std::size_t(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ReadBytes(path).size();
}

std::vector<BYTE> Save(const Picture& p, const std::string& path, int threads)
{
    SetPngSaveThreads(threads);
    const bool ok = WritePngFile(path, p.Source());
    SetPngSaveThreads(0);
    return ok ? ReadBytes(path) : std::vector<BYTE>{};
}

// The IDAT data inflated as one zlib stream; empty unless it ends cleanly with the
// right Adler-32 and nothing after it.
std::vector<BYTE> Inflate(const std::vector<BYTE>& file)
{
    std::vector<BYTE> stream;
    for (const PngChunk& chunk : PngChunks(file))
        if (chunk.type == "IDAT")
            stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    std::vector<BYTE> out(1 << 20);
    std::size_t used = 0;
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    int result = Z_OK;
    while (result == Z_OK) {
        if (used == out.size())
            out.resize(out.size() * 2);
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
        result = inflate(&z, Z_NO_FLUSH);
        used = out.size() - z.avail_out;
    }
    const bool clean = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    out.resize(used);
    return clean ? out : std::vector<BYTE>{};
}

struct ShapeCase {
    const char* name;
    int width, height, bitCount;
};

// Shapes that make many runs: rows far shorter than the 32 KiB window (the window then
// spans many rows), rows longer than it, palette rows without filters.
TEST(PngSaveCores, EveryThreadCountWritesTheSameValidFile)
{
    const ShapeCase cases[] = {
        {"photo", 500, 800, 24},  {"narrow", 5, 40000, 24},   {"wide", 12000, 30, 24},
        {"masked", 600, 400, 16}, {"one bit", 4000, 1100, 1}, {"two bits", 2001, 600, 2},
    };
    TempDir dir;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(c.width, c.height, c.bitCount);
        Paint(p, 3);
        const std::vector<BYTE> one = Save(p, dir.Path("one.png"), 1);
        ASSERT_FALSE(one.empty());
        for (int threads : {2, 7})
            EXPECT_EQ(Save(p, dir.Path("many.png"), threads), one) << threads << " threads";

        const std::vector<BYTE> data = Inflate(one);
        const std::size_t rowBytes = c.bitCount <= 8
                                         ? (std::size_t(c.width) * (c.bitCount == 2 ? 4 : c.bitCount) + 7) / 8
                                         : c.width * 3u;
        ASSERT_EQ(data.size(), (rowBytes + 1) * c.height) << "one zlib stream with its Adler-32";

        DecodedBitmap back;
        ASSERT_TRUE(DecodePngFile(dir.Path("one.png"), back));
        const BgrRowConverter converter(p.header, p.colors.data(), int(p.colors.size()));
        std::vector<BYTE> row(std::size_t(c.width) * 3);
        for (int y = 0; y < c.height; ++y) {
            converter.Convert(p.bits.data() + p.Stride() * std::size_t(c.height - 1 - y), row.data());
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(ColourAt(back, x, y), (Bgr{row[3 * x], row[3 * x + 1], row[3 * x + 2]}))
                    << x << "," << y;
        }
    }
}

// A drawing: flat colours, outlined boxes and diagonal strokes, what a paint program
// mostly saves; it deflates to so little that each run's own start shows.
void PaintDrawing(Picture& p, int rows)
{
    const int w = p.header.biWidth, h = rows;
    const std::size_t px = p.header.biBitCount / 8;
    for (int y = 0; y < h; ++y) {
        BYTE* row = p.bits.data() + p.Stride() * std::size_t(y);
        for (int x = 0; x < w; ++x) {
            const bool box = (x / 150 + y / 110) % 3 == 0, edge = x % 150 < 2 || y % 110 < 2;
            const bool stroke = std::abs((x + 2 * y) % 400 - 200) < 3;
            const BYTE v = stroke ? 20 : edge ? 0 : box ? BYTE(60 + (x / 150) * 17) : 255;
            for (std::size_t c = 0; c < px; ++c)
                row[px * x + c] = BYTE(v + (box && !edge && !stroke ? c * 40 : 0));
        }
    }
}

// The image data is no bigger than zlib's default level makes of the same filtered rows
// in one stream, and the file than plain libpng's: within half a percent and one for a
// photograph, two for a drawing, where the end of each run (a flush, new code tables)
// shows in so small a file.
TEST(PngSaveCores, SizeStaysNearZlibsDefault)
{
    TempDir dir;
    struct Case {
        const char* name;
        int bitCount;
        int drawnRows; // from the bottom, over a photograph
        double overZlib, overLibpng;
    };
    // The drawing over a photograph joins runs of both kinds in one stream.
    for (const Case& c :
         {Case{"photo", 24, 0, 1.005, 1.01}, Case{"palette", 8, 0, 1.005, 1.01},
          Case{"drawing", 24, 1000, 1.02, 1.02}, Case{"palette drawing", 8, 1000, 1.005, 1.01},
          Case{"drawing over photo", 24, 500, 1.02, 1.02}}) {
        SCOPED_TRACE(c.name);
        Picture p(1500, 1000, c.bitCount);
        Paint(p, 5);
        PaintDrawing(p, c.drawnRows);
        const std::vector<BYTE> file = Save(p, dir.Path("ours.png"), 4);
        EXPECT_EQ(Save(p, dir.Path("one.png"), 1), file);
        std::size_t ours = 0;
        for (const PngChunk& chunk : PngChunks(file))
            ours += chunk.type == "IDAT" ? chunk.data.size() : 0;
        const std::vector<BYTE> rows = Inflate(file);
        ASSERT_FALSE(rows.empty());
        std::vector<BYTE> zlib(compressBound(uLong(rows.size())));
        uLongf zlibSize = uLongf(zlib.size());
        ASSERT_EQ(compress2(zlib.data(), &zlibSize, rows.data(), uLong(rows.size()), Z_DEFAULT_COMPRESSION),
                  Z_OK);
        EXPECT_LE(double(ours), c.overZlib * double(zlibSize)) << ours << " against " << zlibSize;
        const std::size_t plain = LibpngSize(p, dir.Path("plain.png"));
        ASSERT_GT(plain, 0u);
        EXPECT_LE(double(file.size()), c.overLibpng * double(plain)) << file.size() << " against " << plain;
    }
}

// Rows that each filter in turn leaves as zeros, every other row noise: a row equal to
// zero (None), one pixel repeated (Sub), the row above again (Up), each byte the mean
// of its left and upper neighbours (Average) or their Paeth prediction (Paeth).
void PaintFilterBands(Picture& p, unsigned seed)
{
    std::mt19937 random(seed);
    const int w = p.header.biWidth, h = p.header.biHeight;
    const std::size_t n = std::size_t(w) * 3;
    std::vector<BYTE> prev(n, 0), row(n);
    for (int y = 0; y < h; ++y) {
        const int kind = y % 2 == 0 ? -1 : (y / 2) % 5;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            switch (kind) {
            case 0:
                row[i] = 0;
                break;
            case 1:
                row[i] = i < 3 ? BYTE(random()) : row[i - 3];
                break;
            case 2:
                row[i] = prev[i];
                break;
            case 3:
                row[i] = BYTE((a + b) >> 1);
                break;
            case 4:
                row[i] = BYTE(paeth);
                break;
            default:
                row[i] = BYTE(random());
                break;
            }
        }
        // Rows go to the picture top first, as the file holds them.
        std::copy(row.begin(), row.end(), p.bits.begin() + p.Stride() * std::size_t(h - 1 - y));
        prev = row;
    }
}

// The filter of every row is the one libpng picks for it: a fault in a filter or in
// the weights that decide between them would still decode, only to a bigger file.
TEST(PngSaveCores, EveryRowTakesTheFilterLibpngPicks)
{
    TempDir dir;
    Picture photo(1500, 400, 24), bands(600, 300, 24);
    Paint(photo, 11);
    PaintFilterBands(bands, 12);
    for (const Picture* p : {&photo, &bands}) {
        const std::vector<BYTE> ours = Inflate(Save(*p, dir.Path("ours.png"), 3));
        ASSERT_GT(LibpngSize(*p, dir.Path("plain.png")), 0u);
        const std::vector<BYTE> plain = Inflate(ReadBytes(dir.Path("plain.png")));
        const std::size_t filtered = std::size_t(p->header.biWidth) * 3 + 1;
        ASSERT_EQ(ours.size(), filtered * p->header.biHeight);
        ASSERT_EQ(plain.size(), ours.size());
        bool seen[5] = {};
        for (int y = 0; y < p->header.biHeight; ++y) {
            ASSERT_EQ(int(ours[filtered * y]), int(plain[filtered * y])) << "row " << y;
            seen[std::min<int>(plain[filtered * y], 4)] = true;
        }
        EXPECT_EQ(ours, plain);
        if (p == &bands) {
            EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3] && seen[4])
                << "every filter chosen somewhere";
        }
    }
}

TEST(PngSaveCores, AWriteThatFailsStopsEveryThread)
{
    Picture p(2000, 2000, 24);
    Paint(p, 9);
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    SetPngSaveThreads(4);
    const bool ok = EncodePng(full, p.Source()) && std::fflush(full) == 0;
    SetPngSaveThreads(0);
    std::fclose(full);
    EXPECT_FALSE(ok);
}

} // namespace
