/*
 * Applies another template to a dialog that is already open, without recreating its controls.
 * RelayoutDialog walks the template's items, finds each control by id, moves it, then refreshes
 * its list position, picture or text according to its kind. A missing control makes the result
 * false but does not stop the walk.
 */
#include "dialogs/relayout.h"

#include "platform/framework/list_box.h"
#include "platform/framework/resources.h"
#include "platform/framework/static_ctrl.h"
#include "platform/framework/static_text.h"

namespace {
bool IsTextControl(const DialogItem& item)
{
    return item.kind == DialogItemKind::Static || item.kind == DialogItemKind::Button ||
           item.kind == DialogItemKind::DefaultButton;
}

void RefreshPicture(const DialogItem& item, CWnd* ctrl)
{
    // Icon statics are not part of this program's templates; only bitmaps are loaded.
    if ((item.style & SS_ICON) == SS_ICON || (item.style & SS_BITMAP) != SS_BITMAP)
        return;
    auto* picture = dynamic_cast<CStatic*>(ctrl);
    if (!picture)
        return;
    // SetBitmap hands back the picture it replaces, which is deleted here; when loading fails, the
    // old one stays.
    if (HBITMAP bitmap = LoadBitmapResource(item.resource))
        if (HBITMAP old = picture->SetBitmap(bitmap))
            DeleteObject(old);
}
} // namespace

bool RelayoutDialog(CDialog* dialog, UINT templateId)
{
    if (!dialog || !FindDialogTemplate(templateId) || !dialog->IsCreated())
        return false;
    const DialogTemplate shown = dialog->ShownTemplate(templateId);
    const DialogTemplate* tmpl = &shown;
    bool failed = false;
    int unnamed = 0;
    for (const DialogItem& item : tmpl->items) {
        CWnd* ctrl = dialog->GetDlgItem(item.id);
        if (!ctrl) {
            failed = true;
            continue;
        }
        CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
        // Template places are in dialog units and must become pixels before the move.
        dialog->MapDialogRect(&r);
        ctrl->MoveWindow(r, true);
        // Selecting the same entry again scrolls it into view at the new size.
        if (auto* list = dynamic_cast<CListBox*>(ctrl)) {
            if (list->GetCurSel() >= 0)
                list->SetCurSel(list->GetCurSel());
        } else if (item.kind == DialogItemKind::Static && item.resource != 0) {
            RefreshPicture(item, ctrl);
        } else if (IsTextControl(item)) {
            ctrl->SetWindowText(item.text);
        }
        // A label centred in one arrangement and left-aligned in the other follows it.
        if (auto* text = dynamic_cast<CStaticText*>(ctrl); text && item.kind == DialogItemKind::Static)
            text->SetAlignment(item.style);
        // Unnamed items share IDC_STATIC, and the lookup finds the same control for each. With two
        // of them, that control ends at the second place and the other never moves, so the result
        // is false.
        if (item.id == IDC_STATIC)
            ++unnamed;
    }
    return !failed && unnamed < 2;
}
