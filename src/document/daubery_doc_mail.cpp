// The Send mail command: the picture, saved in its own file's format to a temporary
// file, handed to the mail composer with what the user typed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/daubery_doc.h"
#include "document/image_formats.h"
#include "document/mail_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/shell.h"
#include "platform/framework/translation.h"

namespace {
IMailDialog* g_mailDialog = nullptr;

std::string TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

// Creates an empty file of a unique name in the temporary folder that ends in `suffix`;
// the name, or "" when none could be made.
std::string MakeTempFile(const std::string& suffix)
{
    std::string name = TempFolder() + "afxXXXXXX.tmp" + suffix;
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    int fd = mkstemps(buffer.data(), static_cast<int>(suffix.size() + 4));
    if (fd < 0)
        return {};
    close(fd);
    return buffer.data();
}
} // namespace

void SetMailDialog(IMailDialog* dialog)
{
    g_mailDialog = dialog;
}

IMailDialog* GetMailDialog()
{
    return g_mailDialog;
}

void CDauberyDoc::OnFileSendMail()
{
    MailDraft draft;
    if (!g_mailDialog || !g_mailDialog->AskMail(draft))
        return;
    if (draft.subject.empty())
        draft.subject = "hello";

    // The copy keeps the extension of the document's file, so it is written in its
    // format; a picture without a file, or from a format the program only reads, goes
    // as the type new pictures are saved in.
    const ImageFormat* own = FormatOfPath(GetPathName());
    std::string suffix = ".";
    suffix += own && own->CanWrite() ? ExtensionOf(GetPathName()) : ImageFormats().front().DefaultExtension();
    std::string name = MakeTempFile(suffix);
    if (name.empty()) {
        AfxMessageBox(Tr("Send Mail could not make a temporary copy of the picture."));
        return;
    }
    // The unique name is held by the empty file until the mail is gone, so no other
    // program can take it between the save and the send. The copy is written by the
    // format itself: the document's name, caption and modified flag stay as they are.
    const ImageFormat* format = FormatOfPath(name);
    if (format && WritePicture(*format, name) == 1 &&
        !Shell().ComposeMail({draft.to, draft.subject, draft.body, name}))
        AfxMessageBox(Tr("Send Mail failed to send message."));
    std::remove(name.c_str());
}
