/*
 * Moves values between a dialog's controls and its fields, in the one direction that
 * m_bSaveAndValidate gives for the whole exchange. A dialog's DoDataExchange calls DDX_Text for
 * each field and DDV_MinMaxInt for a range check; both return at once after a failure, so the user
 * sees one message. DDV_MinMaxInt takes no control id, so it must come straight after the DDX_Text
 * of its value: Fail focuses whichever control was prepared last.
 */
#include "platform/framework/data_exchange.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/framework/dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"

CDataExchange::CDataExchange(CDialog* dialog, bool saveAndValidate)
    : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate)
{
}

CWnd* CDataExchange::PrepareCtrl(UINT id)
{
    m_idLastControl = id;
    m_bEditLastControl = false;
    return m_pDlgWnd->GetDlgItem(id);
}

CWnd* CDataExchange::PrepareEditCtrl(UINT id)
{
    CWnd* ctrl = PrepareCtrl(id);
    m_bEditLastControl = true;
    return ctrl;
}

void CDataExchange::Fail()
{
    m_bFailed = true;
    if (!m_bSaveAndValidate)
        return;
    if (CWnd* ctrl = m_pDlgWnd->GetDlgItem(m_idLastControl))
        m_pDlgWnd->GotoDlgCtrl(ctrl);
}

bool ParseDialogInt(const std::string& text, int& value)
{
    std::size_t i = 0, n = text.size();
    auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    while (i < n && blank(i))
        ++i;
    std::size_t end = n;
    while (end > i && blank(end - 1))
        --end;
    // For " -12 " i is 1, end is 4 and digits is 2. A lone sign leaves digits equal to end and is
    // refused, as is blank text.
    std::size_t digits = i < end && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
    if (digits >= end)
        return false;
    for (std::size_t k = digits; k < end; ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    // strtoll reports overflow through errno and does not clear it on success, so an old ERANGE
    // would refuse a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str() + i, nullptr, 10);
    // A number that does not fit is no integer this field can hold.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

void DDX_Text(CDataExchange* dx, UINT id, std::string& value)
{
    if (dx->Failed())
        return;
    CWnd* ctrl = dx->PrepareEditCtrl(id);
    if (!ctrl)
        return;
    if (dx->m_bSaveAndValidate)
        value = ctrl->GetWindowText();
    else
        ctrl->SetWindowText(value);
}

void DDX_Text(CDataExchange* dx, UINT id, int& value)
{
    if (dx->Failed())
        return;
    CWnd* ctrl = dx->PrepareEditCtrl(id);
    if (!ctrl)
        return;
    if (!dx->m_bSaveAndValidate) {
        ctrl->SetWindowText(std::to_string(value));
        return;
    }
    // Parsed into a local, so refused text leaves `value` as it was.
    int parsed = 0;
    if (!ParseDialogInt(ctrl->GetWindowText(), parsed)) {
        AfxMessageBox(Tr("Please enter an integer."), MB_OK);
        dx->Fail();
        return;
    }
    value = parsed;
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal)
{
    if (dx->Failed() || !dx->m_bSaveAndValidate)
        return;
    if (value >= minVal && value <= maxVal)
        return;
    AfxMessageBox(Fill(Tr("Please enter an integer between %d and %d."),
                       {std::to_string(minVal), std::to_string(maxVal)}),
                  MB_OK);
    dx->Fail();
}
