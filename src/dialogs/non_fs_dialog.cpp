/*
 * Clears the inherited full-screen flag once the base constructor has run.
 */
#include "dialogs/non_fs_dialog.h"

CNonFSDialog::CNonFSDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
    m_bFullScreen = false;
}
