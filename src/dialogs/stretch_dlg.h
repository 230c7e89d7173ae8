// CStretchDlg: the Stretch dialog. Asks for horizontal and vertical scale percentages;
// it opens with 100 and 100 every time.
#pragma once

#include "dialogs/non_fs_dialog.h"

class CStretchDlg : public CNonFSDialog {
public:
    explicit CStretchDlg(CWnd* parent = nullptr);
    ~CStretchDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    int m_nHorizontal = 0;
    int m_nVertical = 0;
};
