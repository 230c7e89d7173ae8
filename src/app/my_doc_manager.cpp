#include "app/my_doc_manager.h"

#include <cctype>

#include "platform/framework/file_dialog.h"
#include "platform/framework/resources.h"

bool CMyDocManager::DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                                     CDocTemplate*)
{
    CFileDialog dlg(openDialog, "", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dlg.m_ofn.Flags |= flags;
    dlg.m_ofn.lpstrTitle = LoadStringResource(titleId);
    std::string ext = fileName.size() > 3 ? fileName.substr(fileName.size() - 3) : fileName;
    dlg.m_ofn.lpstrDefExt = ext;
    std::string upper;
    for (char c : ext)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "BMP")
        dlg.m_ofn.nFilterIndex = 1;
    else if (upper == "JPG")
        dlg.m_ofn.nFilterIndex = 2;
    else if (upper == "PNG")
        dlg.m_ofn.nFilterIndex = 3;
    dlg.m_ofn.filters = {{"BMP File (*.BMP)", "*.BMP"},
                         {"JPG File (*.JPG)", "*.JPG"},
                         {"PNG File (*.PNG)", "*.PNG"},
                         {"All files (*.*)", "*.*"}};
    // The dialog edits a 260-character name buffer that starts with the proposed name.
    dlg.m_strFileName = fileName.substr(0, 259);
    if (dlg.DoModal() != IDOK)
        return false;
    fileName = dlg.GetPathName();
    return true;
}
