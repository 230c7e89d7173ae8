// Small EXIF blocks laid out by hand, in either byte order, with the offsets of the
// fields the tests change; and the segments to put them into a JPEG file.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

class TiffBytes {
public:
    explicit TiffBytes(bool little) : m_little(little) {}

    std::size_t Size() const { return bytes.size(); }
    void U8(unsigned v) { bytes.push_back(BYTE(v)); }
    void U16(unsigned v)
    {
        bytes.resize(bytes.size() + 2);
        Put16(bytes.size() - 2, v);
    }
    void U32(unsigned v)
    {
        bytes.resize(bytes.size() + 4);
        Put32(bytes.size() - 4, v);
    }
    void Text(const std::string& s)
    {
        for (char c : s)
            bytes.push_back(BYTE(c));
    }
    void Put16(std::size_t at, unsigned v)
    {
        bytes[at + (m_little ? 0 : 1)] = BYTE(v);
        bytes[at + (m_little ? 1 : 0)] = BYTE(v >> 8);
    }
    void Put32(std::size_t at, unsigned v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + (m_little ? i : 3 - i)] = BYTE(v >> (8 * i));
    }
    unsigned Get16(std::size_t at) const
    {
        return m_little ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1];
    }
    // One 12-byte directory entry; returns the offset of its value slot.
    std::size_t Entry(unsigned tag, unsigned type, unsigned count, unsigned value)
    {
        U16(tag);
        U16(type);
        U32(count);
        const std::size_t slot = Size();
        U32(0);
        if (type == 3 && count == 1)
            Put16(slot, value);
        else
            Put32(slot, value);
        return slot;
    }

    std::vector<BYTE> bytes;

private:
    bool m_little;
};

// A camera-like block:
//   8    IFD0: Orientation, Make -> text, ExifIFD -> Exif directory; link -> IFD1
//        Make text, then the Exif directory: DateTimeOriginal -> text, MakerNote -> bytes
//        IFD1: JPEGInterchangeFormat -> thumbnail, its length; then the thumbnail bytes
// With `thumbnailFirst` the thumbnail directory and image sit before the Exif
// directory, so they cannot simply be cut off the end.
struct ExifFixture {
    std::vector<BYTE> bytes;
    bool little = true;
    std::size_t orientationAt = 0; // value slot of the Orientation entry
    std::size_t ifd0LinkAt = 0;    // IFD0's link to the next directory
    std::size_t exifLinkAt = 0;    // value slot of the ExifIFD entry
    std::size_t ifd1At = 0;
    std::size_t thumbnailAt = 0;
    std::size_t thumbnailSize = 0;
};

inline ExifFixture MakeExif(bool little, int orientation, bool thumbnail = true, bool thumbnailFirst = false)
{
    TiffBytes t(little);
    ExifFixture f;
    f.little = little;
    t.Text(little ? "II" : "MM");
    t.U16(42);
    t.U32(8);
    t.U16(3);
    f.orientationAt = t.Entry(0x0112, 3, 1, unsigned(orientation));
    const std::size_t makeSlot = t.Entry(0x010F, 2, 8, 0);
    f.exifLinkAt = t.Entry(0x8769, 4, 1, 0);
    f.ifd0LinkAt = t.Size();
    t.U32(0);
    t.Put32(makeSlot, unsigned(t.Size()));
    t.Text(std::string("TestCam", 8));

    auto addThumbnail = [&] {
        f.ifd1At = t.Size();
        t.Put32(f.ifd0LinkAt, unsigned(f.ifd1At));
        t.U16(2);
        const std::size_t offsetSlot = t.Entry(0x0201, 4, 1, 0);
        t.Entry(0x0202, 4, 1, 24);
        t.U32(0);
        f.thumbnailAt = t.Size();
        f.thumbnailSize = 24;
        t.Put32(offsetSlot, unsigned(f.thumbnailAt));
        for (int i = 0; i < 24; ++i)
            t.U8(0xA0 + i);
    };
    if (thumbnail && thumbnailFirst)
        addThumbnail();

    t.Put32(f.exifLinkAt, unsigned(t.Size()));
    t.U16(2);
    const std::size_t dateSlot = t.Entry(0x9003, 2, 20, 0);
    const std::size_t noteSlot = t.Entry(0x927C, 7, 10, 0);
    t.U32(0);
    t.Put32(dateSlot, unsigned(t.Size()));
    t.Text(std::string("2024:05:06 07:08:09", 20));
    t.Put32(noteSlot, unsigned(t.Size()));
    t.Text("NOTE\x01\x02\x03\x04\x05\x06");

    if (thumbnail && !thumbnailFirst)
        addThumbnail();
    f.bytes = t.bytes;
    return f;
}

// What the upright block must be: orientation 1, no link to the thumbnail directory,
// the thumbnail cut off the end or, when it sits inside, blanked.
inline std::vector<BYTE> ExpectedUpright(const ExifFixture& f)
{
    TiffBytes t(f.little);
    t.bytes = f.bytes;
    t.Put16(f.orientationAt, 1);
    t.Put32(f.ifd0LinkAt, 0);
    if (f.ifd1At == 0)
        return t.bytes;
    if (f.thumbnailAt + f.thumbnailSize == t.bytes.size()) {
        t.bytes.resize(f.ifd1At);
    } else {
        for (std::size_t i = f.ifd1At; i < f.thumbnailAt + f.thumbnailSize; ++i)
            t.bytes[i] = 0;
    }
    return t.bytes;
}

// A JPEG segment: marker, big-endian length, payload.
inline std::vector<BYTE> Segment(int marker, const std::string& header, const std::vector<BYTE>& body)
{
    const std::size_t length = header.size() + body.size() + 2;
    std::vector<BYTE> s{0xFF, BYTE(marker), BYTE(length >> 8), BYTE(length)};
    for (char c : header)
        s.push_back(BYTE(c));
    s.insert(s.end(), body.begin(), body.end());
    return s;
}

inline std::vector<BYTE> ExifSegment(const std::vector<BYTE>& tiff)
{
    return Segment(0xE1, std::string("Exif\0\0", 6), tiff);
}

inline std::vector<BYTE> XmpSegment(const std::string& packet)
{
    return Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29),
                   std::vector<BYTE>(packet.begin(), packet.end()));
}

// The profile split into APP2 chunks of at most `chunk` bytes, numbered from 1.
inline std::vector<BYTE> IccSegments(const std::vector<BYTE>& profile, std::size_t chunk)
{
    std::vector<BYTE> out;
    const std::size_t count = (profile.size() + chunk - 1) / chunk;
    for (std::size_t i = 0; i < count; ++i) {
        std::string header("ICC_PROFILE\0", 12);
        header += char(i + 1);
        header += char(count);
        const std::size_t end = std::min(profile.size(), (i + 1) * chunk);
        std::vector<BYTE> s = Segment(0xE2, header,
                                      std::vector<BYTE>(profile.begin() + std::ptrdiff_t(i * chunk),
                                                        profile.begin() + std::ptrdiff_t(end)));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

// A JPEG file with `segments` put right after its start-of-image marker.
inline std::vector<BYTE> WithSegments(const std::vector<BYTE>& jpeg, const std::vector<BYTE>& segments)
{
    std::vector<BYTE> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segments.begin(), segments.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}
