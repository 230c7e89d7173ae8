/*
 * Reads PNG files into a picture and writes them back, keeping a palette file a palette file where
 * its colours allow. Read decodes into the picture, moves the colour profile and EXIF data into
 * the metadata, and leaves the file's palette and depth in SaveOptions. Write takes those options
 * back: a picture with alpha is first tried as palette indexes by PaletteForm, and is written as
 * it stands when that does not work. In the picture the fourth byte is 255 minus the alpha, while
 * the palette entries hold alpha itself, so the two are converted on the way.
 */
#include "document/formats/png_format.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "canvas/pixel_format.h"
#include "document/png_adapter.h"
#include "platform/framework/translation.h"

PngFormat::PngFormat() : ImageFormat("PNG", {"PNG"}, {"image/png"}, TrLater("PNG File (*.PNG)")) {}

bool PngFormat::Sniff(std::span<const BYTE> head) const
{
    static constexpr BYTE kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first, so a head shorter than the signature is refused without being
    // read past its end.
    return head.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), head.begin());
}

bool PngFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                     SaveOptions& options, std::string& reason) const
{
    metadata.Clear();
    options = SaveOptions{};
    DecodedBitmap decoded;
    bool pictureFailed = false;
    if (!DecodePngFileInto(path, picture, decoded, &pictureFailed)) {
        picture.Reset();
        reason = pictureFailed ? Tr("Load Error") : Tr("Read Error");
        return false;
    }
    // 1 is EXIF's upright position and holds when the file names no other.
    int orientation = 1;
    TakePngExif(decoded.exif, metadata, orientation);
    metadata.icc = std::move(decoded.icc);
    options.palette = std::move(decoded.palette);
    options.paletteDepth = decoded.paletteDepth;
    // The metadata is already filled at this point, so a failed turn has to clear it along with
    // the picture.
    if (!picture.Orient(orientation)) {
        picture.Reset();
        metadata.Clear();
        reason = Tr("Load Error");
        return false;
    }
    return true;
}

namespace {

// A picture with alpha opened from a palette file, as indexes into that file's entries
// (colours and alpha alike), any new ones after them. False when 256 entries do not
// hold them all; `alphas` gets the entries' alpha up to the last one not opaque.
bool PaletteForm(const CDIBSectionLite& picture, const SaveOptions& options, CDIBSectionLite& out,
                 std::vector<BYTE>& alphas)
{
    std::vector<RGBQUAD> entries = options.palette;
    if (entries.empty() || entries.size() > 256)
        return false;
    std::unordered_map<DWORD, int> index;
    auto key = [](BYTE b, BYTE g, BYTE r, BYTE a) {
        return DWORD(b) | DWORD(g) << 8 | DWORD(r) << 16 | DWORD(a) << 24;
    };
    // Runs backwards so that the lowest of several equal entries wins: if entries 2 and 5 match, 5
    // is stored first and 2 overwrites it.
    for (std::size_t i = entries.size(); i-- > 0;)
        index[key(entries[i].rgbBlue, entries[i].rgbGreen, entries[i].rgbRed, entries[i].rgbReserved)] =
            int(i);
    const int w = picture.Width(), h = picture.Height();
    // One byte a pixel for now, as the final depth is known only once every pixel has been seen
    // and new colours counted.
    std::vector<BYTE> indexes(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const BYTE* p = picture.m_pBits + picture.Stride() * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x, p += 4) {
            const BYTE a = static_cast<BYTE>(255 - p[3]);
            // The index offered is the one a new entry would get. It is at most 255 for every
            // entry that is kept, since the 257th colour ends the attempt, so the cast to BYTE
            // below loses nothing.
            auto [at, added] = index.try_emplace(key(p[0], p[1], p[2], a), int(entries.size()));
            if (added) {
                if (entries.size() == 256)
                    return false;
                entries.push_back(RGBQUAD{p[0], p[1], p[2], a});
            }
            indexes[std::size_t(y) * w + x] = static_cast<BYTE>(at->second);
        }
    }
    int depth = options.paletteDepth;
    // The file's own depth is kept while the entries fit it: 16 entries fit depth 4, but a 17th
    // moves the picture to 8.
    if (depth < 1 || depth > 8 || entries.size() > (std::size_t(1) << depth))
        depth = 8;
    DIBINFO info{};
    // The copied header describes 32-bit pixels, so every field that depends on depth is set anew.
    // A biClrUsed of 0 stands for the full table of the depth.
    info.bmiHeader = picture.m_info.bmiHeader;
    info.bmiHeader.biBitCount = static_cast<WORD>(depth);
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = 0;
    info.bmiHeader.biClrUsed = 0;
    alphas.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        info.bmiColors[i] = RGBQUAD{entries[i].rgbBlue, entries[i].rgbGreen, entries[i].rgbRed, 0};
        alphas.push_back(entries[i].rgbReserved);
    }
    // PNG treats entries without a listed alpha as opaque, so alphas of 0, 255, 128, 255, 255
    // shrink to the first three; the 255 in the middle must stay to keep positions.
    while (!alphas.empty() && alphas.back() == 255)
        alphas.pop_back();
    if (!out.CreateFromInfo(&info, nullptr))
        return false;
    for (int y = 0; y < h; ++y) {
        BYTE* row = out.m_pBits + out.Stride() * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x)
            StoreIndex(row, x, depth, indexes[std::size_t(y) * w + x]);
    }
    return true;
}

} // namespace

bool PngFormat::Write(const std::string& path, const CDIBSectionLite& picture,
                      const PictureMetadata& metadata, const SaveOptions& options,
                      WriteFailure& failure) const
{
    // A palette file with transparent entries is written so again while its colours fit.
    CDIBSectionLite paletted;
    std::vector<BYTE> alphas;
    // HasAlpha is tested first because PaletteForm steps through the pixels four bytes at a time.
    const bool asPalette = picture.HasAlpha() && PaletteForm(picture, options, paletted, alphas);
    const CDIBSectionLite& written = asPalette ? paletted : picture;
    PngSource source;
    // The source only points into the chosen picture, the alphas and the metadata, so these must
    // stay unchanged until WritePngFile returns.
    source.header = &written.m_info.bmiHeader;
    source.colors = written.m_info.bmiColors;
    source.colorCount = written.m_nColorCount;
    source.bits = written.m_pBits;
    source.alpha = written.HasAlpha();
    source.entryAlpha = alphas.empty() ? nullptr : alphas.data();
    source.entryAlphaCount = static_cast<int>(alphas.size());
    source.icc = &metadata.icc;
    bool ok = !written.IsEmpty() && WritePngFile(path, source, &failure.error);
    if (!ok)
        failure.words = Tr("Write Error");
    return ok;
}
