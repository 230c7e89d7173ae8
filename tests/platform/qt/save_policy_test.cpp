// The save policy in the real window: the window manager's close asks as File Exit
// does, and a session end saves a never-saved picture without asking.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "qt_test_support.h"

namespace {
// Presses `button` of the next message box once it is up and keeps its text; `seen`
// runs on the box first.
void AnswerNextMessageBox(QMessageBox::StandardButton button, QString& text,
                          std::function<void(QMessageBox*)> seen = {})
{
    // The timer is armed before the call that opens the box, because that call returns only after
    // the box is answered; the polling then runs inside the box's own event loop. It answers one
    // box and stops, so each further box needs another call. `text` is held by reference and must
    // live until then.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, button, &text, seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            // Deletion is deferred because the timer's own signal is still being handled here.
            timer->deleteLater();
            text = box->text();
            if (seen)
                seen(box);
            // The text and `seen` come before the click, since the click ends the box. The box
            // must offer `button`.
            box->button(button)->click();
        }
    });
    timer->start();
}

// Starts the program under a temporary home with a changed, never-saved picture. m_home is
// declared before m_app, so HOME already names the fresh folder when the program starts and is
// restored only after the program is gone.
class QtSavePolicyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        QtSystem();
        m_app = std::make_unique<CDauberyApp>();
        ASSERT_TRUE(m_app->InitInstance());
        m_frame = static_cast<CMainFrame*>(m_app->m_pMainWnd);
        m_widget = QtClientWidget(&QtSystem(), m_frame);
        ASSERT_NE(m_widget, nullptr);
        ASSERT_TRUE(WaitFor([&] { return m_widget->isVisible(); }));
        // A dot of the pen.
        auto* doc = static_cast<CDauberyDoc*>(m_frame->GetActiveDocument());
        doc->m_picture.WritePixel(20, 20, RGB(0, 0, 0));
        // The pixel is written straight into the picture, not through a tool, so the document is
        // marked as changed by hand.
        doc->SetModifiedFlag(true);
    }
    void TearDown() override
    {
        // A test may have ended the program already; m_frame may be used only while the main
        // window exists.
        if (m_app && m_app->m_pMainWnd)
            m_frame->GetActiveDocument()->SetModifiedFlag(false);
        m_app.reset();
    }
    std::string Documents() const { return m_home.Path() + "/Documents"; }

    TempHome m_home;
    std::unique_ptr<CDauberyApp> m_app;
    CMainFrame* m_frame = nullptr;
    QWidget* m_widget = nullptr;
};
} // namespace

TEST_F(QtSavePolicyTest, TheCloseButtonAsksAndCancelKeepsTheProgramRunning)
{
    QString question;
    AnswerNextMessageBox(QMessageBox::Cancel, question);
    m_widget->window()->close();
    // close() has returned, so the question was asked and answered within it, and the text can be
    // checked without waiting.
    EXPECT_EQ(question, "Save changes to Untitled?");
    EXPECT_NE(m_app->m_pMainWnd, nullptr);
    EXPECT_TRUE(m_widget->window()->isVisible());

    question.clear();
    AnswerNextMessageBox(QMessageBox::No, question);
    m_widget->window()->close();
    EXPECT_EQ(question, "Save changes to Untitled?");
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    // Answering No must not even create the folder that a session end saves into.
    EXPECT_FALSE(std::filesystem::exists(Documents()));
}

TEST_F(QtSavePolicyTest, SigtermSavesTheNeverSavedPictureWithoutAQuestionAndEnds)
{
    raise(SIGTERM);
    // The window goes while the event loop runs, so the end is waited for and not expected
    // straight after raise.
    ASSERT_TRUE(WaitFor([&] { return m_app->m_pMainWnd == nullptr; }));
    CDIBSectionLiteEx saved;
    ASSERT_TRUE(saved.LoadBmp(Documents() + "/Untitled.BMP"));
    EXPECT_EQ(saved.ReadPixel(20, 20), RGB(0, 0, 0));
    // The white neighbour shows that the file holds the picture with its single dot, not a black
    // area.
    EXPECT_EQ(saved.ReadPixel(21, 20), RGB(255, 255, 255));
}

// Started with a file that cannot be opened, the window comes up with a new picture and
// the message over it.
TEST(QtStartTest, AFileThatCannotBeOpenedGivesTheWindowWithANewPictureAndTheMessage)
{
    QtSystem();
    auto app = std::make_unique<CDauberyApp>();
    app->SetArguments({"/nonexistent-daubery-folder/gone.bmp"});
    QString message;
    bool windowShown = false;
    // Armed before InitInstance because the message comes up during start-up. Visibility is read
    // while the box is open, which shows that the window was there under the message and not only
    // after it.
    AnswerNextMessageBox(QMessageBox::Ok, message, [&](QMessageBox* box) {
        windowShown = box->parentWidget() && box->parentWidget()->window()->isVisible();
    });
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(message, "Cannot open gone.bmp: the file cannot be read");
    EXPECT_TRUE(windowShown);
    auto* frame = static_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* doc = static_cast<CDauberyDoc*>(frame->GetActiveDocument());
    // The failed file leaves no trace in the document: no path, a usable picture and nothing to
    // save.
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_FALSE(doc->m_picture.IsEmpty());
    EXPECT_FALSE(doc->IsModified());
}
