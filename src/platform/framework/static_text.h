// CStaticText: a static control showing its window text, left-aligned and wrapped at
// words.
#pragma once

#include "platform/framework/dialog_control.h"

class CStaticText : public CDialogControl {
public:
    bool Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id);
    void OnPaint(CDC* dc) override;
};
