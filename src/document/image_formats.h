// The picture file formats: the extensions each takes, how the file dialogs offer it,
// and the document's operations that read and write it. Opening, saving, the file
// dialogs and the slide show all choose a format here, by the name's extension alone.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDauberyDoc;

struct ImageFormat {
    // The type's name in messages: "JPEG".
    std::string_view name;
    // Without the dot, in capitals; the first is the one the format's files are given.
    std::vector<std::string_view> extensions;
    // The file dialogs' shown text for the type.
    std::string_view filterText;
    // Each shows its own message on failure.
    bool (CDauberyDoc::*load)(const std::string& path);
    int (CDauberyDoc::*save)(const std::string& path); // 1 on success, 0 on failure

    std::string_view DefaultExtension() const { return extensions.front(); }
    // "*.JPG", or "*.JPG;*.JPEG" when it takes several.
    std::string FilterPattern() const;
    // Whether the format takes the extension, ignoring the case of ASCII letters.
    bool Takes(std::string_view extension) const;
};

// Every format, in the order the file dialogs list them.
std::span<const ImageFormat> ImageFormats();

// What follows the last "." of the path's file name (the part after its last "/"),
// without the dot; empty when the file name has no dot. Byte-exact, so any UTF-8
// name keeps its characters whole.
std::string_view ExtensionOf(std::string_view path);

// The format that takes the path's extension; null when none does.
const ImageFormat* FormatOfPath(std::string_view path);

// The file dialogs' filter list: one (shown text, pattern) pair per format, then
// all files. Its 1-based index k <= ImageFormats().size() is format k - 1.
std::vector<std::pair<std::string, std::string>> ImageFileFilters();

// Whether the file dialogs' 1-based filter `index` lets the path through: its own
// format, or any format for the all-files entry; no other index lets anything through.
bool FilterTakes(int index, std::string_view path);

// The 1-based filter index of the path's format; 0 when no format takes it.
int FilterIndexOf(std::string_view path);

// Every format with its extensions, for messages: "BMP (.bmp), JPEG (.jpg, .jpeg) and
// PNG (.png)".
std::string ImageTypesText();
