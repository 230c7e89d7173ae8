/*
 * Lets the image commands ask for sizes, percentages and angles without knowing the dialog
 * classes. Each Ask method runs a modal dialog on the main window and writes its reference
 * arguments only after OK, so a cancel returns false and leaves the caller's values alone.
 */
#include "dialogs/image_command_dialogs.h"

#include "dialogs/attributes.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/resize_dlg.h"
#include "dialogs/rotate_dlg.h"
#include "dialogs/stretch_dlg.h"
#include "document/image_command_dialogs.h"
#include "platform/framework/app.h"

namespace {
class ImageCommandDialogs : public IImageCommandDialogs {
public:
    bool AskAttributes(int& width, int& height) override
    {
        CAttributes dlg(AfxGetMainWnd());
        dlg.m_nWidth = width;
        dlg.m_nHeight = height;
        if (dlg.DoModal() != IDOK)
            return false;
        width = dlg.m_nWidth;
        height = dlg.m_nHeight;
        return true;
    }

    bool AskStretch(int& horizontal, int& vertical) override
    {
        // Nothing is passed in: the arguments only carry the answer out.
        CStretchDlg dlg(AfxGetMainWnd());
        if (dlg.DoModal() != IDOK)
            return false;
        horizontal = dlg.m_nHorizontal;
        vertical = dlg.m_nVertical;
        return true;
    }

    bool AskResize(int& width, int& height, bool& smooth) override
    {
        CResizeDlg dlg(AfxGetMainWnd());
        // The old size stays fixed as the proportion the dialog scales by, while the new size is
        // what the fields edit.
        dlg.m_nOldWidth = dlg.m_nWidth = width;
        dlg.m_nOldHeight = dlg.m_nHeight = height;
        if (dlg.DoModal() != IDOK)
            return false;
        width = dlg.m_nWidth;
        height = dlg.m_nHeight;
        smooth = dlg.m_bSmooth;
        return true;
    }

    bool AskRotate(int& tenths) override
    {
        CRotateDlg dlg(AfxGetMainWnd());
        if (dlg.DoModal() != IDOK)
            return false;
        tenths = dlg.m_nTenths;
        return true;
    }
};
} // namespace

void InstallImageCommandDialogs()
{
    static ImageCommandDialogs dialogs;
    // Templates go in before the dialogs are handed over, so that none can be asked for without
    // its template.
    RegisterDialogResources();
    SetImageCommandDialogs(&dialogs);
}
