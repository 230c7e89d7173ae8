// CListBox: a list of text entries with at most one selected, optionally kept sorted;
// a tap selects, and a selection made by the user is reported to the owning dialog.
// Entries that do not fit bring a vertical scroll bar; the wheel scrolls too, and the
// selected entry is kept in view when it changes and when the list is resized.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/dialog_control.h"
#include "platform/framework/scroll_bar.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr int LB_ERR = -1;
// The notification sent when the user changes the selection.
constexpr UINT LBN_SELCHANGE = 1;

class CListBox : public CDialogControl {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Returns the new entry's index: at the end, or in order (ignoring case) when sorted.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    std::string GetText(int index) const;
    int GetCurSel() const { return m_nSel; }
    // -1 clears the selection; an index out of range gives LB_ERR and changes nothing.
    int SetCurSel(int index);
    // The first entry after `after` (wrapping round) whose text begins with `prefix`,
    // ignoring case; -1 searches from the start. LB_ERR when none does.
    int FindString(int after, const std::string& prefix) const;
    // Selects as a user's tap does, reporting the change.
    void SelectByUser(int index);
    // The first entry in view; setting it scrolls (clamped to the entries there are).
    int GetTopIndex() const { return m_nTop; }
    void SetTopIndex(int index);
    // Whole entries the list shows at once.
    int VisibleRows();
    bool HasVertBar() const { return m_bVertBar; }

    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnKeyDown(UINT vk, UINT modifiers) override;
    bool OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnNcPaint(CDC* dc) override;
    void OnNcLButtonDown(CPoint p) override;
    void OnNcMouseMove(CPoint p) override;
    void OnNcLButtonUp(CPoint p) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint(CDC* dc) override;

    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::List; }
    std::string GetAccessibleName() const override { return LabelBefore(this); }
    AccessibleState GetAccessibleState() const override;
    // The entries, then the scroll bar while there is one.
    std::vector<AccessiblePart> GetAccessibleParts() override;
    int GetAccessiblePartCount() override { return GetCount() + (m_bVertBar ? 1 : 0); }
    // An entry's: selected as a tap selects it.
    bool DoAccessibleAction(int part) override;

private:
    int ItemHeight();
    void EnsureVisible(int index);
    // Shows or hides the bar as the entries need, keeping the top index in range.
    void UpdateBar();
    ScrollBar Bar();

    DWORD m_dwStyle = 0;
    std::vector<std::string> m_items;
    int m_nSel = LB_ERR;
    int m_nTop = 0;
    bool m_bVertBar = false;
    // Wheel turns below one entry's worth, kept for the next turn.
    int m_nWheelRest = 0;
    // A thumb drag: where it started along the bar and the top index then; -1 for none.
    int m_nDragStart = -1;
    int m_nDragStartTop = 0;
};
