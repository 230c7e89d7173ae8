#include "platform/qt/qt_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "platform/framework/file_dialog.h"
#include "platform/framework/translation.h"
#include "platform/qt/window_placement.h"

int ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, UINT type)
{
    // On the heap: the window it stands over may end (a session end) while it is open,
    // and takes its boxes with it.
    QPointer<QMessageBox> shown = new QMessageBox(parent);
    QMessageBox& box = *shown;
    // A question of the window it stands over: nothing to minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setIcon((type & 0xF0) == MB_ICONINFORMATION ? QMessageBox::Information : QMessageBox::Warning);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    QMessageBox::StandardButtons buttons;
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    default:
        buttons = QMessageBox::Ok;
    }
    box.setStandardButtons(buttons);
    // The buttons speak the program's language, whether or not Qt has a catalogue of it.
    const std::pair<QMessageBox::StandardButton, const char*> words[] = {
        {QMessageBox::Ok, TrLater("OK")},
        {QMessageBox::Cancel, TrLater("Cancel")},
        {QMessageBox::Yes, TrLater("&Yes")},
        {QMessageBox::No, TrLater("&No")},
    };
    for (const auto& [which, english] : words)
        if (QAbstractButton* button = box.button(which))
            button->setText(QString::fromUtf8(Tr(english)));
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    box.setDefaultButton(buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
    box.exec();
    const QMessageBox::StandardButton pressed =
        shown ? shown->standardButton(shown->clickedButton()) : QMessageBox::NoButton;
    delete shown.data();
    switch (pressed) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Ok:
        return IDOK;
    default:
        return UnansweredMessageBox(type);
    }
}

int UnansweredMessageBox(UINT type)
{
    // Closed without a button: the safe answer of the box.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

QString NameFilterFor(const std::string& text, const std::string& pattern)
{
    QStringList globs;
    for (const QString& g : QString::fromStdString(pattern).split(u';', Qt::SkipEmptyParts)) {
        // Lower case first: choosing a type in Save As puts the first one on the name.
        for (const QString& variant : {g.trimmed().toLower(), g.trimmed(), g.trimmed().toUpper()})
            if (!variant.isEmpty() && !globs.contains(variant))
                globs << variant;
    }
    return QString::fromStdString(text) + QStringLiteral(" (") + globs.join(u' ') + u')';
}

QString DefaultSuffixFor(const std::string& pattern, const QString& proposed)
{
    QString first;
    for (const QString& g : QString::fromStdString(pattern).split(u';', Qt::SkipEmptyParts)) {
        const QString glob = g.trimmed();
        if (!glob.startsWith(QStringLiteral("*.")))
            continue;
        const QString ext = glob.mid(2);
        if (ext == u'*' || (!proposed.isEmpty() && ext.compare(proposed, Qt::CaseInsensitive) == 0))
            return proposed;
        if (first.isEmpty() && !ext.contains(u'*') && !ext.contains(u'?'))
            first = ext.toLower();
    }
    return first.isEmpty() ? proposed : first;
}

namespace {
// Whether a filter's pattern takes a name of extension `ext`, in any letter case.
bool PatternTakes(const std::string& pattern, const QString& ext)
{
    for (const QString& g : QString::fromStdString(pattern).split(u';', Qt::SkipEmptyParts)) {
        const QString glob = g.trimmed();
        if (glob == QStringLiteral("*.*") ||
            (glob.startsWith(QStringLiteral("*.")) && glob.mid(2).compare(ext, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}
} // namespace

bool ShowQtFileDialog(QWidget* parent, FileDialogRequest& request)
{
    // On the heap, as a message box.
    QPointer<QFileDialog> shown = new QFileDialog(parent, QString::fromStdString(request.title));
    QFileDialog& dialog = *shown;
    // As a message box: over the window it serves, nothing to minimise or maximise.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [text, pattern] : request.filters)
        filters << NameFilterFor(text, pattern);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        int index =
            request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    if (!request.open) {
        const QString proposed = QString::fromStdString(request.defaultExt);
        // Qt puts the chosen type's first extension on a typed name, "*" for all files;
        // the name as typed is put back when the type takes its extension.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto typed = std::make_shared<QString>();
        if (edit && types)
            QObject::connect(types, &QComboBox::currentIndexChanged, &dialog,
                             [edit, typed](int) { *typed = edit->text(); });
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &request, filters, proposed, edit, typed](const QString& chosen) {
                             for (qsizetype i = 0; i < filters.size(); ++i) {
                                 if (chosen != filters[i] &&
                                     chosen != QString::fromStdString(request.filters[i].first).trimmed())
                                     continue;
                                 const std::string& pattern = request.filters[i].second;
                                 dialog.setDefaultSuffix(DefaultSuffixFor(pattern, proposed));
                                 // Only the name the change was made from is put back, with
                                 // nothing but its extension replaced.
                                 const QString ext = QFileInfo(*typed).suffix();
                                 const QString stem = typed->left(typed->size() - ext.size());
                                 const QString now = edit ? edit->text() : QString();
                                 if (!ext.isEmpty() && now != *typed && now.startsWith(stem) &&
                                     !now.mid(stem.size()).contains(u'.') && PatternTakes(pattern, ext))
                                     edit->setText(*typed);
                             }
                             typed->clear();
                         });
    }
    QString proposed = QString::fromStdString(request.fileName);
    if (proposed.contains(u'/') && QFileInfo(proposed).dir().exists()) {
        dialog.selectFile(proposed);
    } else {
        // A name in a folder that is not there yet (a documents folder never made) is
        // proposed in the documents folder or the home folder.
        proposed = QFileInfo(proposed).fileName();
        QString start = QString::fromStdString(request.initialFolder);
        if (start.isEmpty() || !QDir(start).exists())
            start = QString::fromStdString(GetDocumentsFolder());
        dialog.setDirectory(QDir(start).exists() ? start : QDir::homePath());
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
    }
    FitOnScreen(&dialog, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted && shown && !shown->selectedFiles().isEmpty();
    const QString chosen = accepted ? shown->selectedFiles().first() : QString();
    // With the details hidden Qt may name the filter by its shown text alone.
    const QString selected = accepted ? shown->selectedNameFilter() : QString();
    delete shown.data();
    if (!accepted)
        return false;
    request.fileName = QDir::cleanPath(chosen).toStdString();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (selected == filters[i] ||
            selected == QString::fromStdString(request.filters[i].first).trimmed()) {
            request.filterIndex = static_cast<int>(i + 1);
            break;
        }
    }
    return true;
}
