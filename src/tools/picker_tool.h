// CPickerTool: the colour picker. Takes the colour under the point where the stylus is
// lifted as the foreground colour, then returns to the last drawing tool.
#pragma once

#include "tools/tool.h"

class CToolSettings;

class CPickerTool : public CTool {
public:
    explicit CPickerTool(CToolSettings& settings) : m_settings(settings) {}

    // Only captures the stylus: the colour is read where it is lifted.
    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;
    CRect& OnRelease(CRect& dirty, CToolHost& host, CPoint window) override;

    CToolSettings& m_settings;
};
