// The quality an opened JPEG's tables show: ImageMagick's reading of them, for files
// of other encoders as for our own, and what a save of the picture then writes.
#include <algorithm>
#include <array>
#include <cstdio>

#include <gtest/gtest.h>

#include <jpeglib.h>

#include "document/daubery_doc.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "document/jpeg_quality.h"
#include "message_recorder.h"
#include "support/temp_dir.h"

namespace {

JpegQuantTable Flat(unsigned value)
{
    JpegQuantTable table;
    table.fill(value);
    return table;
}

JpegQuantTable Times(JpegQuantTable table, double factor)
{
    for (unsigned& v : table)
        v = std::clamp(static_cast<unsigned>(v * factor + 0.5), 1u, 255u);
    return table;
}

// A 16 x 16 colour file quantised by the two tables, as an encoder with tables of its
// own writes it.
void WriteWithTables(const std::string& path, const JpegQuantTable& luminance,
                     const JpegQuantTable& chrominance)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_stdio_dest(&info, file);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_add_quant_table(&info, 0, luminance.data(), 100, TRUE);
    jpeg_add_quant_table(&info, 1, chrominance.data(), 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPLE row[48];
    for (int y = 0; y < 16; ++y) {
        for (int i = 0; i < 48; ++i)
            row[i] = static_cast<JSAMPLE>(i * 7 + y * 13);
        JSAMPROW rows[] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

int QualityOf(const std::string& path)
{
    CDIBSectionLiteEx picture;
    PictureMetadata metadata;
    SaveOptions options;
    std::string reason;
    EXPECT_TRUE(JpegFormat().Read(path, picture, metadata, options, reason)) << path;
    return options.quality;
}

// The expected values are what ImageMagick 6.9.11's `identify -format %Q` said of each
// file when the test was written.
TEST(JpegQuality, FilesOpenWithTheQualityImageMagickReadsInTheirTables)
{
    TempDir dir;
    WriteWithTables(dir.Path("flat2.jpg"), Flat(2), Flat(2));
    WriteWithTables(dir.Path("flat40.jpg"), Flat(40), Flat(40));
    WriteWithTables(dir.Path("mixed.jpg"), ScaledJpegTable(0, 90), ScaledJpegTable(1, 60));
    WriteWithTables(dir.Path("finer.jpg"), Times(ScaledJpegTable(0, 50), 0.3),
                    Times(ScaledJpegTable(1, 50), 0.3));
    WriteWithTables(dir.Path("lumonly.jpg"), ScaledJpegTable(0, 30), Flat(1));
    struct Case {
        std::string path;
        int imageMagick;
    } cases[] = {
        {TestData("jpeg/testorig.jpg"), 75}, {TestData("jpeg/testimggray.jpg"), 75},
        {TestData("jpeg/testprog.jpg"), 75}, {TestData("jpeg/pil_sample_cmyk.jpg"), 99},
        {dir.Path("flat2.jpg"), 99},         {dir.Path("flat40.jpg"), 68},
        {dir.Path("mixed.jpg"), 72},         {dir.Path("finer.jpg"), 85},
        {dir.Path("lumonly.jpg"), 56},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QualityOf(c.path), c.imageMagick, 1) << c.path;
}

// ImageMagick gives no estimate for coarse tables unlike the IJG ones; the quality
// whose tables weigh the same is taken, not the best.
TEST(JpegQuality, CoarseTablesOfAnotherShapeTakeTheQualityOfTheSameWeight)
{
    TempDir dir;
    WriteWithTables(dir.Path("coarse.jpg"), Times(ScaledJpegTable(0, 50), 1.5),
                    Times(ScaledJpegTable(1, 50), 1.5));
    EXPECT_NEAR(QualityOf(dir.Path("coarse.jpg")), 33, 1);
    EXPECT_EQ(EstimateJpegQuality({}), 0);
}

// Our own files at every kind of quality, the IJG scaling's two branches and both
// ends, read back exactly; a save of the opened picture writes that quality again,
// while a picture from any other file is saved at 100.
TEST(JpegQuality, AnOpenedJpegSavesAtItsOwnQuality)
{
    MessageRecorder recorder;
    TempDir dir;
    CDauberyDoc doc;
    for (int quality : {1, 7, 25, 49, 50, 51, 85, 99, 100}) {
        SCOPED_TRACE(quality);
        const std::string source = dir.Path("q.jpg");
        std::array<JpegQuantTable, 2> tables = {ScaledJpegTable(0, quality), ScaledJpegTable(1, quality)};
        WriteWithTables(source, tables[0], tables[1]);
        EXPECT_EQ(EstimateJpegQuality(tables), quality);
        ASSERT_TRUE(doc.ReadPicture(JpegFormat(), source));
        EXPECT_EQ(doc.m_saveOptions.quality, quality);
        ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("again.jpg")), 1);
        EXPECT_EQ(QualityOf(dir.Path("again.jpg")), quality);
    }
    ASSERT_TRUE(doc.ReadPicture(PngFormat(), TestData("pngsuite/basn2c08.png")));
    EXPECT_EQ(doc.m_saveOptions.quality, 0);
    ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("from-png.jpg")), 1);
    EXPECT_EQ(QualityOf(dir.Path("from-png.jpg")), 100);
    ASSERT_TRUE(doc.ReadPicture(JpegFormat(), dir.Path("again.jpg")));
    doc.DeleteContents();
    EXPECT_EQ(doc.m_saveOptions.quality, 0);
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
