#include "document/daubery_doc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <utility>

#include "canvas/color_room.h"
#include "canvas/transparency.h"
#include "document/formats/jpeg_format.h"
#include "document/image_command_dialogs.h"
#include "document/image_formats.h"
#include "document/selection_owner.h"
#include "ids/daubery_ids.h"
#include "platform/framework/app.h"
#include "platform/framework/message_box.h"
#include "platform/framework/path_names.h"
#include "platform/framework/regular_file.h"
#include "platform/framework/translation.h"
#include "platform/framework/view.h"
#include "platform/framework/wait_cursor.h"

namespace {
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
    m_history.Clear();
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
    ShowNameInCaption();
    SetModifiedFlag(false);
    CView* view = GetFirstView();
    if (!view)
        return false;
    CRect client;
    view->GetClientRect(&client);
    int w = (4 * client.right) / 5;
    int h = (4 * client.bottom) / 5;
    BITMAPINFOHEADER header = PlainBitmapHeader(w, h, 24);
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
    std::string failure = OpenPicture(path);
    if (failure.empty())
        return true;
    if (m_pOpenFailure)
        *m_pOpenFailure = failure;
    else
        AfxMessageBox(failure);
    return false;
}

std::string CDauberyDoc::OpenPicture(const std::string& path)
{
    // A picture still arriving is the document's before another replaces it.
    FinishLoading();
    // A name without an extension says nothing, so its content decides (a slide kept by
    // its last three letters, "xBMP"); an extension no format takes is refused.
    const ImageFormat* named = FormatOfPath(path);
    if (!named && ExtensionOf(path).empty() && !IsSpecialFile(path))
        named = FormatOfContent(path);
    if (!named)
        return Fill(Tr("Cannot open %s: Daubery opens %s files."), {FileNameOf(path), ImageTypesText()});
    // Refused before anything opens it: opening a pipe waits for a writer for ever.
    if (IsSpecialFile(path))
        return OpenFailureText(path, Tr("not a picture file."));
    std::error_code error;
    if (std::filesystem::is_directory(path, error) || access(path.c_str(), R_OK) != 0)
        return OpenFailureText(path, Tr("the file cannot be read"));
    CWaitCursor wait;
    // A file whose content is another format it reads opens as what it is; the name
    // stays, so a later save writes what the name says. Content no format knows is
    // left to the named format, which says why it cannot read it.
    const ImageFormat* content = FormatOfContent(path);
    const ImageFormat& format = content ? *content : *named;
    // The file is read aside, so a failure leaves the picture, its metadata, the undo
    // copy and the flags exactly as they were.
    CDIBSectionLiteEx loaded;
    if (const auto* jpeg = dynamic_cast<const JpegFormat*>(&format); jpeg && m_bPreviewLargeJpeg) {
        CRect client;
        if (CView* view = GetFirstView())
            view->GetClientRect(&client);
        int width = 0, height = 0;
        if (jpeg->ReadPreview(path, client.Width(), client.Height(), loaded, width, height)) {
            m_strPathBeforeLoading = GetPathName();
            m_strTitleBeforeLoading = GetTitle();
            m_loading.Start(format, path, loaded, width, height);
            SetCaption(FileNameOf(path));
            return {};
        }
    }
    PictureMetadata loadedMetadata;
    SaveOptions loadedOptions;
    std::string reason;
    if (!format.Read(path, loaded, loadedMetadata, loadedOptions, reason))
        return OpenFailureText(path, reason);
    DeleteContents();
    m_picture.Swap(loaded);
    m_metadata = std::move(loadedMetadata);
    m_saveOptions = loadedOptions;
    SetCaption(FileNameOf(path));
    return {};
}

bool CDauberyDoc::FinishLoading()
{
    if (!m_loading.Pending())
        return true;
    CWaitCursor wait;
    const std::string path = m_loading.Path();
    CDIBSectionLiteEx loaded;
    PictureMetadata loadedMetadata;
    SaveOptions loadedOptions;
    std::string reason;
    const bool ok = m_loading.Take(loaded, loadedMetadata, loadedOptions, reason);
    if (!ok) {
        m_strPathName = m_strPathBeforeLoading;
        SetTitle(m_strTitleBeforeLoading);
        ShowNameInCaption();
        // The view took the preview's fit; the picture kept shows as after any open.
        if (CView* view = GetFirstView())
            view->OnInitialUpdate();
        ReportOpenFailure(path, reason);
        return false;
    }
    DeleteContents();
    m_picture.Swap(loaded);
    m_metadata = std::move(loadedMetadata);
    m_saveOptions = loadedOptions;
    UpdateAllViews(nullptr);
    return true;
}

bool CDauberyDoc::OnSaveDocument(const std::string& path)
{
    const ImageFormat* format = FormatOfPath(path);
    if (!format || !format->CanWrite()) {
        AfxMessageBox(
            Fill(Tr("Cannot save %s: Daubery saves %s files."), {FileNameOf(path), SavedTypesText()}));
        return false;
    }
    // Asked before anything is written; at the session's end nobody is there to ask.
    if (!format->KeepsTransparency() && !m_bSessionEnding && HasTransparentPixels(m_picture) &&
        AfxMessageBox(
            Fill(Tr("%s cannot keep transparency; transparent areas become white."), {format->Name()}),
            MB_OKCANCEL) != IDOK)
        return false;
    if (!m_bSessionEnding) {
        const std::string loss = format->LossText(m_picture);
        if (!loss.empty() && AfxMessageBox(loss, MB_OKCANCEL) != IDOK)
            return false;
    }
    CWaitCursor wait;
    if (WritePicture(*format, path) != 1) {
        // A failed save adopts no name; the picture still holds changes no file has.
        SetModifiedFlag(true);
        return false;
    }
    SetCaption(FileNameOf(path));
    SetTitle(path);
    SetModifiedFlag(false);
    // Steps before the save stay undoable; undoing back here is unmodified again.
    EndChange();
    m_history.MarkSaved();
    return true;
}

std::string CDauberyDoc::OpenFailureText(const std::string& path, const std::string& reason)
{
    return Fill(Tr("Cannot open %s: %s"), {FileNameOf(path), reason});
}

void CDauberyDoc::SetPathName(const std::string& path, bool addToMru)
{
    CDocument::SetPathName(path, addToMru);
    ShowNameInCaption();
}

void CDauberyDoc::ShowNameInCaption()
{
    const std::string& path = GetPathName();
    SetCaption(path.empty() ? Tr("Untitled") : FileNameOf(path));
}

void CDauberyDoc::ReportOpenFailure(const std::string& path, const std::string& reason)
{
    AfxMessageBox(OpenFailureText(path, reason));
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
    CDIBSectionLite flattened;
    const bool flatten = !format.KeepsTransparency() && HasTransparentPixels(m_picture);
    if (flatten && !CompositeOverWhite(m_picture, flattened)) {
        AfxOutOfMemoryMessage();
        return 0;
    }
    if (format.Write(path, flatten ? flattened : m_picture, m_metadata, m_saveOptions, failure))
        return 1;
    AfxMessageBox(SaveFailureText(path, failure.words, failure.error));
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
    m_bSessionEnding = true;
    const bool saved = CDocument::SaveAtSessionEnd();
    m_bSessionEnding = false;
    return saved;
}

std::uint64_t CDauberyDoc::BeginChange(bool mayGiveUp)
{
    // An empty picture has nothing to keep.
    if (m_picture.IsEmpty())
        return 0;
    m_history.Begin(m_picture);
    if (mayGiveUp)
        m_bWasModified = IsModified();
    ++m_nChanges;
    return m_history.OpenId();
}

void CDauberyDoc::WillChange(const RECT& rect)
{
    WillChange(rect, CChangedTiles());
}

void CDauberyDoc::WillChange(const RECT& rect, const CChangedTiles& same)
{
    // A change that goes on after its step was ended (Undo in the middle of a stroke)
    // takes a step of its own, so no pixel changes outside the history.
    if (!m_history.IsOpen())
        BeginChange();
    m_history.WillChange(m_picture, rect, same);
    // The pixels are about to differ from any file: an Undo in the middle of a stroke
    // has just marked the picture as saved, and the rest of the stroke is a change.
    if (!IsModified())
        SetModifiedFlag(true);
}

void CDauberyDoc::EndChange()
{
    if (!m_history.IsOpen())
        return;
    m_history.End(m_picture);
    ++m_nChanges;
}

void CDauberyDoc::GiveUpChange()
{
    if (!m_history.IsOpen())
        return;
    m_history.GiveUp(m_picture);
    ++m_nChanges;
    SetModifiedFlag(m_bWasModified);
}

bool CDauberyDoc::HoldColors(std::span<const COLORREF> colors)
{
    if (m_picture.IsEmpty() || m_picture.BitCount() > 8)
        return false;
    // Most gestures draw colours the table has: no copy for them.
    const RGBQUAD* table = m_picture.m_info.bmiColors;
    const bool held = std::all_of(colors.begin(), colors.end(), [&](COLORREF c) {
        return std::any_of(table, table + m_picture.m_nColorCount,
                           [&](const RGBQUAD& q) { return RgbQuadToColor(q) == (c & 0x00FFFFFF); });
    });
    if (held)
        return false;
    CDIBSectionLiteEx roomy;
    if (!roomy.CopyFrom(m_picture) || !::HoldColors(roomy, colors))
        return false;
    // The picture of the old form becomes part of the open step.
    m_picture.Swap(roomy);
    m_history.ChangedForm(m_picture, roomy);
    ++m_nChanges;
    return true;
}

bool CDauberyDoc::HoldAlpha()
{
    if (m_picture.IsEmpty() || m_picture.HasAlpha())
        return false;
    CDIBSectionLiteEx withAlpha;
    if (!WithAlpha(m_picture, withAlpha))
        return false;
    m_picture.Swap(withAlpha);
    m_history.ChangedForm(m_picture, withAlpha);
    ++m_nChanges;
    return true;
}

void CDauberyDoc::ReplacePicture(CDIBSectionLite& made)
{
    EndChange();
    m_picture.Swap(made);
    m_history.AddReplaced(made);
    ++m_nChanges;
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::ApplyResize(int width, int height, bool stretch, COLORREF fill)
{
    if (m_picture.IsEmpty())
        return;
    // A size refused up front changes nothing.
    if (width <= 0 || height <= 0) {
        MessageBeep(MB_OK);
        AfxMessageBox(Tr("The new size would leave no picture; nothing was changed."));
        return;
    }
    if (!FitsMemoryCap(width, height, m_picture.BitCount())) {
        AfxOutOfMemoryMessage();
        return;
    }
    CWaitCursor wait;
    EndChange();
    CDIBSectionLite resized;
    if (!m_picture.ResizeInto(resized, width, height, stretch, fill)) {
        // Memory ran out below the cap: the picture and its history stay.
        AfxOutOfMemoryMessage();
        return;
    }
    // The old picture becomes the step as it is.
    ReplacePicture(resized);
}

void CDauberyDoc::ApplyFlip(bool horizontal)
{
    if (m_picture.IsEmpty())
        return;
    CWaitCursor wait;
    EndChange();
    // A flip is its own inverse: the step holds nothing.
    if (!m_picture.Flip(horizontal)) {
        AfxOutOfMemoryMessage();
        return;
    }
    m_history.AddFlip(horizontal);
    ++m_nChanges;
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::MoveInHistory(bool undo)
{
    // A selection or text box under way ends first, so that its change is a step of
    // its own.
    if (auto* owner = dynamic_cast<CSelectionOwner*>(GetFirstView()))
        owner->EndSelection(false);
    EndChange();
    if (undo ? m_history.Undo(m_picture) : m_history.Redo(m_picture)) {
        ++m_nChanges;
        SetModifiedFlag(!m_history.AtSaved());
        UpdateAllViews(nullptr, 0, nullptr);
    }
}

void CDauberyDoc::OnEditUndo()
{
    MoveInHistory(true);
}

void CDauberyDoc::OnUpdateEditUndo(CCmdUI* ui)
{
    // The command bar button follows the same state as the menu item; the bar's own
    // update applies it to the button.
    ui->Enable(m_history.CanUndo());
}

void CDauberyDoc::OnEditRedo()
{
    MoveInHistory(false);
}

void CDauberyDoc::OnUpdateEditRedo(CCmdUI* ui)
{
    ui->Enable(m_history.CanRedo());
}

void CDauberyDoc::AskAttributes(COLORREF background)
{
    IImageCommandDialogs* dialogs = GetImageCommandDialogs();
    int width = m_picture.Width(), height = m_picture.Height();
    if (!dialogs || !dialogs->AskAttributes(width, height))
        return;
    ApplyResize(width, height, false, background);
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
        CmdEntry(ID_EDIT_REDO, &CDauberyDoc::OnEditRedo),
        CmdUpdate(ID_EDIT_REDO, &CDauberyDoc::OnUpdateEditRedo),
        CmdEntry(ID_IMAGE_FLIP_H, &CDauberyDoc::OnImageFlipHorizontal),
        CmdEntry(ID_IMAGE_FLIP_V, &CDauberyDoc::OnImageFlipVertical),
        CmdEntry(ID_IMAGE_STRETCH, &CDauberyDoc::OnImageStretch),
        CmdEntry(ID_IMAGE_RESIZE, &CDauberyDoc::OnImageResize),
        CmdEntry(ID_IMAGE_ROTATE_LEFT, &CDauberyDoc::OnImageRotateLeft),
        CmdEntry(ID_IMAGE_ROTATE_RIGHT, &CDauberyDoc::OnImageRotateRight),
        CmdEntry(ID_IMAGE_ROTATE_180, &CDauberyDoc::OnImageRotate180),
        CmdEntry(ID_IMAGE_INVERT, &CDauberyDoc::OnImageInvert),
        CmdEntry(ID_IMAGE_GREYSCALE, &CDauberyDoc::OnImageGreyscale),
        CmdEntry(ID_IMAGE_AUTOCROP, &CDauberyDoc::OnImageAutocrop),
        CmdEntry(ID_FILE_SEND_MAIL, &CDauberyDoc::OnFileSendMail),
        CmdEntry(ID_FILE_PRINT, &CDauberyDoc::OnFilePrint),
    };
    return DispatchCommandMap(this, map, id, mode, ui) || CDocument::OnCmdMsg(id, mode, ui);
}
