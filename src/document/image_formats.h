// The registry of picture file formats (each one a class under document/formats/):
// opening, saving, the file dialogs and the slide show choose a format here, by the
// name's extension or by the file's first bytes.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/formats/image_format.h"

// The formats in the order the file dialogs list them, seen as references.
class FormatList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ImageFormat;
        using difference_type = std::ptrdiff_t;
        using pointer = const ImageFormat*;
        using reference = const ImageFormat&;
        Iterator() = default;
        explicit Iterator(const ImageFormat* const* at) : m_at(at) {}
        const ImageFormat& operator*() const { return **m_at; }
        const ImageFormat* operator->() const { return *m_at; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const ImageFormat* const* m_at = nullptr;
    };

    explicit FormatList(std::span<const ImageFormat* const> formats) : m_formats(formats) {}
    std::size_t size() const { return m_formats.size(); }
    const ImageFormat& operator[](std::size_t i) const { return *m_formats[i]; }
    const ImageFormat& front() const { return *m_formats.front(); }
    Iterator begin() const { return Iterator(m_formats.data()); }
    Iterator end() const { return Iterator(m_formats.data() + m_formats.size()); }

private:
    std::span<const ImageFormat* const> m_formats;
};

// Every format, in the order the file dialogs list them.
FormatList ImageFormats();

// What follows the last "." of the path's file name (the part after its last "/"),
// without the dot; empty when the file name has no dot. Byte-exact, so any UTF-8
// name keeps its characters whole.
std::string_view ExtensionOf(std::string_view path);

// The format that takes the path's extension; null when none does.
const ImageFormat* FormatOfPath(std::string_view path);

// The format whose signature the file's first bytes are; null when none is, or the
// file cannot be read.
const ImageFormat* FormatOfContent(const std::string& path);

// Which dialog a filter list is for: Open and the slide show list every format read,
// Save As only the formats written.
enum class FileDialogUse { Open, Save };

// The file dialogs' filter list: one (shown text, pattern) pair for each of the first
// three formats (BMP, JPEG, PNG: indices 1 to 3, which scripts rely on), all files (4),
// all pictures (5, every listed format's extensions), then one for each later listed
// format.
std::vector<std::pair<std::string, std::string>> ImageFileFilters(FileDialogUse use = FileDialogUse::Open);

// The 1-based index of the all-files filter, which the file dialogs and the slide show
// take as any format the program knows of.
int AllFilesFilterIndex();
// The 1-based index of the "All pictures" filter, where Open and the slide show start.
int AllPicturesFilterIndex();

// Whether the file dialogs' 1-based filter `index` lets the path through: its own
// format, or any format for the all-files and all-pictures entries; no other index
// lets anything through.
bool FilterTakes(int index, std::string_view path);

// Whether the slide show keeps a file name with filter `index`. The first three
// formats' filters keep a name whose last three letters, in any case, are the
// format's first extension (so "cBMP" is a BMP slide) or whose extension is one of the
// format's; all files keeps what any of the three keeps; all pictures and the later
// formats' filters go by the registry, as FilterTakes.
bool SlideFilterTakes(int index, std::string_view name);

// The 1-based index of the path's format in the list `use` has; 0 when no format
// there takes it.
int FilterIndexOf(std::string_view path, FileDialogUse use = FileDialogUse::Open);

// Every format with its extensions, for messages: "BMP (.bmp), JPEG (.jpg, .jpeg) and
// PNG (.png)".
std::string ImageTypesText();
// The same for the formats the program writes.
std::string SavedTypesText();
