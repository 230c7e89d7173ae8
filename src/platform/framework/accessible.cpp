/*
 * Works out the text a screen reader reads for a control. LabelBefore tries three places in turn,
 * each only if the one before found nothing, and compares rectangles in the parent's coordinates.
 */
#include "platform/framework/accessible.h"

#include <algorithm>
#include <vector>

#include "platform/framework/wnd.h"

std::string PlainLabel(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the mark and copies the next character unseen, so "A&&B" gives "A&B". A lone "&"
        // at the end is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

std::string LabelBefore(const CWnd* wnd)
{
    const CWnd* parent = wnd ? wnd->GetParent() : nullptr;
    if (!parent)
        return {};
    // The nearest static text on the field's row to its left: templates do not always
    // list a label just before its field.
    const CRect field = wnd->GetWindowRectInParent();
    const CWnd* label = nullptr;
    for (const CWnd* w : parent->Children()) {
        if (w == wnd || w->GetAccessibleRole() != AccessibleRole::StaticText)
            continue;
        const CRect r = w->GetWindowRectInParent();
        const int middle = (r.top + r.bottom) / 2;
        // The label's middle must lie within the field's height: for a field from 10 to 30, a
        // label from 12 to 24 has its middle at 18 and counts.
        if (middle < field.top || middle >= field.bottom || r.right > field.left)
            continue;
        if (!label || r.right > label->GetWindowRectInParent().right)
            label = w;
    }
    // Else the nearest one just above it, over its left edge.
    if (!label) {
        for (const CWnd* w : parent->Children()) {
            if (w == wnd || w->GetAccessibleRole() != AccessibleRole::StaticText)
                continue;
            const CRect r = w->GetWindowRectInParent();
            // The gap may be at most twice the label's height: 20 pixels for a label 10 high.
            if (r.bottom > field.top || r.left > field.left || r.right <= field.left ||
                field.top - r.bottom > 2 * r.Height())
                continue;
            if (!label || r.bottom > label->GetWindowRectInParent().bottom)
                label = w;
        }
    }
    if (!label) {
        const std::vector<CWnd*>& siblings = parent->Children();
        auto self = std::find(siblings.begin(), siblings.end(), wnd);
        // The first child has nothing before it, so stepping back from it must be avoided.
        if (self != siblings.begin() && self != siblings.end() &&
            (*(self - 1))->GetAccessibleRole() == AccessibleRole::StaticText)
            label = *(self - 1);
    }
    return label ? label->GetAccessibleName() : std::string();
}
