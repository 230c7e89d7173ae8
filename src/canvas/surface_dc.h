// A memory drawing context with some canvas's bitmap selected, for reading a
// canvas through the raster layer without touching that canvas's own context.
#pragma once

#include "canvas/dib_section_lite.h"

class SurfaceDC {
public:
    explicit SurfaceDC(const CDIBSectionLite& canvas)
    {
        if (canvas.m_hDib && m_dc.CreateCompatibleDC(nullptr)) {
            m_previous = m_dc.SelectObject(static_cast<HGDIOBJ>(canvas.m_hDib));
            m_ok = true;
        }
    }
    ~SurfaceDC()
    {
        if (m_dc.IsValid()) {
            if (m_previous)
                m_dc.SelectObject(m_previous);
            m_dc.DeleteDC();
        }
    }
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;

    CDC* Get() { return m_ok ? &m_dc : nullptr; }

private:
    CDC m_dc;
    HGDIOBJ m_previous = nullptr;
    bool m_ok = false;
};
