// The accessible tree of one top-level window: under its surface widget, the
// framework's own windows and the parts they draw (bar buttons, list entries, scroll
// bars), as a screen reader sees them. Nodes are made when asked for and kept by key;
// each idle pass drops the nodes whose window or part has gone and tells the reader
// what changed since the last pass (focus, states, names, values, text and caret).
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <map>
#include <vector>

#include "platform/framework/wnd.h"

class QtBackend;
class SurfaceWidget;

class AccessibleMirror {
public:
    // A window and one of its parts; part -1 is the window itself.
    struct Key {
        CWnd* wnd = nullptr;
        int part = -1;
        bool operator<(const Key& o) const { return wnd != o.wnd ? wnd < o.wnd : part < o.part; }
        bool operator==(const Key& o) const { return wnd == o.wnd && part == o.part; }
    };

    AccessibleMirror(QtBackend& backend, SurfaceWidget* surface, CWnd* top);
    ~AccessibleMirror();
    AccessibleMirror(const AccessibleMirror&) = delete;
    AccessibleMirror& operator=(const AccessibleMirror&) = delete;

    // The window is gone: every node goes, and none is made again.
    void Detach();
    CWnd* Top() const { return m_top; }
    SurfaceWidget* Surface() const { return m_surface; }
    QtBackend& Backend() const { return m_backend; }

    // The node of `key`, made and registered on first use; null when the key no longer
    // names a shown window or one of its parts.
    QAccessibleInterface* Node(const Key& key);
    // The surface widget's own interface, the root of the tree.
    QAccessibleInterface* Root() const;
    // What a node's children are: the window's parts, then its shown child windows.
    std::vector<Key> ChildrenOf(CWnd* wnd);
    // `key` names a window still shown in this tree, and a part it still has.
    bool Resolves(const Key& key);
    // A rectangle in top-level client device pixels, on the screen in Qt's pixels.
    QRect ToScreen(const CRect& inTop) const;
    // Where the window's own rectangle (non-client area included) lies in the top level.
    static CRect WindowInTop(const CWnd* wnd);
    // The framework's focus, when it is in this tree: the focused part of the focused
    // window where one says it has the focus.
    Key FocusKey();

    // The idle pass: stale nodes dropped, changes told when a reader listens.
    void Update();
    // From now on a reader that starts listening has every tree looked at at once.
    static void WatchReaders();

private:
    struct Seen {
        QString name;
        QString description;
        quint64 state = 0;
        QString value;
        int caret = -1;
    };
    // What a reader would read now of every node under `wnd`.
    void Walk(CWnd* wnd, std::map<Key, Seen>& out);
    void Drop(const Key& key);

    QtBackend& m_backend;
    SurfaceWidget* m_surface;
    CWnd* m_top;
    std::map<Key, QAccessible::Id> m_nodes;
    std::map<Key, Seen> m_seen;
    Key m_focus;
    bool m_bLooked = false;
};

// Qt's role, state bits and texts of a framework role and state.
QAccessible::Role QtRole(AccessibleRole role);
QAccessible::State QtState(const AccessibleState& state);
