// The modal interaction Qt provides: the message box and the file dialog.
#pragma once

#include <QString>
#include <string>

#include "platform/framework/window_system.h"

class QWidget;

// Shows a warning (or, when asked, information) box with the buttons of `type`;
// returns IDOK, IDYES, IDNO or IDCANCEL. Escape answers Cancel where there is one.
int ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, UINT type);
// The answer of a box of `type` closed without a button (or never shown).
int UnansweredMessageBox(UINT type);

// A Qt name filter for a (shown text, ";"-separated globs) pair. Each glob also
// appears in upper and lower case, so "*.BMP" finds "a.bmp"; the details are hidden
// in the dialog, which shows the text as given.
QString NameFilterFor(const std::string& text, const std::string& pattern);

// Qt's own file dialog (never the desktop's, whose filters mind the letter case).
// On OK fills in the chosen full path and the chosen filter's 1-based index.
bool ShowQtFileDialog(QWidget* parent, FileDialogRequest& request);
