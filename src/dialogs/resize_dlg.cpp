/*
 * Asks for a new picture size and, while the aspect box is checked, rewrites one number as the
 * other is typed. m_bFollowing marks text the dialog sets itself, so that OnControlNotify answers
 * only the user's typing.
 */
#include "dialogs/resize_dlg.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/dialog_resources.h"
#include "ids/daubery_ids.h"
#include "platform/framework/check_box.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/edit_ctrl.h"

CResizeDlg::CResizeDlg(CWnd* parent) : CNonFSDialog(IDD_RESIZE, parent) {}

CResizeDlg::~CResizeDlg() = default;

void CResizeDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_RESIZE_KEEP_ASPECT, m_bKeepAspect);
    DDX_Check(dx, IDC_RESIZE_SMOOTH, m_bSmooth);
    // Each number is checked as it is read, so a refusal leaves the focus on its field.
    DDX_Text(dx, IDC_RESIZE_WIDTH, m_nWidth);
    DDV_MinMaxInt(dx, m_nWidth, 1, 100000);
    DDX_Text(dx, IDC_RESIZE_HEIGHT, m_nHeight);
    DDV_MinMaxInt(dx, m_nHeight, 1, 100000);
}

bool CResizeDlg::OnInitDialog()
{
    // Set before the base call so that the exchange can show both boxes checked.
    m_bKeepAspect = true;
    m_bSmooth = true;
    m_bFollowing = true;
    CNonFSDialog::OnInitDialog();
    m_bFollowing = false;
    return true;
}

void CResizeDlg::OnControlNotify(UINT id, UINT code)
{
    if (m_bFollowing || code != EN_CHANGE || (id != IDC_RESIZE_WIDTH && id != IDC_RESIZE_HEIGHT))
        return;
    auto* keep = dynamic_cast<CCheckBox*>(GetDlgItem(IDC_RESIZE_KEEP_ASPECT));
    auto* typed = GetDlgItem(id);
    auto* other =
        dynamic_cast<CEdit*>(GetDlgItem(id == IDC_RESIZE_WIDTH ? IDC_RESIZE_HEIGHT : IDC_RESIZE_WIDTH));
    int value = 0;
    // An empty, unreadable or non-positive number leaves the other field alone while typing goes
    // on.
    if (!keep || !keep->GetCheck() || !typed || !other || !ParseDialogInt(typed->GetWindowText(), value) ||
        value <= 0)
        return;
    const std::int64_t from = id == IDC_RESIZE_WIDTH ? m_nOldWidth : m_nOldHeight;
    const std::int64_t to = id == IDC_RESIZE_WIDTH ? m_nOldHeight : m_nOldWidth;
    // Adding half of `from` rounds to nearest: from 3 by 2, width 4 gives (8 + 1) / 3 = 3. The
    // result is at least 1.
    const std::int64_t follows =
        std::max<std::int64_t>(1, (value * to + from / 2) / std::max<std::int64_t>(from, 1));
    m_bFollowing = true;
    // The cap still exceeds 100000, so the range check refuses such a number on reading.
    other->SetWindowText(std::to_string(std::min<std::int64_t>(follows, 999999999)));
    m_bFollowing = false;
}
