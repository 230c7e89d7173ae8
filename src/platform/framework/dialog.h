// CDialog: a modal dialog built from a registered template, as a top-level window
// owned by the main window. Values move between fields and controls through
// DoDataExchange; OK closes the dialog only when the exchange succeeds.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/dialog_control.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

class CDataExchange;

// The font of a dialog whose template asks for `pointSize` points, at `scale` device
// pixels per layout pixel, and the dialog units' base measured from that font.
struct DialogMetrics {
    LOGFONT font;
    CSize baseUnits;
};
DialogMetrics DialogMetricsFor(int pointSize, int scale);
// Device pixels per layout pixel of the dialogs opened from now on (1 at first).
void SetDialogScale(int scale);
int DialogScale();

class CDialog : public CWnd {
public:
    // `owner` null: the application's main window.
    explicit CDialog(UINT templateId, CWnd* owner = nullptr);
    ~CDialog() override;

    // Shows the dialog and runs until it ends: IDOK, IDCANCEL, or -1 when the template
    // is unknown or the window cannot be made.
    virtual int DoModal();
    void EndDialog(int result);
    bool IsEnded() const { return m_bEnded; }
    // Runs DoDataExchange: controls to fields when `saveAndValidate`, else fields to
    // controls. False when a value was refused (the user has been told).
    bool UpdateData(bool saveAndValidate = true);

    // Called once the controls exist, before the dialog shows; true lets the dialog
    // give the focus to its first control that takes it.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx) {}
    virtual void OnOK();
    virtual void OnCancel();

    CWnd* GetOwner() const { return m_pOwner; }
    // Dialog units to pixels, with the units of the dialog's font.
    void MapDialogRect(RECT* rect) const;
    // Focuses `ctrl`; an edit control gets all its text selected.
    void GotoDlgCtrl(CWnd* ctrl);
    // Moves the focus to the next (or previous) control that takes it.
    void NextDlgCtrl(bool previous = false);
    CWnd* GetDefaultButton() const;
    // Device pixels per layout pixel the dialog was opened at; its controls draw their
    // edges and marks at it, as its font is.
    int Scale() const { return m_nScale; }
    // Template `templateId` as this dialog shows it: its words in the user's language,
    // each control wide enough for them at the dialog's font.
    DialogTemplate ShownTemplate(UINT templateId) const;
    // The English entries the dialog puts in list `id`, so that the shown template makes
    // the list wide enough for their translations; none by default.
    virtual std::vector<std::string> ListEntries(UINT id) const { return {}; }

    bool OnCommand(UINT id, long lParam) override;
    // A control's notification: a list's selection or an edit's text changed.
    virtual void OnControlNotify(UINT id, UINT code) {}
    bool TranslateAccelerator(UINT vk, UINT modifiers) override;
    void OnClose() override { OnCancel(); }
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Dialog; }

    // The platform dialog grows over its owner's whole client area; dialogs that keep
    // their template size clear this.
    bool m_bFullScreen = true;

protected:
    // A control the dialog makes itself for `item` at `rect` (pixels), owned by the
    // dialog; null lets the template's kind decide.
    virtual CWnd* CreateCustomControl(const DialogItem& item, const RECT& rect) { return nullptr; }

    CFont* GetDialogFont() { return &m_font; }

private:
    bool CreateControls(const DialogTemplate& tmpl);
    void RestoreFocus();

    UINT m_nIDTemplate;
    CWnd* m_pOwner;
    CWnd* m_pFocusBefore = nullptr;
    int m_nResult = IDCANCEL;
    bool m_bEnded = false;
    int m_nScale = 1;
    CSize m_baseUnits;
    CFont m_font;
    std::vector<std::unique_ptr<CDialogControl>> m_controls;
    std::vector<CWnd*> m_tabStops;
};
