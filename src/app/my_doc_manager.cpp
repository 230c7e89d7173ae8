#include "app/my_doc_manager.h"

#include "app/daubery_app.h"
#include "document/image_formats.h"
#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/path_names.h"
#include "platform/framework/resources.h"

namespace {
bool ActiveDocumentHasFile()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    return doc && !doc->GetPathName().empty();
}
} // namespace

bool CMyDocManager::DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                                     CDocTemplate*)
{
    CFileDialog dlg(openDialog, "", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dlg.m_ofn.Flags |= flags;
    dlg.m_ofn.lpstrTitle = LoadStringResource(titleId);
    // A proposed name of a known type keeps its type when the user types a bare name;
    // Open starts on every picture the program reads.
    // A picture from a format the program only reads is proposed as a PNG, which keeps
    // what such a picture has (transparency).
    if (const ImageFormat* format = FormatOfPath(fileName); !openDialog && format && !format->CanWrite())
        fileName = fileName.substr(0, fileName.size() - ExtensionOf(fileName).size()) + "png";
    // Save As lists only the formats it writes.
    const FileDialogUse use = openDialog ? FileDialogUse::Open : FileDialogUse::Save;
    if (int index = FilterIndexOf(fileName, use)) {
        dlg.m_ofn.lpstrDefExt = ExtensionOf(fileName);
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(index);
    } else if (openDialog) {
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(AllPicturesFilterIndex());
    }
    dlg.m_ofn.filters = ImageFileFilters(use);
    // Open starts beside the picture being worked on.
    if (openDialog && fileName.empty())
        if (CWnd* main = AfxGetMainWnd())
            if (auto* frame = dynamic_cast<CFrameWnd*>(main))
                if (CDocument* doc = frame->GetActiveDocument()) {
                    const std::string& path = doc->GetPathName();
                    if (FileNameStart(path) > 0)
                        dlg.m_ofn.lpstrInitialDir = FolderOf(path);
                }
    // Otherwise each dialog starts where it last chose a file: a picture without a file
    // is proposed there under its name.
    auto* app = dynamic_cast<CDauberyApp*>(AfxGetApp());
    const char* key = openDialog ? "folder.open" : "folder.saveAs";
    const std::string last = app ? app->LastFolder(key) : std::string();
    if (!last.empty() && openDialog && dlg.m_ofn.lpstrInitialDir.empty() && FileNameStart(fileName) == 0)
        dlg.m_ofn.lpstrInitialDir = last;
    if (!last.empty() && !openDialog && !ActiveDocumentHasFile())
        dlg.m_strFileName = fileName = last + "/" + FileNameOf(fileName);
    // The dialog edits the name in place. Its old 260-character buffer is not kept:
    // paths here can be longer, and a cut name would propose a different file.
    dlg.m_strFileName = fileName;
    if (dlg.DoModal() != IDOK)
        return false;
    fileName = dlg.GetPathName();
    if (app)
        app->SetLastFolder(key, fileName);
    return true;
}
