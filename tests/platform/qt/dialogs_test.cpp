/*
 * Drives message boxes and file dialogs through QtSystem() and checks what they show and what they
 * return. A dialog test first hands WhenModalShows a handler, then makes the call that puts the
 * dialog up; the handler reads the live dialog and must answer or dismiss it, or the call would
 * not return. What the handler reads goes into locals that are mostly checked after the call. A
 * FileDialogRequest carries the starting state in and, on acceptance, the chosen name and filter
 * index out. Two table tests call the filter helpers directly, with no dialog.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "document/image_formats.h"
#include "platform/qt/qt_dialogs.h"
#include "qt_test_support.h"

// Each case maps one Win32 button set and one reply to the expected Qt buttons and Win32 answer.
// Escape is tried only on sets with a Cancel button, where it must answer IDCANCEL.
TEST(QtMessageBoxTest, ButtonsAndAnswers)
{
    QtSystem();
    struct Case {
        UINT type;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press; // NoButton: Escape
        int answer;
    };
    const std::vector<Case> cases = {
        {MB_OK, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        {MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton,
         IDCANCEL},
        {MB_YESNO, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
        {MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " press " << c.press);
        // Declared outside the handler because the box is only looked at while it is up; the
        // checks below run once MessageBox has returned.
        QMessageBox::StandardButtons seen;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            seen = box->standardButtons();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // Keys go to the box itself, whereas a named button is clicked directly. For
            // MB_YESNOCANCEL with No, the click must come back as IDNO.
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        int answer = QtSystem().MessageBox("Save changes to a&b?", "Daubery WindowsMobile 5.0", c.type);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen, c.buttons);
        EXPECT_EQ(title, "Daubery WindowsMobile 5.0");
        // The ampersand has to arrive as it was passed, neither doubled nor dropped, though Qt
        // uses that character for shortcuts in some labels.
        EXPECT_EQ(text, "Save changes to a&b?");
        // No case passes an icon flag, so the warning icon is what a bare button type must give.
        EXPECT_EQ(icon, QMessageBox::Warning);
    }
}

// Qt's own message box and file dialog stand over the main window as its transient
// windows, centred on it, with nothing to minimise or maximise.
TEST(QtMessageBoxTest, QuestionsAndFileDialogsAreTransientForTheMainWindow)
{
    QtSystem();
    PatternWindow owner;
    ASSERT_TRUE(owner.CreateTopLevel("owner", 400, 300));
    QWidget* ownerWidget = ShownClientWidget(owner);
    ASSERT_NE(ownerWidget, nullptr);
    // The client widget may sit inside a larger top-level window, and it is that outer window the
    // dialogs are compared with.
    QWidget* main = ownerWidget->window();
    // Room around it on the screen, so that centring need not keep a dialog on it.
    main->move(200, 150);
    struct Seen {
        Qt::WindowFlags flags;
        QWindow* transientParent = nullptr;
        QPoint offset;
    };
    // Must run while the dialog is shown, since windowHandle() is null for a widget that has no
    // native window yet. Centres are taken from frame geometry, so title bars and borders count on
    // both sides.
    auto look = [main](QDialog* d) {
        return Seen{d->windowFlags(), d->windowHandle()->transientParent(),
                    d->frameGeometry().center() - main->frameGeometry().center()};
    };
    Seen box, files;
    WhenModalShows<QMessageBox>([&](QMessageBox* b) {
        box = look(b);
        b->button(QMessageBox::Ok)->click();
    });
    QtSystem().MessageBox("text", "Daubery WindowsMobile 5.0", MB_OK);
    WhenModalShows<QFileDialog>([&](QFileDialog* d) {
        files = look(d);
        d->reject();
    });
    FileDialogRequest request;
    // Rejecting the dialog makes FileDialog return false, even for a request left at its defaults.
    EXPECT_FALSE(QtSystem().FileDialog(request));
    for (const Seen* shown : {&box, &files}) {
        const Seen& seen = *shown;
        const char* which = shown == &box ? "message box " : "file dialog ";
        EXPECT_EQ(seen.transientParent, main->windowHandle()) << which;
        // Customised: the window manager shows only the buttons named.
        EXPECT_TRUE(seen.flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
        // Centring may be up to 3 pixels out on each axis: an offset of (3, -3) passes, (4, 0)
        // fails.
        EXPECT_TRUE(std::abs(seen.offset.x()) <= 3 && std::abs(seen.offset.y()) <= 3)
            << which << seen.offset.x() << "," << seen.offset.y();
    }
    // Comes after the loop because the checks there still read the main window's handle.
    owner.DestroyWindow();
}

// The text is kept whole and the patterns follow in a bracket of their own, in lower case, as
// written and in upper case, without repeats. So *.Jpg gives three forms, *.PNG only two, and *.*,
// which has no letters, stays single.
TEST(QtFileDialogTest, NameFiltersMatchEitherLetterCase)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* filter;
    };
    const Case cases[] = {
        {"BMP File (*.BMP)", "*.BMP", "BMP File (*.BMP) (*.bmp *.BMP)"},
        {"Pictures", "*.Jpg;*.PNG", "Pictures (*.jpg *.Jpg *.JPG *.png *.PNG)"},
        {"All", "*.*", "All (*.*)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameFilterFor(c.text, c.pattern), QString(c.filter)) << c.text;
}

// The proposed extension wins if the pattern takes it, whatever the letter case; otherwise the
// pattern's first extension is used in lower case. With *.GIF, a proposed bmp gives gif, while
// *.BMP;*.JPG;*.PNG;*.WEBP keeps png. A pattern of *.* names no extension, so an empty proposal
// stays empty.
TEST(QtFileDialogTest, AChosenFilterGivesABareNameItsExtension)
{
    struct Case {
        const char* pattern;
        const char* proposed;
        const char* suffix;
    };
    const Case cases[] = {
        {"*.GIF", "bmp", "gif"},
        {"*.TIF;*.TIFF", "", "tif"},
        {"*.JPG;*.JPEG;*.JPE;*.JFIF", "jpeg", "jpeg"}, // the filter takes the proposed one
        {"*.BMP;*.JPG;*.PNG;*.WEBP", "png", "png"},
        {"*.*", "webp", "webp"},
        {"*.*", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultSuffixFor(c.pattern, c.proposed), QString(c.suffix))
            << c.pattern << " " << c.proposed;
}

TEST(QtFileDialogTest, PreselectsTheFilterListsAnyCaseAndReturnsTheChoice)
{
    QtSystem();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening for writing is enough to create each empty file. The text file is there to be
    // filtered out, the other two to show that both letter cases are listed.
    for (const char* name : {"lower.bmp", "UPPER.BMP", "note.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogRequest request;
    request.open = false;
    request.title = "Save As";
    request.filters = {
        {"BMP File (*.BMP)", "*.BMP"}, {"JPEG File (*.JPG)", "*.JPG"}, {"PNG File (*.PNG)", "*.PNG"}};
    // Filter indexes in a request count from 1, so this preselects the BMP entry.
    request.filterIndex = 1;
    request.fileName = dir.filePath("Untitled.BMP").toStdString();

    QString title, preselected;
    QStringList listed;
    WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        preselected = dialog->selectedNameFilter();
        auto* view = dialog->findChild<QListView*>("listView");
        // The dialog's file model fills in the background, so the handler keeps events running for
        // up to 5 seconds until both expected rows are in. On a timeout the list stays empty and
        // the comparison below fails.
        if (view && QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 5000)) {
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
        }
        // Done after the rows are read, since another filter changes what is listed. Qt's list
        // counts from 0, so at(2) is the PNG entry, which comes back as filterIndex 3.
        dialog->selectNameFilter(dialog->nameFilters().at(2));
        // Typed into the name field as a user does: selectFile leaves the field alone
        // whenever the field has the focus, which depends on timing.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (edit)
            edit->setText("picture.png");
        else
            dialog->selectFile(dir.filePath("picture.png"));
        // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    ASSERT_TRUE(QtSystem().FileDialog(request));
    EXPECT_EQ(title, "Save As");
    EXPECT_TRUE(preselected.startsWith("BMP File (*.BMP)"));
    // The order of rows in the view is not under test. Sorting is case-sensitive, which puts
    // UPPER.BMP before lower.bmp.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"UPPER.BMP", "lower.bmp"}));
    EXPECT_EQ(request.fileName, dir.filePath("picture.png").toStdString());
    EXPECT_EQ(request.filterIndex, 3);
}

// A type chosen while the typed name has an extension: the name takes the type's own
// extension in lower case; an extension the type already takes stays as typed, as all
// files and all pictures leave a picture's name.
TEST(QtFileDialogTest, ChoosingATypeKeepsTheTypedExtensionsCase)
{
    QtSystem();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto filters = ImageFileFilters(FileDialogUse::Save);
    // Looks a type up by its exact text, so the cases do not depend on the order of the filters.
    // The result counts from 0, as the combo box does, and -1 means no such type.
    auto indexOf = [&](const char* text) {
        for (std::size_t i = 0; i < filters.size(); ++i)
            if (filters[i].first == text)
                return static_cast<int>(i);
        return -1;
    };
    const struct {
        // Names separated by a bar are typed one after another into the same dialog, with the type
        // chosen after each.
        const char* typed;
        const char* type;
        const char* name;
    } cases[] = {
        {"photo.bmp", "GIF File (*.GIF)", "photo.gif"},
        {"photo.png", "JPG File (*.JPG)", "photo.jpg"},
        {"photo.Gif", "GIF File (*.GIF)", "photo.Gif"},
        {"photo.JPEG", "JPG File (*.JPG)", "photo.JPEG"},
        {"photo.gif", "All files (*.*)", "photo.gif"},
        {"photo.gif", "All pictures", "photo.gif"},
        // The same type chosen again after a new name: nothing earlier comes back.
        {"photo.Gif|zzz.png", "GIF File (*.GIF)", "zzz.gif"},
    };
    for (const auto& c : cases) {
        FileDialogRequest request;
        request.open = false;
        request.title = "Save As";
        request.filters = filters;
        request.filterIndex = 1;
        // BMP is the default extension and the starting type in every case, so a result such as
        // photo.gif cannot come from the defaults.
        request.defaultExt = "BMP";
        request.fileName = dir.filePath("Untitled.BMP").toStdString();
        QString shown;
        WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_TRUE(edit && types);
            const int index = indexOf(c.type);
            ASSERT_GE(index, 0);
            for (const QString& typed : QString(c.typed).split(u'|')) {
                edit->setText(typed);
                // As a click in the list of types.
                types->setCurrentIndex(index);
                // Setting the index from code does not emit these signals, which Qt keeps for a
                // user's choice. In the bar case the second round sets an index that is already
                // current, so only they announce the choice.
                emit types->activated(index);
                emit types->textActivated(types->itemText(index));
            }
            // Read before the dialog is rejected; the name field is the result here, not the
            // request.
            shown = edit->text();
            dialog->reject();
        });
        QtSystem().FileDialog(request);
        EXPECT_EQ(shown.toStdString(), c.name) << c.typed << " " << c.type;
    }
}

// Open's own filter list starts on All pictures, which lists every picture the program
// reads, in any letter case, and nothing else.
TEST(QtFileDialogTest, OpenStartsOnAllPicturesListingEveryReadableFile)
{
    QtSystem();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Five names have picture extensions in mixed case, and two must stay hidden. The files are
    // empty, so only their names can decide.
    for (const char* name : {"a.bmp", "B.JPG", "c.jpeg", "d.Png", "e.jfif", "note.txt", "f.xcf"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileDialogRequest request;
    request.title = "Open";
    request.filters = ImageFileFilters();
    request.filterIndex = AllPicturesFilterIndex();
    // No file name is given, so the folder to list comes from here.
    request.initialFolder = dir.path().toStdString();
    QString preselected;
    QStringList listed;
    WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        preselected = dialog->selectedNameFilter();
        auto* view = dialog->findChild<QListView*>("listView");
        // Waits for all five expected rows before reading. Every row present is then collected, so
        // an unwanted file that is listed would show up in the comparison.
        if (view && QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 5; }, 5000)) {
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    EXPECT_FALSE(QtSystem().FileDialog(request));
    EXPECT_TRUE(preselected.startsWith("All pictures")) << preselected.toStdString();
    listed.sort();
    EXPECT_EQ(listed, QStringList({"B.JPG", "a.bmp", "c.jpeg", "d.Png", "e.jfif"}));
}

// After a cancel the caller's request must read as before: the name still empty, and filterIndex
// still 1, a value this test never sets itself.
TEST(QtFileDialogTest, CancelLeavesTheRequestAlone)
{
    QtSystem();
    FileDialogRequest request;
    request.title = "Open";
    request.filters = {{"BMP File (*.BMP)", "*.BMP"}};
    request.fileName = "";
    WhenModalShows<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(QtSystem().FileDialog(request));
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.filterIndex, 1);
}
