/*
 * Starts both percentages at 100 and exchanges them with the edit fields, holding each to
 * 1..100000.
 */
#include "dialogs/stretch_dlg.h"

#include "dialogs/dialog_resources.h"
#include "ids/daubery_ids.h"
#include "platform/framework/data_exchange.h"

CStretchDlg::CStretchDlg(CWnd* parent) : CNonFSDialog(IDD_STRETCH, parent) {}

CStretchDlg::~CStretchDlg() = default;

void CStretchDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_STRETCH_HORIZONTAL, m_nHorizontal);
    DDV_MinMaxInt(dx, m_nHorizontal, 1, 100000);
    DDX_Text(dx, IDC_STRETCH_VERTICAL, m_nVertical);
    DDV_MinMaxInt(dx, m_nVertical, 1, 100000);
}

bool CStretchDlg::OnInitDialog()
{
    // Set before the base call, so the members already hold 100 when the fields are first filled.
    m_nHorizontal = 100;
    m_nVertical = 100;
    CNonFSDialog::OnInitDialog();
    return true;
}
