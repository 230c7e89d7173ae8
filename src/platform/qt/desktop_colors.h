// The desktop's high-contrast setting and the colours our own-drawn bars and dialogs
// take from it.
#pragma once

#include <QPalette>
#include <QString>

#include "platform/framework/system_colors.h"

// Whether the desktop asks for high contrast: DAUBERY_HIGH_CONTRAST (1 or 0) decides
// when set; else GTK_THEME, KDE's colour scheme in kdeglobals, and GNOME's
// a11y high-contrast key and theme name through gsettings (only with a session bus).
bool DesktopWantsHighContrast();
// The name of the desktop's theme or colour scheme where it says high contrast, for
// telling a dark one ("HighContrastInverse") from a light one; "" when none said.
QString HighContrastThemeName();
// The colours for high contrast from the palette: faces, text, fields, selection and
// the focus ring from its roles, every edge in the text colour. A palette that does not
// look like the theme's (a light one where the theme is dark) gives white on black.
SystemColors HighContrastColors(const QPalette& palette, bool darkTheme);
