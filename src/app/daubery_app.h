// CDauberyApp: the application object; its one real work is start-up.
#pragma once

#include "platform/framework/app.h"

class CDauberyApp : public CWinApp {
public:
    bool InitInstance() override;
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;

    // Client size of the main window at start.
    int m_nStartWidth = 480;
    int m_nStartHeight = 640;
};
