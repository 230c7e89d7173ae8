/*
 * Holds a top-level window together: one active view, the control bars around it, the menu and the
 * accelerator keys. LoadFrame creates the window, then the view, then lays everything out;
 * InitialUpdateFrame fills the view and shows the frame. Commands are offered to the view, the
 * frame and the application in turn, and the menu's enabled and checked states are asked for along
 * the same route. OnIdleUpdate brings the modified mark, toolbar buttons and menu up to date.
 * Closing the main window first settles unsaved documents, and its destruction ends the message
 * loop.
 */
#include "platform/framework/frame_wnd.h"

#include <algorithm>

#include "ids/daubery_ids.h"
#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/translation.h"
#include "platform/framework/view.h"

CFrameWnd::~CFrameWnd()
{
    DestroyWindow();
    // The frame owns its view, which is deleted only after the window has been destroyed.
    delete m_pActiveView;
}

bool CFrameWnd::LoadFrame(const std::string& caption, int clientWidth, int clientHeight,
                          CCreateContext* context)
{
    if (!PreCreateWindow())
        return false;
    if (!CreateTopLevel(caption, clientWidth, clientHeight))
        return false;
    // A failure here takes the window down again, so the caller is not left with a frame lacking
    // its contents.
    if (!OnCreateClient(context)) {
        DestroyWindow();
        return false;
    }
    RecalcLayout();
    return true;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context)
{
    // No context or no view factory is no failure: the frame simply has no view.
    if (!context || !context->m_newView)
        return true;
    CView* view = context->m_newView();
    if (!view)
        return false;
    // The document is attached before the child window is created, so the view can already reach
    // it during creation.
    view->SetDocument(context->m_pCurrentDoc);
    if (!view->CreateChild(this, CRect(0, 0, 0, 0), ID_VIEW_PANE, true)) {
        // At this point neither the document nor m_pActiveView knows the view, so deleting it
        // leaves no pointer behind in them.
        delete view;
        return false;
    }
    if (context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(view);
    m_pActiveView = view;
    RecalcLayout();
    return true;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, bool makeVisible)
{
    // The view is updated before the frame is shown, so its first appearance already reflects the
    // document.
    if (m_pActiveView)
        m_pActiveView->OnInitialUpdate();
    if (makeVisible && !IsVisibleFlag())
        ShowWindow(SW_SHOW);
}

void CFrameWnd::AddBar(CControlBar* bar)
{
    m_bars.push_back(bar);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool show, bool delay)
{
    bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Keys must not go on to a bar nobody sees.
    if (!show && GetFocus() == bar)
        FocusView();
    if (delay) {
        // Several delayed changes share one posted layout.
        if (!m_bLayoutPending) {
            m_bLayoutPending = true;
            FrameworkState::Get().Post([this] {
                // RecalcLayout clears the flag, so a layout done in the meantime turns the posted
                // one into a no-op.
                if (m_bLayoutPending && IsCreated()) {
                    m_bLayoutPending = false;
                    RecalcLayout();
                }
            });
        }
    } else {
        RecalcLayout();
    }
}

// Cuts the bars off the client area one after another and gives the view the rest. An 800 by 600
// client with a top bar of 30, a bottom bar of 20 and a left bar of 50 leaves the view (50, 30,
// 800, 580). Bars added earlier lie further out, and hidden ones take no space.
void CFrameWnd::RecalcLayout()
{
    m_bLayoutPending = false;
    CRect client;
    GetClientRect(&client);
    CRect rest = client;
    // Bars along the top and bottom span the window; those on the left fill what lies
    // between them.
    for (CControlBar* bar : m_bars) {
        // Whatever is docked neither left nor at the bottom is treated as a top bar.
        if (!bar->IsVisibleFlag() || (bar->m_dwDock & CBRS_LEFT))
            continue;
        CSize s = bar->CalcFixedSize(rest.Width());
        if (bar->m_dwDock & CBRS_BOTTOM) {
            // In a window too low for its bars, a bottom bar is cut short and does not reach above
            // the space that is left.
            const int top = std::max(rest.top, rest.bottom - s.cy);
            bar->MoveWindow(CRect(rest.left, top, rest.right, rest.bottom));
            rest.bottom = top;
        } else {
            bar->MoveWindow(CRect(rest.left, rest.top, rest.right, rest.top + s.cy));
            rest.top += s.cy;
        }
    }
    for (CControlBar* bar : m_bars) {
        if (!bar->IsVisibleFlag() || !(bar->m_dwDock & CBRS_LEFT))
            continue;
        CSize s = bar->CalcFixedSize(rest.Height());
        bar->MoveWindow(CRect(rest.left, rest.top, rest.left + s.cx, rest.bottom));
        rest.left += s.cx;
    }
    if (m_pActiveView) {
        // Bars can use up more than the window has; the view then gets an empty rectangle, not an
        // inverted one.
        if (rest.right < rest.left)
            rest.right = rest.left;
        if (rest.bottom < rest.top)
            rest.bottom = rest.top;
        m_pActiveView->MoveWindow(rest);
    }
}

void CFrameWnd::SetAccelerators(std::vector<ACCEL> table)
{
    m_accel = std::move(table);
    // The menu shows the keys.
    if (!m_menu.empty())
        RefreshMenuState();
}

void CFrameWnd::SetMenuModel(std::vector<MenuItem> menu)
{
    m_menu = std::move(menu);
    // Forces the new menu out even if the refresh finds no state to change.
    m_bMenuSent = false;
    RefreshMenuState();
}

// Updates each item's state and shortcut text in place, noting whether anything differs. This runs
// on every idle update, so the menu bar is handed to the window system only after a change or when
// a new menu has not been sent yet.
void CFrameWnd::RefreshMenuState()
{
    bool changed = false;
    std::function<void(std::vector<MenuItem>&)> walk = [&](std::vector<MenuItem>& items) {
        for (MenuItem& item : items) {
            // An item with a submenu has its children visited and no state of its own worked out.
            if (!item.items.empty()) {
                walk(item.items);
                continue;
            }
            if (item.id == 0)
                continue;
            CCmdUI ui;
            ui.m_nID = item.id;
            bool handled = RouteCommand(item.id, CmdMode::Update, &ui);
            // An explicit choice by the update handler wins. Otherwise the item is enabled exactly
            // when some target on the route answers for the command.
            bool enabled = handled && ui.m_bEnableChanged ? ui.m_bEnabled
                                                          : RouteCommand(item.id, CmdMode::Query, nullptr);
            // Without an explicit choice the check mark stays as it was.
            bool checked = handled && ui.m_bCheckChanged ? ui.m_bChecked : item.checked;
            if (enabled != item.enabled || checked != item.checked)
                changed = true;
            item.enabled = enabled;
            item.checked = checked;
        }
    };
    walk(m_menu);
    std::function<void(std::vector<MenuItem>&)> hints = [&](std::vector<MenuItem>& items) {
        for (MenuItem& item : items) {
            hints(item.items);
            // With several keys for one command, the first in the table is shown.
            auto a = std::find_if(m_accel.begin(), m_accel.end(),
                                  [&](const ACCEL& x) { return x.cmd == item.id; });
            // Items without a command or key get an empty shortcut, which also clears one left
            // from an earlier table.
            std::string shortcut = item.id && a != m_accel.end() ? AcceleratorText(*a) : std::string();
            if (shortcut != item.shortcut) {
                item.shortcut = shortcut;
                changed = true;
            }
        }
    };
    hints(m_menu);
    if (changed || !m_bMenuSent) {
        m_bMenuSent = true;
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->SetMenuBar(this, m_menu);
    }
}

// Looks only at the direct entries of a top-level popup, comparing the texts exactly; 0 means not
// found.
UINT CFrameWnd::FindMenuItem(const std::string& popup, const std::string& item) const
{
    for (const MenuItem& p : m_menu)
        if (p.text == popup)
            for (const MenuItem& i : p.items)
                if (i.text == item)
                    return i.id;
    return 0;
}

// The first target to return true ends the search, so a view can override a command the frame or
// application also handles.
bool CFrameWnd::RouteCommand(UINT id, CmdMode mode, CCmdUI* ui)
{
    if (m_pActiveView && m_pActiveView->RouteCommand(id, mode, ui))
        return true;
    if (OnCmdMsg(id, mode, ui))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, mode, ui);
}

bool CFrameWnd::TranslateAccelerator(UINT vk, UINT modifiers)
{
    for (const ACCEL& a : m_accel) {
        // The modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. A
        // match counts as handled whatever the command does.
        if (a.vk == vk && a.modifiers == modifiers) {
            OnCommand(a.cmd, 1);
            return true;
        }
    }
    return false;
}

void CFrameWnd::FocusView()
{
    if (m_pActiveView)
        m_pActiveView->SetFocus();
    else
        SetFocus();
}

// Keys that reach the frame itself are passed on to the view, unless it is hidden.
void CFrameWnd::OnKeyDown(UINT vk, UINT modifiers)
{
    if (m_pActiveView && m_pActiveView->IsWindowVisible())
        m_pActiveView->OnKeyDown(vk, modifiers);
}

std::string AcceleratorText(const ACCEL& a)
{
    std::string text;
    if (a.modifiers & MOD_CONTROL)
        text += Tr("Ctrl+");
    if (a.modifiers & MOD_ALT)
        text += Tr("Alt+");
    if (a.modifiers & MOD_SHIFT)
        text += Tr("Shift+");
    // Letters and digits have key codes equal to their characters, so Ctrl and Shift with 'S' give
    // "Ctrl+Shift+S".
    if ((a.vk >= 'A' && a.vk <= 'Z') || (a.vk >= '0' && a.vk <= '9'))
        return text + static_cast<char>(a.vk);
    // Covers F1 to F24; VK_F1 + 4 reads "F5".
    if (a.vk >= VK_F1 && a.vk < VK_F1 + 24)
        return text + "F" + std::to_string(a.vk - VK_F1 + 1);
    switch (a.vk) {
    case VK_DELETE:
        return text + Tr("Del");
    case VK_INSERT:
        return text + Tr("Ins");
    case VK_BACK:
        return text + Tr("Backspace");
    case VK_RETURN:
        return text + Tr("Return");
    case VK_OEM_PLUS:
        return text + "+";
    case VK_OEM_MINUS:
        return text + "-";
    default:
        // The modifiers collected so far are dropped too, so a menu never shows a bare "Ctrl+".
        return {};
    }
}

void CFrameWnd::OnIdleUpdate()
{
    CDocument* doc = GetActiveDocument();
    bool modified = doc && doc->IsModified();
    // The second test sends the mark once at the start, even when it equals the initial value.
    if (modified != m_bShownModified || !m_bModifiedSent) {
        m_bShownModified = modified;
        m_bModifiedSent = true;
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->SetModifiedMark(this, modified);
    }
    for (CControlBar* bar : m_bars)
        if (auto* tb = dynamic_cast<CToolBar*>(bar))
            if (tb->IsVisibleFlag())
                tb->UpdateButtons();
    RefreshMenuState();
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // A false return keeps the window and all documents open. Saving must come before
        // CloseAllDocuments, and both before the window goes.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments();
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Only the main window ends the message loop; other frames can be destroyed while the
        // application runs on.
        app->m_pMainWnd = nullptr;
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->QuitMessageLoop(0);
    }
}
