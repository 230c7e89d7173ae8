// CDialogControl: a control of a dialog, drawn in the dialog's font.
#pragma once

#include "platform/framework/wnd.h"

class CDialogControl : public CWnd {
public:
    // The font is the dialog's; null means the system font.
    void SetFont(CFont* font)
    {
        m_pFont = font;
        Invalidate(true);
    }
    CFont* GetFont() const { return m_pFont; }
    // Device pixels per layout pixel: the scale of the dialog holding the control, else
    // the one dialogs open at now.
    int Scale() const;

protected:
    // Selects the control's font into `dc` for the lifetime of this object.
    class FontScope {
    public:
        FontScope(CDC* dc, CFont* font)
            : m_dc(dc), m_old(font ? dc->SelectObject(font->GetSafeHandle()) : nullptr)
        {
        }
        ~FontScope()
        {
            if (m_old)
                m_dc->SelectObject(m_old);
        }
        FontScope(const FontScope&) = delete;
        FontScope& operator=(const FontScope&) = delete;

    private:
        CDC* m_dc;
        HGDIOBJ m_old;
    };

    CFont* m_pFont = nullptr;
};
