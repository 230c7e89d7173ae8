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

// The extension a bare name typed in Save As gets under the filter of `pattern`: the
// proposed one while the filter takes it (as "All pictures" and "*.*" do), else the
// filter's first, so a name typed after choosing "GIF" becomes a GIF.
QString DefaultSuffixFor(const std::string& pattern, const QString& proposed);

// Qt's own file dialog (never the desktop's, whose filters mind the letter case).
// On OK fills in the chosen full path and the chosen filter's 1-based index.
bool ShowQtFileDialog(QWidget* parent, FileDialogRequest& request);
