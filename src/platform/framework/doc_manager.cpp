/*
 * Holds the document templates and passes the file commands on to them. New and Open both end in
 * the first template's OpenDocumentFile, where an empty path means a new document. The calls that
 * save or close go through all templates but act only on those that are a CSingleDocTemplate.
 */
#include "platform/framework/doc_manager.h"

#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/resources.h"
#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"

CDocManager::~CDocManager()
{
    for (CDocTemplate* t : m_templates)
        delete t;
}

void CDocManager::AddDocTemplate(CDocTemplate* tmpl)
{
    // Takes ownership: the destructor deletes the template, so it must come from new and be added
    // only once.
    m_templates.push_back(tmpl);
}

void CDocManager::OnFileNew()
{
    if (CDocTemplate* t = FirstTemplate())
        t->OpenDocumentFile("");
}

void CDocManager::OnFileOpen()
{
    std::string name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, nullptr))
        return;
    OpenDocumentFile(name);
}

CDocument* CDocManager::OpenDocumentFile(const std::string& path)
{
    CDocTemplate* t = FirstTemplate();
    return t ? t->OpenDocumentFile(path) : nullptr;
}

bool CDocManager::DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                                   CDocTemplate*)
{
    // `fileName` goes in as the dialog's starting name and is overwritten only on IDOK.
    CFileDialog dlg(openDialog, "", fileName, flags);
    dlg.m_ofn.lpstrTitle = LoadStringResource(titleId);
    dlg.m_ofn.filters = {{Tr("All files (*.*)"), "*.*"}};
    if (dlg.DoModal() != IDOK)
        return false;
    fileName = dlg.GetPathName();
    return true;
}

bool CDocManager::SaveAllModified()
{
    // Stops at the first document that refuses; those before it have already been dealt with.
    for (CDocTemplate* t : m_templates)
        if (auto* s = dynamic_cast<CSingleDocTemplate*>(t))
            if (CDocument* d = s->GetOnlyDocument())
                if (!d->SaveModified())
                    return false;
    return true;
}

void CDocManager::SaveAllAtSessionEnd()
{
    for (CDocTemplate* t : m_templates)
        if (auto* s = dynamic_cast<CSingleDocTemplate*>(t))
            if (CDocument* d = s->GetOnlyDocument())
                d->SaveAtSessionEnd();
}

void CDocManager::CloseAllDocuments()
{
    // Empties each document but keeps the object for the next open.
    for (CDocTemplate* t : m_templates)
        if (auto* s = dynamic_cast<CSingleDocTemplate*>(t))
            s->CloseDocument();
}
