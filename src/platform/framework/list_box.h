// CListBox: a list of text entries with at most one selected, optionally kept sorted;
// a tap selects, and a selection made by the user is reported to the owning dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/dialog_control.h"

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

    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnKeyDown(UINT vk, UINT modifiers) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint(CDC* dc) override;

private:
    int ItemHeight();
    void EnsureVisible(int index);

    DWORD m_dwStyle = 0;
    std::vector<std::string> m_items;
    int m_nSel = LB_ERR;
    int m_nTop = 0;
};
