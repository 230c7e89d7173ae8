/*
 * Reads the first page of a TIFF file through libtiff's RGBA raster and writes pictures as
 * LZW-compressed RGB or RGBA. Read checks the size against the memory cap, decodes to a raster,
 * and converts that to B G R order in a separate picture, which is swapped in only at the end.
 * Write goes the other way one row at a time, through a descriptor duplicated from an AtomicFile.
 * Both first turn off libtiff's messages, and both convert between alpha in the file and 255 minus
 * alpha in the picture.
 */
#include "document/formats/tiff_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>
#include <vector>

#include <tiffio.h>

#include "document/bgr_row.h"
#include "document/formats/whole_file.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/translation.h"

namespace {

// libtiff's messages would go to the terminal; a failure is told by its result.
void Quiet()
{
    // The handlers are global to the process; the static initialiser sets them once, even with
    // several threads calling.
    static const bool once = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)once;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Opened only as a regular file, as every reader here is.
TiffHandle OpenForReading(const std::string& path)
{
    const int fd = OpenRegularDescriptor(path);
    if (fd < 0)
        return nullptr;
    // On success the TIFF handle owns the descriptor and TIFFClose closes it; on failure it still
    // belongs to this function.
    TIFF* tiff = TIFFFdOpen(fd, path.c_str(), "r");
    if (!tiff)
        close(fd);
    return TiffHandle(tiff);
}

// Extra samples of an unspecified kind do not count as transparency. The array belongs to libtiff
// and must not be freed.
bool HasAlpha(TIFF* tiff)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds))
        return false;
    for (uint16_t i = 0; i < count; ++i)
        if (kinds[i] == EXTRASAMPLE_ASSOCALPHA || kinds[i] == EXTRASAMPLE_UNASSALPHA)
            return true;
    return false;
}

} // namespace

TiffFormat::TiffFormat() : ImageFormat("TIFF", {"TIF", "TIFF"}, {"image/tiff"}, TrLater("TIFF File (*.TIF)"))
{
}

bool TiffFormat::Sniff(std::span<const BYTE> head) const
{
    // "II" marks little-endian and "MM" big-endian files, so the version number's bytes swap
    // places: 42 is classic TIFF, 43 is BigTIFF.
    return head.size() >= 4 &&
           ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
            (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43)));
}

bool TiffFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                      SaveOptions& options, std::string& reason) const
{
    Quiet();
    metadata.Clear();
    options = SaveOptions{};
    picture.Reset();
    // Set in advance for every early return; the memory failures replace it, and success clears
    // it.
    reason = Tr("Read Error");
    TiffHandle tiff = OpenForReading(path);
    uint32_t width = 0, height = 0;
    char message[1024] = {};
    if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0 ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF || !TIFFRGBAImageOK(tiff.get(), message))
        return false;
    // The library's raster and the picture each hold four bytes a pixel; both must fit.
    const std::uint64_t bytes = std::uint64_t(width) * height * 4;
    // Both sides are below 2^31, so the product cannot wrap in 64 bits. A 10000 x 10000 picture
    // counts as 400,000,000 bytes and needs a cap of at least twice that.
    if (bytes > GetDibMemoryCap() / 2) {
        reason = Tr("Load Error");
        return false;
    }
    const bool alpha = HasAlpha(tiff.get());
    BITMAPINFOHEADER header = PlainBitmapHeader(static_cast<LONG>(width), static_cast<LONG>(height),
                                                static_cast<WORD>(alpha ? 32 : 24));
    std::vector<uint32_t> raster;
    CDIBSectionLiteEx decoded;
    try {
        raster.resize(std::size_t(width) * height);
    } catch (const std::bad_alloc&) {
        reason = Tr("Load Error");
        return false;
    }
    if (!decoded.CreateFromInfo(&header, nullptr, nullptr)) {
        reason = Tr("Load Error");
        return false;
    }
    // Bottom row first, as the picture stores its rows.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_BOTLEFT, 0))
        return false;
    const std::size_t stride = decoded.Stride();
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* in = raster.data() + std::size_t(width) * y;
        BYTE* out = decoded.m_pBits + stride * y;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = in[x];
            unsigned r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
            if (!alpha) {
                out[3 * x] = static_cast<BYTE>(b);
                out[3 * x + 1] = static_cast<BYTE>(g);
                out[3 * x + 2] = static_cast<BYTE>(r);
                continue;
            }
            // The library gives colours multiplied by alpha; the picture keeps them whole.
            const unsigned a = TIFFGetA(p);
            // Alpha 0 would divide by zero and 255 changes nothing, so both are passed over. With
            // alpha 128, a stored 100 becomes (25500 + 64) / 128 = 199. A colour above its alpha,
            // such as 128 at alpha 127, would give 257 and is held to 255.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            out[4 * x] = static_cast<BYTE>(b);
            out[4 * x + 1] = static_cast<BYTE>(g);
            out[4 * x + 2] = static_cast<BYTE>(r);
            out[4 * x + 3] = static_cast<BYTE>(255 - a);
        }
    }
    decoded.m_bAlpha = alpha;
    // The caller's picture stays empty until here, so no failure can leave it half decoded.
    picture.Swap(decoded);
    reason.clear();
    return true;
}

bool TiffFormat::Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata&,
                       const SaveOptions&, WriteFailure& failure) const
{
    Quiet();
    failure.words = Tr("Write Error");
    if (picture.IsEmpty())
        return false;
    const int width = picture.Width(), height = picture.Height();
    const bool alpha = picture.HasAlpha();
    const int samples = alpha ? 4 : 3;
    AtomicFile file;
    if (!file.Open(path)) {
        failure.error = file.Error();
        return false;
    }
    // libtiff writes through a descriptor of its own on the atomic file's temporary.
    std::fflush(file.Stream());
    // TIFFClose closes the descriptor it was given, so it gets a duplicate and the atomic file
    // keeps its own open for the commit.
    const int fd = dup(fileno(file.Stream()));
    if (fd < 0)
        return false;
    TIFF* tiff = TIFFFdOpen(fd, path.c_str(), "w");
    if (!tiff) {
        close(fd);
        return false;
    }
    // Declared after the atomic file, so on an early return libtiff is closed before the atomic
    // file is destroyed.
    TiffHandle owner(tiff);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The predictor tag belongs to the codec, so it can be set only after the compression. It
    // stores differences between neighbouring pixels, which usually pack better.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // libtiff derives its default from the size of a row, so width, samples and bits must be set
    // before this.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (alpha) {
        // RGB accounts for three samples, so the fourth has to be declared. Unassociated means the
        // colours are not multiplied by alpha, as the picture keeps them.
        const uint16_t kinds[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
    }
    BgrRowConverter converter(picture.m_info.bmiHeader, picture.m_info.bmiColors, picture.m_nColorCount);
    std::vector<BYTE> bgr(std::size_t(width) * 3), row(std::size_t(width) * samples);
    for (int y = 0; y < height; ++y) {
        // The file is top-down and compressed, so rows are written in order from the picture's
        // last stored row to its first.
        const BYTE* stored = picture.m_pBits + picture.Stride() * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            BYTE* out = row.data() + std::size_t(x) * samples;
            if (alpha) {
                // A picture with alpha has four bytes a pixel, B G R and 255 - alpha, and is read
                // directly; the other depths go through the converter below.
                out[0] = stored[4 * x + 2];
                out[1] = stored[4 * x + 1];
                out[2] = stored[4 * x];
                out[3] = static_cast<BYTE>(255 - stored[4 * x + 3]);
            }
        }
        if (!alpha) {
            converter.Convert(stored, bgr.data());
            for (int x = 0; x < width; ++x) {
                row[3 * x] = bgr[3 * x + 2];
                row[3 * x + 1] = bgr[3 * x + 1];
                row[3 * x + 2] = bgr[3 * x];
            }
        }
        if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
            return false;
    }
    // Closing writes out the remaining strip data and the directory, so it has to happen before
    // the commit.
    owner.reset();
    // What libtiff wrote went to the temporary's descriptor; the commit syncs and renames it.
    if (std::fseek(file.Stream(), 0, SEEK_END) != 0 || !file.Commit()) {
        failure.error = file.Error();
        return false;
    }
    failure.words.clear();
    return true;
}
