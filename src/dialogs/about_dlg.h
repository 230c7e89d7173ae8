// CAboutDlg: the About box with the product name, version, logo and two web links. It
// takes the portrait or the landscape arrangement by the screen's shape, and switches
// when the screen turns.
#pragma once

#include "dialogs/hot_static.h"
#include "dialogs/non_fs_dialog.h"
#include "platform/framework/static_ctrl.h"

class CAboutDlg : public CNonFSDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    bool OnInitDialog() override;
    // Every size change, the first included: relayout by the screen's shape.
    void OnSize(UINT type, int cx, int cy) override;
    // A turned screen: the box takes the other template's size, which relayouts it.
    void OnSettingChange() override;
    // The template the screen's shape calls for.
    static UINT TemplateForScreen();

    CHotStatic m_linkProduct;
    CHotStatic m_linkDistributor;

protected:
    CWnd* CreateCustomControl(const DialogItem& item, const RECT& rect) override;

private:
    CStatic m_logo;
    bool m_bInitialised = false;
};
