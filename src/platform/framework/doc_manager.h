// CDocManager: the templates, File New and File Open, and the file-name prompt.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

class CDocTemplate;
class CDocument;

// File-dialog option flags.
constexpr DWORD OFN_READONLY = 0x00000001;
// Each flag is a single bit, so they combine with |.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// Framework string ids.
constexpr UINT AFX_IDS_OPENFILE = 61440;
constexpr UINT AFX_IDS_SAVEFILE = 61441;

class CDocManager {
public:
    virtual ~CDocManager();
    // Takes ownership: the destructor deletes the template, so it must come from new and be added
    // only once.
    void AddDocTemplate(CDocTemplate* tmpl);
    // Null while no template is added; the order of adding decides which one New and Open use.
    CDocTemplate* FirstTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual CDocument* OpenDocumentFile(const std::string& path);
    // True with the chosen path in `fileName`; on false the string is unchanged.
    virtual bool DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                                  CDocTemplate* tmpl);
    // A false result means the caller should not go on to close the documents.
    bool SaveAllModified();
    void SaveAllAtSessionEnd();
    void CloseAllDocuments();

protected:
    std::vector<CDocTemplate*> m_templates;
};
