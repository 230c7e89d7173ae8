/*
 * Holds the application object and passes its file commands on to the document manager, which it
 * owns. The manager exists from the first AddDocTemplate on; until then opening gives null, and
 * New and Open do nothing.
 */
#include "platform/framework/app.h"

#include "ids/daubery_ids.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_manager.h"
#include "platform/framework/document.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Cleared before the frame goes, so that AfxGetMainWnd gives null during the teardown, while
    // AfxGetApp still finds this object.
    m_pMainWnd = nullptr;
    delete m_pOwnedFrame;
    delete m_pDocManager;
    // An application object constructed later has taken the pointer over and keeps it.
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

int CWinApp::Run()
{
    IWindowSystem* ws = Framework::WindowSystem();
    int code = ws ? ws->RunMessageLoop() : 0;
    int exit = ExitInstance();
    // A nonzero code from the loop wins: 2 and 3 give 2, 0 and 3 give 3. ExitInstance runs either
    // way.
    return code ? code : exit;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const
{
    const std::string picture = PictureArgument(m_args);
    // Without a picture `info` keeps the command it came with.
    if (picture.empty())
        return;
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = picture;
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    if (!m_pDocManager)
        return false;
    CDocTemplate* tmpl = m_pDocManager->FirstTemplate();
    if (!tmpl)
        return false;
    OnFileNew();
    // OnFileNew returns nothing, so a main window is the sign of success.
    return m_pMainWnd != nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(tmpl);
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

bool CWinApp::SaveAllModified()
{
    // Without a manager nothing can be unsaved, so this counts as success.
    return !m_pDocManager || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments()
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments();
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit()
{
    // Asks the window to close, as its own close command would, instead of destroying it.
    if (m_pMainWnd)
        m_pMainWnd->OnClose();
}

void CWinApp::OnEndSession()
{
    // Saving and keeping unsaved work must come before CloseAllDocuments, while the documents are
    // still open. The window is then destroyed directly, without OnClose.
    if (m_pDocManager)
        m_pDocManager->SaveAllAtSessionEnd();
    KeepUnsavedAtSessionEnd();
    CloseAllDocuments();
    if (m_pMainWnd)
        m_pMainWnd->DestroyWindow();
}

bool CWinApp::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    static const std::vector<CommandEntry<CWinApp>> map = {
        CmdEntry(ID_FILE_NEW, &CWinApp::OnFileNew),
        CmdEntry(ID_FILE_OPEN, &CWinApp::OnFileOpen),
        CmdEntry(ID_APP_EXIT, &CWinApp::OnAppExit),
    };
    return DispatchCommandMap(this, map, id, mode, ui);
}
