// Dialog data exchange and validation: moving field values to and from controls,
// and range checks. The first refused value stops the exchange; the control
// concerned gets the focus with its text selected.
#pragma once

#include <string>

#include "platform/gdi/win_types.h"

class CDialog;
class CWnd;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate);

    // The control with `id`, remembered as the one a later failure concerns.
    CWnd* PrepareEditCtrl(UINT id);
    CWnd* PrepareCtrl(UINT id);
    // Marks the exchange failed and focuses the last prepared control.
    void Fail();
    bool Failed() const { return m_bFailed; }

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
    UINT m_idLastControl = 0;
    bool m_bEditLastControl = false;

private:
    bool m_bFailed = false;
};

void DDX_Text(CDataExchange* dx, UINT id, std::string& value);
void DDX_Text(CDataExchange* dx, UINT id, int& value);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal);

// A whole decimal number with optional sign and surrounding blanks, within int.
bool ParseDialogInt(const std::string& text, int& value);
