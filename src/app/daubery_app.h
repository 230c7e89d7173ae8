// CDauberyApp: the application object; its one real work is start-up.
#pragma once

#include "platform/framework/app.h"

class CDauberyApp : public CWinApp {
public:
    bool InitInstance() override;
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;
    void ChooseStartSize();
    // The About command: the About box, modal.
    void OnAbout();
    // Offers the picture of a recovery copy that an ended process left behind.
    void OfferRecovery();
    // An opened file's changes stay in the recovery copy; the file is not written.
    void KeepUnsavedAtSessionEnd() override;

    // Client size of the main window at start; 0 chooses one that suits the screen.
    int m_nStartWidth = 0;
    int m_nStartHeight = 0;
};
