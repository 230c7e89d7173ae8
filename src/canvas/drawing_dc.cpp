// The canvas's drawing context and its copies onto other contexts. There are no
// palette devices here (no context reports RC_PALETTE), so no palette is ever
// selected or realised and m_pPrevPalette stays null.
#include "canvas/dib_section_lite.h"

CDC* CDIBSectionLite::GetDrawingDC(CDC* reference, bool selectPalette)
{
    ReleaseDrawingDC();
    if (!m_dc.CreateCompatibleDC(reference))
        return nullptr;
    // An empty canvas keeps the context's placeholder bitmap, so a caller that
    // draws without checking draws into nothing.
    if (m_hDib)
        m_hPrevBitmap = static_cast<HBITMAP>(m_dc.SelectObject(static_cast<HGDIOBJ>(m_hDib)));
    if (selectPalette && (m_dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) && !m_palette.GetSafeHandle())
        BuildPalette();
    m_pPrevPalette = nullptr;
    return &m_dc;
}

bool CDIBSectionLite::ReleaseDrawingDC()
{
    if (!m_dc.IsValid())
        return true;
    if (m_hPrevBitmap) {
        m_dc.SelectObject(static_cast<HGDIOBJ>(m_hPrevBitmap));
        m_hPrevBitmap = nullptr;
    }
    m_pPrevPalette = nullptr;
    return m_dc.DeleteDC();
}

bool CDIBSectionLite::DrawAt(CDC* target, int x, int y, bool forceBackground)
{
    if (IsEmpty() || !target)
        return false;
    CDC* source = GetDrawingDC(target, false);
    if (!source)
        return false;
    const bool ok = target->BitBlt(x, y, Width(), Height(), source, 0, 0, SRCCOPY);
    ReleaseDrawingDC();
    return ok;
}

bool CDIBSectionLite::DrawStretched(CDC* target, int x, int y, int width, int height, bool forceBackground)
{
    if (IsEmpty() || !target)
        return false;
    CDC* source = GetDrawingDC(target, false);
    if (!source)
        return false;
    const bool ok = target->StretchBlt(x, y, width, height, source, 0, 0, Width(), Height(), SRCCOPY);
    ReleaseDrawingDC();
    return ok;
}
