/*
 * Makes Qt answer screen readers for a surface widget with the framework's window tree rather than
 * the bare widget. Qt calls Make for an object that needs an interface; a SurfaceWidget gets a
 * SurfaceAccessible, which asks the widget's AccessibleMirror anew on each call and hands out the
 * mirror's nodes. While the mirror has no top window, the widget answers as a plain client area
 * without children. InstallAccessibleFactory hooks this into Qt and starts the watch for readers.
 */
#include "platform/qt/accessible_factory.h"

#include <QAccessibleWidget>

#include "platform/qt/accessible_node.h"
#include "platform/qt/surface_widget.h"

namespace {
// The surface widget: the dialog itself for a dialog's surface, the client area of a
// main window; its children are the top-level window's children and parts.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(SurfaceWidget* surface) : QAccessibleWidget(surface, QAccessible::Client) {}

    // Null once the mirror has lost its top window, so a caller that gets a pointer may use Top()
    // unchecked. The cast holds because the constructor takes nothing but a SurfaceWidget.
    AccessibleMirror* Mirror() const
    {
        AccessibleMirror& mirror = static_cast<SurfaceWidget*>(widget())->Mirror();
        return mirror.Top() ? &mirror : nullptr;
    }
    QAccessible::Role role() const override
    {
        AccessibleMirror* mirror = Mirror();
        return mirror && mirror->Top()->GetAccessibleRole() == AccessibleRole::Dialog ? QAccessible::Dialog
                                                                                      : QAccessible::Client;
    }
    QString text(QAccessible::Text t) const override
    {
        AccessibleMirror* mirror = Mirror();
        if (mirror && t == QAccessible::Name)
            return QString::fromStdString(mirror->Top()->GetWindowText());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        AccessibleMirror* mirror = Mirror();
        return mirror ? static_cast<int>(mirror->ChildrenOf(mirror->Top()).size()) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        AccessibleMirror* mirror = Mirror();
        if (!mirror)
            return nullptr;
        // The list is built afresh, so an index based on an earlier childCount() may be past its
        // end by now.
        const std::vector<AccessibleMirror::Key> keys = mirror->ChildrenOf(mirror->Top());
        return index >= 0 && index < static_cast<int>(keys.size())
                   ? mirror->Node(keys[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        AccessibleMirror* mirror = Mirror();
        return mirror ? IndexOfKey(*mirror, mirror->Top(), child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        AccessibleMirror* mirror = Mirror();
        return mirror ? NodeAt(*mirror, mirror->Top(), x, y) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        AccessibleMirror* mirror = Mirror();
        if (!mirror)
            return nullptr;
        // The focus may lie several levels down; that node is returned directly, not the child
        // that leads to it.
        const AccessibleMirror::Key focus = mirror->FocusKey();
        return focus.wnd ? mirror->Node(focus) : nullptr;
    }
};

QAccessibleInterface* Make(const QString&, QObject* object)
{
    if (auto* surface = dynamic_cast<SurfaceWidget*>(object))
        return new SurfaceAccessible(surface);
    // Null lets Qt go on to its other factories.
    return nullptr;
}
} // namespace

void InstallAccessibleFactory()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&Make);
        AccessibleMirror::WatchReaders();
    }
    installed = true;
}
