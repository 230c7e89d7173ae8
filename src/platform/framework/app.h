// CWinApp: the application object. Holds the main window and the document manager,
// runs the message loop and handles File New, File Open and Exit.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/cmd_target.h"

class CWnd;
class CDocManager;
class CDocTemplate;
class CDocument;

class CCommandLineInfo {
public:
    enum Kind { FileNew, FileOpen };
    Kind m_nShellCommand = FileNew;
    std::string m_strFileName;
};

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }
    virtual int Run();

    void SetArguments(std::vector<std::string> args) { m_args = std::move(args); }
    void ParseCommandLine(CCommandLineInfo& info) const;
    bool ProcessShellCommand(CCommandLineInfo& info);
    void SetRegistryKey(const std::string& key) { m_strRegistryKey = key; }
    void AddDocTemplate(CDocTemplate* tmpl);
    CDocument* OpenDocumentFile(const std::string& path);
    bool SaveAllModified();
    void CloseAllDocuments();

    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    // The session ends: the documents get their unattended save, then the program ends
    // without a question.
    virtual void OnEndSession();
    // At a session end, after the unattended saves and before the documents close: what
    // is still unsaved may be put aside for the next start.
    virtual void KeepUnsavedAtSessionEnd() {}
    // A document was opened from or saved to `path`.
    virtual void AddToRecentFileList(const std::string& path) {}
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;

    CWnd* m_pMainWnd = nullptr;
    // The main frame object, which the application deletes at its end.
    CWnd* m_pOwnedFrame = nullptr;
    CDocManager* m_pDocManager = nullptr;
    std::string m_pszAppName;
    std::string m_strRegistryKey;
    std::vector<std::string> m_args;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
