// The selection and text tools. The frame they drag out, its piece and the text box
// belong to the view, whose clipboard commands and undo work on them too, so their
// gestures run the view's own tracking.
#pragma once

#include "tools/tool.h"

class CDauberyView;

class CSelectTool : public CTool {
public:
    explicit CSelectTool(CDauberyView& view) : m_view(view) {}

    // Drags out a new frame, or moves or resizes the present one.
    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;

    CDauberyView& m_view;
};

class CTextTool : public CTool {
public:
    explicit CTextTool(CDauberyView& view) : m_view(view) {}

    // Drags out the box and opens its edit control.
    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;

    CDauberyView& m_view;
};
