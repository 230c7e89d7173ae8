// Run by test-qt-small-screen on a 1024 x 600 screen at a pixel ratio of 2 (512 x 300
// layout pixels): the start window, the file dialog and the program's own dialogs fit
// the screen they open on, with their buttons on it.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "ids/daubery_ids.h"
#include "platform/framework/dialog.h"
#include "platform/framework/document.h"
#include "platform/framework/framework_state.h"
#include "qt_program.h"
#include "qt_test_support.h"

namespace {
// Starts the program only on a small screen and gives the tests a shared size check. On a larger
// screen SetUp skips before Start, so program.app stays null; TearDown still runs and has to allow
// for that.
class QtSmallScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QtSystem();
        screen = QGuiApplication::primaryScreen();
        // Sizes are in layout pixels, so the 1024 x 600 screen at ratio 2 counts as 300 high and
        // passes.
        if (screen->size().height() > 400)
            GTEST_SKIP() << "needs a small screen (test-qt-small-screen)";
        ASSERT_TRUE(program.Start());
        frame = program.frame;
        widget = program.widget;
    }
    void TearDown() override
    {
        if (program.app && program.app->m_pMainWnd)
            frame->GetActiveDocument()->SetModifiedFlag(false);
        program.app.reset();
    }
    // `window` lies on the screen's free area with room above for a title bar.
    void ExpectOnScreen(QWidget* window, const std::string& what) const
    {
        const QRect free = screen->availableGeometry();
        // The widget's height leaves out the title bar, so the style's title height is added. With
        // 300 free rows and a title of 24, a window may be at most 276 high. Only the size is
        // compared, not the position.
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        EXPECT_LE(window->width(), free.width()) << what;
        EXPECT_LE(window->height() + title, free.height()) << what << ": " << window->height() << " high";
    }

    QScreen* screen = nullptr;
    QtProgram program;
    CMainFrame* frame = nullptr;
    QWidget* widget = nullptr;
};
} // namespace

TEST_F(QtSmallScreenTest, TheStartWindowFits)
{
    ExpectOnScreen(widget->window(), "the main window");
    CRect client;
    frame->GetClientRect(&client);
    // The window must not fit merely by squeezing the picture's area down to nothing.
    EXPECT_GT(client.Height(), 0);
}

TEST_F(QtSmallScreenTest, TheOpenDialogFitsWithItsButtonsShown)
{
    bool seen = false;
    // Armed before the command, which returns only once the dialog is closed.
    WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        ExpectOnScreen(dialog, "the Open dialog");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        EXPECT_NE(buttons, nullptr);
        if (buttons)
            for (QAbstractButton* b : buttons->buttons()) {
                // A button's position is relative to its parent, so it is mapped into the dialog;
                // the whole rectangle must lie inside, not just a corner.
                const QRect at(b->mapTo(dialog, QPoint(0, 0)), b->size());
                EXPECT_TRUE(dialog->rect().contains(at)) << b->text().toStdString() << " at " << at.y() << "+"
                                                         << at.height() << " in " << dialog->height();
            }
        // Ends the dialog's loop so that the menu command can return.
        dialog->reject();
    });
    Framework::DeliverMenuCommand(frame, ID_FILE_OPEN);
    // Without this the test would pass when no dialog opened, as the checks live in the callback.
    EXPECT_TRUE(seen);
}

TEST_F(QtSmallScreenTest, TheProgramsDialogsFit)
{
    // Font is opened straight from the frame with a zeroed LOGFONT; the others go through their
    // menu commands.
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"Attributes", [&] { Framework::DeliverMenuCommand(frame, ID_IMAGE_ATTRIBUTES); }},
        {"Stretch", [&] { Framework::DeliverMenuCommand(frame, ID_IMAGE_STRETCH); }},
        {"Rotate", [&] { Framework::DeliverMenuCommand(frame, ID_IMAGE_ROTATE); }},
        {"Resize", [&] { Framework::DeliverMenuCommand(frame, ID_IMAGE_RESIZE); }},
        {"About", [&] { Framework::DeliverMenuCommand(frame, ID_APP_ABOUT); }},
        {"Font",
         [&] {
             LOGFONT font{};
             frame->ChooseFont(font);
         }},
    };
    for (const auto& [name, open] : openers) {
        std::string shown;
        // open() blocks while its dialog is up, so the check is queued first and runs inside the
        // dialog's loop. WaitFor retries until the dialog is in the framework's list.
        QTimer::singleShot(0, [&] {
            WaitFor([&] {
                for (CWnd* w : FrameworkState::Get().topLevels)
                    if (auto* dialog = dynamic_cast<CDialog*>(w)) {
                        // The title doubles as the sign that a dialog was found: if none appears
                        // in time, `shown` stays empty and the check after open() fails.
                        shown = dialog->GetWindowText();
                        if (QWidget* client = QtClientWidget(&QtSystem(), dialog))
                            ExpectOnScreen(client->window(), shown);
                        dialog->EndDialog(IDCANCEL);
                        // Returns at once, without walking further through a list that closing the
                        // dialog may change.
                        return true;
                    }
                return false;
            });
        });
        open();
        EXPECT_FALSE(shown.empty()) << name;
    }
}
