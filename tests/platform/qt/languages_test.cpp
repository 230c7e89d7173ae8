// The program started in the Qt window in each shipped language: the menu bar, a dialog
// and a message box speak it, with the mnemonics Alt takes, and Qt's own words follow.
#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/app_resources.h"
#include "ids/daubery_ids.h"
#include "platform/framework/dialog.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/message_box.h"
#include "platform/qt/qt_translations.h"
#include "qt_program.h"
#include "support/languages.h"

namespace {
// Runs the same two checks once per language name. The fixture selects the language before the
// program starts and undoes that afterwards, and the tests compare the running window's texts with
// the model or with Tr(). Since both sides of such a comparison would be English if a translation
// were absent, each test also checks that a known text equals its English form exactly when the
// language is "C".
class QtLanguagesTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UseBuiltLanguage(GetParam()));
        QtSystem();
        InstallQtTranslations();
        ASSERT_TRUE(m_program.Start());
    }
    void TearDown() override
    {
        // The program goes first, while its language is still in force; then "C" and Qt's matching
        // words are put back for whatever test runs next in this process.
        m_program.app.reset();
        UseLanguage("C");
        InstallQtTranslations();
    }
    bool English() const { return GetParam() == "C"; }

    QtProgram m_program;
};

TEST_P(QtLanguagesTest, TheMenuBarShowsTheLanguagesWordsWithTheirMnemonics)
{
    auto* bar = m_program.widget->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const std::vector<MenuItem> model = MakeMainMenu();
    const QList<QAction*> menus = bar->actions();
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(model.size()));
    for (qsizetype i = 0; i < menus.size(); ++i) {
        const MenuItem& item = model[static_cast<std::size_t>(i)];
        SCOPED_TRACE(item.text);
        EXPECT_EQ(ShownText(menus[i]).toStdString(), item.text);
        // Alt with the marked letter opens it, in whichever script.
        const QKeySequence alt = QKeySequence::mnemonic(menus[i]->text());
        ASSERT_FALSE(alt.isEmpty()) << menus[i]->text().toStdString();
        // Qt gives a letter key as its upper-case code, so both sides are lowered: a key of 'F'
        // matches a mnemonic of 'f'.
        EXPECT_EQ(QChar(static_cast<char16_t>(alt[0].key())).toLower(),
                  QChar(static_cast<char16_t>(item.mnemonic)).toLower());
    }
    EXPECT_EQ(ShownText(menus[1]) == "Edit", English()) << ShownText(menus[1]).toStdString();
}

TEST_P(QtLanguagesTest, ADialogAndAMessageBoxSpeakTheLanguage)
{
    std::string caption, okText;
    // Queued before the command below, which does not return while the dialog is open; the
    // dialog's own event loop runs this.
    QTimer::singleShot(0, [&] {
        WaitFor([&] {
            for (CWnd* w : FrameworkState::Get().topLevels)
                if (auto* dialog = dynamic_cast<CDialog*>(w)) {
                    caption = dialog->GetWindowText();
                    if (CWnd* ok = dialog->GetDlgItem(IDOK))
                        okText = ok->GetWindowText();
                    // Ends the dialog only after its texts are copied out, and lets the command
                    // below return.
                    dialog->EndDialog(IDCANCEL);
                    return true;
                }
            return false;
        });
    });
    Framework::DeliverMenuCommand(m_program.frame, ID_IMAGE_ATTRIBUTES);
    EXPECT_EQ(caption, Tr("Attributes"));
    EXPECT_EQ(caption == "Attributes", English()) << caption;
    EXPECT_EQ(okText, Tr("OK"));

    QString text, yes, no, cancel;
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        cancel = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    const std::string question = Fill(Tr("Save changes to %s?"), {"a.png"});
    EXPECT_EQ(AfxMessageBox(question, MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(text.toStdString(), question);
    EXPECT_EQ(question == "Save changes to a.png?", English()) << question;
    // The raw button text is compared, so the "&" marking the Alt letter must match too.
    EXPECT_EQ(yes.toStdString(), Tr("&Yes"));
    EXPECT_EQ(no.toStdString(), Tr("&No"));
    EXPECT_EQ(cancel.toStdString(), Tr("Cancel"));
    // Qt's own dialogs (the file dialog's buttons) take Qt's catalogue of the language.
    const QString qtCancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_EQ(qtCancel == "Cancel", English()) << qtCancel.toStdString();
}

// The language name becomes the test name's suffix, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, QtLanguagesTest, ::testing::ValuesIn(EveryLanguage()),
                         [](const auto& info) { return info.param; });
} // namespace
