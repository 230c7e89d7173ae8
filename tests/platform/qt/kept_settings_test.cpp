// What stays from one run of the real window to the next: the recent files in the File
// menu with their paths as tooltips, the desktop's recently used list, the tool and the
// maximised window.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ids/daubery_ids.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace {
// Runs the window twice in one process and checks that the second run takes up what the first
// left. The first opens a bitmap, picks the fill tool, maximises and is destroyed, and its scope
// ends before the second starts. The second is given no file, so its recent entry can only come
// from what was kept.
QAction* FileMenuAction(QWidget* window, const QString& text)
{
    for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
        if (ShownText(a) == text)
            return a;
    return nullptr;
}
} // namespace

TEST(QtKeptSettings, RecentFilesToolAndMaximisedWindowComeBackAfterARestart)
{
    TempDir dir;
    const std::string picture = dir.Path("sky.bmp");
    ASSERT_TRUE(WriteBmp24(picture, 3, 3, Solid(RGB(255, 255, 255))));
    {
        QtProgram program;
        ASSERT_TRUE(program.Start({picture}));
        program.frame->OnToolCommand(ID_TOOL_FILL);
        QWidget* window = program.widget->window();
        // The entry shows only its number and the file's name; the full path is in the tooltip.
        ASSERT_TRUE(WaitFor([&] { return FileMenuAction(window, "1 sky.bmp") != nullptr; }));
        QAction* recent = FileMenuAction(window, "1 sky.bmp");
        EXPECT_EQ(recent->toolTip().toStdString(), picture);
        // The cast gives null if the parent is no menu, and the check below then fails instead of
        // crashing.
        const QMenu* menu = qobject_cast<QMenu*>(recent->parent());
        // Qt menus do not show their actions' tooltips unless this is turned on.
        EXPECT_TRUE(menu && menu->toolTipsVisible());
        window->showMaximized();
        ASSERT_TRUE(WaitFor([&] { return window->isMaximized(); }));
        program.frame->DestroyWindow();
    }
    std::ifstream xbel(std::string(std::getenv("XDG_DATA_HOME")) + "/recently-used.xbel");
    std::stringstream text;
    text << xbel.rdbuf();
    // The closing quote is part of the search, so the address must end with this very path.
    EXPECT_NE(text.str().find("<bookmark href=\"file://" + picture + "\""), std::string::npos) << text.str();

    QtProgram again;
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.frame->m_nCurrentTool, static_cast<int>(ID_TOOL_FILL));
    QWidget* window = again.widget->window();
    EXPECT_TRUE(WaitFor([&] { return window->isMaximized(); }));
    EXPECT_TRUE(WaitFor([&] { return FileMenuAction(window, "1 sky.bmp") != nullptr; }));
    again.frame->DestroyWindow();
}
