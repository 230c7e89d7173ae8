/*
 * Runs a modal dialog from its template. DoModal settles scale, font and dialog units, makes the
 * window and controls, then stays in the window system's loop until EndDialog sets m_bEnded, and
 * finally tears down and gives the focus back. Keys become commands in TranslateAccelerator, and
 * OnCommand leads to OnOK or OnCancel; OnOK ends the dialog only if UpdateData accepts every
 * value. The font and base units must be set before ShownTemplate and MapDialogRect, which measure
 * with them.
 */
#include "platform/framework/dialog.h"

#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/button.h"
#include "platform/framework/check_box.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/modal_scope.h"
#include "platform/framework/static_text.h"
#include "platform/framework/window_system.h"

namespace {
bool Contains(CWnd* root, CWnd* wnd)
{
    if (root == wnd)
        return true;
    for (CWnd* c : root->Children())
        if (Contains(c, wnd))
            return true;
    return false;
}

bool StillExists(CWnd* wnd)
{
    // Compares addresses against the live window trees and never dereferences `wnd`, so it can be
    // asked about a window that is already gone.
    for (CWnd* top : FrameworkState::Get().topLevels)
        if (Contains(top, wnd))
            return true;
    return false;
}

int g_dialogScale = 1;
} // namespace

void SetDialogScale(int scale)
{
    g_dialogScale = std::clamp(scale, 1, 8);
}

int DialogScale()
{
    return g_dialogScale;
}

DialogMetrics DialogMetricsFor(int pointSize, int scale)
{
    // The template's point size at 96 dots per inch times the scale, in the face of the
    // system font.
    DialogMetrics m{};
    if (auto* system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))
        m.font = system->lf;
    // A negative height asks for character height rather than cell height. Adding 36 rounds to the
    // nearest pixel: 8 points at scale 1 give (768 + 36) / 72 = 11.
    m.font.lfHeight = -((pointSize * 96 * std::max(1, scale) + 36) / 72);
    CFont font;
    font.CreateFontIndirect(&m.font);
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    HGDIOBJ old = measure.SelectObject(font.GetSafeHandle());
    TEXTMETRIC tm;
    measure.GetTextMetrics(&tm);
    const LONG letters = measure.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx;
    measure.SelectObject(old);
    // The average letter width rounded up, not to the nearest: a text of n average
    // letters then always fits in 4 n dialog units.
    m.baseUnits = CSize(std::max<LONG>(1, (letters + 51) / 52), std::max<LONG>(1, tm.tmHeight));
    return m;
}

int CDialogControl::Scale() const
{
    if (auto* dialog = dynamic_cast<const CDialog*>(GetParent()))
        return dialog->Scale();
    return DialogScale();
}

CDialog::CDialog(UINT templateId, CWnd* owner) : m_nIDTemplate(templateId), m_pOwner(owner) {}

CDialog::~CDialog()
{
    // The controls go before the window that holds them.
    m_tabStops.clear();
    m_controls.clear();
}

void CDialog::MapDialogRect(RECT* rect) const
{
    // Edges are mapped, not widths, so controls that touch in dialog units still touch in pixels.
    // With base units of 6 by 13, x = 50 gives (300 + 2) / 4 = 75 and y = 14 gives (182 + 4) / 8 =
    // 23.
    auto mapX = [&](LONG v) { return (v * m_baseUnits.cx + 2) / 4; };
    auto mapY = [&](LONG v) { return (v * m_baseUnits.cy + 4) / 8; };
    rect->left = mapX(rect->left);
    rect->right = mapX(rect->right);
    rect->top = mapY(rect->top);
    rect->bottom = mapY(rect->bottom);
}

bool CDialog::CreateControls(const DialogTemplate& tmpl)
{
    for (const DialogItem& item : tmpl.items) {
        CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
        MapDialogRect(&r);
        // A custom control bypasses the rest of the loop: it gets no SetFont call here and no
        // place in m_tabStops or m_controls.
        if (CWnd* custom = CreateCustomControl(item, r)) {
            if (!custom->IsCreated())
                return false;
            continue;
        }
        bool made = false;
        switch (item.kind) {
        case DialogItemKind::Static: {
            auto ctrl = std::make_unique<CStaticText>();
            made = ctrl->Create(item.text, r, this, item.id, item.style);
            m_controls.push_back(std::move(ctrl));
            break;
        }
        case DialogItemKind::Edit: {
            auto ctrl = std::make_unique<CEdit>();
            made = ctrl->Create(item.style, r, this, item.id);
            // The template's text is no change to report.
            ctrl->CWnd::SetWindowText(item.text);
            // m_tabStops holds plain pointers to controls that m_controls owns, so it must be
            // cleared first. Statics are left out, as they take no focus from Tab.
            m_tabStops.push_back(ctrl.get());
            m_controls.push_back(std::move(ctrl));
            break;
        }
        case DialogItemKind::CheckBox: {
            auto ctrl = std::make_unique<CCheckBox>();
            made = ctrl->Create(item.text, r, this, item.id);
            m_tabStops.push_back(ctrl.get());
            m_controls.push_back(std::move(ctrl));
            break;
        }
        case DialogItemKind::Button:
        case DialogItemKind::DefaultButton: {
            auto ctrl = std::make_unique<CButton>();
            made = ctrl->Create(item.text, item.kind == DialogItemKind::DefaultButton, r, this, item.id);
            m_tabStops.push_back(ctrl.get());
            m_controls.push_back(std::move(ctrl));
            break;
        }
        }
        // The control is already in m_controls even if its creation failed, so the normal teardown
        // frees it.
        if (!made)
            return false;
        m_controls.back()->SetFont(&m_font);
    }
    return true;
}

int CDialog::DoModal()
{
    if (!FindDialogTemplate(m_nIDTemplate) || IsCreated())
        return -1;
    if (!m_pOwner)
        m_pOwner = AfxGetMainWnd();

    // The screen's scale, or a smaller one where the dialog would not fit the screen at
    // it (a small screen at a high ratio): buttons off the screen cannot be pressed.
    IWindowSystem* ws = Framework::WindowSystem();
    const CSize screen = ws ? ws->ScreenSize() : CSize(0, 0);
    CRect size;
    DialogTemplate shown;
    // Each pass rebuilds font, units and template, because translated words widen the template
    // according to the font. A dialog 470 pixels wide at scale 3 needs 470 + 24 = 494 and misses a
    // 480 pixel screen, so scale 2 is tried next. Scale 1 is taken whether it fits or not, also
    // when there is no window system and the screen counts as 0 by 0.
    for (m_nScale = DialogScale();; --m_nScale) {
        const DialogMetrics metrics =
            DialogMetricsFor(FindDialogTemplate(m_nIDTemplate)->pointSize, m_nScale);
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&metrics.font);
        m_baseUnits = metrics.baseUnits;
        shown = ShownTemplate(m_nIDTemplate);
        size = CRect(0, 0, shown.cx, shown.cy);
        MapDialogRect(&size);
        // Room for the window manager's frame and title bar.
        const bool fits =
            size.Width() + 8 * m_nScale <= screen.cx && size.Height() + 40 * m_nScale <= screen.cy;
        if (m_nScale <= 1 || fits)
            break;
    }
    const DialogTemplate* tmpl = &shown;
    CRect ownerClient;
    if (m_pOwner)
        m_pOwner->GetClientRect(&ownerClient);
    // Only the window grows; the controls keep the places the template gives them.
    if (m_bFullScreen && m_pOwner)
        size = ownerClient;
    if (!CreateTopLevel(tmpl->caption, size.Width(), size.Height()))
        return -1;
    if (m_pOwner)
        m_ptScreenOrigin = CPoint(m_pOwner->m_ptScreenOrigin.x + (ownerClient.Width() - size.Width()) / 2,
                                  m_pOwner->m_ptScreenOrigin.y + (ownerClient.Height() - size.Height()) / 2);
    // Reset on each run, so the same object can be shown again. IDCANCEL stands if the loop
    // returns without EndDialog.
    m_bEnded = false;
    m_nResult = IDCANCEL;
    m_pFocusBefore = GetFocus();
    if (!CreateControls(*tmpl)) {
        DestroyWindow();
        RestoreFocus();
        return -1;
    }
    // OnInitDialog may already have ended the dialog, hence the tests of m_bEnded here and before
    // the loop. If it returns false, the focus stays where it put it.
    if (OnInitDialog() && !m_tabStops.empty() && !m_bEnded)
        GotoDlgCtrl(m_tabStops.front());
    if (!m_bEnded) {
        ShowWindow(SW_SHOW);
        ModalScope modal;
        if (ws)
            ws->RunModalLoop([this] { return m_bEnded; });
    }
    m_tabStops.clear();
    m_controls.clear();
    DestroyWindow();
    // Comes after DestroyWindow, so that StillExists no longer finds this dialog's windows.
    RestoreFocus();
    return m_nResult;
}

void CDialog::RestoreFocus()
{
    CWnd* before = m_pFocusBefore;
    m_pFocusBefore = nullptr;
    // If the earlier window is gone, the owner gets the focus only when no other window has it.
    if (before && StillExists(before))
        before->SetFocus();
    else if (GetFocus() == nullptr && m_pOwner && StillExists(m_pOwner))
        m_pOwner->SetFocus();
}

void CDialog::EndDialog(int result)
{
    // Only records the result. The window and controls live on until the modal loop sees m_bEnded,
    // so code after this call can still use them.
    m_nResult = result;
    m_bEnded = true;
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

bool CDialog::OnInitDialog()
{
    // Fills the controls from the fields; an override that does not call this version must do so
    // itself.
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* ctrl)
{
    if (!ctrl)
        return;
    ctrl->SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(ctrl))
        edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl(bool previous)
{
    if (m_tabStops.empty())
        return;
    auto it = std::find(m_tabStops.begin(), m_tabStops.end(), GetFocus());
    std::size_t n = m_tabStops.size();
    // With three stops, forward from index 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 2) %
    // 3 = 2. If the focus is on none of them, the starting index is picked so that forward lands
    // on the first stop and back on the last.
    std::size_t at =
        it == m_tabStops.end() ? (previous ? 0 : n - 1) : static_cast<std::size_t>(it - m_tabStops.begin());
    GotoDlgCtrl(m_tabStops[(at + (previous ? n - 1 : 1)) % n]);
}

CWnd* CDialog::GetDefaultButton() const
{
    for (CWnd* c : m_tabStops)
        if (auto* b = dynamic_cast<CButton*>(c); b && b->IsDefault())
            return b;
    return nullptr;
}

bool CDialog::OnCommand(UINT id, long lParam)
{
    // Commands that arrive after the end are swallowed, so a second press cannot change the
    // result.
    if (m_bEnded)
        return true;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return CWnd::OnCommand(id, lParam);
}

bool CDialog::TranslateAccelerator(UINT vk, UINT modifiers)
{
    if (vk == VK_TAB && (modifiers & ~MOD_SHIFT) == 0) {
        NextDlgCtrl((modifiers & MOD_SHIFT) != 0);
        return true;
    }
    if (vk == VK_ESCAPE && modifiers == 0) {
        OnCommand(IDCANCEL, 0);
        return true;
    }
    if (vk == VK_RETURN && modifiers == 0) {
        // A multi-line field takes Return as a line break.
        if (auto* edit = dynamic_cast<CEdit*>(GetFocus());
            edit && (edit->GetStyle() & ES_MULTILINE) && Contains(this, edit))
            return false;
        // A focused push button answers for itself; otherwise the default button does.
        auto* focused = dynamic_cast<CButton*>(GetFocus());
        // Return on a focused Cancel button therefore cancels. A button in another window is
        // ignored, and without a default button the command is IDOK.
        CWnd* button = focused && Contains(this, focused) ? focused : GetDefaultButton();
        OnCommand(button ? button->GetDlgCtrlID() : IDOK, 0);
        return true;
    }
    return false;
}
