// CZoomTool: a tap on the picture changes nothing and returns to the last drawing
// tool; the zoom itself is chosen on the option picture.
#pragma once

#include "tools/tool.h"

class CToolSettings;

class CZoomTool : public CTool {
public:
    explicit CZoomTool(CToolSettings& settings) : m_settings(settings) {}

    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;

    CToolSettings& m_settings;
};
