// Command targets and command maps. A command is routed view -> document -> frame ->
// application; the first target with a handler takes it. Update handlers set the
// enabled and checked state; a command no target handles is disabled.
#pragma once

#include <vector>

#include "platform/gdi/win_types.h"

class CWnd;

// State of one command as the update handlers set it.
class CCmdUI {
public:
    UINT m_nID = 0;
    // The bar window holding the command's button, when the update is for a button.
    CWnd* m_pOther = nullptr;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    bool m_bEnableChanged = false;
    bool m_bCheckChanged = false;

    virtual ~CCmdUI() = default;
    virtual void Enable(bool on = true)
    {
        m_bEnabled = on;
        m_bEnableChanged = true;
    }
    virtual void SetCheck(int check = 1)
    {
        m_bChecked = check != 0;
        m_bCheckChanged = true;
    }
};

enum class CmdMode {
    Execute, // run the command handler
    Update,  // run the update handler
    Query,   // only answer whether a command handler exists
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // True when this target has a handler of that kind for `id` (and, for Execute and
    // Update, has run it).
    virtual bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) { return false; }
};

// A class's command map: entries for one id or an id range.
template <class T> struct CommandEntry {
    UINT first = 0;
    UINT last = 0;
    void (T::*onCommand)() = nullptr;
    void (T::*onRange)(UINT) = nullptr;
    void (T::*onUpdate)(CCmdUI*) = nullptr;
};

template <class T> CommandEntry<T> CmdEntry(UINT id, void (T::*fn)())
{
    return {id, id, fn, nullptr, nullptr};
}
template <class T> CommandEntry<T> CmdRange(UINT first, UINT last, void (T::*fn)(UINT))
{
    return {first, last, nullptr, fn, nullptr};
}
template <class T> CommandEntry<T> CmdUpdate(UINT id, void (T::*fn)(CCmdUI*))
{
    return {id, id, nullptr, nullptr, fn};
}

template <class T>
bool DispatchCommandMap(T* self, const std::vector<CommandEntry<T>>& map, UINT id, CmdMode mode, CCmdUI* ui)
{
    for (const CommandEntry<T>& e : map) {
        if (id < e.first || id > e.last)
            continue;
        if (mode == CmdMode::Update) {
            if (e.onUpdate) {
                (self->*e.onUpdate)(ui);
                return true;
            }
            continue;
        }
        if (e.onCommand || e.onRange) {
            if (mode == CmdMode::Execute) {
                if (e.onCommand)
                    (self->*e.onCommand)();
                else
                    (self->*e.onRange)(id);
            }
            return true;
        }
    }
    return false;
}
