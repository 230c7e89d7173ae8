/*
 * Holds one object for each picture format in a fixed table and answers every question about
 * formats by walking it. Lookups go by extension or by the file's first bytes, and the first
 * format that accepts wins. The dialogs' 1-based filter indices are worked out from table
 * positions: the first three formats, then the two general entries, then the remaining formats.
 * Reordering the table therefore changes the indices, the lookups' precedence and the message
 * texts together.
 */
#include "document/image_formats.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "document/formats/avif_format.h"
#include "document/formats/bmp_format.h"
#include "document/formats/gif_format.h"
#include "document/formats/heic_format.h"
#include "document/formats/ico_format.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "document/formats/tiff_format.h"
#include "document/formats/webp_format.h"
#include "platform/framework/path_names.h"
#include "platform/framework/regular_file.h"
#include "platform/framework/translation.h"

namespace {
std::span<const ImageFormat* const> Table()
{
    // Built on the first call and kept until the program ends, so the format pointers and the
    // returned span stay valid for callers to hold.
    static const BmpFormat bmp;
    static const JpegFormat jpeg;
    static const PngFormat png;
    static const WebpFormat webp;
    static const TiffFormat tiff;
    static const GifFormat gif;
    static const HeicFormat heic;
    static const AvifFormat avif;
    static const IcoFormat ico;
    static const std::array<const ImageFormat*, 9> formats = {&bmp, &jpeg, &png,  &webp, &tiff,
                                                              &gif, &heic, &avif, &ico};
    return formats;
}
} // namespace

FormatList ImageFormats()
{
    return FormatList(Table());
}

std::string_view ExtensionOf(std::string_view path)
{
    // The folders are cut off first, so a dot in one of them does not count: "/a.b/file" has no
    // extension.
    const std::string_view name = path.substr(FileNameStart(path));
    std::size_t dot = name.rfind('.');
    // The last dot decides, so "a.tar.gz" gives "gz", and "name." gives an empty extension just as
    // a name without a dot does.
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

const ImageFormat* FormatOfPath(std::string_view path)
{
    std::string_view ext = ExtensionOf(path);
    if (ext.empty())
        return nullptr;
    for (const ImageFormat* format : Table())
        if (format->Takes(ext))
            return format;
    return nullptr;
}

const ImageFormat* FormatOfContent(const std::string& path)
{
    BYTE head[ImageFormat::kSniffBytes];
    // Stays 0 when the file cannot be opened; a short file gives a short span, so a Sniff has to
    // check the length it is handed.
    std::size_t got = 0;
    if (std::FILE* file = OpenRegularFile(path)) {
        got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    }
    for (const ImageFormat* format : Table())
        if (format->Sniff(std::span<const BYTE>(head, got)))
            return format;
    return nullptr;
}

namespace {
// The formats whose filters come before all files and all pictures.
constexpr std::size_t kFirstFormats = 3;

bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds only A to Z, so the result does not depend on the locale and the bytes of UTF-8
    // letters are compared as they are.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// The formats a dialog lists: every one for Open, the written ones for Save As.
std::vector<const ImageFormat*> ListedFormats(FileDialogUse use)
{
    std::vector<const ImageFormat*> listed;
    for (const ImageFormat* format : Table())
        if (use == FileDialogUse::Open || format->CanWrite())
            listed.push_back(format);
    return listed;
}
} // namespace

std::vector<std::pair<std::string, std::string>> ImageFileFilters(FileDialogUse use)
{
    const std::vector<const ImageFormat*> listed = ListedFormats(use);
    std::vector<std::pair<std::string, std::string>> filters;
    std::string everyPicture;
    for (const ImageFormat* format : listed) {
        if (!everyPicture.empty())
            everyPicture += ';';
        everyPicture += format->FilterPattern();
    }
    // The general entries are added between the first three formats and the rest; FilterIndexOf
    // counts on this same order.
    const std::size_t first = std::min(listed.size(), kFirstFormats);
    for (std::size_t i = 0; i < first; ++i)
        filters.emplace_back(Tr(listed[i]->FilterText()), listed[i]->FilterPattern());
    filters.emplace_back(Tr("All files (*.*)"), "*.*");
    filters.emplace_back(Tr("All pictures"), everyPicture);
    for (std::size_t i = kFirstFormats; i < listed.size(); ++i)
        filters.emplace_back(Tr(listed[i]->FilterText()), listed[i]->FilterPattern());
    return filters;
}

int AllFilesFilterIndex()
{
    // With nine formats this is min(9, 3) + 1 = 4. It counts the whole table, so it suits the Save
    // As list as long as at least three formats can be written.
    return static_cast<int>(std::min(Table().size(), kFirstFormats)) + 1;
}

int AllPicturesFilterIndex()
{
    return AllFilesFilterIndex() + 1;
}

int FilterIndexOf(std::string_view path, FileDialogUse use)
{
    const ImageFormat* format = FormatOfPath(path);
    if (!format)
        return 0;
    const std::vector<const ImageFormat*> listed = ListedFormats(use);
    const auto at = std::find(listed.begin(), listed.end(), format);
    if (at == listed.end())
        return 0;
    const auto position = static_cast<std::size_t>(at - listed.begin());
    // Position 0 becomes index 1. From position 3 on, the two general entries are skipped as well,
    // so position 3 becomes index 6.
    return static_cast<int>(position < kFirstFormats ? position + 1 : position + 3);
}

bool FilterTakes(int index, std::string_view path)
{
    int own = FilterIndexOf(path);
    // Without the test for 0, an unknown name would pass for index 0, as both would be 0.
    return own != 0 && (index == own || index == AllFilesFilterIndex() || index == AllPicturesFilterIndex());
}

bool SlideFilterTakes(int index, std::string_view name)
{
    auto table = Table();
    const std::size_t first = std::min(table.size(), kFirstFormats);
    // The end of the name is compared without asking for a dot. The length test comes first, since
    // for a name shorter than the extension the subtraction would wrap round. The second test
    // takes the format's other extensions, such as ".jpeg".
    auto keptBy = [&](std::size_t position) {
        std::string_view ext = table[position]->DefaultExtension();
        return (name.size() >= ext.size() &&
                AsciiEqualIgnoringCase(name.substr(name.size() - ext.size()), ext)) ||
               FormatOfPath(name) == table[position];
    };
    if (index >= 1 && static_cast<std::size_t>(index) <= first)
        return keptBy(static_cast<std::size_t>(index) - 1);
    if (index == AllFilesFilterIndex()) {
        for (std::size_t i = 0; i < first; ++i)
            if (keptBy(i))
                return true;
        return false;
    }
    // What is left is all pictures, a later format's filter or an index outside the list, and
    // FilterTakes turns the last away.
    return FilterTakes(index, name) && index != AllFilesFilterIndex();
}

namespace {
// "BMP (.bmp), JPEG (.jpg, .jpeg) and PNG (.png)" for the formats `keep` keeps.
template <class Keep> std::string TypesText(Keep keep)
{
    // Gathered before any text is made, because the joining word depends on which format is the
    // last one kept.
    std::vector<const ImageFormat*> formats;
    for (const ImageFormat* format : Table())
        if (keep(*format))
            formats.push_back(format);
    std::string text;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0)
            // TRANSLATORS: between the last two formats of a list ("BMP (.bmp) and PNG (.png)").
            text += i + 1 == formats.size() ? Tr(" and ") : Tr(", ");
        text.append(formats[i]->Name()).append(" (");
        auto extensions = formats[i]->Extensions();
        for (std::size_t e = 0; e < extensions.size(); ++e) {
            if (e > 0)
                text += ", ";
            text += '.';
            for (char c : extensions[e])
                text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        text += ')';
    }
    return text;
}
} // namespace

std::string ImageTypesText()
{
    return TypesText([](const ImageFormat&) { return true; });
}

std::string SavedTypesText()
{
    return TypesText([](const ImageFormat& format) { return format.CanWrite(); });
}
