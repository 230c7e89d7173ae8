// The `state` line: the program's settings, document, view, bars and what happened
// since the previous state, as one JSON object.
#include <algorithm>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "app/status_texts.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/rect_tracker.h"
#include "platform/headless/headless_window_system.h"
#include "script/json_writer.h"
#include "script/script_runner.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
// A rectangle as [left, top, right, bottom].
void WriteRect(JsonWriter& j, const CRect& r)
{
    // Writes a value only: the caller must just have written the key, or be inside an array. The
    // four numbers are edges, not a width and height.
    j.BeginArray().Int(r.left).Int(r.top).Int(r.right).Int(r.bottom).EndArray();
}
} // namespace

// Builds the whole object in one pass over the live windows. It works before the program starts
// and after its main window is gone, with null, 0, empty or default values, but m_ws must be set,
// since messages, beeps and shell calls are read from it unconditionally. Calling it changes what
// the next call reports, because it takes the messages and beeps.
std::string ScriptRunner::StateJson()
{
    JsonWriter j;
    // A null or different main window makes frame null, and view and doc are then null too. Later
    // code therefore tests just the pointer it uses.
    CMainFrame* frame = m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr;
    CDauberyView* view = frame ? frame->View() : nullptr;
    auto* doc = frame ? static_cast<CDauberyDoc*>(frame->GetActiveDocument()) : nullptr;
    // Stands in for the frame when there is none, so that the settings below still have values to
    // read. Its commands do nothing, and its queries give fixed answers: no palette slot (-1) and
    // a view zoom of 1.
    struct StartSettings : CToolSettings {
        void OnToolCommand(UINT) override {}
        void OnColorCommand(UINT) override {}
        void SetSlideShow(bool) override {}
        int FindPaletteSlot(COLORREF) const override { return -1; }
        void SetCustomColor(COLORREF) override {}
        int ViewZoom() const override { return 1; }
        void SetViewZoom(int) override {}
        void ShowOptionBitmap(UINT) override {}
    } defaults;
    // The cast gives both branches a common base; CMainFrame and StartSettings have no conversion
    // to each other. The result is a reference to the live frame or to the local defaults, not a
    // copy.
    const CToolSettings& st = frame ? static_cast<const CToolSettings&>(*frame) : defaults;
    j.Begin();
    j.Key("tool").Int(st.m_nCurrentTool);
    j.Key("lastDrawTool").Int(st.m_nLastDrawTool);
    j.Key("fore").Str(ColorHex(st.m_crFore));
    j.Key("back").Str(ColorHex(st.m_crBack));
    // The custom colour and the palette are globals, so they are written in full even when there
    // is no frame.
    j.Key("custom").Str(ColorHex(g_crCustom));
    j.Key("colorIndex").Int(frame ? frame->m_wndColorBar.m_nColorIndex : 0);
    j.Key("palette").BeginArray();
    for (COLORREF c : g_crPalette)
        j.Str(ColorHex(c));
    j.EndArray();
    // Each tool's own option (the zoom tool's is the view's zoom), then the two the
    // line and the shapes share.
    // Below actual size the zoom is a fraction: 0.5 ... 0.015625.
    for (const CToolRow& row : ToolTable())
        if (row.stateKey && row.optionIsZoom && view)
            j.Key(row.stateKey).Number(view->ZoomFactor());
        else if (row.stateKey && row.option)
            j.Key(row.stateKey).Int(row.option(st));
    j.Key("lineWidth").Int(st.m_nLineWidth);
    j.Key("shapePenStyle").Int(st.m_nShapePenStyle);
    CPoint scroll = view ? view->GetDeviceScrollPosition() : CPoint();
    j.Key("scroll").BeginArray().Int(scroll.x).Int(scroll.y).EndArray();
    CRect vc;
    if (view)
        view->GetClientRect(&vc);
    j.Key("viewClient").BeginArray().Int(vc.Width()).Int(vc.Height()).EndArray();
    // A key must be followed by exactly one value, so the key is written first and both branches
    // supply one: an object, or null for no document as well as for an empty picture. The quality
    // key inside is left out, not null, when it is not above 0.
    j.Key("picture");
    if (doc && !doc->m_picture.IsEmpty()) {
        j.Begin();
        j.Key("width").Int(doc->m_picture.Width());
        j.Key("height").Int(doc->m_picture.Height());
        j.Key("bitCount").Int(doc->m_picture.BitCount());
        j.Key("alpha").Bool(doc->m_picture.HasAlpha());
        // The quality an opened JPEG's tables show, which a JPEG save keeps.
        if (doc->m_saveOptions.quality > 0)
            j.Key("quality").Int(doc->m_saveOptions.quality);
        j.End();
    } else {
        j.Null();
    }
    j.Key("modified").Bool(doc && doc->IsModified());
    j.Key("canUndo").Bool(doc && doc->CanUndo());
    j.Key("canRedo").Bool(doc && doc->CanRedo());
    j.Key("history").Begin();
    j.Key("undo").Int(doc ? static_cast<long long>(doc->m_history.UndoCount()) : 0);
    j.Key("redo").Int(doc ? static_cast<long long>(doc->m_history.RedoCount()) : 0);
    j.Key("bytes").Int(doc ? static_cast<long long>(doc->m_history.Bytes()) : 0);
    j.End();
    j.Key("path").Str(doc ? doc->GetPathName() : "");
    j.Key("title").Str(doc ? doc->GetTitle() : "");
    // Waits for the writer, so that a script sees what a crash now would leave.
    j.Key("recoveryCopy").Str(frame ? frame->m_recovery.CopyOnDisk() : "");
    // Kept in a variable because the window title is built from it too: the caption "a.png" gives
    // the title "a.png*" while the window system marks the frame as modified.
    std::string caption;
    if (frame)
        caption = frame->GetWindowText();
    j.Key("caption").Str(caption);
    // As a title bar shows it: the caption and the mark of unsaved changes.
    j.Key("windowTitle").Str(caption + (frame && m_ws->ModifiedMark(frame) ? "*" : ""));
    j.Key("slideShow").Bool(st.m_bSlideShow != 0);
    j.Key("slideIndex").Int(frame ? frame->m_nSlideIndex : 0);
    j.Key("slides").BeginArray();
    if (frame)
        for (const std::string& s : frame->m_slideFiles)
            j.Str(s);
    j.EndArray();
    j.Key("toolBoxVisible").Bool(st.m_bToolBoxVisible != 0);
    j.Key("paletteBoxVisible").Bool(st.m_bPaletteBoxVisible != 0);
    // The panes' texts as the bar shows them (kept up to date while it is hidden too).
    j.Key("statusBar").Begin();
    j.Key("visible").Bool(frame && frame->m_bStatusBarVisible);
    // Pairs each output key with its pane. Scripts read the keys, so renaming one changes the
    // output format, while the pane constants can change freely.
    static const std::pair<const char*, int> panes[] = {{"cursor", kStatusCursor},
                                                        {"picture", kStatusPicture},
                                                        {"selection", kStatusSelection},
                                                        {"zoom", kStatusZoom}};
    for (const auto& [key, pane] : panes)
        j.Key(key).Str(frame ? frame->m_wndStatusBar.GetPaneText(pane) : "");
    j.End();
    j.Key("selection");
    if (view && view->m_pTracker) {
        // Works on a copy, so that normalizing does not alter the tracker. A rectangle dragged up
        // and to the left, such as [50, 40, 10, 20], is written as [10, 20, 50, 40].
        CRect sel = view->m_pTracker->m_rect;
        sel.NormalizeRect();
        WriteRect(j, sel);
    } else {
        j.Null();
    }
    j.Key("textBox");
    if (view && view->m_pTextEdit)
        j.Str(view->m_pTextEdit->GetWindowText());
    else
        j.Null();
    // Where the keys go: the pane (named as in `layout`) and its ringed button; the
    // view's keyboard cursor and whether the keys hold the stylus down there.
    j.Key("keys").Begin();
    {
        CWnd* focus = CWnd::GetFocus();
        const CToolBar* bar = dynamic_cast<const CToolBar*>(focus);
        // The default also covers no focus at all. The dialog test comes last and goes by the
        // top-level window: focus in any window whose top level is not the frame counts as the
        // dialog.
        const char* pane = "view";
        if (frame && focus == &frame->m_wndToolsBar)
            pane = "toolBar";
        else if (frame && focus == &frame->m_wndColorBar)
            pane = "colorBar";
        else if (frame && focus == &frame->m_wndCommandBar)
            pane = "commandBar";
        else if (view && focus && focus == view->m_pTextEdit)
            pane = "textBox";
        else if (focus && frame && focus->GetTopLevel() != frame)
            pane = "dialog";
        j.Key("pane").Str(pane);
        // The options part is tested first, so while it has the focus its own ID is written
        // whatever button the bar has ringed. Otherwise FocusedButton gives an index, negative for
        // none, which GetItemID turns into a command ID.
        j.Key("button");
        if (frame && focus == &frame->m_wndToolsBar && frame->m_wndToolsBar.OptionsFocused())
            j.Int(static_cast<int>(ID_TOOL_OPTIONS));
        else if (bar && bar->FocusedButton() >= 0)
            j.Int(static_cast<int>(bar->GetItemID(bar->FocusedButton())));
        else
            j.Null();
        j.Key("cursor");
        if (view && view->KeyCursorShown())
            j.BeginArray().Int(view->KeyCursor().x).Int(view->KeyCursor().y).EndArray();
        else
            j.Null();
        j.Key("pressed").Bool(view && view->KeyPressed());
        j.Key("corner").Bool(view && view->KeyCornerMarked());
    }
    j.End();
    j.Key("messages").BeginArray();
    for (const std::string& m : m_ws->TakeMessages())
        j.Str(m);
    j.EndArray();
    j.Key("beeps").BeginArray();
    for (const std::string& b : m_ws->TakeBeeps())
        j.Str(b);
    j.EndArray();
    // Unlike the messages and beeps, these records are read through a const reference and stay in
    // place, so the same URL or mail can show in several states. Of several URLs just the last is
    // written.
    const RecordingShellServices& shell = m_ws->ShellRecorder();
    j.Key("browser");
    if (shell.m_urls.empty())
        j.Null();
    else
        j.Str(shell.m_urls.back());
    j.Key("mail");
    if (const auto& mail = shell.m_lastMail) {
        j.Begin();
        j.Key("to").Str(mail->message.to);
        j.Key("subject").Str(mail->message.subject);
        j.Key("body").Str(mail->message.body);
        j.Key("attachment").Str(mail->message.attachment);
        j.Key("format").Str(mail->format);
        j.End();
    } else {
        j.Null();
    }
    // With no dialog open, "dialog" and "dialogFocus" are null, but "dialogControls" and
    // "dialogLayout" are empty objects.
    CDialog* dialog = HeadlessWindowSystem::OpenDialog();
    j.Key("dialog");
    if (dialog)
        j.Str(dialog->GetWindowText());
    else
        j.Null();
    // Controls with IDC_STATIC are left out here, because they share one ID and would repeat the
    // same key.
    j.Key("dialogControls").Begin();
    if (dialog)
        for (CWnd* c : dialog->Children())
            if (c->GetDlgCtrlID() != IDC_STATIC)
                j.Key(std::to_string(c->GetDlgCtrlID())).Str(c->GetWindowText());
    j.End();
    // Every control's rectangle in the dialog's client pixels; unnamed controls are
    // "-1.0", "-1.1", ... in the template's order.
    j.Key("dialogLayout").Begin();
    if (dialog) {
        // Counts just the IDC_STATIC controls, since the increment sits in that branch. Children
        // with the IDs IDC_STATIC, 1001, IDC_STATIC get the keys "-1.0", "1001", "-1.1".
        int unnamed = 0;
        for (CWnd* c : dialog->Children()) {
            const UINT id = c->GetDlgCtrlID();
            CRect r = c->GetWindowRectInParent();
            WriteRect(j.Key(id == IDC_STATIC ? "-1." + std::to_string(unnamed++) : std::to_string(id)), r);
        }
    }
    j.End();
    CWnd* focus = CWnd::GetFocus();
    j.Key("dialogFocus");
    // Only a direct child of the dialog counts; focus on the dialog itself or in the main window
    // gives null.
    if (dialog && focus && focus->GetParent() == dialog)
        j.Int(static_cast<int>(focus->GetDlgCtrlID()));
    else
        j.Null();

    // Enabled and checked states as the update handlers set them.
    j.Key("enabled").Begin();
    // Check marks are collected while "enabled" is written and put out afterwards, because the
    // writer can fill just one object at a time. This way each update handler runs once per state.
    std::vector<std::pair<UINT, bool>> checked;
    if (frame) {
        std::vector<UINT> ids;
        for (const MenuItem& p : frame->MenuModel())
            for (const MenuItem& i : p.items)
                if (i.id)
                    ids.push_back(i.id);
        // These are reported even if no menu holds them. The search keeps an ID that is already in
        // the list from being written twice as a key.
        for (UINT id : {ID_TOGGLE_TOOLBOX, ID_TOGGLE_PALETTE, ID_EDIT_UNDO})
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        for (UINT id : ids) {
            // A fresh object for each ID, so that the changed flags of one command cannot carry
            // over to the next.
            CCmdUI ui;
            ui.m_nID = id;
            bool handled = frame->RouteCommand(id, CmdMode::Update, &ui);
            // The handler's word counts only if it really set the enabled state. One that just
            // sets a check mark leaves m_bEnableChanged false, and the Query route decides
            // instead.
            bool enabled = handled && ui.m_bEnableChanged ? ui.m_bEnabled
                                                          : frame->RouteCommand(id, CmdMode::Query, nullptr);
            j.Key(std::to_string(id)).Bool(enabled);
            checked.emplace_back(id, handled && ui.m_bCheckChanged && ui.m_bChecked);
        }
    }
    j.End();
    j.Key("checked").Begin();
    for (const auto& [id, on] : checked)
        j.Key(std::to_string(id)).Bool(on);
    j.End();

    j.Key("layout").Begin();
    // Writes the value for the key written just before. The frame is used without a test: every
    // window passed in comes from the frame, so with no frame w is null and the lambda has already
    // returned.
    auto rectOf = [&](CWnd* w) {
        if (!w || !w->IsCreated() || !w->IsWindowVisible()) {
            j.Null();
            return;
        }
        CRect r;
        w->GetWindowRect(&r);
        // Positions are relative to the frame's screen origin. With the origin at (100, 50), a bar
        // at [100, 90, 148, 400] on the screen is written as [0, 40, 48, 350].
        CPoint s = frame->m_ptScreenOrigin;
        j.BeginArray().Int(r.left - s.x).Int(r.top - s.y).Int(r.right - s.x).Int(r.bottom - s.y).EndArray();
    };
    j.Key("view");
    rectOf(view);
    j.Key("toolBar");
    rectOf(frame ? &frame->m_wndToolsBar : nullptr);
    j.Key("colorBar");
    rectOf(frame ? &frame->m_wndColorBar : nullptr);
    j.Key("commandBar");
    rectOf(frame ? &frame->m_wndCommandBar : nullptr);
    j.Key("optionPicture");
    rectOf(frame ? &frame->m_wndOptionPicture : nullptr);
    j.Key("swatch");
    rectOf(frame ? &frame->m_wndColorSwatch : nullptr);
    j.Key("statusBar");
    rectOf(frame ? &frame->m_wndStatusBar : nullptr);
    j.Key("buttons").Begin();
    if (frame) {
        // The list needs a single element type, hence the casts to the base class. Buttons of all
        // three bars go into one object, keyed by command ID.
        for (CToolBar* bar : {static_cast<CToolBar*>(&frame->m_wndToolsBar),
                              static_cast<CToolBar*>(&frame->m_wndColorBar), &frame->m_wndCommandBar}) {
            if (!bar->IsCreated() || !bar->IsWindowVisible())
                continue;
            CRect win;
            bar->GetWindowRect(&win);
            CPoint s = frame->m_ptScreenOrigin;
            for (int i = 0; i < bar->GetCount(); ++i) {
                UINT id = bar->GetItemID(i);
                if (id == ID_SEPARATOR || (bar->GetButtonStyle(i) & TBBS_SEPARATOR))
                    continue;
                CRect r;
                bar->GetItemRect(i, &r);
                // GetItemRect counts from the bar's own corner, so the bar's place in the frame is
                // added. For a bar at (100, 90) and the origin (100, 50) the offset is (0, 40),
                // and a button at [2, 2, 26, 26] becomes [2, 42, 26, 66].
                r.OffsetRect(win.left - s.x, win.top - s.y);
                WriteRect(j.Key(std::to_string(id)), r);
            }
        }
    }
    // Closes "buttons"; the next End closes "layout", which must happen before "running" is
    // written at the top level.
    j.End();
    j.End();
    j.Key("running").Bool(m_started && m_app && m_app->m_pMainWnd != nullptr);
    j.End();
    return j.Text();
}
