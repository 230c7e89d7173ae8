// What a PNG file can make the decoder allocate stays within the memory cap: chunks
// that claim far more bytes than the file holds, and the rows an interlaced picture
// keeps while its passes are merged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "document/png_adapter.h"
#include "platform/gdi/gdi_objects.h"

namespace {
void Put32(std::vector<BYTE>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(v >> shift));
}

// A chunk whose length field says `claimed` (its data's size unless given).
void AddChunk(std::vector<BYTE>& file, const char* type, const std::vector<BYTE>& data,
              std::uint32_t claimed = 0xFFFFFFFF)
{
    Put32(file, claimed == 0xFFFFFFFF ? static_cast<std::uint32_t>(data.size()) : claimed);
    std::vector<BYTE> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    Put32(file, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 1 x 1 RGB file, optionally with `extra` chunks after its header.
std::vector<BYTE> TinyPng(const std::vector<std::pair<const char*, std::vector<BYTE>>>& extra = {})
{
    std::vector<BYTE> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<BYTE> header;
    Put32(header, 1);
    Put32(header, 1);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    AddChunk(file, "IHDR", header);
    for (const auto& [type, data] : extra)
        AddChunk(file, type, data);
    const BYTE row[4] = {0, 200, 100, 50};
    std::vector<BYTE> packed(64);
    uLongf size = packed.size();
    compress(packed.data(), &size, row, sizeof row);
    packed.resize(size);
    AddChunk(file, "IDAT", packed);
    AddChunk(file, "IEND", {});
    return file;
}

bool Decodes(std::vector<BYTE> file, std::string* message = nullptr)
{
    std::FILE* stream = fmemopen(file.data(), file.size(), "rb");
    DecodedBitmap bitmap;
    const bool ok = DecodePng(stream, bitmap, message);
    std::fclose(stream);
    return ok;
}

// The peak resident size, in bytes, of a child that decodes `file`; -1 if the child
// did not end normally.
long PeakBytesOfDecoding(const std::vector<BYTE>& file)
{
    pid_t child = fork();
    if (child == 0)
        _exit(Decodes(file) ? 1 : 0);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss * 1024;
}

std::vector<BYTE> WithInterlace(int width, int height, bool interlaced)
{
    std::vector<BYTE> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<BYTE>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<BYTE> pixels(std::size_t(width) * height * 3, 90);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = pixels.data() + std::size_t(width) * 3 * y;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
} // namespace

// A file of a few dozen bytes whose text, palette-suggestion or calibration chunk
// claims 2^31 - 1 bytes used to make libpng allocate and touch 2 GB before refusing it.
TEST(PngBounds, ChunksClaimingHugeLengthsAreRefusedWithoutTheMemory)
{
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "iCCP", "eXIf", "prIv"}) {
        SCOPED_TRACE(type);
        std::vector<BYTE> file = TinyPng();
        file.resize(33);
        AddChunk(file, type, {'a', 0}, 0x7FFFFFFF);
        file.resize(file.size() - 4);
        const long peak = PeakBytesOfDecoding(file);
        EXPECT_GE(peak, 0) << "the file must be refused, and the decoder survive";
        EXPECT_LT(peak, 256L << 20);
    }
    // The chunks the picture has no use for are skipped, not a reason to refuse it.
    EXPECT_TRUE(Decodes(TinyPng({{"tEXt", {'k', 0, 'v'}}, {"sPLT", {'s', 0, 8, 1, 2, 3, 4, 0, 1}}})));
}

TEST(PngBounds, InterlacedRowsKeptForMergingCountAgainstTheCap)
{
    const std::size_t old = GetDibMemoryCap();
    // 400 x 400: 480,000 bytes of picture, and 640,000 more kept for an interlaced file.
    SetDibMemoryCap(1'000'000);
    EXPECT_TRUE(Decodes(WithInterlace(400, 400, false)));
    EXPECT_FALSE(Decodes(WithInterlace(400, 400, true)));
    EXPECT_TRUE(Decodes(WithInterlace(250, 250, true)));
    SetDibMemoryCap(old);
}
