#include "app/my_doc_manager.h"

#include <cctype>

#include "platform/framework/file_dialog.h"
#include "platform/framework/resources.h"

namespace {
// The last `count` characters of a UTF-8 string (all of it when shorter).
std::string LastCharacters(const std::string& s, int count)
{
    std::size_t start = s.size();
    while (count > 0 && start > 0) {
        --start;
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80)
            --count;
    }
    return s.substr(start);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

bool CMyDocManager::DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                                     CDocTemplate*)
{
    CFileDialog dlg(openDialog, "", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dlg.m_ofn.Flags |= flags;
    dlg.m_ofn.lpstrTitle = LoadStringResource(titleId);
    std::string ext = LastCharacters(fileName, 3);
    dlg.m_ofn.lpstrDefExt = ext;
    std::string upper = Upper(ext);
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
    // The dialog edits the name in place. Its old 260-character buffer is not kept:
    // paths here can be longer, and a cut name would propose a different file.
    dlg.m_strFileName = fileName;
    if (dlg.DoModal() != IDOK)
        return false;
    fileName = dlg.GetPathName();
    return true;
}
