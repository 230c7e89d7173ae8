/*
 * Answers Qt's questions about one framework window or one part it draws. A node holds just a key
 * into its mirror; once the key is found to resolve, Read fetches role, name, state and rectangle
 * from the framework, and a stale key gives empty answers. Edit and IsScrollBar decide whether the
 * text and value interfaces are offered. Text offsets pass through CharsOf on the way out and
 * BytesOf on the way in. Actions are queued to the event loop, whereas selection changes apply at
 * once.
 */
#include "platform/qt/accessible_node.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/framework/dialog_template.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/window_system.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/surface_widget.h"

namespace {
QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The framework counts bytes of UTF-8, Qt counts its characters.
int CharsOf(const std::string& text, int bytes)
{
    // Clamped so that an offset out of range cannot read past the text. The result counts UTF-16
    // units: in "añb" byte 3 is character 2, and a character of four bytes counts as two.
    bytes = std::clamp(bytes, 0, static_cast<int>(text.size()));
    return static_cast<int>(QString::fromUtf8(text.data(), bytes).size());
}

int BytesOf(const std::string& text, int chars)
{
    // The reverse way: in "añb" character 2 gives byte 3. A count past the end yields the full
    // length, as left() then returns the whole string.
    return static_cast<int>(Text(text).left(std::max(0, chars)).toUtf8().size());
}
} // namespace

// The window pointer is followed unchecked, so callers have to ask isValid() first.
AccessibleNode::Info AccessibleNode::Read() const
{
    Info info;
    CWnd* wnd = m_key.wnd;
    const CRect window = AccessibleMirror::WindowInTop(wnd);
    if (m_key.part < 0) {
        info.role = wnd->GetAccessibleRole();
        info.name = wnd->GetAccessibleName();
        info.description = wnd->GetAccessibleDescription();
        info.state = wnd->GetAccessibleState();
        info.inTop = window;
        return info;
    }
    const std::vector<AccessiblePart> parts = wnd->GetAccessibleParts();
    if (m_key.part >= static_cast<int>(parts.size()))
        return info;
    const AccessiblePart& part = parts[static_cast<std::size_t>(m_key.part)];
    info.role = part.role;
    info.name = part.name;
    info.description = part.description;
    info.shortcut = part.shortcut;
    info.state = part.state;
    info.inTop = part.rect;
    // Part rectangles are relative to the window's outer corner, not its client area: with the
    // window at (20, 40), a part at (2, 3) lies at (22, 43).
    info.inTop.OffsetRect(window.left, window.top);
    info.value = part.value;
    info.maximum = part.maximum;
    return info;
}

bool AccessibleNode::isValid() const
{
    return m_mirror.Resolves(m_key);
}

QWindow* AccessibleNode::window() const
{
    SurfaceWidget* surface = m_mirror.Surface();
    return surface && surface->window() ? surface->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleNode::parent() const
{
    if (!isValid())
        return nullptr;
    if (m_key.part >= 0)
        return m_mirror.Node({m_key.wnd, -1});
    CWnd* up = m_key.wnd->GetParent();
    // The top window has no node of its own; the surface's interface stands in its place.
    return !up || up == m_mirror.Top() ? m_mirror.Root() : m_mirror.Node({up, -1});
}

QAccessibleInterface* AccessibleNode::child(int index) const
{
    if (m_key.part >= 0 || !isValid())
        return nullptr;
    const std::vector<AccessibleMirror::Key> keys = m_mirror.ChildrenOf(m_key.wnd);
    return index >= 0 && index < static_cast<int>(keys.size())
               ? m_mirror.Node(keys[static_cast<std::size_t>(index)])
               : nullptr;
}

int AccessibleNode::childCount() const
{
    return m_key.part >= 0 || !isValid() ? 0 : static_cast<int>(m_mirror.ChildrenOf(m_key.wnd).size());
}

int AccessibleNode::indexOfChild(const QAccessibleInterface* child) const
{
    return m_key.part >= 0 || !isValid() ? -1 : IndexOfKey(m_mirror, m_key.wnd, child);
}

QAccessibleInterface* AccessibleNode::childAt(int x, int y) const
{
    return m_key.part >= 0 || !isValid() ? nullptr : NodeAt(m_mirror, m_key.wnd, x, y);
}

QAccessibleInterface* AccessibleNode::focusChild() const
{
    // A focus at any depth below this window is returned. FocusKey has found the focused window
    // live, so its parents may be followed; m_key.wnd is only compared, which needs no isValid().
    const AccessibleMirror::Key focus = m_mirror.FocusKey();
    if (!focus.wnd || m_key.part >= 0)
        return nullptr;
    if (focus.wnd == m_key.wnd)
        return focus.part >= 0 ? m_mirror.Node(focus) : nullptr;
    for (CWnd* w = focus.wnd->GetParent(); w; w = w->GetParent())
        if (w == m_key.wnd)
            return m_mirror.Node(focus);
    return nullptr;
}

QString AccessibleNode::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    const Info info = Read();
    switch (t) {
    case QAccessible::Name:
        return Text(info.name);
    case QAccessible::Description:
        return Text(info.description);
    case QAccessible::Accelerator:
        return Text(info.shortcut);
    case QAccessible::Value:
        if (CEdit* edit = Edit())
            return Text(edit->GetWindowText());
        return IsScrollBar() ? QString::number(info.value) : QString();
    default:
        return {};
    }
}

QRect AccessibleNode::rect() const
{
    return isValid() ? m_mirror.ToScreen(Read().inTop) : QRect();
}

QAccessible::Role AccessibleNode::role() const
{
    return isValid() ? QtRole(Read().role) : QAccessible::NoRole;
}

QAccessible::State AccessibleNode::state() const
{
    if (!isValid()) {
        QAccessible::State gone;
        // A reader may still hold a node whose window is gone; this flag tells it so.
        gone.invalid = true;
        return gone;
    }
    const Info info = Read();
    QAccessible::State st = QtState(info.state);
    if (Edit()) {
        st.editable = true;
        st.selectableText = true;
        st.readOnly = (Edit()->GetStyle() & ES_READONLY) != 0;
        st.multiLine = (Edit()->GetStyle() & ES_MULTILINE) != 0;
    }
    if (info.role == AccessibleRole::ListItem)
        st.selectable = true;
    return st;
}

void* AccessibleNode::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ActionInterface:
        // The casts matter: the result is a void pointer and each base lies at its own place in
        // the object, so a plain `this` could point at the wrong one.
        return static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::TextInterface:
        return Edit() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    case QAccessible::ValueInterface:
        return IsScrollBar() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    default:
        return nullptr;
    }
}

QStringList AccessibleNode::actionNames() const
{
    if (!isValid())
        return {};
    const Info info = Read();
    if (info.state.disabled)
        return {};
    switch (info.role) {
    case AccessibleRole::PushButton:
    case AccessibleRole::ListItem:
    case AccessibleRole::Link:
        return {pressAction()};
    case AccessibleRole::CheckBox:
    case AccessibleRole::RadioButton:
        // Both names lead to the same delivery, since doAction does not pass the name on.
        return {toggleAction(), pressAction()};
    default:
        return {};
    }
}

void AccessibleNode::doAction(const QString& name)
{
    // Also turns away stale and disabled nodes, for which the list is empty.
    if (!actionNames().contains(name))
        return;
    // From the event loop, as a tap would come: a reader's call must not run a dialog
    // or a modal loop inside itself.
    QtBackend& backend = m_mirror.Backend();
    CWnd* top = m_mirror.Top();
    QPointer<SurfaceWidget> surface = m_mirror.Surface();
    AccessibleMirror::Key key = m_key;
    // The lambda copies what it needs and leaves `this` alone, because an idle pass may delete the
    // node before it runs. The guarded surface pointer turns null with the widget and is tested
    // before `top` is handed on. With the backend as context object, Qt discards the call if the
    // backend goes first.
    QMetaObject::invokeMethod(
        &backend,
        [&backend, top, surface, key] {
            if (surface && backend.AcceptsInput(top))
                Framework::DeliverAccessibleAction(top, key.wnd, key.part);
            backend.AfterDelivery();
        },
        Qt::QueuedConnection);
}

CEdit* AccessibleNode::Edit() const
{
    // The order counts: dynamic_cast reads the object, so the window must first be known to be
    // live.
    return m_key.part < 0 && isValid() ? dynamic_cast<CEdit*>(m_key.wnd) : nullptr;
}

bool AccessibleNode::IsScrollBar() const
{
    return m_key.part >= 0 && isValid() && Read().role == AccessibleRole::ScrollBar;
}

void AccessibleNode::selection(int index, int* start, int* end) const
{
    *start = *end = 0;
    CEdit* edit = Edit();
    if (!edit || index != 0)
        return;
    int a = 0, b = 0;
    // The ends are sorted below, so a selection made backwards reads the same: in "añb", ends 3
    // and 1 give start 1 and end 2.
    edit->GetSel(a, b);
    *start = CharsOf(edit->GetWindowText(), std::min(a, b));
    *end = CharsOf(edit->GetWindowText(), std::max(a, b));
}

int AccessibleNode::selectionCount() const
{
    CEdit* edit = Edit();
    if (!edit)
        return 0;
    int a = 0, b = 0;
    edit->GetSel(a, b);
    return a != b ? 1 : 0;
}

void AccessibleNode::removeSelection(int index)
{
    // Takes away the highlight, not the text: both ends move to the caret.
    if (CEdit* edit = Edit(); edit && index == 0)
        edit->SetSel(edit->GetCaret(), edit->GetCaret());
}

// The one selection is number 0, and addSelection comes here too, so it replaces what was
// selected. Offsets below zero become 0 and those past the end stop at the end.
void AccessibleNode::setSelection(int index, int start, int end)
{
    CEdit* edit = Edit();
    if (!edit || index != 0)
        return;
    const std::string& text = edit->GetWindowText();
    edit->SetSel(BytesOf(text, start), BytesOf(text, end));
    m_mirror.Backend().AfterDelivery();
}

int AccessibleNode::cursorPosition() const
{
    CEdit* edit = Edit();
    return edit ? CharsOf(edit->GetWindowText(), edit->GetCaret()) : 0;
}

void AccessibleNode::setCursorPosition(int position)
{
    if (CEdit* edit = Edit()) {
        const int at = BytesOf(edit->GetWindowText(), position);
        // An empty selection at the position is what moves the caret.
        edit->SetSel(at, at);
        m_mirror.Backend().AfterDelivery();
    }
}

QString AccessibleNode::text(int start, int end) const
{
    CEdit* edit = Edit();
    if (!edit)
        return {};
    const QString all = Text(edit->GetWindowText());
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    // A negative end means the end of the text, and an end before the start gives an empty string:
    // for "abc", (1, -1) gives "bc" and (2, 1) gives nothing.
    end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
}

int AccessibleNode::characterCount() const
{
    CEdit* edit = Edit();
    return edit ? static_cast<int>(Text(edit->GetWindowText()).size()) : 0;
}

QString AccessibleNode::attributes(int offset, int* start, int* end) const
{
    *start = *end = offset;
    return {};
}

QVariant AccessibleNode::currentValue() const
{
    // An invalid QVariant stands for no value, on anything but a scroll bar.
    return IsScrollBar() ? QVariant(Read().value) : QVariant();
}

QVariant AccessibleNode::maximumValue() const
{
    return IsScrollBar() ? QVariant(Read().maximum) : QVariant();
}

int IndexOfKey(AccessibleMirror& mirror, CWnd* parent, const QAccessibleInterface* child)
{
    const std::vector<AccessibleMirror::Key> keys = mirror.ChildrenOf(parent);
    // Comparing pointers works because Node returns the registered node of a key; nodes not yet
    // asked for are made on the way.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (mirror.Node(keys[i]) == child)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* NodeAt(AccessibleMirror& mirror, CWnd* parent, int x, int y)
{
    // Looks at direct children alone, in the order of ChildrenOf, so a part wins over a child
    // window that overlaps it. The rectangles are already in screen coordinates, like x and y.
    for (const AccessibleMirror::Key& key : mirror.ChildrenOf(parent))
        if (QAccessibleInterface* node = mirror.Node(key); node && node->rect().contains(x, y))
            return node;
    return nullptr;
}
