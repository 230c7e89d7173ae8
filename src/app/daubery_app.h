// CDauberyApp: the application object; its one real work is start-up.
#pragma once

#include <string>

#include "app/recent_files.h"
#include "app/settings_file.h"
#include "platform/framework/app.h"

class CMainFrame;

class CDauberyApp : public CWinApp {
public:
    bool InitInstance() override;
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;
    void ChooseStartSize();
    // The settings file into m_settings; a damaged one is noted on standard error and
    // left out, and `--reset` on the command line leaves it out too.
    void ReadSettings();
    // The About command: the About box, modal.
    void OnAbout();
    // Offers the picture of a recovery copy that an ended process left behind.
    void OfferRecovery();
    // An opened file's changes stay in the recovery copy; the file is not written.
    void KeepUnsavedAtSessionEnd() override;

    // Puts the file first in the recent files, the File menu and the desktop's list.
    void AddToRecentFileList(const std::string& path) override;
    // Drops a file from the recent files (all of them for ""), and says so in the menu.
    void RemoveRecentFile(const std::string& path);
    // The recent files stay in m_strRecentPath ("" keeps them for this run only) and, in
    // the real window, in the desktop's list too.
    CRecentFiles m_recent;
    std::string m_strRecentPath;

    // The folder a file dialog last chose a file in ("folder.open", "folder.saveAs",
    // "folder.slideShow"), kept with the settings; "" when none is known or it is gone.
    std::string LastFolder(const std::string& key) const;
    void SetLastFolder(const std::string& key, const std::string& chosenFile);

    // Writes the frame's settings where they were read from; the frame calls it as it closes.
    void SaveSettings(CMainFrame& frame);

    // Where the settings are read at start and written at exit; "" keeps none. Unless
    // chosen before InitInstance, the real window takes ConfigFolder()/settings and the
    // headless runner none, so that scripts start alike.
    std::string m_strSettingsPath;
    bool m_bSettingsPathChosen = false;
    CSettingsFile m_settings;

    // Client size of the main window at start; 0 chooses one that suits the screen.
    int m_nStartWidth = 0;
    int m_nStartHeight = 0;
};
