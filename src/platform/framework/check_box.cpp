/*
 * Keeps one tick state, changes it by tap, Space or accessible action, and paints the box, tick
 * and label. User input goes through Toggle, which sets the state through SetCheck and then
 * notifies a parent dialog. Data exchange uses SetCheck directly, so filling a dialog from its
 * values sends no notification.
 */
#include "platform/framework/check_box.h"

#include <algorithm>

#include "platform/framework/bevel.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog.h"
#include "platform/framework/system_colors.h"

bool CCheckBox::Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id)
{
    m_strText = text;
    if (parent)
        m_crBackground = parent->m_crBackground;
    return CreateChild(parent, rect, id, true);
}

void CCheckBox::SetCheck(bool checked)
{
    if (m_bChecked == checked)
        return;
    m_bChecked = checked;
    Invalidate(true);
}

// The state changes before the dialog hears of it, so a handler that calls GetCheck reads the new
// value. A parent that is not a CDialog is told nothing.
void CCheckBox::Toggle()
{
    SetCheck(!m_bChecked);
    if (auto* dlg = dynamic_cast<CDialog*>(GetParent()))
        dlg->OnControlNotify(GetDlgCtrlID(), BN_CLICKED);
}

AccessibleState CCheckBox::GetAccessibleState() const
{
    AccessibleState st = CDialogControl::GetAccessibleState();
    st.focusable = true;
    st.checkable = true;
    st.checked = m_bChecked;
    return st;
}

bool CCheckBox::DoAccessibleAction(int part)
{
    if (part >= 0)
        return false;
    OnLButtonDown(0, CPoint());
    return true;
}

// Acts on the press itself, with no capture and no wait for the release.
void CCheckBox::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    Toggle();
}

void CCheckBox::OnKeyDown(UINT vk, UINT modifiers)
{
    if (vk == VK_SPACE && modifiers == 0)
        Toggle();
}

void CCheckBox::OnPaint(CDC* dc)
{
    FontScope font(dc, m_pFont);
    const int s = Scale();
    CRect r;
    GetClientRect(&r);
    // The box: 13 layout pixels square, centred on the line, sunken like an edit.
    const int side = std::min<int>(13 * s, r.Height());
    CRect box(r.left, r.top + (r.Height() - side) / 2, r.left + side, r.top + (r.Height() - side) / 2 + side);
    DrawBevel(dc, box, SysColors().shadow, SysColors().light, s);
    CRect inner = box;
    inner.DeflateRect(s, s);
    DrawBevel(dc, inner, SysColors().dark, m_crBackground, s);
    inner.DeflateRect(s, s);
    dc->FillSolidRect(&inner, SysColors().window);
    if (m_bChecked) {
        // A tick of three strokes, each s pixels thick.
        const int x0 = inner.left + 2 * s, y0 = inner.top + inner.Height() / 2 - s;
        // One column per step, falling for 3 * s and then rising. With s = 1 and an inner field 9
        // pixels square, columns 2 to 7 start at rows 3, 4, 5, 5, 4, 3; the right margin ends the
        // loop before i reaches 6.
        for (int i = 0; i < 7 * s && x0 + i < inner.right - s; ++i) {
            const int y = i < 3 * s ? y0 + i : y0 + 3 * s - (i - 3 * s) - 1;
            CRect stroke(x0 + i, y, x0 + i + 1, std::min<LONG>(y + 3 * s, inner.bottom - s));
            dc->FillSolidRect(&stroke, SysColors().windowText);
        }
    }
    CRect text(box.right + 4 * s, r.top, r.right, r.bottom);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(SysColors().windowText);
    dc->DrawText(m_strText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (GetFocus() == this) {
        // The focus dots follow the label's measured width, not the control's, and run only above
        // and below it.
        CRect ext(text.left, text.top, text.left + dc->GetTextExtent(m_strText).cx + 2 * s, text.bottom);
        ext.left -= s;
        for (int x = ext.left; x < ext.right; x += 2 * s) {
            CRect top(x, ext.top, x + s, ext.top + s), bottom(x, ext.bottom - s, x + s, ext.bottom);
            dc->FillSolidRect(&top, SysColors().windowText);
            dc->FillSolidRect(&bottom, SysColors().windowText);
        }
    }
}

// Saving copies the tick into value, otherwise value sets the tick. After an earlier failure, or
// when the id is not a check box, both stay as they were.
void DDX_Check(CDataExchange* dx, UINT id, bool& value)
{
    if (dx->Failed())
        return;
    auto* box = dynamic_cast<CCheckBox*>(dx->PrepareCtrl(id));
    if (!box)
        return;
    if (dx->m_bSaveAndValidate)
        value = box->GetCheck();
    else
        box->SetCheck(value);
}
