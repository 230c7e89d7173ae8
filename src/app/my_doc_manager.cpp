#include "app/my_doc_manager.h"

#include "document/image_formats.h"
#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/path_names.h"
#include "platform/framework/resources.h"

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
    if (int index = FilterIndexOf(fileName)) {
        dlg.m_ofn.lpstrDefExt = ExtensionOf(fileName);
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(index);
    } else if (openDialog) {
        dlg.m_ofn.nFilterIndex = static_cast<DWORD>(AllPicturesFilterIndex());
    }
    dlg.m_ofn.filters = ImageFileFilters();
    // Open starts beside the picture being worked on.
    if (openDialog && fileName.empty())
        if (CWnd* main = AfxGetMainWnd())
            if (auto* frame = dynamic_cast<CFrameWnd*>(main))
                if (CDocument* doc = frame->GetActiveDocument()) {
                    const std::string& path = doc->GetPathName();
                    if (FileNameStart(path) > 0)
                        dlg.m_ofn.lpstrInitialDir = FolderOf(path);
                }
    // The dialog edits the name in place. Its old 260-character buffer is not kept:
    // paths here can be longer, and a cut name would propose a different file.
    dlg.m_strFileName = fileName;
    if (dlg.DoModal() != IDOK)
        return false;
    fileName = dlg.GetPathName();
    return true;
}
