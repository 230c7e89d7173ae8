/*
 * Keeps a screen reader's view of one top-level window in step with the framework. Node turns a
 * key into a registered Qt interface once Resolves has found its window by searching down from the
 * top; m_nodes keeps just the interface's id. Update drops nodes whose key no longer resolves,
 * then, while a reader is active, has Walk take a snapshot, compares it with m_seen and sends
 * events for the differences. The mirrors sit in one list, so that a reader starting up makes each
 * take its first snapshot at once. The top window has to stay live until Detach, as the searches
 * start there.
 */
#include "platform/qt/accessible_mirror.h"

#include <QAccessibleEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"
#include "platform/qt/accessible_node.h"
#include "platform/qt/surface_widget.h"

QAccessible::Role QtRole(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Pane:
        return QAccessible::Pane;
    case AccessibleRole::Dialog:
        return QAccessible::Dialog;
    case AccessibleRole::ToolBar:
        return QAccessible::ToolBar;
    case AccessibleRole::PushButton:
        return QAccessible::Button;
    case AccessibleRole::CheckBox:
        return QAccessible::CheckBox;
    case AccessibleRole::RadioButton:
        return QAccessible::RadioButton;
    case AccessibleRole::Edit:
        return QAccessible::EditableText;
    case AccessibleRole::StaticText:
        return QAccessible::StaticText;
    case AccessibleRole::List:
        return QAccessible::List;
    case AccessibleRole::ListItem:
        return QAccessible::ListItem;
    case AccessibleRole::Graphic:
        return QAccessible::Graphic;
    case AccessibleRole::ScrollBar:
        return QAccessible::ScrollBar;
    case AccessibleRole::Link:
        return QAccessible::Link;
    case AccessibleRole::StatusBar:
        return QAccessible::StatusBar;
    }
    return QAccessible::Pane;
}

QAccessible::State QtState(const AccessibleState& state)
{
    QAccessible::State st;
    st.focusable = state.focusable;
    st.focused = state.focused;
    st.checkable = state.checkable;
    st.checked = state.checked;
    st.disabled = state.disabled;
    st.selected = state.selected;
    return st;
}

namespace {
// Packs the flags so that two states compare as one number and differ by an exclusive or. FromBits
// must use the same bit places: focusable and focused give 1 + 2 = 3.
quint64 Bits(const AccessibleState& s)
{
    return quint64(s.focusable) | quint64(s.focused) << 1 | quint64(s.checkable) << 2 |
           quint64(s.checked) << 3 | quint64(s.disabled) << 4 | quint64(s.selected) << 5;
}

AccessibleState FromBits(quint64 b)
{
    AccessibleState s;
    s.focusable = b & 1;
    s.focused = b & 2;
    s.checkable = b & 4;
    s.checked = b & 8;
    s.disabled = b & 16;
    s.selected = b & 32;
    return s;
}
} // namespace

namespace {
std::vector<AccessibleMirror*>& Mirrors()
{
    static std::vector<AccessibleMirror*> mirrors;
    return mirrors;
}

// A reader that starts listening is told what changes from then on.
class ReaderWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            for (AccessibleMirror* mirror : Mirrors())
                mirror->Update();
    }
};
} // namespace

void AccessibleMirror::WatchReaders()
{
    // The static initialiser runs once, so repeated calls install one observer. It is never
    // deleted, because Qt keeps the bare pointer.
    static ReaderWatch* const watch = [] {
        auto* w = new ReaderWatch;
        QAccessible::installActivationObserver(w);
        return w;
    }();
    (void)watch;
}

AccessibleMirror::AccessibleMirror(QtBackend& backend, SurfaceWidget* surface, CWnd* top)
    : m_backend(backend), m_surface(surface), m_top(top)
{
    Mirrors().push_back(this);
}

AccessibleMirror::~AccessibleMirror()
{
    // Nodes hold a reference to this mirror, so they have to go before it does.
    Detach();
    Mirrors().erase(std::remove(Mirrors().begin(), Mirrors().end(), this), Mirrors().end());
}

void AccessibleMirror::Detach()
{
    // Cleared first: with no top, Resolves fails for every key and Node can make nothing while the
    // loop empties the map.
    m_top = nullptr;
    while (!m_nodes.empty())
        Drop(m_nodes.begin()->first);
    m_seen.clear();
}

void AccessibleMirror::Drop(const Key& key)
{
    auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return;
    const QAccessible::Id id = it->second;
    // `key` may refer into the very entry being erased, as it does when called from Detach, so it
    // is not read after this line.
    m_nodes.erase(it);
    if (QAccessible::accessibleInterface(id))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* AccessibleMirror::Root() const
{
    return QAccessible::queryAccessibleInterface(m_surface);
}

bool AccessibleMirror::Resolves(const Key& key)
{
    // key.wnd may point to a destroyed window, so it is only compared, never followed, until the
    // search meets the same address among live children. A hidden window is not searched, so
    // everything beneath it fails too. For a window with 3 parts, part numbers -1 to 2 resolve and
    // 3 does not.
    if (!m_top || !key.wnd || key.wnd == m_top)
        return false;
    // Up from the window through pointers that are known to be live: down from the top.
    std::vector<CWnd*> pending{m_top};
    while (!pending.empty()) {
        CWnd* w = pending.back();
        pending.pop_back();
        for (CWnd* c : w->Children()) {
            if (!c->IsCreated() || !c->IsVisibleFlag())
                continue;
            if (c == key.wnd)
                return key.part < 0 || key.part < c->GetAccessiblePartCount();
            pending.push_back(c);
        }
    }
    return false;
}

QAccessibleInterface* AccessibleMirror::Node(const Key& key)
{
    if (!Resolves(key))
        return nullptr;
    auto it = m_nodes.find(key);
    if (it != m_nodes.end()) {
        if (QAccessibleInterface* node = QAccessible::accessibleInterface(it->second))
            return node;
        // Qt no longer knows the id, so the entry is dead and a new node is made under the same
        // key.
        m_nodes.erase(it);
    }
    auto* node = new AccessibleNode(*this, key);
    // Registering hands the node over to Qt, which deletes it when Drop passes the id. Until then
    // the same key gives the same pointer, on which IndexOfKey relies.
    m_nodes[key] = QAccessible::registerAccessibleInterface(node);
    return node;
}

// The order here fixes each child's index. A window with 3 parts and 4 child windows, the second
// of them hidden, gives 6 keys: 0 to 2 are the parts, 3 is the first child window and 4 the third.
std::vector<AccessibleMirror::Key> AccessibleMirror::ChildrenOf(CWnd* wnd)
{
    std::vector<Key> keys;
    if (!wnd)
        return keys;
    const int parts = wnd->GetAccessiblePartCount();
    for (int i = 0; i < parts; ++i)
        keys.push_back({wnd, i});
    for (CWnd* c : wnd->Children())
        if (c->IsCreated() && c->IsVisibleFlag())
            keys.push_back({c, -1});
    return keys;
}

CRect AccessibleMirror::WindowInTop(const CWnd* wnd)
{
    CWnd* parent = wnd->GetParent();
    CRect r = wnd->GetWindowRectInParent();
    // A window without a parent is its own origin. Otherwise the parent's client origin is added:
    // with an origin of (10, 30), a rectangle at (5, 5) lands at (15, 35).
    if (!parent)
        return CRect(0, 0, r.Width(), r.Height());
    const CPoint o = parent->ClientOriginInTop();
    r.OffsetRect(o.x, o.y);
    return r;
}

QRect AccessibleMirror::ToScreen(const CRect& inTop) const
{
    if (!m_surface)
        return {};
    const qreal dpr = m_surface->devicePixelRatioF();
    // Edges round outwards so that no covered device pixel is lost, and QRect takes an inclusive
    // corner, hence the point taken off below. At a ratio of 1.5, left 10 gives 6 and right 31
    // gives 21, so widget columns 6 to 20 are reported.
    const QPoint topLeft(static_cast<int>(std::floor(inTop.left / dpr)),
                         static_cast<int>(std::floor(inTop.top / dpr)));
    const QPoint bottomRight(static_cast<int>(std::ceil(inTop.right / dpr)),
                             static_cast<int>(std::ceil(inTop.bottom / dpr)));
    return QRect(m_surface->mapToGlobal(topLeft), m_surface->mapToGlobal(bottomRight) - QPoint(1, 1));
}

AccessibleMirror::Key AccessibleMirror::FocusKey()
{
    Key key{FrameworkState::Get().focus, -1};
    // The focus must be found in this tree before its pointer is followed; it may belong to
    // another top-level window.
    if (!Resolves(key))
        return {};
    // Within a focused bar, its ringed button.
    const std::vector<AccessiblePart> parts = key.wnd->GetAccessibleParts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].state.focused)
            return {key.wnd, static_cast<int>(i)};
    return key;
}

void AccessibleMirror::Walk(CWnd* wnd, std::map<Key, Seen>& out)
{
    // Read straight from the framework, one list of parts a window: a font list has
    // hundreds of entries.
    const std::vector<AccessiblePart> parts = wnd->GetAccessibleParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Seen& seen = out[Key{wnd, static_cast<int>(i)}];
        seen.name = QString::fromStdString(parts[i].name);
        seen.description = QString::fromStdString(parts[i].description);
        seen.state = Bits(parts[i].state);
        if (parts[i].role == AccessibleRole::ScrollBar)
            seen.value = QString::number(parts[i].value);
    }
    for (CWnd* c : wnd->Children()) {
        // The same test as in ChildrenOf and Resolves; were they to differ, the snapshot would
        // hold keys that Node refuses.
        if (!c->IsCreated() || !c->IsVisibleFlag())
            continue;
        Seen& seen = out[Key{c, -1}];
        seen.name = QString::fromStdString(c->GetAccessibleName());
        seen.description = QString::fromStdString(c->GetAccessibleDescription());
        seen.state = Bits(c->GetAccessibleState());
        if (auto* edit = dynamic_cast<CEdit*>(c)) {
            seen.value = QString::fromStdString(edit->GetWindowText());
            // The caret is a byte offset; decoding the bytes before it gives Qt's count. In "né" a
            // caret at byte 3 becomes 2.
            seen.caret =
                static_cast<int>(QString::fromUtf8(edit->GetWindowText().data(), edit->GetCaret()).size());
        }
        Walk(c, out);
    }
}

void AccessibleMirror::Update()
{
    if (!m_top)
        return;
    // Collected first, since Drop erases from the map being looped over.
    std::vector<Key> stale;
    for (const auto& [key, id] : m_nodes)
        if (!Resolves(key))
            stale.push_back(key);
    for (const Key& key : stale)
        Drop(key);
    // With no reader the snapshot is thrown away, so that the next reader starts from a fresh one
    // and is not told of old differences.
    if (!QAccessible::isActive()) {
        m_seen.clear();
        m_bLooked = false;
        return;
    }
    std::map<Key, Seen> now;
    Walk(m_top, now);
    // False on the first pass after a reader starts: nodes are then recorded without a created
    // event for each, while the focus is told even if it has not moved.
    const bool told = m_bLooked;
    for (const auto& [key, seen] : now) {
        auto before = m_seen.find(key);
        if (before == m_seen.end()) {
            if (told)
                if (QAccessibleInterface* node = Node(key)) {
                    QAccessibleEvent created(node, QAccessible::ObjectCreated);
                    QAccessible::updateAccessibility(&created);
                }
            continue;
        }
        const Seen& was = before->second;
        if (was.name == seen.name && was.description == seen.description && was.state == seen.state &&
            was.value == seen.value && was.caret == seen.caret)
            continue;
        QAccessibleInterface* node = Node(key);
        if (!node)
            continue;
        if (was.name != seen.name) {
            QAccessibleEvent e(node, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
        if (was.description != seen.description) {
            QAccessibleEvent e(node, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&e);
        }
        if (was.state != seen.state) {
            // The event carries the flags that changed, not the new state: going from 3
            // (focusable, focused) to 1, the exclusive or is 2, so just focused is set.
            QAccessibleStateChangeEvent e(node, QtState(FromBits(was.state ^ seen.state)));
            QAccessible::updateAccessibility(&e);
        }
        if (was.value != seen.value) {
            // Walk fills in a value for edit fields, which are windows, and for scroll bars, which
            // are parts, so the part number picks the kind of event.
            if (key.part < 0) {
                QAccessibleTextUpdateEvent e(node, 0, was.value, seen.value);
                QAccessible::updateAccessibility(&e);
            } else {
                QAccessibleValueChangeEvent e(node, seen.value.toInt());
                QAccessible::updateAccessibility(&e);
            }
        }
        if (was.caret != seen.caret && seen.caret >= 0) {
            QAccessibleTextCursorEvent e(node, seen.caret);
            QAccessible::updateAccessibility(&e);
        }
    }
    const Key focus = FocusKey();
    // Sent after the other events, so the focused node's new name and state are already told. The
    // surface must hold Qt's focus, or a window in the background would draw the reader to itself.
    if (focus.wnd && (!told || !(focus == m_focus)) && m_surface->hasFocus())
        if (QAccessibleInterface* node = Node(focus)) {
            QAccessibleEvent e(node, QAccessible::Focus);
            QAccessible::updateAccessibility(&e);
        }
    m_seen = std::move(now);
    m_focus = focus;
    m_bLooked = true;
}
