// CFrameWnd: the main window. Holds the native menu bar model, the accelerator table,
// docked control bars and the active view, and routes commands view -> document ->
// frame -> application.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/control_bar.h"
#include "platform/framework/window_system.h"

class CView;
class CDocument;
class CDocTemplate;

struct ACCEL {
    UINT vk;
    UINT modifiers;
    UINT cmd;
};

// How a menu shows a key: "Ctrl+N", "Alt+F4", "Shift+Del".
std::string AcceleratorText(const ACCEL& a);

// What the template hands to the frame so it can make its view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    std::function<CView*()> m_newView;
};

class CFrameWnd : public CWnd {
public:
    ~CFrameWnd() override;
    bool LoadFrame(const std::string& caption, int clientWidth, int clientHeight, CCreateContext* context);
    // Creates the view from the context; called during creation.
    virtual bool OnCreateClient(CCreateContext* context);
    virtual bool PreCreateWindow() { return true; }

    CView* GetActiveView() const { return m_pActiveView; }
    CDocument* GetActiveDocument() const;
    void InitialUpdateFrame(CDocument* doc, bool makeVisible);

    void AddBar(CControlBar* bar);
    void ShowControlBar(CControlBar* bar, bool show, bool delay);
    virtual void RecalcLayout();

    void SetMenuModel(std::vector<MenuItem> menu);
    const std::vector<MenuItem>& MenuModel() const { return m_menu; }
    // Menu state as the update handlers last left it: {id, enabled, checked}.
    void RefreshMenuState();
    void SetAccelerators(std::vector<ACCEL> table);
    // Finds a menu item id by its popup and item texts; 0 when missing.
    UINT FindMenuItem(const std::string& popup, const std::string& item) const;

    bool RouteCommand(UINT id, CmdMode mode, CCmdUI* ui) override;
    bool TranslateAccelerator(UINT vk, UINT modifiers) override;
    // Keys nobody took (no control has the focus) go to the active view.
    void OnKeyDown(UINT vk, UINT modifiers) override;
    // Gives the keyboard back to the view (a bar pane's Escape, a pane hidden).
    virtual void FocusView();
    void OnIdleUpdate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void OnDestroy() override;

protected:
    CView* m_pActiveView = nullptr;
    std::vector<CControlBar*> m_bars;
    std::vector<MenuItem> m_menu;
    std::vector<ACCEL> m_accel;
    bool m_bLayoutPending = false;
    bool m_bMenuSent = false;
    bool m_bShownModified = false;
    bool m_bModifiedSent = false;
};
