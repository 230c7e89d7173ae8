/*
 * Picks a picture format by a path's extension and describes the formats to file dialogs and
 * messages. Everything is derived from the one list in Table, whose order also sets the filter
 * numbers, so a new format is added there alone. Paths go through ExtensionOf and then Takes, and
 * FormatOfPath returns the first match.
 */
#include "document/image_formats.h"

#include <algorithm>

#include "document/daubery_doc.h"

namespace {
// ASCII only: a locale's case mapping would change bytes inside UTF-8 characters.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Built on first use and never changed, so pointers and spans into it stay valid while the program
// runs.
const std::vector<ImageFormat>& Table()
{
    static const std::vector<ImageFormat> formats = {
        {"BMP", {"BMP"}, "BMP File (*.BMP)", &CDauberyDoc::LoadBmp, &CDauberyDoc::SaveBmp},
        {"JPEG",
         {"JPG", "JPEG", "JPE", "JFIF"},
         "JPG File (*.JPG)",
         &CDauberyDoc::LoadJpeg,
         &CDauberyDoc::SaveJpeg},
        {"PNG", {"PNG"}, "PNG File (*.PNG)", &CDauberyDoc::LoadPng, &CDauberyDoc::SavePng},
    };
    return formats;
}
} // namespace

std::string ImageFormat::FilterPattern() const
{
    std::string pattern;
    for (std::string_view ext : extensions) {
        if (!pattern.empty())
            pattern += ';';
        pattern.append("*.").append(ext);
    }
    return pattern;
}

// Only the argument is raised to capitals, so the table's extensions must already be in capitals.
// Lengths must match too: "jpg" is taken, "jpgx" is not.
bool ImageFormat::Takes(std::string_view extension) const
{
    return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view ext) {
        return std::equal(ext.begin(), ext.end(), extension.begin(), extension.end(),
                          [](char a, char b) { return a == AsciiUpper(b); });
    });
}

std::span<const ImageFormat> ImageFormats()
{
    return Table();
}

// The result is a view into `path` and lives no longer than its characters. Cutting at the slash
// first keeps a dot in a folder name out: "/a.b/pic" gives an empty result.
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
    for (const ImageFormat& format : Table())
        if (format.Takes(ext))
            return &format;
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> ImageFileFilters()
{
    std::vector<std::pair<std::string, std::string>> filters;
    for (const ImageFormat& format : Table())
        filters.emplace_back(format.filterText, format.FilterPattern());
    // Must stay last: FilterTakes counts on this entry's index being one more than the number of
    // formats.
    filters.emplace_back("All files (*.*)", "*.*");
    return filters;
}

int FilterIndexOf(std::string_view path)
{
    const ImageFormat* format = FormatOfPath(path);
    // The distance from the table's start gives the index, so a PNG path, third in the table,
    // gives 3.
    return format ? static_cast<int>(format - Table().data()) + 1 : 0;
}

bool FilterTakes(int index, std::string_view path)
{
    int own = FilterIndexOf(path);
    int all = static_cast<int>(Table().size()) + 1;
    // For "x.png" own is 3 and all is 4, so only those two indexes pass; a path of no known format
    // fails even under all files.
    return own != 0 && (index == own || index == all);
}

std::string ImageTypesText()
{
    std::string text;
    const auto& formats = Table();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0)
            text += i + 1 == formats.size() ? " and " : ", ";
        text.append(formats[i].name).append(" (");
        for (std::size_t e = 0; e < formats[i].extensions.size(); ++e) {
            if (e > 0)
                text += ", ";
            text += '.';
            for (char c : formats[i].extensions[e])
                text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        text += ')';
    }
    return text;
}
