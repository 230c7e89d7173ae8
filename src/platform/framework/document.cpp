#include "platform/framework/document.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ids/daubery_ids.h"
#include "platform/framework/app.h"
#include "platform/framework/doc_manager.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/path_names.h"
#include "platform/framework/translation.h"
#include "platform/framework/view.h"

namespace {
// The first free name of the form FOLDER/TITLE EXT, FOLDER/TITLE1 EXT, ... in the
// documents folder.
std::string FreeDocumentsName(const std::string& title, const std::string& ext)
{
    // Only the part after the last slash is used, so a title containing slashes cannot point into
    // another folder.
    std::string stem = FileNameOf(title);
    if (stem.empty())
        stem = "Untitled";
    std::string folder = GetDocumentsFolder();
    std::error_code ignored;
    std::string name = folder + "/" + stem + ext;
    // With "Untitled" and "Untitled1" taken, n reaches 2 and "Untitled2" is returned. The
    // error-code form of exists returns false on an error, which ends the loop instead of
    // throwing.
    for (int n = 1; std::filesystem::exists(name, ignored); ++n)
        name = folder + "/" + stem + std::to_string(n) + ext;
    return name;
}
} // namespace

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

std::string CDocument::SaveFailureText(const std::string& path, const std::string& words, int error)
{
    std::string text = words.empty() ? std::string() : words + "\n";
    std::string reason;
    if (error) {
        reason = std::strerror(error);
        // Within the sentence: "permission denied", not "Permission denied".
        if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
            !std::isupper(static_cast<unsigned char>(reason[1])))
            reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return text + (reason.empty() ? Fill(Tr("Cannot save %s."), {FileNameOf(path)})
                                  : Fill(Tr("Cannot save %s: %s."), {FileNameOf(path), reason}));
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::filesystem::is_directory(path)) {
        if (f)
            std::fclose(f);
        AfxMessageBox(Tr("Failed to open document."));
        return false;
    }
    DeleteContents();
    std::fclose(f);
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetPathName(const std::string& path, bool addToMru)
{
    m_strPathName = path;
    if (CWinApp* app = AfxGetApp(); app && addToMru && !path.empty())
        app->AddToRecentFileList(path);
    SetTitle(FileNameOf(path));
}

void CDocument::SetTitle(const std::string& title)
{
    m_strTitle = title;
}

bool CDocument::SaveModified()
{
    if (!IsModified() || m_bSaveDeclined)
        return true;
    std::string name = FileNameOf(m_strPathName.empty() ? m_strTitle : m_strPathName);
    if (name.empty())
        name = Tr("Untitled");
    switch (AfxMessageBox(Fill(Tr("Save changes to %s?"), {name}), MB_YESNOCANCEL)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        m_bSaveDeclined = true;
        return true;
    default:
        return false;
    }
}

bool CDocument::SaveAtSessionEnd()
{
    if (!IsModified() || m_bSaveDeclined || !m_strPathName.empty())
        return true;
    std::string name = GeneratedName();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ignored);
    if (!OnSaveDocument(name))
        return false;
    // Nobody chose this file: it is no recent file of theirs.
    SetPathName(name, false);
    return true;
}

std::string CDocument::GeneratedName() const
{
    std::string ext;
    if (m_pDocTemplate)
        m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
    return FreeDocumentsName(m_strTitle.empty() ? "Untitled" : m_strTitle, ext);
}

bool CDocument::DoFileSave()
{
    return DoSave(m_strPathName, true);
}

bool CDocument::DoSave(const std::string& path, bool replace)
{
    std::string name = path;
    if (name.empty()) {
        // A picture without a file is always asked for a name, starting from the one a
        // silent save would take.
        name = GeneratedName();
        // Without an application or document manager nobody can be asked for a name, so nothing is
        // written.
        CWinApp* app = AfxGetApp();
        if (!app || !app->m_pDocManager ||
            !app->m_pDocManager->DoPromptFileName(
                name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, m_pDocTemplate))
            return false;
    }
    // Saving is atomic, so a failed save has left any file of that name as it was:
    // nothing is deleted here.
    if (!OnSaveDocument(name))
        return false;
    // With replace false the file is written as a copy and the document keeps its former path and
    // title.
    if (replace)
        SetPathName(name);
    return true;
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // A document with a path has been asked for its new name and saved by the frame;
    // here it is one without, which DoSave asks for a name.
    DoFileSave();
}

bool CDocument::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    static const std::vector<CommandEntry<CDocument>> map = {
        CmdEntry(ID_FILE_SAVE, &CDocument::OnFileSave),
        CmdEntry(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs),
    };
    return DispatchCommandMap(this, map, id, mode, ui);
}

void CDocument::AddView(CView* view)
{
    // A view listed twice would be updated twice for each change.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::UpdateAllViews(CView* sender, long hint, void* hintObject)
{
    // The loop walks the live list, so an OnUpdate handler must not add a view. A null sender
    // reaches every view.
    for (CView* v : m_views)
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
}
