/*
 * Shows the mail dialog on the main window and turns what was typed into a MailDraft for whoever
 * asks through IMailDialog. InstallMailDialog registers the template and hands over one shared
 * MailDialog; its AskMail then builds a new CEmail for each request, so nothing typed carries
 * over.
 */
#include "dialogs/email.h"

#include "document/mail_dialog.h"
#include "ids/daubery_ids.h"
#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/translation.h"

namespace {
using K = DialogItemKind;

class MailDialog : public IMailDialog {
public:
    bool AskMail(MailDraft& draft) override
    {
        CEmail dlg(AfxGetMainWnd());
        if (dlg.DoModal() != IDOK)
            return false;
        // Written only after OK, so a cancelled dialog leaves the caller's draft as it was.
        draft = {dlg.m_strTo, dlg.m_strSubject, dlg.m_strMessage};
        return true;
    }
};
} // namespace

CEmail::CEmail(CWnd* parent) : CNonFSDialog(IDD_EMAIL, parent) {}

CEmail::~CEmail() = default;

void CEmail::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_EMAIL_TO, m_strTo);
    DDX_Text(dx, IDC_EMAIL_MESSAGE, m_strMessage);
    DDX_Text(dx, IDC_EMAIL_SUBJECT, m_strSubject);
}

void CEmail::OnOK()
{
    // UpdateData runs DoDataExchange first, so m_strTo holds the current text when it is tested;
    // returning without the base OnOK keeps the dialog open.
    if (!UpdateData(true) || m_strTo.empty())
        return;
    CNonFSDialog::OnOK();
}

DialogTemplate EmailTemplate()
{
    DialogTemplate t;
    t.caption = TrLater("To:");
    t.cx = 136;
    t.cy = 137;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        {K::Edit, IDC_EMAIL_TO, "", 38, 7, 89, 14, ES_AUTOHSCROLL},
        {K::Edit, IDC_EMAIL_SUBJECT, "", 38, 25, 89, 14, ES_AUTOHSCROLL},
        {K::Edit, IDC_EMAIL_MESSAGE, "", 7, 57, 119, 48, ES_MULTILINE},
        {K::DefaultButton, IDOK, TrLater("OK"), 7, 116, 50, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 78, 116, 50, 14, 0},
        {K::Static, IDC_STATIC, TrLater("Message's text"), 7, 49, 53, 8, 0},
        {K::Static, IDC_STATIC, TrLater("To:"), 7, 10, 29, 8, 0},
        {K::Static, IDC_STATIC, TrLater("Subject"), 7, 28, 26, 8, 0},
    };
    return t;
}

void InstallMailDialog()
{
    // Static, so the address handed over stays valid while the program runs.
    static MailDialog dialog;
    RegisterDialogTemplate(IDD_EMAIL, EmailTemplate());
    SetMailDialog(&dialog);
}
