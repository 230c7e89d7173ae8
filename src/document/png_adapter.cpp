#include "document/png_adapter.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include "document/bgr_row.h"
#include "document/png_parallel_deflate.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/regular_file.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// Where libpng's errors land: the message is kept and control jumps back to the
// operation, which then fails as a whole.
struct ErrorState {
    std::jmp_buf recovery;
    char message[256] = {};
};

void Record(png_structp png, png_const_charp text)
{
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->message, text ? text : "", sizeof state->message - 1);
}

[[noreturn]] void OnError(png_structp png, png_const_charp text)
{
    Record(png, text);
    std::longjmp(static_cast<ErrorState*>(png_get_error_ptr(png))->recovery, 1);
}

void OnWarning(png_structp png, png_const_charp text)
{
    Record(png, text);
}

void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, file) != length)
        png_error(png, "file ends early");
}

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, file) != length)
        png_error(png, "write failed");
}

void FlushData(png_structp png)
{
    if (std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))) != 0)
        png_error(png, "write failed");
}

std::uint64_t StrideOf(std::uint64_t width, int bitCount)
{
    return (width * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

bool Resize(std::vector<BYTE>& buffer, std::uint64_t bytes)
{
    if (bytes > GetDibMemoryCap())
        return false;
    try {
        buffer.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int BitmapDepth(int pixelDepth)
{
    int depth = pixelDepth > 16 ? 24 : (pixelDepth == 16 ? 8 : pixelDepth);
    if (depth <= 1)
        return 1;
    if (depth <= 4)
        return 4;
    return depth <= 8 ? 8 : 24;
}

void FillColorTable(png_structp png, png_infop info, int bitDepth, int entries, RGBQUAD* table)
{
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count)) {
        for (int i = 0; i < count && i < entries; ++i)
            table[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
    } else if (bitDepth == 2) {
        for (int i = 0; i < 4; ++i)
            table[i] = RGBQUAD{BYTE(i * 85), BYTE(i * 85), BYTE(i * 85), 0};
    } else {
        const int step = 255 / (entries - 1);
        for (int i = 0; i < entries; ++i)
            table[i] = RGBQUAD{BYTE(i * step), BYTE(i * step), BYTE(i * step), 0};
    }
}

// A palette file's entries with their tRNS alpha, for a save that writes it so again.
void KeepPalette(png_structp png, png_infop info, DecodedBitmap& bitmap)
{
    png_colorp palette = nullptr;
    int count = 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (!png_get_PLTE(png, info, &palette, &count))
        return;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    bitmap.palette.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        bitmap.palette[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red,
                                    static_cast<BYTE>(alphas && i < alphaCount ? alphas[i] : 255)};
    bitmap.paletteDepth = png_get_bit_depth(png, info);
}

// Each 2-bit index becomes a 4-bit index of the same value.
void WidenTwoBitRow(const BYTE* source, std::size_t width, BYTE* out)
{
    for (std::size_t x = 0; x < width; ++x) {
        BYTE index = (source[x / 4] >> (6 - 2 * (x % 4))) & 3;
        out[x / 2] |= x % 2 ? index : BYTE(index << 4);
    }
}

// One transformed libpng row into one bitmap row.
struct RowStore {
    std::size_t width = 0;
    int depth = 0;
    int channels = 0;
    bool twoBit = false;
    std::size_t rowBytes = 0;

    void operator()(const BYTE* source, BYTE* out) const
    {
        if (twoBit) {
            WidenTwoBitRow(source, width, out);
        } else {
            std::memcpy(out, source, rowBytes);
        }
    }
};

// The chunks kept with the picture; libpng has already dropped any it found damaged.
void KeepMetadata(png_structp png, png_infop info, DecodedBitmap& bitmap)
{
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif)
        bitmap.exif.assign(exif, exif + exifSize);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileSize) && profile)
        bitmap.icc.assign(profile, profile + profileSize);
}

// Whether libpng takes the profile for a file of this colour type. It is tried on a
// structure of its own: libpng refuses a profile it dislikes with an error.
bool ProfileAccepted(const std::vector<BYTE>& profile, int colorType)
{
    if (profile.empty() || profile.size() > 0xFFFFFFFFu)
        return false;
    ErrorState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool accepted = false;
    if (info && !setjmp(state.recovery)) {
        png_set_IHDR(png, info, 1, 1, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, profile.data(),
                     static_cast<png_uint_32>(profile.size()));
        accepted = png_get_valid(png, info, PNG_INFO_iCCP) != 0;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return accepted;
}

struct DecodeScratch {
    std::vector<BYTE> rows;
    // When given, the rows are decoded straight into this picture, made for them.
    CDIBSectionLite* picture = nullptr;
    bool pictureFailed = false;
    // The picture and the rows decoding needs would pass the memory cap.
    bool overCap = false;
};

// Chunks the picture does not use, whose whole claimed length libpng would otherwise
// allocate and fill before checking anything: they are skipped unread.
// libpng takes the names five bytes apart, each with its terminating zero.
constexpr png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL";

// What libpng may hold for one file stays within the memory cap: the chunks it keeps,
// and pictures no wider or higher than the cap could take.
void LimitReading(png_structp png)
{
    const std::uint64_t cap = GetDibMemoryCap();
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, sizeof kUnusedChunks / 5);
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(std::min<std::uint64_t>(cap, 16u << 20)));
    const auto side = static_cast<png_uint_32>(std::min<std::uint64_t>(cap / 3, 0x7FFFFFFF));
    png_set_user_limits(png, side, side);
}

bool Decode(std::FILE* file, DecodedBitmap& bitmap, ErrorState& state, DecodeScratch& scratch)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(state.recovery)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, file, ReadData);
    LimitReading(png);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    const int pixelDepth = bitDepth * png_get_channels(png, info);

    // A file with alpha or tRNS keeps its transparency: 32 bits, the fourth byte the
    // picture's transparency (255 - alpha). Others are composited as they always were.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (!alpha) {
        png_color_16p fileBackground = nullptr;
        if (png_get_bKGD(png, info, &fileBackground)) {
            png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        } else {
            // The fixed light grey is meant in the file's own sample depth: in 16-bit
            // samples it is 192 of 65535, which is black once reduced to 8 bits. libpng
            // would scale it to light grey, so 16-bit files are given black outright.
            png_color_16 fixed{};
            const png_uint_16 level = bitDepth == 16 ? 0 : 192;
            fixed.red = fixed.green = fixed.blue = level;
            png_set_background(png, &fixed, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
    }
    if (bitDepth == 16)
        png_set_strip_16(png);

    const int depth = alpha ? 32 : BitmapDepth(pixelDepth);
    const std::uint64_t stride = StrideOf(width, depth);
    const int entries = depth <= 8 ? 1 << depth : 0;
    BITMAPINFOHEADER& header = bitmap.info.bmiHeader;
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * height);
    header.biXPelsPerMeter = 2835;
    header.biYPelsPerMeter = 2835;
    header.biClrUsed = static_cast<DWORD>(entries);
    std::fill(std::begin(bitmap.info.bmiColors), std::end(bitmap.info.bmiColors), RGBQUAD{});
    // libpng's two rows of up to 8 bytes a pixel and our rows of up to 4, kept whole
    // while interlaced passes are merged, count with the picture against the cap.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const std::uint64_t working =
        2 * (std::uint64_t(width) * 8 + 64) + std::uint64_t(width) * 4 * (interlaced ? height : 1);
    scratch.overCap = stride * height + working > GetDibMemoryCap();
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || stride * height > 0xFFFFFFFFu || scratch.overCap ||
        (!scratch.picture && !Resize(bitmap.rows, stride * height)))
        png_error(png, "image too large");
    // The table is taken before libpng starts its row transformations, which would
    // composite the palette's transparent entries.
    if (entries)
        FillColorTable(png, info, bitDepth, entries, bitmap.info.bmiColors);
    if (alpha && colorType == PNG_COLOR_TYPE_PALETTE)
        KeepPalette(png, info, bitmap);

    if (alpha) {
        // Every kind to 8-bit B G R A, alpha then turned into transparency.
        png_set_expand(png);
        if (!(colorType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        png_set_invert_alpha(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) || alpha)
        png_set_bgr(png);
    int passes = 1;
    if (interlaced)
        passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    RowStore store;
    store.width = width;
    store.depth = depth;
    store.channels = png_get_channels(png, info);
    store.rowBytes = png_get_rowbytes(png, info);
    store.twoBit = depth == 4 && bitDepth == 2;
    const int outDepth = png_get_bit_depth(png, info);
    const bool expected = depth == 32   ? outDepth == 8 && store.channels == 4
                          : depth == 24 ? outDepth == 8 && store.channels == 3
                                        : store.channels == 1 && outDepth == (store.twoBit ? 2 : depth);
    if (!expected || store.rowBytes > stride)
        png_error(png, "unexpected row layout");

    BYTE* bits = bitmap.rows.data();
    if (scratch.picture) {
        if (!scratch.picture->CreateFromInfo(&bitmap.info, nullptr)) {
            scratch.pictureFailed = true;
            png_error(png, "the picture cannot be made");
        }
        scratch.picture->m_bAlpha = alpha;
        bits = scratch.picture->m_pBits;
    }
    bitmap.alpha = alpha;
    // Rows libpng gives as they are stored are read into place, interlaced passes
    // merging there too; the others pass through rows of their own, kept whole while
    // interlaced passes are merged.
    const bool inPlace = !store.twoBit;
    const std::uint64_t kept = inPlace ? 0 : passes > 1 ? height : 1;
    if (kept && !Resize(scratch.rows, store.rowBytes * kept))
        png_error(png, "image too large");
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 k = 0; k < height; ++k) {
            BYTE* target = bits + stride * (height - 1 - k);
            if (inPlace) {
                png_read_row(png, target, nullptr);
                continue;
            }
            BYTE* row = scratch.rows.data() + (passes > 1 ? store.rowBytes * k : 0);
            png_read_row(png, row, nullptr);
            if (pass == passes - 1)
                store(row, target);
        }
    }
    png_read_end(png, info);
    KeepMetadata(png, info, bitmap);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// How a bitmap is written, worked out before libpng is involved.
struct EncodeLayout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t stride = 0;
    bool palette = false;
    bool alpha = false;
    int fileDepth = 8;
};

// The file's rows, top first, as libpng would write them: palette indices as stored
// (2 bits widened to 4) with no filter, colour as R G B with the adaptive filters.
PngRows ImageRows(const PngSource& source, const BgrRowConverter& converter, const EncodeLayout& layout)
{
    PngRows rows;
    rows.count = layout.height;
    rows.bytes = static_cast<std::size_t>(layout.palette ? (layout.width * layout.fileDepth + 7) / 8
                                                         : layout.width * (layout.alpha ? 4 : 3));
    rows.pixelBytes = layout.palette ? 1 : layout.alpha ? 4 : 3;
    rows.adaptive = !layout.palette;
    const int bitCount = source.header->biBitCount;
    const std::size_t bytes = rows.bytes;
    rows.produce = [&source, &converter, &layout, bitCount, bytes](std::uint64_t y, BYTE* out) {
        const BYTE* stored = source.bits + layout.stride * (layout.height - 1 - y);
        if (layout.palette) {
            if (bitCount == 2) {
                std::memset(out, 0, bytes);
                WidenTwoBitRow(stored, layout.width, out);
            } else {
                std::memcpy(out, stored, bytes);
            }
            return;
        }
        if (layout.alpha) {
            for (std::size_t i = 0; i < bytes; i += 4) {
                out[i] = stored[i + 2];
                out[i + 1] = stored[i + 1];
                out[i + 2] = stored[i];
                out[i + 3] = static_cast<BYTE>(255 - stored[i + 3]);
            }
            return;
        }
        if (bitCount != 24) {
            converter.Convert(stored, out);
            stored = out;
        }
        for (std::size_t i = 0; i < bytes; i += 3) {
            const BYTE blue = stored[i];
            out[i + 1] = stored[i + 1];
            out[i] = stored[i + 2];
            out[i + 2] = blue;
        }
    };
    return rows;
}

bool Encode(std::FILE* file, const PngSource& source, const BgrRowConverter& converter, ErrorState& state,
            EncodeLayout& layout, const std::function<void()>& written)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(state.recovery)) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, WriteData, FlushData);
    const int colorType = layout.palette ? PNG_COLOR_TYPE_PALETTE
                          : layout.alpha ? PNG_COLOR_TYPE_RGB_ALPHA
                                         : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.fileDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.palette) {
        png_color entries[256] = {};
        const int count = 1 << layout.fileDepth;
        for (int i = 0; i < count && i < source.colorCount && source.colors; ++i)
            entries[i] =
                png_color{source.colors[i].rgbRed, source.colors[i].rgbGreen, source.colors[i].rgbBlue};
        png_set_PLTE(png, info, entries, count);
        if (source.entryAlpha && source.entryAlphaCount > 0)
            png_set_tRNS(png, info, source.entryAlpha, std::min(source.entryAlphaCount, count), nullptr);
    }
    if (source.icc && ProfileAccepted(*source.icc, colorType))
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, source.icc->data(),
                     static_cast<png_uint_32>(source.icc->size()));
    png_write_info(png, info);
    // The image data is made on every core and written as chunks of our own: nothing
    // from here on calls libpng, whose errors could not leave the worker threads.
    const bool ok = WritePngImageData(file, ImageRows(source, converter, layout), Z_DEFAULT_COMPRESSION,
                                      PngSaveThreads(), written);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        std::strncpy(state.message, "write failed", sizeof state.message - 1);
    return ok;
}

} // namespace

bool DecodePng(std::FILE* file, DecodedBitmap& bitmap, std::string* message, bool* overCap)
{
    ErrorState state;
    DecodeScratch scratch;
    bool ok = file && Decode(file, bitmap, state, scratch);
    if (!ok) {
        bitmap.info = DIBINFO{};
        std::vector<BYTE>().swap(bitmap.rows);
    }
    if (message)
        *message = state.message;
    if (overCap)
        *overCap = !ok && scratch.overCap;
    return ok;
}

bool DecodePngFileInto(const std::string& path, CDIBSectionLite& picture, DecodedBitmap& details,
                       bool* pictureFailed, std::string* message)
{
    ErrorState state;
    DecodeScratch scratch;
    scratch.picture = &picture;
    std::FILE* file = OpenRegularFile(path);
    const bool ok = file && Decode(file, details, state, scratch);
    if (file)
        std::fclose(file);
    if (!ok) {
        picture.Reset();
        details = DecodedBitmap{};
    }
    if (pictureFailed)
        *pictureFailed = scratch.pictureFailed;
    if (message)
        *message = file ? state.message : "cannot open file";
    return ok;
}

bool DecodePngFile(const std::string& path, DecodedBitmap& bitmap, std::string* message)
{
    std::FILE* file = OpenRegularFile(path);
    if (!file) {
        bitmap.info = DIBINFO{};
        bitmap.rows.clear();
        if (message)
            *message = "cannot open file";
        return false;
    }
    bool ok = DecodePng(file, bitmap, message);
    std::fclose(file);
    return ok;
}

bool EncodePng(std::FILE* file, const PngSource& source, std::string* message,
               const std::function<void()>& written)
{
    if (!file || !source.header || !source.bits || source.header->biWidth <= 0 ||
        source.header->biHeight <= 0)
        return false;
    switch (source.header->biBitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    const BITMAPINFOHEADER& header = *source.header;
    const int bitCount = header.biBitCount;
    EncodeLayout layout;
    layout.width = static_cast<std::uint64_t>(header.biWidth);
    layout.height = static_cast<std::uint64_t>(header.biHeight);
    layout.stride = StrideOf(layout.width, bitCount);
    layout.palette = bitCount <= 8;
    layout.alpha = source.alpha && bitCount == 32;
    layout.fileDepth = layout.palette ? (bitCount == 2 ? 4 : bitCount) : 8;
    const BgrRowConverter converter(header, source.colors, source.colorCount);
    ErrorState state;
    bool ok = Encode(file, source, converter, state, layout, written);
    if (message)
        *message = state.message;
    return ok;
}

bool WritePngFile(const std::string& path, const PngSource& source, int* error)
{
    AtomicFile file;
    bool ok = file.Open(path);
    if (ok && !EncodePng(file.Stream(), source, nullptr, [&file] { file.StartWriteBack(); })) {
        // A short write ends the encoding; its errno is the reason.
        if (error && std::ferror(file.Stream()))
            *error = errno;
        return false;
    }
    ok = ok && file.Commit();
    if (!ok && error)
        *error = file.Error();
    return ok;
}
