// The native menu bar of a top-level window, built from the framework's menu tree.
// A tree of the same shape only has its enabled and checked states refreshed, so an
// open menu survives the idle refresh.
#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/window_system.h"

class QAction;
class QMainWindow;
class QMenu;

class NativeMenuBar {
public:
    using Trigger = std::function<void(UINT id)>;
    NativeMenuBar(QMainWindow* window, Trigger trigger);

    void Set(const std::vector<MenuItem>& menu);

    // The item's text with its mnemonic marked; any '&' of the text itself is a
    // character, not a mnemonic mark.
    static QString ItemText(const MenuItem& item);
    // The item's key as the action's shortcut, so that the menu shows it and screen
    // readers read it apart from the name; it binds nothing. A key Qt would write
    // otherwise is shown after a tab in the text instead.
    static void ShowShortcut(QAction* action, const std::string& shortcut);

private:
    void Build(const std::vector<MenuItem>& menu);
    // Once no menu is open, the keys go back to the window's client area.
    void GiveKeysBack();
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
    static bool SameShape(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b);
    void ApplyStates(const std::vector<MenuItem>& items, std::size_t& next);

    QMainWindow* m_window;
    Trigger m_trigger;
    std::vector<MenuItem> m_model;
    // Every action in tree order, popups included, matching the model's order.
    std::vector<QPointer<QAction>> m_actions;
};
