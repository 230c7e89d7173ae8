/*
 * Reads the first image of a GIF through giflib and writes a picture as a GIF of one image.
 * Reading walks the records up to that image, decodes its lines into a 32-bit picture stored
 * bottom row first, whose fourth byte is transparency (255 clear, 0 opaque), and drops to 24 bits
 * when nothing is transparent. Writing reduces the picture to indexes and a palette; giflib's
 * output goes through a callback into an AtomicFile, which is committed only after the encoder has
 * closed without error.
 */
#include "document/formats/gif_format.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

#include <gif_lib.h>

#include "document/formats/whole_file.h"
#include "document/indexed_picture.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/translation.h"

namespace {

struct GifCloser {
    // DGifCloseFile also closes the descriptor the file was opened on, so the reader can return
    // early at any point.
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Opened only as a regular file, as every reader here is.
std::unique_ptr<GifFileType, GifCloser> OpenForReading(const std::string& path)
{
    const int fd = OpenRegularDescriptor(path);
    if (fd < 0)
        return nullptr;
    int error = 0;
    GifFileType* gif = DGifOpenFileHandle(fd, &error);
    if (!gif)
        close(fd);
    return std::unique_ptr<GifFileType, GifCloser>(gif);
}

} // namespace

GifFormat::GifFormat() : ImageFormat("GIF", {"GIF"}, {"image/gif"}, TrLater("GIF File (*.GIF)")) {}

bool GifFormat::Sniff(std::span<const BYTE> head) const
{
    return head.size() >= 6 &&
           (std::memcmp(head.data(), "GIF87a", 6) == 0 || std::memcmp(head.data(), "GIF89a", 6) == 0);
}

bool GifFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                     SaveOptions& options, std::string& reason) const
{
    metadata.Clear();
    options = SaveOptions{};
    picture.Reset();
    // The usual reason is set up front, so an early return needs no more than false; only the
    // memory failures replace it, and success clears it.
    reason = Tr("Read Error");
    auto gif = OpenForReading(path);
    if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0)
        return false;
    const int width = gif->SWidth, height = gif->SHeight;
    // No index is negative, so without a control block no pixel counts as transparent.
    int transparent = -1;
    // Records up to the first image: its graphic control block gives the transparent index.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            // giflib puts the block's length in byte 0, so the data starts at byte 1: the flags,
            // whose lowest bit says that a transparent index is given, two bytes of delay, then
            // the index in byte 4.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            // The extension's blocks have to be read to their end, where giflib sets the pointer
            // to null, before the next record can be asked for.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
    }
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return false;
    const GifImageDesc& frame = gif->Image;
    // An image's own colour map takes precedence over the one for the whole file.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // The frame must lie wholly inside the screen: the row and column arithmetic below relies on
    // it and does not check again.
    if (!map || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 ||
        frame.Left + frame.Width > width || frame.Top + frame.Height > height)
        return false;
    // The size is known before the rows are decoded; a picture over the cap is refused.
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, 32);
    // Decoding fills a local picture, so a damaged line later on still leaves the caller's picture
    // empty.
    CDIBSectionLiteEx decoded;
    if (!decoded.CreateFromInfo(&header, nullptr, nullptr)) {
        reason = Tr("Load Error");
        return false;
    }
    // What the first frame does not cover is transparent, as its transparent pixels are.
    for (std::size_t i = 3; i < decoded.RowBytes(); i += 4)
        decoded.m_pBits[i] = 255;
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    std::vector<int> rows;
    if (frame.Interlace) {
        // Interlaced lines come in four passes, starting at 0, 4, 2 and 1 with steps of 8, 8, 4
        // and 2. A frame 10 lines high arrives as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        for (int start : {0, 4, 2, 1})
            for (int y = start; y < frame.Height; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)
                rows.push_back(y);
    } else {
        for (int y = 0; y < frame.Height; ++y)
            rows.push_back(y);
    }
    // A frame inside the screen but not of its size leaves some of the screen uncovered, and that
    // part is transparent.
    bool anyTransparent = width != frame.Width || height != frame.Height;
    for (int y : rows) {
        if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
            return false;
        BYTE* out = decoded.m_pBits + decoded.Stride() * std::size_t(height - 1 - (frame.Top + y)) +
                    std::size_t(frame.Left) * 4;
        for (int x = 0; x < frame.Width; ++x, out += 4) {
            const int index = line[std::size_t(x)];
            // A transparent pixel keeps the 255 it was filled with, even when its index lies past
            // the map's end; another index past the end becomes opaque black.
            if (index == transparent || index >= map->ColorCount) {
                anyTransparent = anyTransparent || index == transparent;
                if (index == transparent)
                    continue;
            }
            const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
            out[3] = 0;
        }
    }
    // The file's entries, so a save keeps their order (and PNG can stay paletted).
    for (int i = 0; i < map->ColorCount; ++i)
        options.palette.push_back(RGBQUAD{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red,
                                          static_cast<BYTE>(i == transparent ? 0 : 255)});
    // Rounded up to a depth of 1, 2, 4 or 8: a map of 3 bits gives 4, one of 5 bits gives 8.
    options.paletteDepth = map->BitsPerPixel <= 1   ? 1
                           : map->BitsPerPixel <= 2 ? 2
                           : map->BitsPerPixel <= 4 ? 4
                                                    : 8;
    decoded.m_bAlpha = true;
    if (!anyTransparent) {
        // Fully opaque: a plain 24-bit picture, as a file without transparency gives.
        CDIBSectionLiteEx opaque;
        header.biBitCount = 24;
        if (!opaque.CreateFromInfo(&header, nullptr, nullptr)) {
            reason = Tr("Load Error");
            return false;
        }
        // Copied row by row because the strides differ: 5 pixels take 20 bytes at 32 bits, but 15
        // padded to 16 at 24 bits.
        for (int y = 0; y < height; ++y) {
            const BYTE* in = decoded.m_pBits + decoded.Stride() * std::size_t(y);
            BYTE* out = opaque.m_pBits + opaque.Stride() * std::size_t(y);
            for (int x = 0; x < width; ++x)
                std::memcpy(out + 3 * x, in + 4 * x, 3);
        }
        decoded.Swap(opaque);
    }
    picture.Swap(decoded);
    reason.clear();
    return true;
}

// Both losses can apply to one picture; the second sentence then follows the first after a space.
std::string GifFormat::LossText(const CDIBSectionLite& picture) const
{
    const IndexingLoss loss = LossOfIndexing(picture);
    std::string text;
    if (loss.reduced)
        text = Tr("GIF keeps at most 256 colours; this picture has more, so they will be reduced to 256.");
    if (loss.partlyTransparent)
        text +=
            std::string(text.empty() ? "" : " ") +
            Tr("GIF keeps only fully transparent pixels; partly transparent ones become opaque over white.");
    return text;
}

namespace {

// giflib's output callback: UserData is the AtomicFile given to EGifOpen, and a count other than
// the one asked for, here 0, tells giflib that the write failed.
int WriteToAtomicFile(GifFileType* gif, const GifByteType* bytes, int length)
{
    return static_cast<AtomicFile*>(gif->UserData)->Write(bytes, std::size_t(length)) ? length : 0;
}

} // namespace

bool GifFormat::Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata&,
                      const SaveOptions& options, WriteFailure& failure) const
{
    // Stands for the failures that have no words of their own; cleared only once the file is
    // committed.
    failure.words = Tr("Write Error");
    if (picture.IsEmpty())
        return false;
    // The format stores width and height in 16 bits each.
    if (picture.Width() > 0xFFFF || picture.Height() > 0xFFFF) {
        failure.words = Tr("GIF files hold at most 65535 by 65535 pixels");
        return false;
    }
    IndexedPicture indexed;
    if (!IndexPicture(picture, options, indexed))
        return false;
    // A colour map holds a power of two entries, two at least; the rest are black.
    int bits = 1;
    // Five entries need 3 bits and a map of 8; a single entry stays at 1 bit and a map of 2.
    while ((1u << bits) < indexed.entries.size())
        ++bits;
    std::vector<GifColorType> colours(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.entries.size(); ++i)
        colours[i] =
            GifColorType{indexed.entries[i].rgbRed, indexed.entries[i].rgbGreen, indexed.entries[i].rgbBlue};
    // GifMakeMapObject copies the colours and returns null for a count that is not a power of two,
    // hence the padding above. A null map is caught below, where the encoder is then not opened.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(static_cast<int>(colours.size()), colours.data()), GifFreeMapObject);
    AtomicFile file;
    if (!file.Open(path)) {
        failure.error = file.Error();
        return false;
    }
    int error = 0;
    GifFileType* gif = map ? EGifOpen(&file, WriteToAtomicFile, &error) : nullptr;
    if (!gif)
        return false;
    const int width = picture.Width(), height = picture.Height();
    bool ok = true;
    // The version is set before the screen descriptor because giflib writes the signature together
    // with it. The control block has to come before the image it applies to.
    if (indexed.transparent >= 0) {
        // GIF89a's graphic control block names the transparent entry.
        EGifSetGifVersion(gif, true);
        // The flag for a transparent index, two bytes of zero delay, then the index itself.
        const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(indexed.transparent)};
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
             EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    } else {
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    // The indexes lie top line first and without padding, one byte a pixel, so line y starts at y
    // times width.
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indexed.indexes.data() + std::size_t(y) * std::size_t(width), width) == GIF_OK;
    // Closed after a failure too, since this frees the encoder. It also writes the trailer through
    // the callback, so it must come before Commit, and its own failure counts.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok) {
        failure.error = file.Error();
        return false;
    }
    if (!file.Commit()) {
        failure.error = file.Error();
        return false;
    }
    failure.words.clear();
    return true;
}
