/*
 * Makes the logo and the two links of the About box as live controls, and fits the box to the
 * screen's shape. OnInitDialog sets the link targets and then asks OnSettingChange for the first
 * layout. After that, a turned screen resizes the window and OnSize places the controls again.
 */
#include "dialogs/about_dlg.h"

#include "dialogs/about_resources.h"
#include "dialogs/relayout.h"
#include "platform/framework/resources.h"
#include "platform/framework/window_system.h"

CAboutDlg::CAboutDlg() : CNonFSDialog(IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg()
{
    // The dialog owns the bitmap it loaded for the logo, so it is released here.
    if (HBITMAP logo = m_logo.GetBitmap())
        DeleteObject(logo);
}

CWnd* CAboutDlg::CreateCustomControl(const DialogItem& item, const RECT& rect)
{
    CHotStatic* link = item.id == IDC_LINK_PRODUCT       ? &m_linkProduct
                       : item.id == IDC_LINK_DISTRIBUTOR ? &m_linkDistributor
                                                         : nullptr;
    if (link) {
        link->Create(item.text, rect, this, item.id, item.style);
        link->SetFont(GetDialogFont());
        return link;
    }
    if (item.id == IDC_ABOUT_LOGO) {
        // Shown enlarged at the dialog's scale, as its text and buttons are; dialog units
        // can make its place a little smaller than the enlarged logo.
        m_logo.m_nImageScale = Scale();
        m_logo.m_bFitImage = true;
        if (m_logo.Create(this, rect, item.id))
            m_logo.SetBitmap(LoadBitmapResource(item.resource));
        return &m_logo;
    }
    return nullptr;
}

UINT CAboutDlg::TemplateForScreen()
{
    IWindowSystem* ws = Framework::WindowSystem();
    CSize screen = ws ? ws->ScreenSize() : CSize(0, 0);
    // A square screen takes the wide template, and so does a missing window system, whose size
    // counts as 0 by 0.
    return screen.cx < screen.cy ? IDD_ABOUTBOX : IDD_ABOUTBOX_WIDE;
}

bool CAboutDlg::OnInitDialog()
{
    CNonFSDialog::OnInitDialog();
    m_linkProduct.SetLink(kProductLinkTarget);
    m_linkDistributor.SetLink(kDistributorLink);
    // Must be raised before the call below: both OnSettingChange and OnSize do nothing while it is
    // false.
    m_bInitialised = true;
    // The window got its first size before its controls existed.
    OnSettingChange();
    UpdateWindow();
    return true;
}

void CAboutDlg::OnSize(UINT, int, int)
{
    if (m_bInitialised)
        RelayoutDialog(this, TemplateForScreen());
}

void CAboutDlg::OnSettingChange()
{
    if (!m_bInitialised)
        return;
    if (!FindDialogTemplate(TemplateForScreen()))
        return;
    const DialogTemplate shown = ShownTemplate(TemplateForScreen());
    const DialogTemplate* tmpl = &shown;
    CRect size(0, 0, tmpl->cx, tmpl->cy);
    // The template is measured in dialog units, so it is turned into pixels before being compared
    // with the client area.
    MapDialogRect(&size);
    CRect now;
    GetClientRect(&now);
    // Half the difference goes to each side: a box going from 300 to 200 pixels wide starts 50
    // pixels further right.
    if (size.Size() != now.Size()) {
        // Keep the box's centre where it was.
        CPoint origin(m_ptScreenOrigin.x + (now.Width() - size.Width()) / 2,
                      m_ptScreenOrigin.y + (now.Height() - size.Height()) / 2);
        MoveWindow(CRect(origin.x, origin.y, origin.x + size.Width(), origin.y + size.Height()), true);
    } else {
        // With the size unchanged there is nothing to move, so the layout is asked for directly.
        OnSize(0, now.Width(), now.Height());
    }
}
