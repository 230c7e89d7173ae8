// A dialog's template in the user's language, with each control whose words would not
// fit widened, the controls to its right moved along and the dialog grown to hold them.
#include <algorithm>

#include "platform/framework/dialog.h"
#include "platform/framework/translation.h"

namespace {
bool ShowsWords(const DialogItem& item)
{
    return item.kind != DialogItemKind::Edit && item.resource == 0 && !item.text.empty();
}

// Layout pixels a control needs besides its words: a button's frame and two bevel lines
// on each side, a check box's box and the gap after it.
int FramePixels(const DialogItem& item)
{
    switch (item.kind) {
    case DialogItemKind::Button:
    case DialogItemKind::DefaultButton:
        return 2 * 3;
    case DialogItemKind::CheckBox:
        return 13 + 4;
    default:
        return 0;
    }
}

bool SameRow(const DialogItem& a, const DialogItem& b)
{
    return a.y < b.y + b.cy && b.y < a.y + a.cy;
}
} // namespace

DialogTemplate CDialog::ShownTemplate(UINT templateId) const
{
    const DialogTemplate* found = FindDialogTemplate(templateId);
    if (!found)
        return {};
    DialogTemplate t = *found;
    t.caption = Tr(t.caption);
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    HGDIOBJ old = measure.SelectObject(m_font.GetSafeHandle());
    int rightmost = 0;
    for (const DialogItem& item : t.items)
        rightmost = std::max(rightmost, item.x + item.cx);
    const int margin = std::max(0, t.cx - rightmost);

    // Left to right, so that a control moved along is measured where it ends up.
    std::vector<std::size_t> order(t.items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return t.items[a].x < t.items[b].x; });
    for (std::size_t i : order) {
        DialogItem& item = t.items[i];
        // The English templates are laid out as they are drawn: only words in another
        // language ask for more room.
        int pixels = 0;
        if (ShowsWords(item)) {
            const std::string english = item.text;
            item.text = Tr(english);
            if (item.text != english)
                pixels = measure.GetTextExtent(item.text).cx + FramePixels(item) * m_nScale;
        } else if (item.kind == DialogItemKind::Static) {
            // A list's entries: its frame and the gap before the words.
            for (const std::string& entry : ListEntries(item.id))
                if (const std::string shown = Tr(entry); shown != entry)
                    pixels = std::max<int>(pixels, measure.GetTextExtent(shown).cx + 2 * 3 * m_nScale);
        }
        if (pixels == 0)
            continue;
        CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
        MapDialogRect(&r);
        if (pixels <= r.Width())
            continue;
        // The narrowest width in dialog units that maps to enough pixels.
        int cx = item.cx;
        for (;;) {
            CRect wider(item.x, item.y, item.x + ++cx, item.y + item.cy);
            MapDialogRect(&wider);
            if (wider.Width() >= pixels)
                break;
        }
        const int grow = cx - item.cx;
        // What lies to its right on its rows moves along, and with it whatever starts in
        // the same column above or below, so that a label stays over its field.
        std::vector<int> columns;
        for (const DialogItem& other : t.items)
            if (&other != &item && SameRow(other, item) && other.x >= item.x + item.cx)
                columns.push_back(other.x);
        for (DialogItem& other : t.items)
            if (&other != &item && other.x >= item.x + item.cx &&
                (SameRow(other, item) || std::find(columns.begin(), columns.end(), other.x) != columns.end()))
                other.x += grow;
        item.cx = cx;
    }
    measure.SelectObject(old);
    rightmost = 0;
    for (const DialogItem& item : t.items)
        rightmost = std::max(rightmost, item.x + item.cx);
    t.cx = std::max(t.cx, rightmost + margin);
    return t;
}
