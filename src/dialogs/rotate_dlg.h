// CRotateDlg: the Rotate dialog. Asks for an angle in degrees, clockwise, from -360 to
// 360 with at most one decimal; it opens with 90 every time.
#pragma once

#include <string>

#include "dialogs/non_fs_dialog.h"

class CRotateDlg : public CNonFSDialog {
public:
    explicit CRotateDlg(CWnd* parent = nullptr);
    ~CRotateDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    // The angle in tenths of a degree.
    int m_nTenths = 900;
};

// "12", "-7.5", " +360.0 ": the angle in tenths of a degree; false for anything else,
// more than one decimal or beyond 360 either way.
bool ParseRotateAngle(const std::string& text, int& tenths);
