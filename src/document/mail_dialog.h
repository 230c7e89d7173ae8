// The question the Send mail command asks: recipients, subject and text. The dialog
// lives in a layer above the document, which installs it at start-up; without it the
// command does nothing, as if cancelled.
#pragma once

#include <string>

struct MailDraft {
    std::string to;
    std::string subject;
    std::string body;
};

class IMailDialog {
public:
    virtual ~IMailDialog() = default;
    // The mail dialog, empty every time; true on OK, with what was typed.
    virtual bool AskMail(MailDraft& draft) = 0;
};

void SetMailDialog(IMailDialog* dialog);
IMailDialog* GetMailDialog();
