// A photo's metadata in the whole program: it stays with the document through the image
// commands and Undo and is saved with it; a new picture or a BMP carries none.
#include "app/files_fixture.h"
#include "document/exif_fixture.h"
#include "document/jpeg_test_support.h"
#include "ids/daubery_ids.h"

namespace {

// Compares the three blocks byte for byte, so a block that was rewritten or reordered counts as
// different.
bool SameMetadata(const PictureMetadata& a, const PictureMetadata& b)
{
    return a.exif == b.exif && a.icc == b.icc && a.xmp == b.xmp;
}

class PhotoMetadata : public FilesFixture {
protected:
    // The texts become one dialog answer, queued before the command because the dialog opens while
    // OnCommand runs. Without texts nothing is queued, so no stray answer waits for a later
    // dialog.
    void Issue(UINT id, std::vector<std::pair<UINT, std::string>> texts = {})
    {
        DialogAnswer answer;
        answer.texts = std::move(texts);
        if (!answer.texts.empty())
            Ws()->QueueDialogAnswer(std::move(answer));
        Frame()->OnCommand(id, 0);
    }
    // The APP1 payloads of a saved JPEG file.
    std::vector<std::vector<BYTE>> App1(const std::string& path)
    {
        // 0xE1 is the APP1 marker. Exif and XMP both use it, so a file with both yields two
        // payloads; the ICC profile is stored under another marker.
        return JpegSegments(ReadBytes(path))[0xE1];
    }
};

TEST_F(PhotoMetadata, StaysThroughImageCommandsAndUndoAndIsSaved)
{
    // Nine by five pixels of three bytes each. The values wrap at 256, for example byte 7 is 259 -
    // 256 = 3.
    std::vector<BYTE> rgb(9 * 5 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = BYTE(i * 37);
    ASSERT_EQ(WriteJpegFile(File("plain.jpg"), rgb.data(), 9, 5, 90), 1);
    std::vector<BYTE> segments = ExifSegment(MakeExif(true, 8).bytes);
    // The 500-byte profile is cut at 300 bytes, so opening has to join the pieces to get the 500
    // checked below.
    const std::vector<BYTE> xmp = XmpSegment("<x:xmpmeta/>"),
                            icc = IccSegments(std::vector<BYTE>(500, 7), 300);
    segments.insert(segments.end(), xmp.begin(), xmp.end());
    segments.insert(segments.end(), icc.begin(), icc.end());
    WriteBytes(File("photo.jpg"), WithSegments(ReadBytes(File("plain.jpg")), segments));

    ASSERT_EQ(Run("", "start \"" + File("photo.jpg") + "\""), 0) << err.str();
    // The stored image is 9 by 5; its Exif orientation makes it open turned by a quarter, with the
    // sides swapped.
    EXPECT_EQ(Doc()->m_picture.Width(), 5);
    EXPECT_EQ(Doc()->m_picture.Height(), 9);
    const PictureMetadata opened = Doc()->m_metadata;
    ASSERT_FALSE(opened.exif.empty());
    ASSERT_FALSE(opened.xmp.empty());
    ASSERT_EQ(opened.icc.size(), 500u);

    Issue(ID_IMAGE_FLIP_H);
    Issue(ID_IMAGE_FLIP_V);
    // Stretching takes the width from 5 to 10. The attributes then set 12, so the single Undo
    // below must return to 10, not to 5.
    Issue(ID_IMAGE_STRETCH, {{IDC_STRETCH_HORIZONTAL, "200"}, {IDC_STRETCH_VERTICAL, "50"}});
    Issue(ID_IMAGE_ATTRIBUTES, {{IDC_ATTR_WIDTH, "12"}, {IDC_ATTR_HEIGHT, "3"}});
    EXPECT_EQ(Doc()->m_picture.Width(), 12);
    Issue(ID_EDIT_UNDO);
    EXPECT_EQ(Doc()->m_picture.Width(), 10);
    EXPECT_TRUE(SameMetadata(Doc()->m_metadata, opened));
    ASSERT_TRUE(Doc()->OnSaveDocument(File("edited.jpg")));
    std::vector<std::vector<BYTE>> saved = App1(File("edited.jpg"));
    ASSERT_EQ(saved.size(), 2u);
    // A saved Exif payload starts with the six-byte identifier "Exif" and two zero bytes, which
    // the document's own block does not include.
    EXPECT_TRUE(std::equal(opened.exif.begin(), opened.exif.end(), saved[0].begin() + 6));

    // File New and a BMP drop it: their saves are what a picture without metadata gives.
    Ws()->QueueMessageAnswer(IDNO);
    Issue(ID_FILE_NEW);
    EXPECT_TRUE(Doc()->m_metadata.Empty());
    ASSERT_TRUE(Doc()->OnSaveDocument(File("new.jpg")));
    EXPECT_TRUE(App1(File("new.jpg")).empty());
    WriteSolidBmp(File("plain.bmp"), 6, 6, RGB(1, 2, 3));
    // The photo is opened again so that there is metadata to lose; otherwise the check after the
    // BMP would pass trivially.
    ASSERT_EQ(Run("", "start \"" + File("photo.jpg") + "\""), 0) << err.str();
    ASSERT_FALSE(Doc()->m_metadata.Empty());
    ASSERT_TRUE(Doc()->OnOpenDocument(File("plain.bmp")));
    EXPECT_TRUE(Doc()->m_metadata.Empty());
}

} // namespace
