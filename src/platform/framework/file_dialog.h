// CFileDialog: the platform's open and save dialogs, run through the window system.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/window_system.h"
#include "platform/gdi/win_types.h"

// File-dialog option flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
    DWORD Flags = 0;
    DWORD nFilterIndex = 0; // 1-based; 0: the dialog's own default
    std::string lpstrTitle;
    std::string lpstrDefExt;
    // The folder the dialog starts in when the name holds none; "": the documents folder.
    std::string lpstrInitialDir;
    // (shown text, pattern) pairs.
    std::vector<std::pair<std::string, std::string>> filters;
};

class CFileDialog {
public:
    // The filter list is set in m_ofn.filters.
    CFileDialog(bool openDialog, const std::string& defExt = "", const std::string& fileName = "",
                DWORD flags = 0);
    virtual ~CFileDialog() = default;
    // IDOK or IDCANCEL.
    virtual int DoModal();
    std::string GetPathName() const { return m_strFileName; }

    OPENFILENAME m_ofn;
    bool m_bOpenFileDialog;
    std::string m_strFileName; // in: the initial name; out: the full path chosen
};

// The user's documents folder (XDG_DOCUMENTS_DIR, else ~/Documents), without a
// trailing "/".
std::string GetDocumentsFolder();
