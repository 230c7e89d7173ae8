/*
 * Carries an angle between a text field and a count of tenths of a degree, in whole numbers
 * throughout. DoDataExchange fills the field through AngleText and, when saving, reads it back
 * through ParseRotateAngle, storing the result only once the text has parsed.
 */
#include "dialogs/rotate_dlg.h"

#include <cctype>

#include "dialogs/dialog_resources.h"
#include "ids/daubery_ids.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"

CRotateDlg::CRotateDlg(CWnd* parent) : CNonFSDialog(IDD_ROTATE, parent) {}

CRotateDlg::~CRotateDlg() = default;

namespace {
std::string AngleText(int tenths)
{
    // Division and remainder both round toward zero: -75 gives -7 and -5. For -5 the whole part is
    // 0 and has no sign, so the minus is added by hand to give "-0.5".
    const int whole = tenths / 10, tenth = tenths % 10;
    std::string text = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (tenth != 0)
        text += "." + std::to_string(tenth < 0 ? -tenth : tenth);
    return text;
}
} // namespace

bool ParseRotateAngle(const std::string& text, int& tenths)
{
    std::size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    int digits = 0;
    // A seventh digit is left unread, so the end check below refuses it and value cannot overflow.
    for (; i < end && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 6; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    if (digits == 0)
        return false;
    // "12.5" becomes 120, then 125; "12." stays 120 and is accepted.
    value *= 10;
    if (i < end && text[i] == '.') {
        ++i;
        if (i < end && std::isdigit(static_cast<unsigned char>(text[i])))
            value += text[i++] - '0';
    }
    if (i != end || value > 3600)
        return false;
    tenths = static_cast<int>(negative ? -value : value);
    return true;
}

void CRotateDlg::DoDataExchange(CDataExchange* dx)
{
    std::string text = AngleText(m_nTenths);
    DDX_Text(dx, IDC_ROTATE_ANGLE, text);
    if (!dx->m_bSaveAndValidate || dx->Failed())
        return;
    int tenths = 0;
    if (!ParseRotateAngle(text, tenths)) {
        AfxMessageBox(Tr("Please enter a number of degrees between -360 and 360, with at most one decimal."),
                      MB_OK);
        dx->Fail();
        return;
    }
    m_nTenths = tenths;
}

bool CRotateDlg::OnInitDialog()
{
    // Set before the base class runs, so it already finds 90 degrees there.
    m_nTenths = 900;
    CNonFSDialog::OnInitDialog();
    return true;
}
