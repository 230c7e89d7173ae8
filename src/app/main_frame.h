// CMainFrame: the main window with the menu bar, the colour palette along the top and
// the tool palette on the left; it keeps the tool settings and colours, toggles the
// palettes, runs the slide show and applies the save policy before commands.
#pragma once

#include <string>
#include <vector>

#include "app/recovery_keeper.h"
#include "palettes/color_dlg_bar.h"
#include "palettes/tools_bar.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/status_bar.h"
#include "tools/tool_settings.h"

class CDauberyView;

class CMainFrame : public CFrameWnd, public CToolSettings, public CColorBarOwner {
public:
    CMainFrame();
    ~CMainFrame() override;

    int OnCreate() override;
    // The main window's settings are kept as it closes, while its view is still there.
    void OnDestroy() override;
    bool OnCommand(UINT id, long lParam) override;
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;
    void OnTimer(UINT id) override;
    // A dropped picture or one a second start names: the first of them opens as File
    // Open opens a chosen file, after the save question; a slide show ends first.
    void OnOpenFiles(const std::vector<std::string>& paths) override;
    void OnIdleUpdate() override;
    // A new UI scale (the window went to a denser screen): the bars' children take
    // their enlarged places and the bars their new sizes.
    void OnSettingChange() override;
    // While a stroke or a drag is under way, no recovery copy is made.
    static bool StylusBusy();
    // The pen's eraser end: the eraser tool while it touches, then the tool before.
    void OnPenEraser(bool on) override;

    void OnToolCommand(UINT id) override;
    void OnColorCommand(UINT id) override;
    void OnBackColorCommand(UINT id) override;
    // Edit Colours on a colour button's colour (0: the background's); OK gives the
    // button the colour chosen and makes it the foreground.
    void OnEditColor(UINT id) override;
    // Options > Edit Colours...: on the selected colour button.
    void OnEditColors();
    // The background colour, and the swatch showing it.
    void SetBackColor(COLORREF color);
    bool ChooseFont(LOGFONT& lf) override;
    void OnToolRange(UINT id) { OnToolCommand(id); }
    void OnColorRange(UINT id) { OnColorCommand(id); }
    // The menus again, with the application's recent files in File.
    void RebuildMenu();
    // A recent file opens as File Open opens a chosen one; a missing one is said and dropped.
    void OnOpenRecent(UINT id);
    void OnClearRecent();
    // F6 and Shift+F6: the keyboard goes round the view, the tool palette, the colour
    // palette and the command bar, passing hidden ones.
    void OnNextPane() { CyclePane(1); }
    void OnPrevPane() { CyclePane(-1); }
    void CyclePane(int step);
    // The view, or its open text box.
    void FocusView() override;
    void OnToggleToolBox();
    void OnTogglePaletteBox();
    void OnUpdateToolBox(CCmdUI* ui);
    void OnUpdatePaletteBox(CCmdUI* ui);
    // View > Status Bar: shown by default in a window, hidden in the headless runner.
    void OnToggleStatusBar();
    void OnUpdateStatusBar(CCmdUI* ui);
    void ShowStatusBar(bool show);
    // The status bar's panes again from the pointer, the picture, the selection, the zoom.
    void UpdateStatusBar();
    void OnSlideShow();
    void SetSlideShow(bool on) override;
    void OnSlideTimer();

    int FindPaletteSlot(COLORREF color) const override;
    void SetCustomColor(COLORREF color) override;
    int ViewZoom() const override;
    void SetViewZoom(int zoom) override;
    void ShowOptionBitmap(UINT id) override;

    CDauberyView* View() const;

    int m_nSlideIndex = 0;
    std::vector<std::string> m_slideFiles;
    CToolBar m_wndCommandBar;
    CToolsBar m_wndToolsBar;
    CColorDlgBar m_wndColorBar;
    CStatic m_wndOptionPicture;
    CColorSwatch m_wndColorSwatch;
    CStatusBar m_wndStatusBar;
    bool m_bStatusBarVisible = true;
    CRecoveryKeeper m_recovery{this};

private:
    bool BuildToolsBar();
    // The places of the swatch in the colour bar and of the option picture in the tool
    // bar, at the present UI scale: the bars are shown enlarged by it.
    CRect SwatchRect() const;
    CRect OptionPictureRect();
    int m_nBarScale = 1;
    int m_nToolBeforePenEraser = 0;
    int m_nLastDrawBeforePenEraser = 0;
    bool BuildColorBar();
};
