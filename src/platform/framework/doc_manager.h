// CDocManager: the templates, File New and File Open, and the file-name prompt.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/file_dialog.h"
#include "platform/gdi/win_types.h"

// Declares the manager that owns the document templates and turns file commands into calls on
// them, with the steps for New, Open and the name prompt virtual so that a derived manager can
// replace them.
class CDocTemplate;
class CDocument;

// Framework string ids.
constexpr UINT AFX_IDS_OPENFILE = 61440;
constexpr UINT AFX_IDS_SAVEFILE = 61441;

class CDocManager {
public:
    virtual ~CDocManager();
    void AddDocTemplate(CDocTemplate* tmpl);
    CDocTemplate* FirstTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual CDocument* OpenDocumentFile(const std::string& path);
    // True only when the user confirmed a name; `fileName` is unchanged otherwise.
    virtual bool DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                                  CDocTemplate* tmpl);
    bool SaveAllModified();
    void SaveAllAtSessionEnd();
    void CloseAllDocuments();

protected:
    std::vector<CDocTemplate*> m_templates;
};
