// Send mail: what the composer gets, the temporary picture it is made from and that
// nothing of it is left behind, the modified flag, and the refusals.
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "dialogs/dialog_test_fixture.h"
#include "ids/daubery_ids.h"

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 255);
} // namespace

// Each test runs with TMPDIR pointing at its own folder m_temp, so whatever the send command
// leaves behind shows up there. The tests drive the real command and dialog, then read the mail
// back from the shell recorder.
class Mail : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        const char* v = std::getenv("TMPDIR");
        // The value is copied into a string because setenv may invalidate the pointer getenv
        // returned. nullopt records that the variable was not set, which differs from being set to
        // nothing.
        m_tmpdir = v ? std::optional<std::string>(v) : std::nullopt;
        setenv("TMPDIR", m_temp.Path("").c_str(), 1);
    }
    void TearDown() override
    {
        // TMPDIR is process-wide, so it is put back exactly as it was, and removed if it did not
        // exist. Otherwise later tests in this process would inherit a path into a folder that
        // belongs to this fixture.
        if (m_tmpdir)
            setenv("TMPDIR", m_tmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        DialogsFixture::TearDown();
    }
    // Starts with a picture file whose path ends in `name`.
    void StartWith(const std::string& name)
    {
        const std::string bmp = File("start.bmp");
        WriteSolidBmp(bmp, 12, 8, kBlue);
        // A failed ASSERT here returns from this helper only; the calling test carries on to its
        // next statement.
        ASSERT_EQ(Run("", "start \"" + bmp + "\""), 0) << err.str();
        // Only the document's path is changed. No file is written under `name`, so the pixels come
        // from start.bmp while the extension of `name` is what the mail format has to follow.
        Doc()->SetPathName(File(name), false);
    }
    // Sends with To filled in and the other fields as given.
    void Send(const std::string& subject = "", const std::string& body = "")
    {
        // The field entries travel with the command as a step, because the dialog is open only
        // while the command runs.
        Command(ID_FILE_SEND_MAIL, {[&] {
                    SetText(IDC_EMAIL_TO, "a@daubery.example");
                    SetText(IDC_EMAIL_SUBJECT, subject);
                    SetText(IDC_EMAIL_MESSAGE, body);
                    Press(IDOK);
                }});
    }
    // The record of the last mail, empty when none was sent. It keeps its value until replaced or
    // reset, so a test that expects nothing after an earlier mail must reset it first.
    const std::optional<RecordedMail>& Sent() { return Ws()->ShellRecorder().m_lastMail; }
    bool TempFolderEmpty() { return std::filesystem::is_empty(m_temp.Path("")); }

    TempDir m_temp;

private:
    std::optional<std::string> m_tmpdir;
};

TEST_F(Mail, ComposerGetsTheFieldsAndThePictureInTheFormatOfTheDocumentsFile)
{
    // The attachment's suffix keeps the letter case of the document's name, while the format is
    // recognised whatever the case: photo.Jpg gives .tmp.Jpg and is still "jpeg".
    struct Case {
        const char* name;
        const char* suffix;
        const char* format;
    } cases[] = {
        {"cat.png", ".tmp.png", "png"}, {"CAT.BMP", ".tmp.BMP", "bmp"}, {"photo.Jpg", ".tmp.Jpg", "jpeg"}};
    for (const Case& c : cases) {
        StartWith(c.name);
        Send();
        ASSERT_TRUE(Sent()) << c.name;
        EXPECT_EQ(Sent()->message.to, "a@daubery.example");
        // Send() without arguments arrives with the subject "hello"; the message text gets no such
        // default.
        EXPECT_EQ(Sent()->message.subject, "hello");
        EXPECT_EQ(Sent()->message.body, "");
        EXPECT_EQ(Sent()->format, c.format) << c.name;
        const std::string& attachment = Sent()->message.attachment;
        const std::string name = std::filesystem::path(attachment).filename().string();
        // Both sides go through parent_path, which also drops a trailing separator from the
        // folder's path so that the two compare equal.
        EXPECT_EQ(std::filesystem::path(attachment).parent_path(),
                  std::filesystem::path(m_temp.Path("")).parent_path());
        EXPECT_EQ(name.substr(0, 3), "afx");
        EXPECT_TRUE(name.ends_with(c.suffix)) << name;
        // The attachment is already deleted when the command returns. Tests that need the picture
        // must use the bytes kept in the record's content, not this path.
        EXPECT_FALSE(std::filesystem::exists(attachment));
        EXPECT_TRUE(TempFolderEmpty());
        // Writing the temporary copy must not rename the document to it.
        EXPECT_EQ(Doc()->GetPathName(), File(c.name));
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(Mail, SubjectAndTextAreSentAsTypedAndTheModifiedFlagIsKept)
{
    // Both starting values are needed: a send that always cleared the flag, or always set it,
    // would pass with just one of them.
    for (bool modified : {false, true}) {
        StartWith("cat.bmp");
        Doc()->SetModifiedFlag(modified);
        Send("Our cat", "Look at her");
        ASSERT_TRUE(Sent());
        EXPECT_EQ(Sent()->message.subject, "Our cat");
        EXPECT_EQ(Sent()->message.body, "Look at her");
        EXPECT_EQ(Doc()->IsModified(), modified);
    }
}

TEST_F(Mail, WhatIsSentIsTheCurrentPictureNotTheFileOnDisk)
{
    const std::string path = File("CAT.BMP");
    WriteSolidBmp(path, 12, 8, kBlue);
    ASSERT_EQ(Run("", "start \"" + path + "\""), 0) << err.str();
    // This changes the picture in memory behind the program's back, so the modified flag has to be
    // set by hand on the next line.
    Doc()->m_picture.WritePixel(3, 2, RGB(255, 0, 0));
    Doc()->SetModifiedFlag(true);
    Send();
    ASSERT_TRUE(Sent());
    const std::string copy = File("sent.bmp");
    // The recorded bytes go into a file of their own because LoadBmp takes a path.
    WriteBytes(copy, Sent()->content);
    CDIBSectionLiteEx sent, disk;
    ASSERT_TRUE(sent.LoadBmp(copy));
    ASSERT_TRUE(disk.LoadBmp(path));
    EXPECT_EQ(sent.ReadPixel(3, 2), RGB(255, 0, 0));
    EXPECT_EQ(sent.ReadPixel(4, 2), kBlue);
    // The file on disk is still blue at the changed pixel, so sending did not save the document as
    // a side effect.
    EXPECT_EQ(disk.ReadPixel(3, 2), kBlue);
}

// A picture without a file goes as a temporary BMP; the document keeps its name,
// caption and modified flag, and no copy is left.
TEST_F(Mail, APictureWithoutAFileGoesAsATemporaryBmp)
{
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        ASSERT_EQ(Run(""), 0);
        Doc()->m_picture.WritePixel(3, 2, RGB(255, 0, 0));
        Doc()->SetModifiedFlag(modified);
        // The caption is taken before the send and compared afterwards, which would reveal a
        // temporary name leaking into the window.
        const std::string caption = Frame()->GetWindowText();
        Send();
        ASSERT_TRUE(Sent());
        EXPECT_EQ(Sent()->format, "bmp");
        EXPECT_TRUE(Sent()->message.attachment.ends_with(".tmp.BMP")) << Sent()->message.attachment;
        const std::string copy = File("sent.bmp");
        WriteBytes(copy, Sent()->content);
        CDIBSectionLiteEx sent;
        ASSERT_TRUE(sent.LoadBmp(copy));
        EXPECT_EQ(sent.ReadPixel(3, 2), RGB(255, 0, 0));
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_EQ(Frame()->GetWindowText(), caption);
        EXPECT_EQ(Doc()->IsModified(), modified);
        EXPECT_TRUE(Messages().empty());
        EXPECT_TRUE(TempFolderEmpty());
    }
}

TEST_F(Mail, ComposerFailureIsToldAndTheTemporaryFileStillGoes)
{
    StartWith("cat.png");
    // With this set the composer reports failure and records no mail. The temporary file must go
    // on this path too, not just after a successful send.
    Ws()->ShellRecorder().m_bFail = true;
    Send();
    EXPECT_FALSE(Sent());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Send Mail failed to send message."});
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(Mail, OkWithoutRecipientKeepsTheDialogOpenAndCancelSendsNothing)
{
    StartWith("cat.png");
    // The second step runs only if OK without a recipient left the dialog open. It finds the
    // reason in the dialog's caption instead of a message box, then completes the same dialog.
    Command(ID_FILE_SEND_MAIL, {[&] {
                                    SetText(IDC_EMAIL_SUBJECT, "Re");
                                    Press(IDOK);
                                },
                                [&] {
                                    ASSERT_NE(Dialog(), nullptr);
                                    EXPECT_EQ(Dialog()->GetWindowText(), "To:");
                                    EXPECT_FALSE(Dialog()->IsEnded());
                                    EXPECT_TRUE(Messages().empty());
                                    SetText(IDC_EMAIL_TO, "b@daubery.example");
                                    Press(IDOK);
                                }});
    ASSERT_TRUE(Sent());
    EXPECT_EQ(Sent()->message.to, "b@daubery.example");
    // The subject was typed in the first step, so the refused OK did not clear the fields.
    EXPECT_EQ(Sent()->message.subject, "Re");

    // Without this reset the mail sent above would still be on record and the check after Cancel
    // would fail.
    Ws()->ShellRecorder().m_lastMail.reset();
    Command(ID_FILE_SEND_MAIL, {[&] {
                SetText(IDC_EMAIL_TO, "b@daubery.example");
                Press(IDCANCEL);
            }});
    EXPECT_FALSE(Sent());
    EXPECT_TRUE(TempFolderEmpty());
}
