#include "document/daubery_doc.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "document/image_command_dialogs.h"
#include "document/selection_owner.h"
#include "platform/framework/app.h"
#include "platform/framework/view.h"

namespace {
std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The last four characters of the path, in capitals.
std::string Extension(const std::string& path)
{
    return Upper(path.size() > 4 ? path.substr(path.size() - 4) : path);
}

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
    m_picture.Reset();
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
    if (!CDocument::OnOpenDocument(path))
        return false;
    std::string ext = Extension(path);
    if (ext == ".JPG") {
        SetCaption(FileName(path));
        return LoadJpeg(path);
    }
    if (ext == ".BMP") {
        SetCaption(FileName(path));
        return m_picture.LoadBmp(path);
    }
    if (ext == ".PNG") {
        SetCaption(FileName(path));
        return LoadPng(path);
    }
    return false;
}

bool CDauberyDoc::OnSaveDocument(const std::string& path)
{
    std::string ext = Extension(path);
    int result = 0;
    if (ext == ".JPG")
        result = SaveJpeg(path);
    else if (ext == ".BMP")
        result = m_picture.SaveBmp(path) ? 1 : 0;
    else if (ext == ".PNG")
        result = SavePng(path);
    SetCaption(FileName(path));
    SetTitle(path);
    SetModifiedFlag(result != 1);
    return result == 1;
}

void CDauberyDoc::SaveUndo()
{
    m_undo.CopyFrom(m_picture);
    m_bCanUndo = true;
}

void CDauberyDoc::ApplyResize(int width, int height, bool stretch)
{
    SaveUndo();
    m_picture.Resize(width, height, stretch);
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::OnEditUndo()
{
    if (!m_bCanUndo)
        return;
    CDIBSectionLiteEx temp;
    temp.CopyFrom(m_picture);
    m_picture.CopyFrom(m_undo);
    m_undo.CopyFrom(temp);
    temp.Reset();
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
    SaveUndo();
    m_picture.Flip(true);
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CDauberyDoc::OnImageFlipVertical()
{
    SaveUndo();
    m_picture.Flip(false);
    SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0, nullptr);
}

bool CDauberyDoc::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    static const std::vector<CommandEntry<CDauberyDoc>> map = {
        CmdEntry(57643, &CDauberyDoc::OnEditUndo),
        CmdUpdate(57643, &CDauberyDoc::OnUpdateEditUndo),
        CmdEntry(32794, &CDauberyDoc::OnImageFlipHorizontal),
        CmdEntry(32795, &CDauberyDoc::OnImageFlipVertical),
        CmdEntry(32787, &CDauberyDoc::OnImageAttributes),
        CmdEntry(32777, &CDauberyDoc::OnImageStretch),
        CmdEntry(57612, &CDauberyDoc::OnFileSendMail),
    };
    return DispatchCommandMap(this, map, id, mode, ui) || CDocument::OnCmdMsg(id, mode, ui);
}
