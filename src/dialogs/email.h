// CEmail: the mail dialog of the Send mail command, asking for recipients, subject and
// text. It opens empty every time; OK with no recipient keeps it open.
#pragma once

#include <string>

#include "dialogs/non_fs_dialog.h"
#include "ids/daubery_ids.h"

class CEmail : public CNonFSDialog {
public:
    explicit CEmail(CWnd* parent = nullptr);
    ~CEmail() override;

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    std::string m_strTo;
    std::string m_strMessage;
    std::string m_strSubject;
};

DialogTemplate EmailTemplate();
// Registers template IDD_EMAIL and hands the dialog to the document's Send mail command.
void InstallMailDialog();
