// CFillTool: flood-fills the region under the tap with the foreground colour, at once.
#pragma once

#include "tools/tool.h"

class CToolSettings;

class CFillTool : public CTool {
public:
    explicit CFillTool(const CToolSettings& settings) : m_settings(settings) {}

    // Begins the change, names each run to the history as it fills, and marks the document even when nothing
    // changes colour; reports the whole picture.
    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;

    const CToolSettings& m_settings;
};
