// The document's PNG operations.
#include "document/daubery_doc.h"
#include "document/png_adapter.h"
#include "platform/framework/message_box.h"

bool CDauberyDoc::LoadPng(const std::string& path)
{
    DecodedBitmap decoded;
    if (!DecodePngFile(path, decoded)) {
        m_picture.Reset();
        AfxMessageBox("Read Error");
        return false;
    }
    if (!m_picture.CreateFromInfo(&decoded.info, decoded.rows.data())) {
        AfxMessageBox("Load Error");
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
    bool ok = !m_picture.IsEmpty() && WritePngFile(path, source);
    if (!ok)
        AfxMessageBox("Write Error");
    return ok ? 1 : 0;
}
