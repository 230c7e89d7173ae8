// CResizeDlg: the Resize dialog. Width and height in pixels, "Keep aspect ratio" (the
// other field follows as one is typed) and "Smooth"; both boxes are ticked at every
// opening.
#pragma once

#include "dialogs/non_fs_dialog.h"

class CResizeDlg : public CNonFSDialog {
public:
    explicit CResizeDlg(CWnd* parent = nullptr);
    ~CResizeDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnControlNotify(UINT id, UINT code) override;

    // The picture's size, which the aspect ratio is kept to.
    int m_nOldWidth = 1;
    int m_nOldHeight = 1;
    int m_nWidth = 1;
    int m_nHeight = 1;
    bool m_bKeepAspect = true;
    bool m_bSmooth = true;

private:
    // While one field is written to follow the other, its change is not followed back.
    bool m_bFollowing = false;
};
