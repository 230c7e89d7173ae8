/*
 * Collects EXIF, XMP and ICC data from the segments of a JPEG stream, and builds such segments
 * again for saving. Reading walks the markers up to the first scan and strips each block's
 * identifying header; writing puts the same headers back, so both directions share the constants
 * below. The EXIF and XMP blocks are made upright as they are read, and the orientation found in
 * EXIF is returned apart from the metadata.
 */
#include "document/picture_metadata.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "document/exif.h"
#include "platform/framework/regular_file.h"

namespace {

constexpr int kApp1 = 0xE1;
constexpr int kApp2 = 0xE2;
// A segment's 16-bit length counts its own two bytes, so 65535 leaves 65533 for the payload.
constexpr std::size_t kMaxPayload = 65533;

constexpr char kExifHeader[] = "Exif\0"; // followed by one pad byte
constexpr std::size_t kExifHeaderSize = 6;
constexpr char kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";
constexpr std::size_t kXmpHeaderSize = sizeof kXmpHeader; // with its terminator
constexpr char kIccHeader[] = "ICC_PROFILE";
constexpr std::size_t kIccHeaderSize = sizeof kIccHeader + 2; // terminator, sequence, count
constexpr std::size_t kIccChunk = kMaxPayload - kIccHeaderSize;

bool StartsWith(const std::vector<BYTE>& payload, const char* header, std::size_t size)
{
    return payload.size() >= size && std::memcmp(payload.data(), header, size) == 0;
}

std::vector<BYTE> Tail(const std::vector<BYTE>& payload, std::size_t from)
{
    return std::vector<BYTE>(payload.begin() + std::ptrdiff_t(from), payload.end());
}

// ICC chunks by sequence number; the profile only when numbers 1 to the count each
// came once and every chunk gave the same count.
class IccChunks {
public:
    // The payload must hold at least kIccHeaderSize bytes, which the caller checks; the last two
    // of them are the sequence number and the count.
    void Add(const std::vector<BYTE>& payload)
    {
        const int sequence = payload[kIccHeaderSize - 2];
        const int count = payload[kIccHeaderSize - 1];
        if (m_count == -1)
            m_count = count;
        // A repeated number makes emplace fail. Once set, m_broken stays, so one bad chunk loses
        // the whole profile.
        if (count != m_count || sequence < 1 || sequence > count ||
            !m_chunks.emplace(sequence, payload).second)
            m_broken = true;
    }

    std::vector<BYTE> Profile() const
    {
        std::vector<BYTE> profile;
        // The numbers kept are distinct and within 1 to the count, so an equal size means none is
        // missing: chunks 1 and 3 of 3 give size 2 and no profile.
        if (m_broken || m_count < 1 || int(m_chunks.size()) != m_count)
            return profile;
        // The map iterates by sequence number, so chunks stored out of order in the file are still
        // joined correctly.
        for (const auto& [sequence, payload] : m_chunks)
            profile.insert(profile.end(), payload.begin() + kIccHeaderSize, payload.end());
        return profile;
    }

private:
    std::map<int, std::vector<BYTE>> m_chunks;
    int m_count = -1;
    bool m_broken = false;
};

bool ReadPayload(std::FILE* file, std::size_t size, std::vector<BYTE>& payload)
{
    payload.resize(size);
    return std::fread(payload.data(), 1, size, file) == size;
}

} // namespace

// Reads from the stream's current position and does not rewind it. Damage ends the walk, but what
// was gathered before it is still returned.
JpegMetadata ReadJpegMetadata(std::FILE* file)
{
    JpegMetadata result;
    if (!file || std::fgetc(file) != 0xFF || std::fgetc(file) != 0xD8)
        return result;
    bool haveExif = false, haveXmp = false;
    IccChunks icc;
    std::vector<BYTE> payload;
    for (;;) {
        int c = std::fgetc(file);
        if (c != 0xFF)
            break;
        // A marker may be preceded by any number of 0xFF fill bytes.
        while (c == 0xFF)
            c = std::fgetc(file);
        if (c == EOF || c == 0xDA || c == 0xD9)
            break;
        // These markers stand alone, with no length field to read.
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7))
            continue;
        const int high = std::fgetc(file), low = std::fgetc(file);
        // A length below 2 would wrap around in the unsigned subtraction below.
        if (high == EOF || low == EOF || (high << 8 | low) < 2)
            break;
        const std::size_t size = std::size_t(high << 8 | low) - 2;
        if (c != kApp1 && c != kApp2) {
            if (std::fseek(file, long(size), SEEK_CUR) != 0)
                break;
            continue;
        }
        if (!ReadPayload(file, size, payload))
            break;
        // The first five header bytes are compared and the sixth, the pad, may have any value, but
        // it must be present because ReadExif starts after it.
        if (c == kApp1 && !haveExif && StartsWith(payload, kExifHeader, kExifHeaderSize - 1) &&
            payload.size() >= kExifHeaderSize) {
            haveExif = true;
            ExifReading exif = ReadExif(payload.data() + kExifHeaderSize, payload.size() - kExifHeaderSize);
            result.orientation = exif.orientation;
            result.metadata.exif = std::move(exif.upright);
        } else if (c == kApp1 && !haveXmp && StartsWith(payload, kXmpHeader, kXmpHeaderSize)) {
            haveXmp = true;
            result.metadata.xmp = UprightXmp(Tail(payload, kXmpHeaderSize));
        } else if (c == kApp2 && StartsWith(payload, kIccHeader, sizeof kIccHeader) &&
                   payload.size() >= kIccHeaderSize) {
            icc.Add(payload);
        }
    }
    result.metadata.icc = icc.Profile();
    return result;
}

JpegMetadata ReadJpegMetadataFile(const std::string& path)
{
    std::FILE* file = OpenRegularFile(path);
    if (!file)
        return {};
    JpegMetadata result = ReadJpegMetadata(file);
    std::fclose(file);
    return result;
}

// A PNG block has no "Exif" header to strip. The other parts of `metadata` are left alone.
void TakePngExif(const std::vector<BYTE>& exif, PictureMetadata& metadata, int& orientation)
{
    ExifReading reading = ReadExif(exif.data(), exif.size());
    orientation = reading.orientation;
    metadata.exif = std::move(reading.upright);
}

std::vector<JpegMarker> JpegMetadataMarkers(const PictureMetadata& metadata)
{
    std::vector<JpegMarker> markers;
    auto add = [&](int code, const char* header, std::size_t headerSize, const std::vector<BYTE>& body) {
        // The header takes its share of the payload: EXIF may have 65533 - 6 = 65527 bytes.
        if (body.empty() || body.size() > kMaxPayload - headerSize)
            return;
        JpegMarker marker{code, std::vector<BYTE>(header, header + headerSize)};
        marker.payload.insert(marker.payload.end(), body.begin(), body.end());
        markers.push_back(std::move(marker));
    };
    add(kApp1, kExifHeader, kExifHeaderSize, metadata.exif);
    add(kApp1, kXmpHeader, kXmpHeaderSize, metadata.xmp);

    // Rounds up: 65519 bytes fill one chunk, 65520 need two, and an empty profile gives none.
    const std::size_t chunks = (metadata.icc.size() + kIccChunk - 1) / kIccChunk;
    // The count has a single byte, so a larger profile is left out while the EXIF and XMP markers
    // stay.
    if (chunks > 255)
        return markers;
    for (std::size_t i = 0; i < chunks; ++i) {
        JpegMarker marker{kApp2, std::vector<BYTE>(kIccHeader, kIccHeader + sizeof kIccHeader)};
        marker.payload.push_back(BYTE(i + 1));
        marker.payload.push_back(BYTE(chunks));
        const auto from = metadata.icc.begin() + std::ptrdiff_t(i * kIccChunk);
        const auto to =
            metadata.icc.begin() + std::ptrdiff_t(std::min(metadata.icc.size(), (i + 1) * kIccChunk));
        marker.payload.insert(marker.payload.end(), from, to);
        markers.push_back(std::move(marker));
    }
    return markers;
}

std::vector<BYTE> UprightXmp(std::vector<BYTE> packet)
{
    // The property as an attribute (tiff:Orientation="6") or as an element
    // (<tiff:Orientation>6</tiff:Orientation>); the digit is replaced in place.
    static constexpr char kName[] = "tiff:Orientation";
    const std::size_t nameSize = sizeof kName - 1;
    auto space = [](BYTE b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; };
    // Every occurrence of the name is visited, and at least one byte must follow it.
    for (std::size_t at = 0; at + nameSize < packet.size(); ++at) {
        if (std::memcmp(packet.data() + at, kName, nameSize) != 0)
            continue;
        std::size_t i = at + nameSize;
        while (i < packet.size() && space(packet[i]))
            ++i;
        // The byte that must end the value: '<' for an element, or the same quote that opened an
        // attribute.
        BYTE close = '<';
        if (i < packet.size() && packet[i] == '=') {
            ++i;
            while (i < packet.size() && space(packet[i]))
                ++i;
            if (i >= packet.size() || (packet[i] != '"' && packet[i] != '\''))
                continue;
            close = packet[i];
        } else if (i >= packet.size() || packet[i] != '>') {
            continue;
        }
        ++i;
        // Only a lone digit from 1 to 8 directly before the closing byte is changed: "6" becomes
        // "1", while "16" or a value padded with spaces stays. The packet keeps its length.
        if (i + 1 < packet.size() && packet[i] >= '1' && packet[i] <= '8' && packet[i + 1] == close)
            packet[i] = '1';
    }
    return packet;
}
