// CNonFSDialog: the base of the program's dialogs. They keep the size and place of
// their template instead of growing over the whole window.
#pragma once

#include "platform/framework/dialog.h"

class CNonFSDialog : public CDialog {
public:
    explicit CNonFSDialog(UINT templateId, CWnd* parent = nullptr);
};
