// Opening and saving a 6000 x 4000 picture as JPEG (quality 100) and as PNG, and saving
// it as GIF (its colours merged), through the document. Run without arguments for the
// in-process benchmarks; the side-by-side script drives the whole-process modes:
//   --make OUT.ppm          writes the synthetic test picture
//   --make-bmp OUT.bmp      writes it as a BMP file
//   --open-save IN OUT      opens IN and saves OUT by their extensions, then exits
//   --save-time IN OUT      the same, printing the seconds the save alone took
//   --open IN               opens IN, then exits
//   --open-peak IN          opens IN and prints the peak memory growth it took
//   --filtered IN OUT       writes the filtered rows of the PNG file IN, inflated
//   --decode-time IN D      prints the seconds the JPEG file IN takes to decode at 1/D
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include "canvas/core_bands.h"
#include "document/daubery_doc.h"
#include "document/formats/bmp_format.h"
#include "document/formats/gif_format.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "document/jpeg_adapter.h"
#include "document/png_parallel_deflate.h"

namespace {

// Measures the document's JPEG and PNG code on one computed picture. For the benchmarks, Fixture
// paints the picture once, saves it in both formats and keeps a single document that all of them
// share. The save benchmarks therefore load the file of their own format before the loop, whatever
// ran earlier. The command line modes are handled in main before the benchmark library starts;
// they do one job without the fixture and report success through the exit code.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A picture with the smooth areas, edges and fine grain of a photograph, so that
// neither codec meets an unusually easy or hard case.
void Paint(CDIBSectionLite& picture)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(kWidth, kHeight, 24);
    picture.CreateFromInfo(&header, nullptr, nullptr);
    std::mt19937 random(1);
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = picture.m_pBits + picture.Stride() * std::size_t(kHeight - 1 - y);
        for (int x = 0; x < kWidth; ++x) {
            const double fx = x / double(kWidth), fy = y / double(kHeight);
            const bool disc = (fx - 0.6) * (fx - 0.6) + (fy - 0.4) * (fy - 0.4) < 0.05;
            const int grain = int(random() % 9) - 4;
            const int r = int(120 + 100 * std::sin(fx * 7 + fy * 3)) + (disc ? 60 : 0) + grain;
            const int g = int(110 + 90 * std::cos(fy * 9 - fx * 2)) + grain;
            const int b = int(130 + 80 * std::sin((fx + fy) * 5)) - (disc ? 70 : 0) + grain;
            row[3 * x] = BYTE(std::clamp(b, 0, 255));
            row[3 * x + 1] = BYTE(std::clamp(g, 0, 255));
            row[3 * x + 2] = BYTE(std::clamp(r, 0, 255));
        }
    }
}

bool WritePpm(const CDIBSectionLite& picture, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.Width(), picture.Height());
    std::unique_ptr<BYTE[]> line(new BYTE[std::size_t(picture.Width()) * 3]);
    for (int y = 0; y < picture.Height(); ++y) {
        // PPM wants the top row first, red before blue and no row padding, while the picture is
        // stored bottom row first, blue first and with a stride. Each row is therefore rebuilt in
        // the line buffer.
        const BYTE* row = picture.m_pBits + picture.Stride() * std::size_t(picture.Height() - 1 - y);
        for (int x = 0; x < picture.Width(); ++x) {
            line[3 * x] = row[3 * x + 2];
            line[3 * x + 1] = row[3 * x + 1];
            line[3 * x + 2] = row[3 * x];
        }
        std::fwrite(line.get(), 3, std::size_t(picture.Width()), file);
    }
    // Closing writes out what is still buffered, so its result counts towards success.
    return std::fclose(file) == 0;
}

bool PlainLibpngSave(const CDIBSectionLite& picture, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handler was given above, so libpng reports an error by jumping back to this point.
    // It has to be set before the first call that writes, and the branch releases the structures
    // and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The header declares RGB but the rows hold blue first; this makes libpng swap the two as it
    // writes.
    png_set_bgr(png);
    // Counting down from the last stored row writes the picture from its top.
    for (int y = picture.Height() - 1; y >= 0; --y)
        png_write_row(png, picture.m_pBits + picture.Stride() * std::size_t(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Linux gives this figure in kilobytes. It is the highest value so far and never falls, so the
// difference between two readings shows only growth beyond the earlier peak.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string TempPath(const std::string& name)
{
    // An empty TMPDIR is treated like an unset one, and the null test must come before the string
    // is built.
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/daubery-bench-" + std::to_string(getpid()) + "-" +
           name;
}

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        BYTE block[1 << 16];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(file);
    }
    return bytes;
}

// The zlib stream of a PNG file: its IDAT chunks' data, joined.
std::vector<BYTE> IdatStream(const std::vector<BYTE>& file)
{
    std::vector<BYTE> stream;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t size = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                 std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (at + 12 + size > file.size())
            break;
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            stream.insert(stream.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + size));
        at += 12 + size;
    }
    return stream;
}

// The filtered rows of the 24-bit picture `stream` holds, inflated by libdeflate.
std::vector<BYTE> Filtered(const std::vector<BYTE>& stream, std::size_t rows, std::size_t rowBytes)
{
    std::vector<BYTE> out(rows * (rowBytes + 1));
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const bool ok = d && libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), out.size(),
                                                    nullptr) == LIBDEFLATE_SUCCESS;
    libdeflate_free_decompressor(d);
    return ok ? out : std::vector<BYTE>{};
}

// The same document and files for every benchmark of a run.
struct Fixture {
    CDauberyDoc doc;
    std::string jpeg = TempPath("in.jpg");
    std::string png = TempPath("in.png");
    std::string out = TempPath("out");
    Fixture()
    {
        Paint(doc.m_picture);
        doc.WritePicture(JpegFormat(), jpeg);
        doc.WritePicture(PngFormat(), png);
    }
    ~Fixture()
    {
        for (const std::string& path : {jpeg, png, out + ".jpg", out + ".png"})
            std::remove(path.c_str());
    }
    static Fixture& Get()
    {
        static Fixture fixture;
        return fixture;
    }
};

void BM_JpegOpen(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.ReadPicture(JpegFormat(), f.jpeg));
}

// Plain B G R rows for the JPEG decoder.
struct JpegRows : JpegRowTarget {
    bool Begin(unsigned w, unsigned h) override
    {
        width = w;
        pixels.assign(std::size_t(w) * h * 3, 0);
        return true;
    }
    BYTE* Row(unsigned y) override { return pixels.data() + std::size_t(width) * 3 * y; }
    unsigned width = 0;
    std::vector<BYTE> pixels;
};

// The quick look at a big JPEG: the file decoded at 1/1, 1/2, 1/4 and 1/8 of its size
// into plain rows.
void BM_JpegDecodeReduced(benchmark::State& state)
{
    JpegRows rows;
    Fixture& f = Fixture::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpegFile(f.jpeg, rows, unsigned(state.range(0))));
}

void BM_JpegSave(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    f.doc.ReadPicture(JpegFormat(), f.jpeg);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.WritePicture(JpegFormat(), f.out + ".jpg"));
}

// More colours than a GIF holds: the median cut and the indexing.
void BM_GifSave(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    f.doc.ReadPicture(JpegFormat(), f.jpeg);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.WritePicture(GifFormat(), f.out + ".gif"));
}

void BM_PngOpen(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.ReadPicture(PngFormat(), f.png));
}

void BM_PngSave(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    f.doc.ReadPicture(PngFormat(), f.png);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.WritePicture(PngFormat(), f.out + ".png"));
}

// The PNG save on 1, 4 and every core; the file is the same for each.
void BM_PngSaveThreads(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    f.doc.ReadPicture(PngFormat(), f.png);
    SetPngSaveThreads(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.WritePicture(PngFormat(), f.out + ".png"));
    SetPngSaveThreads(0);
    state.counters["bytes"] = double(std::filesystem::file_size(f.out + ".png"));
}

// Plain libpng on one thread with its default filters and level: the size and the
// one-core time to compare with.
void BM_PngSavePlainLibpng(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    f.doc.ReadPicture(PngFormat(), f.png);
    const std::string path = f.out + "-plain.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLibpngSave(f.doc.m_picture, path));
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::remove(path.c_str());
}

// The saved file's filtered rows deflated in one call on one thread, by zlib at its
// default (the save before libdeflate) and by libdeflate at the save's level (the
// limit of the save on one core).
void BM_PngRowsDeflate(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    const std::vector<BYTE> rows = Filtered(IdatStream(ReadAll(f.png)), kHeight, std::size_t(kWidth) * 3);
    std::vector<BYTE> out(compressBound(uLong(rows.size())));
    std::size_t size = 0;
    libdeflate_compressor* c = libdeflate_alloc_compressor(5);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            uLongf n = uLongf(out.size());
            compress2(out.data(), &n, rows.data(), uLong(rows.size()), Z_DEFAULT_COMPRESSION);
            size = n;
        } else {
            size = libdeflate_zlib_compress(c, rows.data(), rows.size(), out.data(), out.size());
        }
        benchmark::DoNotOptimize(size);
    }
    libdeflate_free_compressor(c);
    state.SetLabel(state.range(0) == 0 ? "zlib default" : "libdeflate 5");
    state.counters["bytes"] = double(size);
}

// The saved file's zlib stream inflated whole, by zlib (as libpng reads it) and by
// libdeflate.
void BM_PngIdatInflate(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    const std::vector<BYTE> stream = IdatStream(ReadAll(f.png));
    std::vector<BYTE> out((std::size_t(kWidth) * 3 + 1) * kHeight);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            uLongf n = uLongf(out.size());
            benchmark::DoNotOptimize(uncompress(out.data(), &n, stream.data(), uLong(stream.size())));
        } else {
            benchmark::DoNotOptimize(
                libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), out.size(), nullptr));
        }
    }
    libdeflate_free_decompressor(d);
    state.SetLabel(state.range(0) == 0 ? "zlib" : "libdeflate");
}

BENCHMARK(BM_JpegOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JpegDecodeReduced)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_JpegSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GifSave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PngOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngSave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PngSaveThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(1)
    ->Arg(4)
    ->Arg(AvailableCores());
BENCHMARK(BM_PngSavePlainLibpng)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PngRowsDeflate)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(BM_PngIdatInflate)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        CDIBSectionLite picture;
        Paint(picture);
        return WritePpm(picture, argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--make-bmp") == 0) {
        CDIBSectionLite picture;
        Paint(picture);
        return picture.SaveBmp(argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--open-save") == 0) {
        CDauberyDoc doc;
        return doc.OnOpenDocument(argv[2]) && doc.OnSaveDocument(argv[3]) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--save-time") == 0) {
        CDauberyDoc doc;
        if (!doc.OnOpenDocument(argv[2]))
            return 1;
        const auto start = std::chrono::steady_clock::now();
        const bool saved = doc.OnSaveDocument(argv[3]);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.3f\n", took.count());
        return saved ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) {
        CDauberyDoc doc;
        return doc.OnOpenDocument(argv[2]) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--open-peak") == 0) {
        CDauberyDoc doc;
        const long before = PeakKilobytes();
        if (!doc.OnOpenDocument(argv[2]))
            return 1;
        const double picture = double(doc.m_picture.Stride()) * doc.m_picture.Height() / 1024;
        std::printf("peak growth %ld KiB = %.2f picture copies\n", PeakKilobytes() - before,
                    (PeakKilobytes() - before) / picture);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--filtered") == 0) {
        const std::vector<BYTE> rows =
            Filtered(IdatStream(ReadAll(argv[2])), kHeight, std::size_t(kWidth) * 3);
        std::FILE* file = std::fopen(argv[3], "wb");
        const bool ok =
            file && !rows.empty() && std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
        return file && std::fclose(file) == 0 && ok ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--decode-time") == 0) {
        JpegRows rows;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = DecodeJpegFile(argv[2], rows, unsigned(std::atoi(argv[3])));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.4f\n", took.count());
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
