#include "platform/qt/native_menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

NativeMenuBar::NativeMenuBar(QMainWindow* window, Trigger trigger)
    : m_window(window), m_trigger(std::move(trigger))
{
}

QString NativeMenuBar::ItemText(const MenuItem& item)
{
    QString plain = QString::fromStdString(item.text);
    // The letter as written ("Save &As"), else in either case.
    qsizetype at = -1;
    if (item.mnemonic) {
        at = plain.indexOf(QChar(item.mnemonic));
        if (at < 0)
            at = plain.indexOf(QChar(item.mnemonic), 0, Qt::CaseInsensitive);
    }
    QString text;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i == at)
            text += u'&';
        text += plain[i] == u'&' ? QStringLiteral("&&") : QString(plain[i]);
    }
    return text;
}

namespace {
// Eats the shortcut events of the actions it watches: the frame's accelerator table
// stays the one place keys are turned into commands.
class ShortcutEater : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        return e->type() == QEvent::Shortcut || QObject::eventFilter(watched, e);
    }
};
} // namespace

void NativeMenuBar::ShowShortcut(QAction* action, const std::string& shortcut)
{
    if (shortcut.empty())
        return;
    const QString written = QString::fromStdString(shortcut);
    const QKeySequence keys = QKeySequence::fromString(written, QKeySequence::PortableText);
    if (keys.count() != 1 || keys.toString(QKeySequence::PortableText) != written) {
        action->setText(action->text() + u'\t' + written);
        return;
    }
    static ShortcutEater* const eater = new ShortcutEater;
    action->installEventFilter(eater);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcut(keys);
}

bool NativeMenuBar::SameShape(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].id != b[i].id || a[i].mnemonic != b[i].mnemonic ||
            a[i].shortcut != b[i].shortcut || a[i].toolTip != b[i].toolTip ||
            !SameShape(a[i].items, b[i].items))
            return false;
    return true;
}

void NativeMenuBar::Set(const std::vector<MenuItem>& menu)
{
    if (m_model.empty() || !SameShape(m_model, menu))
        Build(menu);
    m_model = menu;
    std::size_t next = 0;
    ApplyStates(m_model, next);
}

void NativeMenuBar::Build(const std::vector<MenuItem>& menu)
{
    QMenuBar* bar = m_window->menuBar();
    // The popups belong to the bar as children; clearing it would leave them behind.
    for (QAction* a : bar->actions())
        delete a->menu();
    bar->clear();
    m_actions.clear();
    for (const MenuItem& top : menu) {
        if (top.items.empty() && top.id != 0) {
            QAction* action = bar->addAction(ItemText(top));
            UINT id = top.id;
            QObject::connect(action, &QAction::triggered, action, [this, id] { m_trigger(id); });
            m_actions.emplace_back(action);
            continue;
        }
        QMenu* popup = bar->addMenu(ItemText(top));
        // Queued: Qt puts the bar in its keyboard mode only after the menu has gone.
        QObject::connect(
            popup, &QMenu::aboutToHide, bar, [this] { GiveKeysBack(); }, Qt::QueuedConnection);
        m_actions.emplace_back(popup->menuAction());
        AddItems(popup, top.items);
    }
}

void NativeMenuBar::GiveKeysBack()
{
    // After an Escape Qt leaves the bar holding the keys, though it looks closed, until
    // a second Escape; the window's own keys (Ctrl+S, Ctrl+Q) work again at once here.
    // Moving from one menu to the next leaves a menu open, and nothing is taken then.
    QMenuBar* bar = m_window->menuBar();
    QWidget* focus = QApplication::focusWidget();
    if (QApplication::activePopupWidget() || (focus && focus != bar) || !m_window->centralWidget())
        return;
    m_window->centralWidget()->setFocus(Qt::OtherFocusReason);
    bar->setActiveAction(nullptr);
}

void NativeMenuBar::AddItems(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (!item.items.empty()) {
            QMenu* sub = menu->addMenu(ItemText(item));
            m_actions.emplace_back(sub->menuAction());
            AddItems(sub, item.items);
        } else if (item.id == 0 && item.text.empty()) {
            m_actions.emplace_back(menu->addSeparator());
        } else {
            QAction* action = menu->addAction(ItemText(item));
            ShowShortcut(action, item.shortcut);
            if (!item.toolTip.empty()) {
                action->setToolTip(QString::fromStdString(item.toolTip));
                menu->setToolTipsVisible(true);
            }
            UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [this, action, id] {
                // Qt flips a checkable action itself; the update handlers own the mark.
                bool checked = action->data().toBool();
                action->setCheckable(checked);
                action->setChecked(checked);
                m_trigger(id);
            });
            m_actions.emplace_back(action);
        }
    }
}

void NativeMenuBar::ApplyStates(const std::vector<MenuItem>& items, std::size_t& next)
{
    for (const MenuItem& item : items) {
        if (next >= m_actions.size())
            return;
        // The slot is used up even if its action is gone or a separator, which keeps the following
        // items aligned.
        QAction* action = m_actions[next++];
        if (action && !(item.id == 0 && item.text.empty() && item.items.empty())) {
            action->setEnabled(item.enabled);
            action->setData(item.checked);
            // Checkable has to be set before checked, as Qt ignores setChecked on an action that
            // isn't checkable.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
        }
        ApplyStates(item.items, next);
    }
}
