/*
 * Holds what the formats share: the dialog pattern built from a format's extensions, the test of
 * an extension against them, and the refusal to write for formats that are only read.
 */
#include "document/formats/image_format.h"

#include <algorithm>
#include <cerrno>

namespace {
// ASCII only: a locale's case mapping would change bytes inside UTF-8 characters.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

ImageFormat::ImageFormat(std::string_view name, std::vector<std::string_view> extensions,
                         std::vector<std::string_view> mimeTypes, std::string_view filterText)
    : m_name(name), m_extensions(std::move(extensions)), m_mimeTypes(std::move(mimeTypes)),
      m_filterText(filterText)
{
}

std::string ImageFormat::FilterPattern() const
{
    std::string pattern;
    for (std::string_view ext : m_extensions) {
        if (!pattern.empty())
            pattern += ';';
        pattern.append("*.").append(ext);
    }
    return pattern;
}

bool ImageFormat::Takes(std::string_view extension) const
{
    return std::any_of(m_extensions.begin(), m_extensions.end(), [&](std::string_view ext) {
        // Only the given extension is raised, as the format's own are in capitals already. Lengths
        // are compared too, so "jp" does not match "JPG".
        return std::equal(ext.begin(), ext.end(), extension.begin(), extension.end(),
                          [](char a, char b) { return a == AsciiUpper(b); });
    });
}

bool ReadOnlyFormat::Write(const std::string&, const CDIBSectionLite&, const PictureMetadata&,
                           const SaveOptions&, WriteFailure& failure) const
{
    // Reported as a system error number; no words are set here.
    failure.error = ENOTSUP;
    return false;
}
