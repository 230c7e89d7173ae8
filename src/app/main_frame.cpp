/*
 * Runs the main window: it builds the bars, routes commands, holds the current tool and colours,
 * and drives the slide show. OnCreate builds the colour bar before the tool bar, since the
 * starting foreground comes from the palette that the colour step resets. Commands pass through
 * OnCommand and OnCmdMsg to the handlers, where OnToolCommand and OnColorCommand keep the shared
 * state, the bars and the view in step. Timer ticks go through OnTimer to the recovery copy or to
 * OnSlideTimer, which works through the file list that OnSlideShow fills. View can give null, so
 * callers test it.
 */
#include "app/main_frame.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <iterator>

#include "app/app_resources.h"
#include "app/daubery_app.h"
#include "app/status_texts.h"
#include "dialogs/edit_colors_dlg.h"
#include "dialogs/my_font_dialog.h"
#include "document/daubery_doc.h"
#include "document/image_formats.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/app.h"
#include "platform/framework/doc_manager.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/message_box.h"
#include "platform/framework/path_names.h"
#include "platform/framework/regular_file.h"
#include "platform/framework/resources.h"
#include "platform/framework/system_colors.h"
#include "platform/framework/translation.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
const UINT kCommandBarButtons[] = {ID_TOGGLE_TOOLBOX, ID_TOGGLE_PALETTE, ID_EDIT_UNDO};
} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // The window goes first, because the option picture in it was given the bitmap deleted next.
    // The object is still a CMainFrame here, so virtual calls made while closing reach this
    // class's overrides.
    DestroyWindow();
    if (m_hOptionBitmap)
        DeleteObject(m_hOptionBitmap);
}

CDauberyView* CMainFrame::View() const
{
    return dynamic_cast<CDauberyView*>(GetActiveView());
}

void CMainFrame::OnDestroy()
{
    // Only the application's main window saves, and it does so before the base class handles the
    // closing: the zoom and font that CollectSettings stores are read from the view.
    if (auto* app = dynamic_cast<CDauberyApp*>(AfxGetApp()); app && app->m_pMainWnd == this)
        app->SaveSettings(*this);
    CFrameWnd::OnDestroy();
}

int CMainFrame::OnCreate()
{
    m_crBackground = SysColors().face;
    m_nBarScale = CToolBar::UiScale();
    // Menu bar: the native menu plus the command bar with its three buttons.
    if (!m_wndCommandBar.CreateBar(this, CBRS_TOP, ID_COMMAND_BAR))
        return -1;
    // The bars' names, for a screen reader; no bar shows its text.
    m_wndCommandBar.CWnd::SetWindowText(Tr("Commands"));
    RebuildMenu();
    SetAccelerators(MakeAccelerators());
    if (!m_wndCommandBar.LoadBitmap(IDB_COMMAND_BAR) || !m_wndCommandBar.SetButtons(kCommandBarButtons, 3))
        return -1;

    if (!BuildColorBar())
        return -1;
    // Unlike the other bars, a tool bar that cannot be built does not stop the window from
    // opening; the foreground then keeps the value it had.
    if (BuildToolsBar())
        m_crFore = g_crPalette[0];
    // The cursor's pane fits five digits a side, the zoom's "3200%"; the selection's takes the rest.
    if (!m_wndStatusBar.CreateBar(this, ID_STATUS_BAR, {80, 170, 0, 60}))
        return -1;
    IWindowSystem* ws = Framework::WindowSystem();
    // The headless runner's metrics stay those of a window without one.
    ShowStatusBar(!(ws && ws->IsHeadless()));
    RecalcLayout();
    return 0;
}

CRect CMainFrame::SwatchRect() const
{
    // The swatch keeps its 12 by 16 size and height in the bar, but starts clear of the
    // fourteenth button, which would otherwise hide under it.
    const int rowEnd = m_wndColorBar.m_cxLeftBorder + 14 * m_wndColorBar.GetButtonSize().cx;
    // With no left border and buttons 16 wide, rowEnd is 224 and the swatch starts at 228; at
    // scale 2 the rectangle runs from 456, 16 to 480, 48.
    const int left = std::max(220, rowEnd + 4);
    const int s = m_nBarScale;
    return CRect(left * s, 8 * s, (left + 12) * s, 24 * s);
}

CRect CMainFrame::OptionPictureRect()
{
    // Under the buttons, in the row of the last separator.
    CRect item;
    // The item's place is enlarged below by the scale: a top of 200 gives 202 to 264 at scale 1
    // and 404 to 528 at scale 2.
    m_wndToolsBar.GetItemRect(m_wndToolsBar.GetCount() - 1, &item);
    const int s = m_nBarScale;
    return CRect(3 * s, (item.top + 2) * s, item.right * s, (item.top + 2 + 62) * s);
}

void CMainFrame::OnSettingChange()
{
    const int scale = CToolBar::UiScale();
    if (scale == m_nBarScale)
        return;
    m_nBarScale = scale;
    // The swatch and the option picture are placed in scaled coordinates, so they are moved by
    // hand, while the bars are repainted and laid out again. Either child may be missing, as the
    // build steps go on without it.
    if (m_wndColorSwatch.IsCreated())
        m_wndColorSwatch.MoveWindow(SwatchRect());
    if (m_wndOptionPicture.IsCreated()) {
        m_wndOptionPicture.m_nImageScale = scale;
        m_wndOptionPicture.MoveWindow(OptionPictureRect());
    }
    for (CToolBar* bar : {static_cast<CToolBar*>(&m_wndCommandBar), static_cast<CToolBar*>(&m_wndColorBar),
                          static_cast<CToolBar*>(&m_wndToolsBar)})
        bar->Invalidate(true);
    m_wndStatusBar.Invalidate(true);
    RecalcLayout();
    if (CDauberyView* view = View())
        view->UpdateBars();
}

bool CMainFrame::BuildColorBar()
{
    ResetPaletteColors();
    m_wndColorBar.SetSizes(CSize(16, 15), CSize(8, 8));
    if (!m_wndColorBar.CreateBar(this, CBRS_TOP, ID_COLOR_BAR))
        return false;
    m_wndColorBar.CWnd::SetWindowText(Tr("Colours"));
    m_wndColorBar.LoadBitmap(IDB_COLOR_SWATCHES);
    UINT ids[29];
    for (int i = 0; i < 28; ++i)
        ids[i] = ID_COLOR_FIRST + static_cast<UINT>(i);
    ids[28] = ID_SEPARATOR;
    m_wndColorBar.SetButtons(ids, 29);
    // SwatchRect reads this border and the button size, so both are set before the swatch is
    // created.
    m_wndColorBar.m_cxLeftBorder = 0;
    if (!m_wndColorSwatch.Create(&m_wndColorBar, SwatchRect(), IDC_COLOR_SWATCH))
        return true;
    m_wndColorBar.m_pSwatch = &m_wndColorSwatch;
    m_wndColorBar.m_pOwner = this;
    m_wndColorSwatch.Show(m_crFore, m_crBack);
    for (int i = 0; i < m_wndColorBar.GetCount(); ++i) {
        UINT style = m_wndColorBar.GetButtonStyle(i);
        // Buttons 13 and 27 end a row, which gives two rows of fourteen; the flag is cleared on
        // the others, the separator included.
        style = (i + 1) % 14 == 0 ? (style | TBBS_WRAPPED) : (style & ~TBBS_WRAPPED);
        m_wndColorBar.SetButtonStyle(i, style);
    }
    m_wndColorBar.Invalidate(true);
    RecalcLayout();
    return true;
}

bool CMainFrame::BuildToolsBar()
{
    if (!m_wndToolsBar.CreateBar(this, CBRS_LEFT, ID_TOOLS_BAR))
        return false;
    m_wndToolsBar.CWnd::SetWindowText(Tr("Tools"));
    m_wndToolsBar.m_pSettings = this;
    // The tools' buttons in table order, then two separators: the second holds the
    // option picture.
    std::vector<UINT> buttons;
    for (const CToolRow& row : ToolTable())
        buttons.push_back(row.id);
    buttons.insert(buttons.end(), {ID_SEPARATOR, ID_SEPARATOR});
    const int count = static_cast<int>(buttons.size());
    if (!m_wndToolsBar.LoadBitmap(IDB_TOOL_BUTTONS) || !m_wndToolsBar.SetButtons(buttons.data(), count))
        return false;
    const int tools = static_cast<int>(ToolTable().size());
    for (int i = 0; i < tools; ++i)
        m_wndToolsBar.SetButtonInfo(i, ToolTable()[i].id, TBBS_BUTTON, ToolTable()[i].image);
    // Two buttons a row; the separators always share a row of their own, so an odd
    // number of tools leaves the option picture its full width.
    for (int i = 0; i < count; ++i) {
        // With 15 tools there are 17 entries: 1, 3 and so on up to 13 wrap as pairs, 14 wraps as
        // the last tool, 15 does not, and 16 wraps after the second separator.
        const bool wrapped = i < tools ? (i + 1) % 2 == 0 || i + 1 == tools : i == count - 1;
        UINT style = m_wndToolsBar.GetButtonStyle(i);
        style = wrapped ? (style | TBBS_WRAPPED) : (style & ~TBBS_WRAPPED);
        m_wndToolsBar.SetButtonStyle(i, style);
    }
    // OptionPictureRect measures the last entry, so the wrapping and this separator have to be
    // settled before the picture is created.
    m_wndToolsBar.SetButtonInfo(count - 1, ID_TOOL_OPTIONS, TBBS_SEPARATOR, 36);
    if (!m_wndOptionPicture.Create(&m_wndToolsBar, OptionPictureRect(), ID_TOOL_OPTIONS))
        return true;
    m_wndOptionPicture.m_nImageScale = m_nBarScale;
    m_wndOptionPicture.CWnd::SetWindowText(Tr("Tool options"));
    m_wndToolsBar.m_pOptionPicture = &m_wndOptionPicture;
    m_hOptionBitmap = LoadBitmapResource(IDB_LINE_0);
    m_wndOptionPicture.SetBitmap(m_hOptionBitmap);
    // Comes after the option picture exists, as the call puts the tool's own picture there in
    // place of the bitmap loaded above. The last drawing tool is then set outright, whatever the
    // brush's row says.
    OnToolCommand(ID_TOOL_BRUSH);
    m_nLastDrawTool = ID_TOOL_BRUSH;
    m_wndToolsBar.Invalidate(true);
    RecalcLayout();
    return true;
}

bool CMainFrame::OnCommand(UINT id, long lParam)
{
    CDocument* doc = GetActiveDocument();
    // Only Save As for a document that already has a path is handled here; one without a path goes
    // to the base class. A cancelled prompt returns true as well, so that the base class does not
    // handle the command a second time.
    if (id == ID_FILE_SAVE_AS && doc && !doc->GetPathName().empty()) {
        std::string name = doc->GetPathName();
        CWinApp* app = AfxGetApp();
        if (!app || !app->m_pDocManager ||
            !app->m_pDocManager->DoPromptFileName(
                name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, doc->m_pDocTemplate))
            return true;
        // Saved under the new name first: a failed save leaves the old name in place.
        doc->DoSave(name, true);
        return true;
    }
    return CFrameWnd::OnCommand(id, lParam);
}

bool CMainFrame::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui)
{
    // Built once, at the first call, and shared by later ones. The tool rows are added from
    // ToolTable as ranges of a single id, so that the handler is given the id; a tool new to the
    // table gets its command without an entry here.
    static const std::vector<CommandEntry<CMainFrame>> map = [] {
        std::vector<CommandEntry<CMainFrame>> m = {
            CmdEntry(ID_FILE_SLIDESHOW, &CMainFrame::OnSlideShow),
            CmdEntry(ID_TOGGLE_PALETTE, &CMainFrame::OnTogglePaletteBox),
            CmdUpdate(ID_TOGGLE_PALETTE, &CMainFrame::OnUpdatePaletteBox),
            CmdEntry(ID_TOGGLE_TOOLBOX, &CMainFrame::OnToggleToolBox),
            CmdUpdate(ID_TOGGLE_TOOLBOX, &CMainFrame::OnUpdateToolBox),
            CmdEntry(ID_VIEW_STATUS_BAR, &CMainFrame::OnToggleStatusBar),
            CmdUpdate(ID_VIEW_STATUS_BAR, &CMainFrame::OnUpdateStatusBar),
            CmdRange(ID_COLOR_FIRST, ID_COLOR_LAST, &CMainFrame::OnColorRange),
            CmdRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CMainFrame::OnOpenRecent),
            CmdEntry(ID_FILE_CLEAR_RECENT, &CMainFrame::OnClearRecent),
            CmdEntry(ID_NEXT_PANE, &CMainFrame::OnNextPane),
            CmdEntry(ID_PREV_PANE, &CMainFrame::OnPrevPane),
            CmdEntry(ID_EDIT_COLORS, &CMainFrame::OnEditColors),
        };
        for (const CToolRow& row : ToolTable())
            m.push_back(CmdRange(row.id, row.id, &CMainFrame::OnToolRange));
        return m;
    }();
    return DispatchCommandMap(this, map, id, mode, ui);
}

// Makes a tool current and brings the bar, the option picture and the view into line. A tool
// limited to zoom 1 is refused at other zooms before anything has changed. An id with no row in
// the table unchecks the tool buttons, shows IDB_OPTIONS_NONE and counts as a drawing tool.
// `chosen` runs before m_nCurrentTool is set, so it still finds the previous tool there; the view
// is told last, when the frame's own state is complete.
void CMainFrame::OnToolCommand(UINT id)
{
    CDauberyView* view = View();
    const CToolRow* row = FindToolRow(id);
    if (row && row->onlyAtZoom1 && view && view->m_nZoom != 1)
        return;
    for (const CToolRow& r : ToolTable())
        m_wndToolsBar.CheckButton(r.id, r.id == id);
    if (!row || row->drawingTool)
        m_nLastDrawTool = static_cast<int>(id);
    if (row && row->chosen)
        row->chosen(*this);
    ShowOptionBitmap(row ? OptionPicture(*row, *this) : IDB_OPTIONS_NONE);
    m_nCurrentTool = static_cast<int>(id);
    if (view)
        view->OnToolChanged(id);
}

// The frame owns the bitmap and keeps one at a time, freeing the last before loading the next. An
// id of 0 loads none, and the picture is given null.
void CMainFrame::ShowOptionBitmap(UINT id)
{
    if (m_hOptionBitmap) {
        DeleteObject(m_hOptionBitmap);
        m_hOptionBitmap = nullptr;
    }
    if (id)
        m_hOptionBitmap = LoadBitmapResource(id);
    if (m_wndOptionPicture.IsCreated())
        m_wndOptionPicture.SetBitmap(m_hOptionBitmap);
}

// The index is the id's distance from ID_COLOR_FIRST, so the sixth button gives 5; CollectSettings
// stores it and OnEditColors turns it back into an id. The foreground is the button's present
// colour, so a changed palette slot has to be stored before this is called.
void CMainFrame::OnColorCommand(UINT id)
{
    m_wndColorBar.m_nColorIndex = static_cast<int>(id - ID_COLOR_FIRST);
    m_wndColorBar.ShowColor(id, m_crBack);
    m_crFore = CColorDlgBar::ColorOf(id);
    if (CDauberyView* view = View())
        view->FocusTextBox();
}

void CMainFrame::OnBackColorCommand(UINT id)
{
    SetBackColor(CColorDlgBar::ColorOf(id));
    // As a colour tap does, the text box keeps the keys.
    if (CDauberyView* view = View())
        view->FocusTextBox();
}

void CMainFrame::OnEditColor(UINT id)
{
    CEditColorsDlg dlg(this);
    dlg.m_crOld = id ? CColorDlgBar::ColorOf(id) : m_crBack;
    if (dlg.DoModal() != IDOK)
        return;
    if (!id) {
        SetBackColor(dlg.m_crNew);
        return;
    }
    // The new colour goes into its slot before OnColorCommand, which reads it from there:
    // ID_COLOR_FIRST + 3 fills g_crPalette[3] and then becomes the foreground.
    if (id == ID_COLOR_CUSTOM)
        g_crCustom = dlg.m_crNew;
    else if (id >= ID_COLOR_FIRST && id <= ID_COLOR_LAST)
        g_crPalette[id - ID_COLOR_FIRST] = dlg.m_crNew;
    m_wndColorBar.Invalidate(true);
    OnColorCommand(id);
}

void CMainFrame::OnEditColors()
{
    const int index = m_wndColorBar.m_nColorIndex;
    OnEditColor(index == 29 ? ID_COLOR_CUSTOM : ID_COLOR_FIRST + static_cast<UINT>(index));
}

void CMainFrame::SetBackColor(COLORREF color)
{
    m_crBack = color;
    m_wndColorSwatch.Show(m_wndColorSwatch.m_crFore, color);
}

bool CMainFrame::ChooseFont(LOGFONT& lf)
{
    CMyFontDialog dlg;
    dlg.m_lf = lf;
    if (dlg.DoModal() != IDOK)
        return false;
    lf = dlg.m_lf;
    return true;
}

// The first slot wins when two hold the same colour. The custom colour is not searched, so one
// found only there gives -1.
int CMainFrame::FindPaletteSlot(COLORREF color) const
{
    for (int i = 0; i < kPaletteColorCount; ++i)
        if (g_crPalette[i] == color)
            return i;
    return -1;
}

void CMainFrame::SetCustomColor(COLORREF color)
{
    g_crCustom = color;
}

int CMainFrame::ViewZoom() const
{
    CDauberyView* view = View();
    return view ? view->m_nZoom : 1;
}

void CMainFrame::SetViewZoom(int zoom)
{
    if (CDauberyView* view = View())
        view->SetZoom(zoom);
}

void CMainFrame::CyclePane(int step)
{
    // The null entry stands for the view, and `at` stays 0 when none of the bars has the focus.
    CToolBar* const panes[] = {nullptr, &m_wndToolsBar, &m_wndColorBar, &m_wndCommandBar};
    const int count = static_cast<int>(std::size(panes));
    int at = 0;
    for (int i = 1; i < count; ++i)
        if (GetFocus() == panes[i])
            at = i;
    for (int n = 1; n < count; ++n) {
        // The second modulo turns a negative remainder into an index: from the view with step -1,
        // (0 - 1) % 4 is -1, and adding 4 gives 3, the command bar. `n` stops at 3, so the
        // starting pane is not tried again; from the view with no bar showing, the focus stays
        // where it is.
        const int i = ((at + step * n) % count + count) % count;
        if (!panes[i]) {
            FocusView();
            return;
        }
        if (panes[i]->IsCreated() && panes[i]->IsWindowVisible()) {
            panes[i]->TakeKeyFocus();
            return;
        }
    }
}

void CMainFrame::FocusView()
{
    CDauberyView* view = View();
    if (!view) {
        CFrameWnd::FocusView();
        return;
    }
    view->SetFocus();
    view->FocusTextBox();
}

void CMainFrame::OnToggleToolBox()
{
    m_bToolBoxVisible = !m_bToolBoxVisible;
    ShowControlBar(&m_wndToolsBar, !m_wndToolsBar.IsVisibleFlag(), true);
    KillTimer(ID_SLIDE_TIMER);
}

void CMainFrame::OnTogglePaletteBox()
{
    m_bPaletteBoxVisible = !m_bPaletteBoxVisible;
    ShowControlBar(&m_wndColorBar, !m_wndColorBar.IsVisibleFlag(), true);
    KillTimer(ID_SLIDE_TIMER);
}

void CMainFrame::OnUpdateToolBox(CCmdUI* ui)
{
    ui->SetCheck(m_bToolBoxVisible);
}

void CMainFrame::OnUpdatePaletteBox(CCmdUI* ui)
{
    ui->SetCheck(m_bPaletteBoxVisible);
    OnColorCommand(ID_COLOR_FIRST + static_cast<UINT>(m_wndColorBar.m_nColorIndex));
}

void CMainFrame::OnToggleStatusBar()
{
    ShowStatusBar(!m_bStatusBarVisible);
}

void CMainFrame::OnUpdateStatusBar(CCmdUI* ui)
{
    ui->SetCheck(m_bStatusBarVisible);
}

void CMainFrame::ShowStatusBar(bool show)
{
    m_bStatusBarVisible = show;
    if (m_wndStatusBar.IsCreated())
        ShowControlBar(&m_wndStatusBar, show, false);
}

void CMainFrame::UpdateStatusBar()
{
    const StatusTexts t = CollectStatusTexts(*this);
    m_wndStatusBar.SetPaneText(kStatusCursor, t.cursor);
    m_wndStatusBar.SetPaneText(kStatusPicture, t.picture);
    m_wndStatusBar.SetPaneText(kStatusSelection, t.selection);
    m_wndStatusBar.SetPaneText(kStatusZoom, t.zoom);
}

void CMainFrame::OnTimer(UINT id)
{
    if (id == ID_RECOVERY_TIMER) {
        auto* doc = dynamic_cast<CDauberyDoc*>(GetActiveDocument());
        // The copy is of the picture the document holds, never of one half arrived.
        if (doc)
            doc->FinishLoading();
        m_recovery.OnTimer(doc, StylusBusy());
        return;
    }
    // Timer ids other than the recovery timer's end here; OnSlideTimer returns at once while no
    // show is running.
    OnSlideTimer();
}

void CMainFrame::OnIdleUpdate()
{
    CFrameWnd::OnIdleUpdate();
    UpdateStatusBar();
    m_recovery.OnIdle(dynamic_cast<CDauberyDoc*>(GetActiveDocument()), StylusBusy());
}

bool CMainFrame::StylusBusy()
{
    // A stroke holds the capture; a tracker's drag holds the stylus in its own loop.
    return GetCapture() != nullptr || FrameworkState::Get().stylusGrab != nullptr;
}

void CMainFrame::OnSlideShow()
{
    SetSlideShow(false);
    m_slideFiles.clear();
    CFileDialog dlg(true, "*.BMP", "", OFN_EXPLORER | OFN_ALLOWMULTISELECT);
    dlg.m_ofn.filters = ImageFileFilters();
    dlg.m_ofn.nFilterIndex = static_cast<DWORD>(AllPicturesFilterIndex());
    auto* app = dynamic_cast<CDauberyApp*>(AfxGetApp());
    if (app)
        dlg.m_ofn.lpstrInitialDir = app->LastFolder("folder.slideShow");
    if (dlg.DoModal() != IDOK)
        return;
    std::string path = dlg.GetPathName();
    if (app)
        app->SetLastFolder("folder.slideShow", path);
    // The picked file only names the folder, and the dialog's filter decides which files in it are
    // shown; the show starts with the first by name, not with the picked one. `folder` ends in its
    // separator, so a name can be added directly.
    const std::string folder = FolderPrefixOf(path);
    int index = static_cast<int>(dlg.m_ofn.nFilterIndex);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // A pipe or a device with a picture's name is no slide.
        if (SlideFilterTakes(index, name) && !IsSpecialFile(folder + name))
            m_slideFiles.push_back(folder + name);
    }
    closedir(dir);
    // The folder's own listing order is arbitrary here; by name the show is predictable.
    std::sort(m_slideFiles.begin(), m_slideFiles.end());
    if (m_slideFiles.empty()) {
        // Drops the closing separator for the message: "/home/pics/" is shown as "/home/pics",
        // while "/" alone is kept.
        std::string shown = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
        AfxMessageBox(
            Fill(Tr("No pictures of that type in %s."), {shown.empty() ? std::string(".") : shown}));
        return;
    }
    SetSlideShow(true);
}

void CMainFrame::SetSlideShow(bool on)
{
    m_bSlideShow = on;
    if (on) {
        m_nSlideIndex = 0;
        SetTimer(ID_SLIDE_TIMER, 2000);
        m_wndToolsBar.ShowWindow(SW_HIDE);
        m_wndColorBar.ShowWindow(SW_HIDE);
        if (GetFocus() == &m_wndToolsBar || GetFocus() == &m_wndColorBar)
            FocusView();
        m_bToolBoxVisible = 0;
        m_bPaletteBoxVisible = 0;
        RecalcLayout();
        // The first slide comes at once instead of at the first tick. m_slideFiles has to be
        // filled by now, or the call does nothing. The call can also end the show again, when the
        // only slide cannot be opened.
        OnSlideTimer();
    } else {
        KillTimer(ID_SLIDE_TIMER);
        m_wndToolsBar.ShowWindow(SW_SHOW);
        m_wndColorBar.ShowWindow(SW_SHOW);
        m_bToolBoxVisible = 1;
        m_bPaletteBoxVisible = 1;
        RecalcLayout();
    }
}

void CMainFrame::RebuildMenu()
{
    auto* app = dynamic_cast<CDauberyApp*>(AfxGetApp());
    SetMenuModel(MakeMainMenu(app ? app->m_recent.Paths() : std::vector<std::string>{}));
}

void CMainFrame::OnOpenRecent(UINT id)
{
    auto* app = dynamic_cast<CDauberyApp*>(AfxGetApp());
    const std::size_t k = id - ID_FILE_MRU_FIRST;
    if (!app || k >= app->m_recent.Paths().size())
        return;
    // A copy, since the path is still needed while RemoveRecentFile changes the list.
    const std::string path = app->m_recent.Paths()[k];
    std::error_code ec;
    // With the error code given, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::exists(path, ec)) {
        AfxMessageBox(Fill(Tr("Cannot open %s: it no longer exists."),
                           {std::filesystem::path(path).filename().string()}),
                      MB_OK | MB_ICONEXCLAMATION);
        app->RemoveRecentFile(path);
        return;
    }
    OnOpenFiles({path});
}

void CMainFrame::OnClearRecent()
{
    if (auto* app = dynamic_cast<CDauberyApp*>(AfxGetApp()))
        app->RemoveRecentFile("");
}

void CMainFrame::OnOpenFiles(const std::vector<std::string>& paths)
{
    if (m_bSlideShow)
        SetSlideShow(false);
    if (CWinApp* app = AfxGetApp(); app && !paths.empty())
        app->OpenDocumentFile(paths.front());
}

void CMainFrame::OnPenEraser(bool on)
{
    if (on) {
        // Keeps a repeated call from remembering the eraser as the tool to go back to. When the
        // user had chosen the eraser, m_nToolBeforePenEraser stays 0 and lifting the pen changes
        // nothing.
        if (m_nCurrentTool == static_cast<int>(ID_TOOL_ERASER))
            return;
        m_nToolBeforePenEraser = m_nCurrentTool;
        m_nLastDrawBeforePenEraser = m_nLastDrawTool;
        OnToolCommand(ID_TOOL_ERASER);
    } else if (m_nToolBeforePenEraser) {
        int tool = m_nToolBeforePenEraser;
        m_nToolBeforePenEraser = 0;
        // This call may itself write m_nLastDrawTool, so the remembered value is put back after it
        // and not before.
        OnToolCommand(static_cast<UINT>(tool));
        // The last drawing tool stays what the user chose, not the pen's eraser.
        m_nLastDrawTool = m_nLastDrawBeforePenEraser;
    }
}

void CMainFrame::OnSlideTimer()
{
    if (!m_bSlideShow || m_slideFiles.empty())
        return;
    // A changed picture is never replaced silently: the show holds while the question
    // is open, and stays held when the user cancels (a tap still ends it).
    CDocument* doc = GetActiveDocument();
    if (doc && doc->IsModified()) {
        KillTimer(ID_SLIDE_TIMER);
        if (!doc->SaveModified())
            return;
        SetTimer(ID_SLIDE_TIMER, 2000);
    }
    // `i` is the slide opened now, while m_nSlideIndex moves on to the next before the open, so a
    // failed slide does not hold the show in place.
    int i = m_nSlideIndex;
    m_nSlideIndex = i + 1;
    std::string p = m_slideFiles[static_cast<std::size_t>(i)];
    if (m_nSlideIndex >= static_cast<int>(m_slideFiles.size()))
        m_nSlideIndex = 0;
    // The picture's open names it in the caption. A slide that cannot be opened is said
    // once, in the caption, and left out of the rest of the show: a box at every tick
    // would bury the window.
    std::string failure;
    auto* picture = dynamic_cast<CDauberyDoc*>(GetActiveDocument());
    // The document is lent the address of a local string, so the pointer is taken back right after
    // the open, before any return.
    if (picture)
        picture->m_pOpenFailure = &failure;
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(p);
    if (picture)
        picture->m_pOpenFailure = nullptr;
    if (failure.empty())
        return;
    // The caption still names the picture shown, with why the slide did not replace it.
    if (picture)
        picture->ShowNameInCaption();
    SetWindowText(GetWindowText() + " - " + failure);
    m_slideFiles.erase(m_slideFiles.begin() + i);
    // Erasing moves the later slides down by one: of five, failing at 2 with 3 next leaves 2 next,
    // which is the old 3. Failing at 4 has already wrapped the next index to 0, which stays.
    if (m_nSlideIndex > i)
        --m_nSlideIndex;
    if (m_nSlideIndex >= static_cast<int>(m_slideFiles.size()))
        m_nSlideIndex = 0;
    if (m_slideFiles.empty())
        SetSlideShow(false);
}
