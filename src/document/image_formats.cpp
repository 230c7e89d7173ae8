#include "document/image_formats.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "document/formats/bmp_format.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "platform/framework/regular_file.h"

namespace {
std::span<const ImageFormat* const> Table()
{
    static const BmpFormat bmp;
    static const JpegFormat jpeg;
    static const PngFormat png;
    static const std::array<const ImageFormat*, 3> formats = {&bmp, &jpeg, &png};
    return formats;
}
} // namespace

FormatList ImageFormats()
{
    return FormatList(Table());
}

std::string_view ExtensionOf(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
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

std::vector<std::pair<std::string, std::string>> ImageFileFilters()
{
    std::vector<std::pair<std::string, std::string>> filters;
    for (const ImageFormat* format : Table())
        filters.emplace_back(format->FilterText(), format->FilterPattern());
    filters.emplace_back("All files (*.*)", "*.*");
    return filters;
}

int FilterIndexOf(std::string_view path)
{
    const ImageFormat* format = FormatOfPath(path);
    if (!format)
        return 0;
    auto table = Table();
    return static_cast<int>(std::find(table.begin(), table.end(), format) - table.begin()) + 1;
}

bool FilterTakes(int index, std::string_view path)
{
    int own = FilterIndexOf(path);
    int all = static_cast<int>(Table().size()) + 1;
    return own != 0 && (index == own || index == all);
}

std::string ImageTypesText()
{
    std::string text;
    auto formats = Table();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0)
            text += i + 1 == formats.size() ? " and " : ", ";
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
