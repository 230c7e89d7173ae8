/*
 * Finds out whether the desktop is in high contrast and hands the framework a matching set of
 * colours. TakeDesktopColors drives it: the yes-or-no question comes first, then the theme's name
 * and the application palette settle whether a dark set is needed. The sources are environment
 * variables, KDE's settings file and the gsettings program. Nothing is cached, so each call reads
 * them again and can block while gsettings runs.
 */
#include "platform/qt/desktop_colors.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>

#include "platform/framework/user_folders.h"
#include "platform/qt/qt_window_system.h"

namespace {
COLORREF Ref(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

bool SaysHighContrast(const QString& name)
{
    return name.contains(QLatin1String("highcontrast"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("high-contrast"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("high contrast"), Qt::CaseInsensitive);
}

// A key of GNOME's settings, or "" without a session bus (gsettings would try to start
// one) or within half a second.
QString GnomeSetting(const QString& schema, const QString& key)
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        return {};
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return {};
    QProcess p;
    p.start(gsettings, {QStringLiteral("get"), schema, key});
    // False too when the program could not be started. The caller's thread blocks for up to half a
    // second here, and a tenth more after the kill.
    if (!p.waitForFinished(500)) {
        p.kill();
        p.waitForFinished(100);
        return {};
    }
    // gsettings prints strings in single quotes and booleans bare: 'HighContrast' loses its
    // quotes, true stays as it is.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().remove(QLatin1Char('\''));
}

QString KdeColorScheme()
{
    const std::string config = UserBaseFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty())
        return {};
    const QString path = QString::fromStdString(config) + QStringLiteral("/kdeglobals");
    if (!QFile::exists(path))
        return {};
    QSettings kde(path, QSettings::IniFormat);
    // QSettings reads an INI file's [General] group as its top level.
    return kde.value(QStringLiteral("ColorScheme")).toString();
}

// Weighted brightness from 0 (black) to 1 (white); pure yellow gives 0.299 + 0.587 = 0.886.
double Lightness(COLORREF c)
{
    return (0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c)) / 255.0;
}
} // namespace

QString HighContrastThemeName()
{
    const QString gtk = QString::fromLocal8Bit(std::getenv("GTK_THEME") ? std::getenv("GTK_THEME") : "");
    if (SaysHighContrast(gtk))
        return gtk;
    const QString kde = KdeColorScheme();
    if (SaysHighContrast(kde))
        return kde;
    const QString theme =
        GnomeSetting(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("gtk-theme"));
    return SaysHighContrast(theme) ? theme : QString();
}

bool DesktopWantsHighContrast()
{
    // Only "0" switches it off: other non-empty values switch it on, and an empty one counts as
    // unset.
    if (const char* forced = std::getenv("DAUBERY_HIGH_CONTRAST"); forced && *forced)
        return std::string(forced) != "0";
    if (!HighContrastThemeName().isEmpty())
        return true;
    return GnomeSetting(QStringLiteral("org.gnome.desktop.a11y.interface"),
                        QStringLiteral("high-contrast")) == QLatin1String("true");
}

SystemColors HighContrastColors(const QPalette& palette, bool darkTheme)
{
    SystemColors c;
    c.highContrast = true;
    c.face = Ref(palette.color(QPalette::Active, QPalette::Button));
    c.text = Ref(palette.color(QPalette::Active, QPalette::ButtonText));
    // A dark theme with a light button face, say RGB(239, 239, 239) at about 0.94, shows that the
    // palette did not follow the theme, so none of its roles are used.
    if (darkTheme && Lightness(c.face) > 0.5) {
        // The toolkit's palette is not the theme's: the usual dark high-contrast set.
        c.face = c.window = c.checkedFace = c.highlightText = RGB(0, 0, 0);
        c.text = c.windowText = c.light = c.shadow = c.dark = RGB(0xFF, 0xFF, 0xFF);
        c.highlight = RGB(0x1A, 0xEB, 0xFF);
        c.focus = RGB(0xFF, 0xFF, 0);
        c.checkedFace = RGB(0x40, 0x40, 0x40);
        return c;
    }
    c.window = Ref(palette.color(QPalette::Active, QPalette::Base));
    c.windowText = Ref(palette.color(QPalette::Active, QPalette::Text));
    c.highlight = Ref(palette.color(QPalette::Active, QPalette::Highlight));
    c.highlightText = Ref(palette.color(QPalette::Active, QPalette::HighlightedText));
    c.light = Ref(palette.color(QPalette::Active, QPalette::Light));
    // Every edge in the text colour, as high-contrast themes draw them.
    c.shadow = c.dark = c.text;
    const COLORREF mid = Ref(palette.color(QPalette::Active, QPalette::Midlight));
    // A checked button filled with the plain face colour would look unchecked, so Light stands in
    // when Midlight equals the face.
    c.checkedFace = mid != c.face ? mid : c.light;
    // The ring in the selection colour where it stands out from the face.
    const double apart = Lightness(c.highlight) - Lightness(c.face);
    // On a white face (1.0), pure blue (0.114) is 0.886 away and becomes the ring; RGB(0x1A, 0xEB,
    // 0xFF), about 0.685, is only 0.315 away, so the text colour is used.
    c.focus = apart > 0.35 || apart < -0.35 ? c.highlight : c.text;
    return c;
}

void TakeDesktopColors()
{
    if (!DesktopWantsHighContrast()) {
        // The default set replaces colours taken earlier, so leaving high contrast takes effect as
        // well.
        SetSystemColors(SystemColors{});
        return;
    }
    const QPalette palette = QGuiApplication::palette();
    const QString name = HighContrastThemeName();
    // The name can be empty here, as when the environment variable forced high contrast or only
    // GNOME's accessibility key is on; the window colour then decides.
    const bool dark = name.contains(QLatin1String("inverse"), Qt::CaseInsensitive) ||
                      name.contains(QLatin1String("dark"), Qt::CaseInsensitive) ||
                      Lightness(Ref(palette.color(QPalette::Active, QPalette::Window))) < 0.5;
    SetSystemColors(HighContrastColors(palette, dark));
}
