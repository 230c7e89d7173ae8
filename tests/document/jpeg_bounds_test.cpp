// Files made to cost the decoder time or memory out of all proportion are refused:
// too many scans, libjpeg's own buffers past the memory cap, and scan data that stops
// long before the picture its header claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/gdi/gdi_objects.h"
#include "support/jpeg_files.h"
#include "support/temp_dir.h"

namespace {
struct Encoding {
    unsigned width = 16;
    unsigned height = 16;
    int components = 3;
    bool progressive = false;
    std::vector<jpeg_scan_info> scans; // a scan script of our own when not empty
    bool noise = true;                 // else flat grey, which codes in no time
};

std::vector<BYTE> EncodeNoise(const Encoding& e)
{
    std::mt19937 random(7);
    std::vector<BYTE> pixels(std::size_t(e.width) * e.height * e.components);
    for (BYTE& b : pixels)
        b = e.noise ? static_cast<BYTE>(random()) : 128;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = e.width;
    info.image_height = e.height;
    info.input_components = e.components;
    info.in_color_space = e.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // Every component at full resolution: the most coefficients per pixel.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (e.progressive)
        jpeg_simple_progression(&info);
    if (!e.scans.empty()) {
        info.scan_info = e.scans.data();
        info.num_scans = static_cast<int>(e.scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < e.height) {
        JSAMPROW row = pixels.data() + std::size_t(e.width) * e.components * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<BYTE> file(out, out + size);
    std::free(out);
    return file;
}

// The longest valid script: every bit of every coefficient of every component in a
// scan of its own (704 scans per component), or its first `count` scans. The DC bits of
// every component come first, so that any count past those is a valid script too.
std::vector<jpeg_scan_info> EveryBitItsOwnScan(int components, std::size_t count = SIZE_MAX)
{
    std::vector<jpeg_scan_info> scans;
    for (int k = 0; k < DCTSIZE2; ++k)
        for (int c = 0; c < components; ++c)
            for (int al = 10; al >= 0; --al) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = 1;
                scan.component_index[0] = c;
                scan.Ss = scan.Se = k;
                scan.Ah = al == 10 ? 0 : al + 1;
                scan.Al = al;
                scans.push_back(scan);
            }
    scans.resize(std::min(count, scans.size()));
    return scans;
}

bool Opens(const std::vector<BYTE>& file)
{
    TempDir dir;
    WriteBytes(dir.Path("f.jpg"), file);
    unsigned width = 0, height = 0;
    return ReadJpegFile(dir.Path("f.jpg"), width, height) != nullptr;
}

// The frame header's height, which follows its length and sample precision.
void ClaimHeight(std::vector<BYTE>& file, unsigned height)
{
    for (std::size_t i = 2; i + 7 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = static_cast<BYTE>(height >> 8);
            file[i + 6] = static_cast<BYTE>(height);
            return;
        }
    ADD_FAILURE() << "no frame header";
}

class CapGuard {
public:
    explicit CapGuard(std::size_t cap) : m_old(GetDibMemoryCap()) { SetDibMemoryCap(cap); }
    ~CapGuard() { SetDibMemoryCap(m_old); }

private:
    std::size_t m_old;
};
} // namespace

TEST(JpegBounds, FilesOfMoreScansThanAnyEncoderWritesAreRefused)
{
    Encoding grey;
    grey.components = 1;
    grey.scans = EveryBitItsOwnScan(1);
    EXPECT_TRUE(Opens(EncodeNoise(grey))) << "704 scans are allowed";
    Encoding colour;
    colour.scans = EveryBitItsOwnScan(3);
    EXPECT_FALSE(Opens(EncodeNoise(colour))) << "2112 scans are too many";
}

// The file without its last scan: cut at the last start-of-scan marker (inside scan data
// a 0xFF byte is always followed by 0), then the end-of-image marker.
std::vector<BYTE> WithoutTheLastScan(std::vector<BYTE> file)
{
    for (std::size_t i = file.size() - 2; i > 2; --i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) {
            file.resize(i);
            file.insert(file.end(), {0xFF, 0xD9});
            return file;
        }
    ADD_FAILURE() << "no scan";
    return file;
}

// At most 1000 scans, and for a big picture as many as make 3,000,000,000 pixels in all
// passes together: exactly at each bound the file opens, one scan past it it does not.
TEST(JpegBounds, TheScanLimitFallsWithThePicturesSize)
{
    struct Case {
        unsigned width, height;
        int components;
        std::size_t limit;
    };
    // 10,000,000 pixels: 300 scans.
    const Case cases[] = {{16, 16, 3, 1000}, {4000, 2500, 1, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Encoding e;
        e.width = c.width;
        e.height = c.height;
        e.components = c.components;
        e.noise = false;
        e.scans = EveryBitItsOwnScan(c.components, c.limit + 1);
        ASSERT_EQ(e.scans.size(), c.limit + 1);
        const std::vector<BYTE> past = EncodeNoise(e);
        EXPECT_FALSE(Opens(past)) << c.limit + 1 << " scans";
        EXPECT_TRUE(Opens(WithoutTheLastScan(past))) << c.limit << " scans";
    }
}

// A 400 x 400 picture of 480,000 bytes fits a cap of 1.2 MB; a progressive file of it
// also needs 960,000 bytes of coefficients, which do not.
TEST(JpegBounds, ProgressiveFileWhoseCoefficientsPassTheCapIsRefused)
{
    CapGuard cap(1'200'000);
    Encoding e;
    e.width = e.height = 400;
    EXPECT_TRUE(Opens(EncodeNoise(e)));
    e.progressive = true;
    EXPECT_FALSE(Opens(EncodeNoise(e)));
    e.width = e.height = 200;
    EXPECT_TRUE(Opens(EncodeNoise(e)));
}

TEST(JpegBounds, ScanDataEndingLongBeforeTheClaimedHeightIsRefused)
{
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        Encoding e;
        e.width = e.height = 64;
        e.progressive = progressive;
        std::vector<BYTE> file = EncodeNoise(e);
        ASSERT_TRUE(Opens(file));
        ClaimHeight(file, 6400);
        EXPECT_FALSE(Opens(file));
    }
}
