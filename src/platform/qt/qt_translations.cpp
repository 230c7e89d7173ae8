/*
 * Keeps at most one qtbase translator installed: a call first takes out and deletes the one
 * before, then loads the catalogue of the current language, so it can be repeated when that
 * language changes.
 */
#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/framework/translation.h"

void InstallQtTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const std::string language = CurrentLanguage();
    // For "C" Qt's built-in English texts stay.
    if (language == "C" || !QCoreApplication::instance())
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QString::fromStdString(language)), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        installed = translator;
        return;
    }
    delete translator;
}
