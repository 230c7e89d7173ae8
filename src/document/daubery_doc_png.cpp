// The document's PNG operations.
#include "document/daubery_doc.h"
#include "document/png_adapter.h"
#include "platform/framework/message_box.h"

// On failure the document is left with an empty picture and cleared metadata, and the user has
// been told which stage failed.
bool CDauberyDoc::LoadPng(const std::string& path)
{
    m_metadata.Clear();
    DecodedBitmap decoded;
    bool pictureFailed = false;
    // The flag separates a picture that could not be set up from a file that could not be read.
    if (!DecodePngFileInto(path, m_picture, decoded, &pictureFailed)) {
        m_picture.Reset();
        ReportOpenFailure(path, pictureFailed ? "Load Error" : "Read Error");
        return false;
    }
    int orientation = 1;
    TakePngExif(decoded.exif, m_metadata, orientation);
    m_metadata.icc = std::move(decoded.icc);
    if (!m_picture.Orient(orientation)) {
        m_picture.Reset();
        m_metadata.Clear();
        ReportOpenFailure(path, "Load Error");
        return false;
    }
    return true;
}

int CDauberyDoc::SavePng(const std::string& path)
{
    PngSource source;
    source.header = &m_picture.m_info.bmiHeader;
    source.colors = m_picture.m_info.bmiColors;
    source.colorCount = m_picture.m_nColorCount;
    source.bits = m_picture.m_pBits;
    source.icc = &m_metadata.icc;
    // The source only borrows the picture's memory, so an empty picture must stop here, before the
    // writer sees its pointers.
    bool ok = !m_picture.IsEmpty() && WritePngFile(path, source);
    if (!ok)
        AfxMessageBox("Write Error");
    return ok ? 1 : 0;
}
