/*
 * Runs the platform's file dialog by copying the options into a request for the window system and
 * taking the answer back, and finds the user's documents folder from the environment and the
 * xdg-user-dirs settings.
 */
#include "platform/framework/file_dialog.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

#include "platform/framework/modal_scope.h"
#include "platform/framework/window_system.h"

CFileDialog::CFileDialog(bool openDialog, const std::string& defExt, const std::string& fileName, DWORD flags)
    : m_bOpenFileDialog(openDialog), m_strFileName(fileName)
{
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = defExt;
}

int CFileDialog::DoModal()
{
    IWindowSystem* ws = Framework::WindowSystem();
    // Without a window system the caller sees the same answer as from a user who cancelled.
    if (!ws)
        return IDCANCEL;
    FileDialogRequest req;
    req.open = m_bOpenFileDialog;
    req.title = m_ofn.lpstrTitle;
    req.filters = m_ofn.filters;
    // The request counts filters from 1, so an unset index of 0 becomes the first filter.
    req.filterIndex = m_ofn.nFilterIndex ? static_cast<int>(m_ofn.nFilterIndex) : 1;
    req.defaultExt = m_ofn.lpstrDefExt;
    req.fileName = m_strFileName;
    req.initialFolder = m_ofn.lpstrInitialDir;
    req.overwritePrompt = (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0;
    req.fileMustExist = (m_ofn.Flags & OFN_FILEMUSTEXIST) != 0;
    ModalScope modal;
    if (!ws->FileDialog(req))
        return IDCANCEL;
    // Name and filter are written back only on success; after a cancel the object still holds what
    // the caller put in.
    m_strFileName = req.fileName;
    m_ofn.nFilterIndex = static_cast<DWORD>(req.filterIndex);
    return IDOK;
}

std::string GetDocumentsFolder()
{
    const char* home = std::getenv("HOME");
    std::string h = home && *home ? home : "";
    if (h.empty()) {
        // Not a shared folder such as /tmp: the user's own home from the password file.
        const passwd* pw = getpwuid(getuid());
        h = pw && pw->pw_dir ? pw->pw_dir : "/";
    }
    // xdg-user-dirs keeps the folder in user-dirs.dirs as XDG_DOCUMENTS_DIR="$HOME/...".
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    std::string file = (cfg && *cfg ? std::string(cfg) : h + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // Matches only at the start of the line, so commented-out entries are passed over.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        // Only a leading $HOME is expanded: with a home of /home/u, "$HOME/Docs/" ends up as
        // /home/u/Docs once the loop below has trimmed it.
        if (v.rfind("$HOME", 0) == 0)
            v.replace(0, 5, h);
        while (v.size() > 1 && v.back() == '/')
            v.pop_back();
        // A value that is not an absolute path is ignored and the search goes on.
        if (!v.empty() && v[0] == '/')
            return v;
    }
    // Also reached when the settings file cannot be opened, since the first read then fails.
    return h + "/Documents";
}
