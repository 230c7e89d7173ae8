#include "document/daubery_doc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <utility>

#include "document/image_command_dialogs.h"
#include "document/image_formats.h"
#include "document/selection_owner.h"
#include "ids/daubery_ids.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"
#include "platform/framework/view.h"
#include "platform/framework/wait_cursor.h"

namespace {
std::string FileName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SetCaption(const std::string& text)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SetWindowText(text);
}
} // namespace

CDauberyDoc::CDauberyDoc() = default;

CDauberyDoc::~CDauberyDoc()
{
    m_picture.Reset();
}

void CDauberyDoc::DeleteContents()
{
    m_bCanUndo = false;
    m_undo.Reset();
    m_bMayTakeBack = false;
    m_undoTakenBack.Reset();
    m_picture.Reset();
    m_metadata.Clear();
    m_saveOptions = SaveOptions{};
    SetModifiedFlag(false);
    CDocument::DeleteContents();
}

bool CDauberyDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    SetCaption("Daubery WM 5.0");
    SetModifiedFlag(false);
    CView* view = GetFirstView();
    if (!view)
        return false;
    CRect client;
    view->GetClientRect(&client);
    int w = (4 * client.right) / 5;
    int h = (4 * client.bottom) / 5;
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    if (!m_picture.CreateFromInfo(&header, nullptr, nullptr))
        return false;
    CDC* dc = m_picture.GetDrawingDC(nullptr, true);
    if (dc) {
        CRect all(0, 0, w, h);
        dc->FillRect(&all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    m_picture.ReleaseDrawingDC();
    return true;
}

bool CDauberyDoc::OnOpenDocument(const std::string& path)
{
    if (!FormatOfPath(path)) {
        AfxMessageBox("Cannot open " + FileName(path) + ": Daubery opens " + ImageTypesText() + " files.");
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error) || access(path.c_str(), R_OK) != 0) {
        ReportOpenFailure(path, "the file cannot be read");
        return false;
    }
    CWaitCursor wait;
    // The file is read aside, so a failure leaves the picture, its metadata, the undo
    // copy and the flags exactly as they were.
    CDIBSectionLiteEx loaded;
    PictureMetadata loadedMetadata;
    SaveOptions loadedOptions;
    std::string reason;
    if (!FormatOfPath(path)->Read(path, loaded, loadedMetadata, loadedOptions, reason)) {
        ReportOpenFailure(path, reason);
        return false;
    }
    DeleteContents();
    m_picture.Swap(loaded);
    m_metadata = std::move(loadedMetadata);
    m_saveOptions = loadedOptions;
    SetCaption(FileName(path));
    return true;
}

bool CDauberyDoc::OnSaveDocument(const std::string& path)
{
    const ImageFormat* format = FormatOfPath(path);
    if (!format) {
        AfxMessageBox("Cannot save " + FileName(path) + ": Daubery saves " + ImageTypesText() + " files.");
        return false;
    }
    CWaitCursor wait;
    if (WritePicture(*format, path) != 1) {
        // A failed save adopts no name; the picture still holds changes no file has.
        SetModifiedFlag(true);
        return false;
    }
    SetCaption(FileName(path));
    SetTitle(path);
    SetModifiedFlag(false);
    return true;
}

void CDauberyDoc::ReportOpenFailure(const std::string& path, const std::string& reason)
{
    AfxMessageBox("Cannot open " + FileName(path) + ": " + reason);
}

bool CDauberyDoc::ReadPicture(const ImageFormat& format, const std::string& path)
{
    std::string reason;
    if (format.Read(path, m_picture, m_metadata, m_saveOptions, reason))
        return true;
    ReportOpenFailure(path, reason);
    return false;
}

int CDauberyDoc::WritePicture(const ImageFormat& format, const std::string& path)
{
    WriteFailure failure;
    if (format.Write(path, m_picture, m_metadata, m_saveOptions, failure))
        return 1;
    if (failure.words.empty())
        ReportSaveError(path, failure.error);
    else
        AfxMessageBox(failure.words);
    return 0;
}

bool CDauberyDoc::SaveModified()
{
    // Whatever comes next (another picture, the end of the program) the box belongs to
    // this picture.
    if (auto* owner = dynamic_cast<CSelectionOwner*>(GetFirstView()))
        owner->EndSelection(true);
    return CDocument::SaveModified();
}

bool CDauberyDoc::SaveAtSessionEnd()
{
    if (auto* owner = dynamic_cast<CSelectionOwner*>(GetFirstView()))
        owner->EndSelection(true);
    return CDocument::SaveAtSessionEnd();
}

void CDauberyDoc::SaveUndo(bool mayTakeBack)
{
    // An empty picture never becomes the undo copy: the copy it would replace may be
    // all that is left of the picture.
    if (m_picture.IsEmpty())
        return;
    // What a gesture that may be given up replaces is put aside, not copied.
    m_bMayTakeBack = mayTakeBack;
    if (mayTakeBack) {
        m_bCouldUndo = m_bCanUndo;
        m_bWasModified = IsModified();
        // The spare's memory takes the snapshot, so a shape's start faults in no page.
        m_undoTakenBack.Swap(m_undo);
    } else {
        KeepSpare();
    }
    // Into the undo copy's own memory when it has the picture's size and depth.
    m_undo.CopyFrom(m_picture);
    m_bCanUndo = true;
    ++m_nChanges;
}

void CDauberyDoc::TakeBackUndo()
{
    if (!m_bMayTakeBack)
        return;
    m_bMayTakeBack = false;
    ++m_nChanges;
    // The gesture may have made room for its colours; given up, it leaves the picture
    // in the form it had, which the snapshot holds.
    if (m_picture.BitCount() != m_undo.BitCount() || m_picture.m_nColorCount != m_undo.m_nColorCount ||
        !std::equal(m_picture.m_info.bmiColors, m_picture.m_info.bmiColors + m_picture.m_nColorCount,
                    m_undo.m_info.bmiColors,
                    [](const RGBQUAD& a, const RGBQUAD& b) { return std::memcmp(&a, &b, sizeof a) == 0; }))
        m_picture.CopyFrom(m_undo);
    m_undo.Swap(m_undoTakenBack);
    KeepSpare();
    m_bCanUndo = m_bCouldUndo;
    SetModifiedFlag(m_bWasModified);
}

void CDauberyDoc::KeepUndo()
{
    // Called before each change that does not take a snapshot of its own.
    ++m_nChanges;
    m_bMayTakeBack = false;
    KeepSpare();
}

void CDauberyDoc::KeepSpare()
{
    // Outside a gesture nothing reads it: only its memory is worth keeping, and only
    // while the next snapshot can use it as it is.
    if (m_undoTakenBack.IsEmpty() || m_undoTakenBack.Width() != m_picture.Width() ||
        m_undoTakenBack.Height() != m_picture.Height() || m_undoTakenBack.BitCount() != m_picture.BitCount())
        m_undoTakenBack.Reset();
}

void CDauberyDoc::ApplyResize(int width, int height, bool stretch)
{
    if (m_picture.IsEmpty())
        return;
    // A size refused up front changes nothing, neither the picture nor its undo copy.
    if (width <= 0 || height <= 0) {
        MessageBeep(MB_OK);
        AfxMessageBox("The new size would leave no picture; nothing was changed.");
        return;
    }
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * m_picture.BitCount() + 31) / 32 * 4;
    if (stride * static_cast<std::uint64_t>(height) > GetDibMemoryCap()) {
        AfxOutOfMemoryMessage();
        return;
    }
    CWaitCursor wait;
    KeepUndo();
    // The old picture becomes the undo copy as it is; the previous undo copy and the
    // spare go first, so that the new picture and the old one are all the memory the
    // resize holds.
    m_undo.Reset();
    m_undoTakenBack.Reset();
    CDIBSectionLite resized;
    if (!m_picture.ResizeInto(resized, width, height, stretch)) {
        // Memory ran out below the cap: the picture stays, and with its undo copy gone
        // there is nothing to undo to.
        m_bCanUndo = false;
        AfxOutOfMemoryMessage();
        return;
    }
    m_undo.Swap(m_picture);
    m_bCanUndo = true;
    m_picture.Swap(resized);
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::ApplyFlip(bool horizontal)
{
    if (m_picture.IsEmpty())
        return;
    CWaitCursor wait;
    KeepUndo();
    // The mirror is written once, into the undo copy's memory, and the two swap: the
    // old picture becomes the undo copy without being copied.
    if (m_picture.FlipInto(m_undo, horizontal)) {
        m_picture.Swap(m_undo);
        m_bCanUndo = true;
    } else {
        SaveUndo();
        m_picture.Flip(horizontal);
    }
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::OnEditUndo()
{
    if (!m_bCanUndo)
        return;
    // The undo copy changes hands: what a gesture kept is no longer what it replaced.
    KeepUndo();
    // One level that toggles: the picture and the undo copy change places.
    m_picture.Swap(m_undo);
    if (auto* owner = dynamic_cast<CSelectionOwner*>(GetFirstView()))
        owner->EndSelection(false);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::OnUpdateEditUndo(CCmdUI* ui)
{
    // The command bar button follows the same state as the menu item; the bar's own
    // update applies it to the button.
    ui->Enable(m_bCanUndo);
}

void CDauberyDoc::OnImageAttributes()
{
    IImageCommandDialogs* dialogs = GetImageCommandDialogs();
    int width = m_picture.Width(), height = m_picture.Height();
    if (!dialogs || !dialogs->AskAttributes(width, height))
        return;
    ApplyResize(width, height, false);
}

void CDauberyDoc::OnImageStretch()
{
    IImageCommandDialogs* dialogs = GetImageCommandDialogs();
    int horizontal = 100, vertical = 100;
    if (!dialogs || !dialogs->AskStretch(horizontal, vertical))
        return;
    // Products in 64 bits: a wrapped product would give a wrong, smaller picture. A
    // size beyond int stays too large, so the resize refuses it as out of memory.
    auto scaled = [](int size, int percent) {
        std::int64_t v = static_cast<std::int64_t>(std::max(size, 0)) * std::max(percent, 0) / 100;
        return static_cast<int>(std::min<std::int64_t>(v, INT_MAX));
    };
    ApplyResize(scaled(m_picture.Width(), horizontal), scaled(m_picture.Height(), vertical), true);
}

void CDauberyDoc::OnImageFlipHorizontal()
{
    ApplyFlip(true);
}

void CDauberyDoc::OnImageFlipVertical()
{
    ApplyFlip(false);
}

bool CDauberyDoc::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    static const std::vector<CommandEntry<CDauberyDoc>> map = {
        CmdEntry(ID_EDIT_UNDO, &CDauberyDoc::OnEditUndo),
        CmdUpdate(ID_EDIT_UNDO, &CDauberyDoc::OnUpdateEditUndo),
        CmdEntry(ID_IMAGE_FLIP_H, &CDauberyDoc::OnImageFlipHorizontal),
        CmdEntry(ID_IMAGE_FLIP_V, &CDauberyDoc::OnImageFlipVertical),
        CmdEntry(ID_IMAGE_ATTRIBUTES, &CDauberyDoc::OnImageAttributes),
        CmdEntry(ID_IMAGE_STRETCH, &CDauberyDoc::OnImageStretch),
        CmdEntry(ID_FILE_SEND_MAIL, &CDauberyDoc::OnFileSendMail),
    };
    return DispatchCommandMap(this, map, id, mode, ui) || CDocument::OnCmdMsg(id, mode, ui);
}
