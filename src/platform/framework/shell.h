// Shell services: starting the desktop's browser and mail composer. Outside programs are
// started with an argument vector, never through a shell, so no text typed by the user
// can become a command.
#pragma once

#include <string>
#include <vector>

struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
    std::string attachment; // full path; the file may be deleted once the call returns
};

class IShellServices {
public:
    virtual ~IShellServices() = default;
    // Opens `url` in the default browser; true when the browser was started.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Hands the mail to the composer; true when the composer took it.
    virtual bool ComposeMail(const MailMessage& mail) = 0;
};

// The services in use: the desktop's own unless a window system installed others.
IShellServices& Shell();
// null restores the desktop's services.
void SetShellServices(IShellServices* services);

// The recipients of a To field: split at commas and semicolons, blanks trimmed, empty
// entries dropped.
std::vector<std::string> SplitRecipients(const std::string& to);

// The desktop's services: xdg-open and xdg-email, or the programs named by the
// DAUBERY_BROWSER and DAUBERY_MAIL_COMPOSER settings (environment variables).
class DesktopShellServices : public IShellServices {
public:
    bool OpenUrl(const std::string& url) override;
    // Copies the attachment into the per-user outgoing folder first, since the composer
    // may read it after the original is gone; copies older than a day are removed then. A recipient that
    // starts with '-' is refused: the composer would read it as an option.
    bool ComposeMail(const MailMessage& mail) override;

    // The per-user folder attachments are copied to, created with mode 0700.
    static std::string OutgoingFolder();
};

// Runs `argv` (argv[0] looked up in PATH); true when it exits with 0, or when it is
// still running after `waitMs` (a launcher that stays in the foreground must not hang
// the program; it is reaped at a later call).
bool RunProgram(const std::vector<std::string>& argv, int waitMs = 5000);
