// Small files that open as big pictures: what a hostile file of a few kilobytes can cost
// a reader once its size is allowed by the memory cap. A HEIC file cannot be stopped
// mid-decode (libheif has no way to cancel), so its open time is bounded only by the
// pixel count; a flat PNG of the same size is the comparison. Each file is 8192 x 8192
// of one colour, made once before the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <libheif/heif.h>

#include "document/formats/heic_format.h"
#include "document/formats/png_format.h"

namespace {

constexpr int kSide = 8192;

std::string Temporary(const char* name)
{
    return "/tmp/daubery-bench-" + std::to_string(getpid()) + "-" + name;
}

CDIBSectionLiteEx& Flat()
{
    static CDIBSectionLiteEx picture;
    if (picture.IsEmpty()) {
        BITMAPINFOHEADER header = PlainBitmapHeader(kSide, kSide, 24);
        picture.CreateFromInfo(&header, nullptr, nullptr);
        for (std::size_t i = 0; i < picture.RowBytes(); i += 3) {
            picture.m_pBits[i] = 0xCC;
            picture.m_pBits[i + 1] = 0x66;
            picture.m_pBits[i + 2] = 0x33;
        }
    }
    return picture;
}

bool WriteFlatHeic(const std::string& path)
{
    heif_image* image = nullptr;
    if (heif_image_create(kSide, kSide, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code)
        return false;
    heif_image_add_plane(image, heif_channel_interleaved, kSide, kSide, 8);
    int stride = 0;
    uint8_t* rows = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = rows + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 3;
            p[0] = 0x33, p[1] = 0x66, p[2] = 0xCC;
        }
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == 0;
    if (ok) {
        heif_encoder_set_lossy_quality(encoder, 50);
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == 0 &&
             heif_context_write_to_file(context, path.c_str()).code == 0;
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    heif_image_release(image);
    return ok;
}

void Open(benchmark::State& state, const ImageFormat& format, const std::string& path)
{
    CDIBSectionLiteEx picture;
    PictureMetadata metadata;
    SaveOptions options;
    std::string reason;
    for (auto _ : state) {
        if (!format.Read(path, picture, metadata, options, reason))
            state.SkipWithError(("not read: " + reason).c_str());
        benchmark::DoNotOptimize(picture.m_pBits);
    }
    state.counters["file bytes"] = double(std::filesystem::file_size(path));
    state.counters["pixels"] = double(kSide) * kSide;
}

void BM_HeicFlatOpen(benchmark::State& state)
{
    static const std::string path = Temporary("flat.heic");
    static const bool made = WriteFlatHeic(path);
    if (!made) {
        state.SkipWithError("libheif has no HEVC encoder here");
        return;
    }
    Open(state, HeicFormat(), path);
}

void BM_PngFlatOpen(benchmark::State& state)
{
    static const std::string path = Temporary("flat.png");
    static bool made = false;
    if (!made) {
        WriteFailure failure;
        made = PngFormat().Write(path, Flat(), PictureMetadata(), SaveOptions(), failure);
    }
    if (!made) {
        state.SkipWithError("the PNG was not written");
        return;
    }
    Open(state, PngFormat(), path);
}

BENCHMARK(BM_HeicFlatOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PngFlatOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Temporary("flat.heic").c_str());
    std::remove(Temporary("flat.png").c_str());
    return 0;
}
