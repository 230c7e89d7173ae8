// The document's side of crash recovery: taking back a picture from a recovery copy.
#include "canvas/packed_dib.h"
#include "document/daubery_doc.h"
#include "document/recovery_copy.h"
#include "platform/framework/app.h"
#include "platform/framework/view.h"
#include "platform/framework/wnd.h"

bool CDauberyDoc::RestoreRecovered(const RecoveryCopy& copy)
{
    CDIBSectionLite picture;
    if (!ReadPackedDib(copy.dib.data(), copy.dib.size(), picture))
        return false;
    // The arrival is one step: Undo past the recovered steps shows the picture it
    // replaced.
    CDIBSectionLite before;
    before.Swap(m_picture);
    DeleteContents();
    if (!m_picture.CopyFrom(picture)) {
        m_picture.Swap(before);
        return false;
    }
    // The steps made before the crash come back with it, the arrival below them.
    HistoryJournal::Restore(copy.journal, m_picture, m_history);
    if (!before.IsEmpty())
        m_history.AddOldest(before);
    m_metadata = copy.metadata;
    m_saveOptions = copy.options;
    if (copy.path.empty())
        m_strPathName.clear();
    else
        SetPathName(copy.path);
    SetTitle(copy.title);
    ShowNameInCaption();
    SetModifiedFlag(true);
    for (CView* view : m_views)
        view->OnInitialUpdate();
    return true;
}
