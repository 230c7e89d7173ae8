// The Qt window without a pointer, and in the desktop's high-contrast colours.
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/dialog.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/system_colors.h"
#include "platform/qt/desktop_colors.h"
#include "qt_program.h"
#include "qt_test_support.h"
#include "view/daubery_view.h"

namespace {
// Draws, saves and reopens a picture with keys alone, then follows high contrast from the
// desktop's setting through the palette to the painted bars. Shown reads one painted pixel back
// from the widget, at points that RingOf works out from a bar button's place. The contrast tests
// change state shared by the whole process (environment variables, the application palette, the
// system colours), so they set it before the code that reads it and clear or restore it before
// they end.
COLORREF Shown(QWidget* widget, CPoint p)
{
    // What was painted reaches the widget through Qt's loop.
    QTest::qWait(30);
    const QImage image = widget->grab().toImage();
    const qreal r = widget->devicePixelRatioF();
    // The grabbed image is in device pixels: at a ratio of 1.5, point (10, 20) is read at (15,
    // 30).
    const QColor c = image.pixelColor(static_cast<int>(p.x * r), static_cast<int>(p.y * r));
    return RGB(c.red(), c.green(), c.blue());
}

// Where a bar button's ring lies in the window: inside its bevel at the top left.
CPoint RingOf(CToolBar& bar, UINT id)
{
    CRect item;
    bar.GetItemRect(bar.CommandToIndex(id), &item);
    const CRect at = bar.GetWindowRectInParent();
    // The item's rectangle is relative to its bar, so the bar's own place is added: a bar at (0,
    // 40) with an item at (25, 0) gives (28, 43).
    return CPoint(at.left + item.left + 3, at.top + item.top + 3);
}

// Answers the next file dialog with `path`: Qt's own dialog, whose keys are Qt's, so it
// is answered as the other window tests answer it.
void TypeIntoNextFileDialog(const QString& path)
{
    // The path is captured by value, because the lambda runs after this function has returned.
    WhenModalShows<QFileDialog>([path](QFileDialog* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(path);
        else
            dialog->selectFile(path);
        // Called by name, as accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}
} // namespace

TEST(QtKeyboardTest, AWholeDrawingMadeSavedAndReopenedWithTheKeysAlone)
{
    TempHome home;
    QtProgram program;
    ASSERT_TRUE(program.Start());
    QWidget* w = program.widget;
    CMainFrame* frame = program.frame;
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, k, mods);
        // Lets the painting settle before the next key or pixel read. The result is dropped, so a
        // timeout here is not itself a failure.
        WaitFor([&] { return !frame->HasInvalidArea(); });
    };
    key(Qt::Key_L);
    EXPECT_EQ(frame->m_nCurrentTool, static_cast<int>(ID_TOOL_LINE));
    // The colour pane, its ring shown on the chosen colour's neighbours as it moves.
    key(Qt::Key_F6);
    EXPECT_EQ(CWnd::GetFocus(), &frame->m_wndToolsBar);
    // The ring is black while the bar has the focus; the second F6 moves the focus on, and the
    // same pixel must change.
    EXPECT_EQ(Shown(w, RingOf(frame->m_wndToolsBar, ID_TOOL_LINE)), RGB(0, 0, 0));
    key(Qt::Key_F6);
    EXPECT_NE(Shown(w, RingOf(frame->m_wndToolsBar, ID_TOOL_LINE)), RGB(0, 0, 0));
    // The arrows only move the ring; Space takes the colour under it, here pure red, and Escape
    // leaves the pane so that the next arrow key reaches the picture.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Escape})
        key(k);
    EXPECT_EQ(frame->m_crFore, RGB(0xFF, 0, 0));
    CDauberyView* view = frame->View();
    // The cursor shows amid the picture; a line 20 pixels to the right.
    key(Qt::Key_Down);
    ASSERT_TRUE(view->KeyCursorShown());
    // The start is read from the view, not assumed, and the pixel checks below count from it.
    const CPoint from = view->KeyCursor();
    // The first Space presses and the second lifts; the two Shift+Right between them move ten
    // pixels each.
    key(Qt::Key_Space);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Space);
    EXPECT_FALSE(view->KeyPressed());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("keys.png");
    // Set up before the key that opens the dialog, as key() may not return until the dialog is
    // answered.
    TypeIntoNextFileDialog(path);
    key(Qt::Key_S, Qt::ControlModifier);
    auto* doc = static_cast<CDauberyDoc*>(frame->GetActiveDocument());
    ASSERT_TRUE(WaitFor([&] { return doc->GetPathName() == path.toStdString(); }));
    key(Qt::Key_N, Qt::ControlModifier);
    // The line is gone from the new picture, so the red found later must come from the file.
    EXPECT_EQ(doc->m_picture.ReadPixel(from.x + 5, from.y), RGB(255, 255, 255));
    TypeIntoNextFileDialog(path);
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return doc->GetPathName() == path.toStdString(); }));
    // Checks x from 0 to 19 past the start. The end point at 20 is left open, while 21 and the row
    // below must be white.
    for (int x = from.x; x < from.x + 20; ++x)
        EXPECT_EQ(doc->m_picture.ReadPixel(x, from.y), RGB(0xFF, 0, 0)) << x;
    EXPECT_EQ(doc->m_picture.ReadPixel(from.x + 21, from.y), RGB(255, 255, 255));
    EXPECT_EQ(doc->m_picture.ReadPixel(from.x, from.y + 1), RGB(255, 255, 255));
}

TEST(QtHighContrastTest, TheSettingIsReadFromTheDesktopAndCanBeForced)
{
    TempHome home;
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // An empty directory of the test's own, so the user's real desktop settings cannot sway the
    // result.
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    // No session bus: GNOME's own keys are not asked.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Cleared first, since values inherited from the shell would decide the first check.
    unsetenv("DAUBERY_HIGH_CONTRAST");
    unsetenv("GTK_THEME");
    EXPECT_FALSE(DesktopWantsHighContrast());
    setenv("GTK_THEME", "HighContrastInverse", 1);
    EXPECT_TRUE(DesktopWantsHighContrast());
    EXPECT_EQ(HighContrastThemeName(), "HighContrastInverse");
    // A forced 0 wins even though the theme still asks for high contrast.
    setenv("DAUBERY_HIGH_CONTRAST", "0", 1);
    EXPECT_FALSE(DesktopWantsHighContrast());
    unsetenv("DAUBERY_HIGH_CONTRAST");
    // An ordinary theme with a variant after the colon does not count as high contrast.
    setenv("GTK_THEME", "Adwaita:dark", 1);
    EXPECT_FALSE(DesktopWantsHighContrast());
    {
        // The block closes the file, and so flushes it, before it is read. GTK_THEME still names
        // an ordinary theme, so the KDE scheme alone turns the setting on.
        std::ofstream kde((config.path() + "/kdeglobals").toStdString());
        kde << "[General]\nColorScheme=BreezeHighContrast\n";
    }
    EXPECT_TRUE(DesktopWantsHighContrast());
    setenv("DAUBERY_HIGH_CONTRAST", "1", 1);
    unsetenv("GTK_THEME");
    // With the theme unset and the KDE file gone, only the forced 1 is left to give true.
    std::remove((config.path() + "/kdeglobals").toLocal8Bit().constData());
    EXPECT_TRUE(DesktopWantsHighContrast());
    unsetenv("DAUBERY_HIGH_CONTRAST");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(QtHighContrastTest, ColoursComeFromThePaletteWithEdgesInTheTextColour)
{
    QtSystem();
    QPalette yellowOnBlack;
    yellowOnBlack.setColor(QPalette::Button, QColor(0, 0, 0));
    yellowOnBlack.setColor(QPalette::ButtonText, QColor(0xFF, 0xFF, 0));
    yellowOnBlack.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    yellowOnBlack.setColor(QPalette::Text, QColor(0xFF, 0xFF, 0xFF));
    yellowOnBlack.setColor(QPalette::Highlight, QColor(0x00, 0xFF, 0xFF));
    yellowOnBlack.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    yellowOnBlack.setColor(QPalette::Light, QColor(0x80, 0x80, 0x80));
    yellowOnBlack.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    // Button, Base, Midlight and Light all differ (0x00, 0x10, 0x40, 0x80), so a field filled from
    // the wrong one of them is caught.
    SystemColors c = HighContrastColors(yellowOnBlack, true);
    EXPECT_TRUE(c.highContrast);
    EXPECT_EQ(c.face, RGB(0, 0, 0));
    EXPECT_EQ(c.text, RGB(0xFF, 0xFF, 0));
    EXPECT_EQ(c.shadow, c.text);
    EXPECT_EQ(c.dark, c.text);
    EXPECT_EQ(c.window, RGB(0x10, 0x10, 0x10));
    EXPECT_EQ(c.windowText, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(c.highlight, RGB(0, 0xFF, 0xFF));
    EXPECT_EQ(c.focus, RGB(0, 0xFF, 0xFF));
    EXPECT_EQ(c.checkedFace, RGB(0x40, 0x40, 0x40));
    // A selection colour close to the face would hide the ring: it takes the text's.
    yellowOnBlack.setColor(QPalette::Highlight, QColor(0x20, 0x20, 0x40));
    EXPECT_EQ(HighContrastColors(yellowOnBlack, true).focus, RGB(0xFF, 0xFF, 0));
    // A light palette under a dark theme is not the theme's: white on black.
    QPalette light(QColor(0xEF, 0xEF, 0xEF));
    c = HighContrastColors(light, true);
    EXPECT_EQ(c.face, RGB(0, 0, 0));
    EXPECT_EQ(c.text, RGB(0xFF, 0xFF, 0xFF));
    // The same palette without the dark theme is kept as it is, so the fallback hangs on the
    // mismatch and not on the palette alone.
    EXPECT_EQ(HighContrastColors(light, false).face, RGB(0xEF, 0xEF, 0xEF));
}

TEST(QtHighContrastTest, TheBarsTakeTheColoursWhenTheSettingIsOn)
{
    TempHome home;
    QtSystem();
    setenv("DAUBERY_HIGH_CONTRAST", "1", 1);
    // Kept to be put back at the end, as the palette belongs to the whole application.
    const QPalette before = QGuiApplication::palette();
    QPalette palette(QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, QColor(0x80, 0, 0x80));
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    QGuiApplication::setPalette(palette);
    // Must follow setPalette and the variable, since both are read here.
    TakeDesktopColors();
    // Unset already here, so that the colours taken again at the end are no longer forced to high
    // contrast.
    unsetenv("DAUBERY_HIGH_CONTRAST");
    ASSERT_TRUE(SysColors().highContrast);
    const COLORREF face = RGB(0xFF, 0xFF, 0xFF), purple = RGB(0x80, 0, 0x80);
    {
        // The inner scope ends the program before the palette is put back.
        QtProgram program;
        ASSERT_TRUE(program.Start());
        CMainFrame* frame = program.frame;
        // The tool palette's face below its buttons, and a button's edge in the text colour.
        const CRect tools = frame->m_wndToolsBar.GetWindowRectInParent();
        // The bottom edge lies outside the rectangle, so bottom - 2 is the last row but one, clear
        // of the buttons.
        EXPECT_EQ(Shown(program.widget, CPoint(tools.left + 1, tools.bottom - 2)), face);
        CRect pen;
        frame->m_wndToolsBar.GetItemRect(frame->m_wndToolsBar.CommandToIndex(ID_TOOL_PEN), &pen);
        // Right and bottom are exclusive, so taking 1 from each gives the button's own corner
        // pixel, on its shadowed edge.
        EXPECT_EQ(Shown(program.widget, CPoint(tools.left + pen.right - 1, tools.top + pen.bottom - 1)),
                  RGB(0, 0, 0));
        // The ring in the selection colour.
        QTest::keyClick(program.widget, Qt::Key_F6);
        ASSERT_TRUE(WaitFor([&] { return !frame->HasInvalidArea(); }));
        // The brush is the chosen tool in a fresh program, so F6 puts the ring there.
        EXPECT_EQ(Shown(program.widget, RingOf(frame->m_wndToolsBar, ID_TOOL_BRUSH)), purple);
        static_cast<CDauberyDoc*>(frame->GetActiveDocument())->SetModifiedFlag(false);
    }
    QGuiApplication::setPalette(before);
    TakeDesktopColors();
    EXPECT_FALSE(SysColors().highContrast);
}
