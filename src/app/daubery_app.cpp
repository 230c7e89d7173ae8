#include "app/daubery_app.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include <filesystem>

#include "app/frame_settings.h"
#include "app/recently_used.h"

#include "app/app_resources.h"
#include "app/main_frame.h"
#include "app/my_doc_manager.h"
#include "app/resources/app_icon.h"
#include "dialogs/about_dlg.h"
#include "dialogs/about_resources.h"
#include "dialogs/email.h"
#include "dialogs/image_command_dialogs.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/dialog.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/resources.h"
#include "platform/framework/staged_copy.h"
#include "platform/framework/window_system.h"
#include "view/daubery_view.h"

bool CDauberyApp::InitInstance()
{
    RegisterAppResources();
    InstallImageCommandDialogs();
    InstallMailDialog();
    RegisterAboutResources();
    m_pszAppName = LoadStringResource(IDS_APP_TITLE);
    m_pDocManager = new CMyDocManager;
    SetRegistryKey("Vendaro Daubery");
    auto* tmpl = new CSingleDocTemplate(
        IDR_MAINFRAME, LoadStringResource(IDR_MAINFRAME),
        [] {
            auto* doc = new CDauberyDoc;
            // Scripts see each open whole, as they always did.
            IWindowSystem* ws = Framework::WindowSystem();
            doc->m_bPreviewLargeJpeg = ws && !ws->IsHeadless();
            return doc;
        },
        [] { return new CMainFrame; }, [] { return new CDauberyView; });
    // Input reaches the picture only once it is whole.
    Framework::SetInputGate([] {
        if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
            if (auto* doc = dynamic_cast<CDauberyDoc*>(frame->GetActiveDocument()))
                doc->FinishLoading();
    });
    ReadSettings();
    ChooseStartSize();
    tmpl->m_nFrameClientWidth = m_nStartWidth;
    tmpl->m_nFrameClientHeight = m_nStartHeight;
    AddDocTemplate(tmpl);
    CCommandLineInfo info;
    ParseCommandLine(info);
    // A save over a hard-linked file that a kill cut off is finished before any picture
    // is opened, so the file is the new picture rather than a mix of the two.
    FinishStagedCopies();
    // A picture named at start opens into the window of a new one, so one that cannot
    // be opened leaves the window with a new picture and the open's message over it.
    CCommandLineInfo newPicture;
    if (!ProcessShellCommand(newPicture) || !m_pMainWnd)
        return false;
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd); frame && !m_settings.Empty()) {
        std::string why;
        if (!ApplySettings(*frame, m_settings, why)) {
            std::cerr << "daubery: ignoring the settings in " << m_strSettingsPath << ": " << why << "\n";
            m_settings.Clear();
        }
    }
    if (IWindowSystem* ws = Framework::WindowSystem())
        for (int size : {16, 32, 48, 64, 128, 256})
            ws->SetAppIcon(size, AppIconPixels(size));
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        OpenDocumentFile(info.m_strFileName);
    }
    OfferRecovery();
    return true;
}

void CDauberyApp::ReadSettings()
{
    IWindowSystem* ws = Framework::WindowSystem();
    if (!m_bSettingsPathChosen && ws && !ws->IsHeadless())
        m_strSettingsPath = ConfigFolder() + "/settings";
    const bool reset = std::find(m_args.begin(), m_args.end(), "--reset") != m_args.end();
    m_settings.Clear();
    // The recent files live beside the settings.
    m_strRecentPath = m_strSettingsPath.empty()
                          ? std::string()
                          : (std::filesystem::path(m_strSettingsPath).parent_path() / "recent").string();
    if (!m_strRecentPath.empty())
        m_recent.Load(m_strRecentPath);
    if (m_strSettingsPath.empty() || reset)
        return;
    std::string why;
    if (!m_settings.Read(m_strSettingsPath, why)) {
        std::cerr << "daubery: ignoring the damaged settings file " << m_strSettingsPath << ": " << why
                  << "\n";
        m_settings.Clear();
    }
}

void CDauberyApp::AddToRecentFileList(const std::string& path)
{
    m_recent.Add(path);
    if (!m_strRecentPath.empty())
        m_recent.Save(m_strRecentPath);
    // Scripts leave the desktop's list alone, so that they run alike everywhere.
    if (IWindowSystem* ws = Framework::WindowSystem(); ws && !ws->IsHeadless() && !m_recent.Paths().empty())
        AddToRecentlyUsed(RecentlyUsedPath(), m_recent.Paths().front(), IsoTimeNow());
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        frame->RebuildMenu();
}

void CDauberyApp::RemoveRecentFile(const std::string& path)
{
    if (path.empty())
        m_recent.Clear();
    else
        m_recent.Remove(path);
    if (!m_strRecentPath.empty())
        m_recent.Save(m_strRecentPath);
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        frame->RebuildMenu();
}

std::string CDauberyApp::LastFolder(const std::string& key) const
{
    const std::optional<std::string> folder = m_settings.Get(key);
    std::error_code ec;
    if (!folder || folder->empty() || (*folder)[0] != '/' || !std::filesystem::is_directory(*folder, ec))
        return {};
    return *folder;
}

void CDauberyApp::SetLastFolder(const std::string& key, const std::string& chosenFile)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(chosenFile, ec);
    if (!ec && full.has_parent_path())
        m_settings.Set(key, full.parent_path().lexically_normal().string());
}

void CDauberyApp::SaveSettings(CMainFrame& frame)
{
    if (m_strSettingsPath.empty())
        return;
    CollectSettings(frame, m_settings);
    if (!m_settings.Write(m_strSettingsPath))
        std::cerr << "daubery: cannot write the settings file " << m_strSettingsPath << ": "
                  << std::strerror(errno) << "\n";
}

void CDauberyApp::ChooseStartSize()
{
    if (m_nStartWidth > 0 && m_nStartHeight > 0)
        return;
    // The size the window had when it was last closed.
    const std::optional<int> width = m_settings.GetInt("window.width", 64, 32768);
    const std::optional<int> height = m_settings.GetInt("window.height", 64, 32768);
    if (width && height) {
        m_nStartWidth = *width;
        m_nStartHeight = *height;
        // The screen may have become smaller since: the window is held to it (a size that
        // fits stays as it was, so restarts do not shrink it).
        IWindowSystem* ws = Framework::WindowSystem();
        const CSize screen = ws ? ws->ScreenSize() : CSize();
        const int cx = static_cast<int>(screen.cx), cy = static_cast<int>(screen.cy);
        if (cx > 0)
            m_nStartWidth = std::min(m_nStartWidth, cx);
        if (cy > 0)
            m_nStartHeight = std::min(m_nStartHeight, cy);
        return;
    }
    m_nStartWidth = 480;
    m_nStartHeight = 640;
    IWindowSystem* ws = Framework::WindowSystem();
    if (!ws || ws->IsHeadless())
        return;
    // The portrait shape the program was made for, as large as the screen allows. The
    // sizes are in layout pixels, which the UI scale enlarges, so that the bars, shown
    // enlarged, fit on a high-density screen as they do on a plain one.
    const int scale = DialogScale();
    CSize screen = ws->ScreenSize();
    screen.cx /= scale;
    screen.cy /= scale;
    const int cx = static_cast<int>(screen.cx), cy = static_cast<int>(screen.cy);
    if (cy > 0)
        m_nStartHeight = std::clamp(cy - 160, 480, 1000);
    m_nStartWidth = std::clamp(m_nStartHeight * 3 / 4 + 50, 480, std::max(480, cx - 40));
    // Never more than the screen holds with the title bar, menu bar and a panel: on a
    // small or high-density screen the floor above would not fit.
    if (cy > 0)
        m_nStartHeight = std::max(1, std::min(m_nStartHeight, cy - std::min(120, cy / 4)));
    if (cx > 0)
        m_nStartWidth = std::max(1, std::min(m_nStartWidth, cx - std::min(40, cx / 8)));
    m_nStartWidth *= scale;
    m_nStartHeight *= scale;
}

void CDauberyApp::OnAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

bool CDauberyApp::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    static const std::vector<CommandEntry<CDauberyApp>> map = {
        CmdEntry(ID_APP_ABOUT, &CDauberyApp::OnAbout),
    };
    return DispatchCommandMap(this, map, id, mode, ui) || CWinApp::OnCmdMsg(id, mode, ui);
}
