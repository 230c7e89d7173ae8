// One node of a window's accessible tree: a framework window or a part it draws. It
// reads the framework afresh on every question; an edit field answers as text with
// its caret and selection, a scroll bar as a value, a button with the action a tap is.
#pragma once

#include <QAccessibleInterface>

#include "platform/qt/accessible_mirror.h"

class CEdit;

class AccessibleNode : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleValueInterface {
public:
    AccessibleNode(AccessibleMirror& mirror, AccessibleMirror::Key key) : m_mirror(mirror), m_key(key) {}

    // What the node reads, with its rectangle in top-level client device pixels.
    struct Info {
        AccessibleRole role = AccessibleRole::Pane;
        std::string name;
        std::string description;
        std::string shortcut;
        AccessibleState state;
        CRect inTop;
        int value = 0;
        int maximum = 0;
    };
    Info Read() const;

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Offsets count Qt's characters, the framework's bytes of UTF-8.
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    CEdit* Edit() const;
    bool IsScrollBar() const;

    AccessibleMirror& m_mirror;
    AccessibleMirror::Key m_key;
};

// A framework window's or part's tree children, read by the surface's interface too.
int IndexOfKey(AccessibleMirror& mirror, CWnd* parent, const QAccessibleInterface* child);
// The deepest node whose rectangle holds screen point (x, y) under `parent` (null: the top).
QAccessibleInterface* NodeAt(AccessibleMirror& mirror, CWnd* parent, int x, int y);
