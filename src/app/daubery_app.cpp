#include "app/daubery_app.h"

#include "app/app_resources.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "app/my_doc_manager.h"
#include "document/daubery_doc.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/resources.h"
#include "view/daubery_view.h"

bool CDauberyApp::InitInstance()
{
    RegisterAppResources();
    m_pszAppName = LoadStringResource(57344);
    m_pDocManager = new CMyDocManager;
    SetRegistryKey("Vendaro Daubery");
    auto* tmpl = new CSingleDocTemplate(
        128, LoadStringResource(128), [] { return new CDauberyDoc; }, [] { return new CMainFrame; },
        [] { return new CDauberyView; });
    tmpl->m_nFrameClientWidth = m_nStartWidth;
    tmpl->m_nFrameClientHeight = m_nStartHeight;
    AddDocTemplate(tmpl);
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info))
        return false;
    if (!m_pMainWnd)
        return false;
    m_pMainWnd->SetWindowText("DauberyWM5");
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return true;
}

bool CDauberyApp::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    return CWinApp::OnCmdMsg(id, mode, ui);
}
