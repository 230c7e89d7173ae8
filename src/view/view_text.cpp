// The view's text tool: a box dragged out on the picture, typed into by its edit
// control, and drawn into the picture when it closes.
#include <algorithm>
#include <cstdlib>

#include "document/daubery_doc.h"
#include "platform/framework/control_bar.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/resources.h"
#include "tools/tool_settings.h"
#include "view/daubery_view.h"
#include "view/view_tools.h"

CRect& CTextTool::OnPress(CRect& dirty, CToolHost&, CPoint window)
{
    m_view.TextDown(window);
    // The picture changes only when the box closes.
    dirty.SetRectEmpty();
    return dirty;
}

void CDauberyView::TextDown(CPoint p)
{
    m_bPressed = false;
    if (m_pTracker && m_pTracker->HitTest(p) == CRectTracker::hitNothing) {
        EndSelection(true);
        UpdateWindow();
    }
    if (m_pTracker)
        return;
    CRect empty(p.x, p.y, p.x, p.y);
    m_pTracker = new CRectTracker(&empty, CRectTracker::dottedLine);
    m_pTracker->m_sizeMin = CSize(0, 0);
    bool changed = m_pTracker->TrackRubberBand(this, p, true);
    CRect frame = m_pTracker->m_rect;
    frame.NormalizeRect();
    if (!changed || frame.IsRectEmpty()) {
        EndSelection(true);
        return;
    }
    OpenTextBox(frame);
}

void CDauberyView::OpenTextBox(CRect frame)
{
    if (!m_pTracker) {
        m_pTracker = new CRectTracker(&frame, CRectTracker::dottedLine);
        m_pTracker->m_sizeMin = CSize(0, 0);
    }
    // Window coordinates without the scroll offset: a scrolled view may reach past the edge.
    CSize zoomed = ZoomedSize();
    if (frame.bottom > zoomed.cy)
        frame.bottom = zoomed.cy;
    if (frame.right > zoomed.cx)
        frame.right = zoomed.cx;
    m_pTracker->m_rect = frame;
    CClientDC dc(this);
    m_pTracker->Draw(&dc);
    CDauberyDoc* doc = GetDocument();
    CRect r = WindowToCanvasRect(frame);
    m_nTextStep = doc->BeginChange(true);
    if (const CToolSettings* st = Settings()) {
        const COLORREF text = st->m_crFore;
        HoldPictureColors(std::span<const COLORREF>(&text, 1));
    }
    CRect inside;
    inside.IntersectRect(r, CRect(0, 0, doc->m_picture.Width(), doc->m_picture.Height()));
    m_piece.Lift(doc->m_picture, inside);
    CreateTextBox();
}

void CDauberyView::CreateTextBox()
{
    CRect box = m_pTracker->HitRect();
    box.DeflateRect(1, 1);
    auto* edit = new CEdit;
    if (!edit->Create(ES_MULTILINE, box, this, ID_TEXT_BOX)) {
        delete edit;
        return;
    }
    m_pTextEdit = edit;
    // Named as the tool that made it: the box has no label.
    m_pTextEdit->m_strAccessibleName = PromptPart(ID_TOOL_TEXT, true);
    SetTextBoxFont();
    m_pTextEdit->SetFocus();
}

void CDauberyView::SetTextBoxFont()
{
    LOGFONT lf{};
    if (m_nShrink <= 1 || !m_font.GetLogFont(&lf)) {
        m_pTextEdit->SetFont(&m_font, true);
        return;
    }
    // Rounded to the nearest pixel; never below the smallest size whose letters still
    // show, so that what is typed can be seen at any zoom.
    auto scaled = [this](LONG v, LONG smallest) {
        if (v == 0)
            return v;
        const LONG size = (std::abs(v) + m_nShrink / 2) / m_nShrink;
        return std::max(size, std::min<LONG>(smallest, std::abs(v))) * (v < 0 ? -1 : 1);
    };
    // A height of 0 asks for the default cell, the system font's.
    if (lf.lfHeight == 0)
        if (auto* system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))
            lf.lfHeight = system->lf.lfHeight;
    lf.lfHeight = scaled(lf.lfHeight, 6);
    lf.lfWidth = scaled(lf.lfWidth, 3);
    m_boxFont.DeleteObject();
    m_boxFont.CreateFontIndirect(&lf);
    m_pTextEdit->SetFont(&m_boxFont, true);
}

void CDauberyView::FocusTextBox()
{
    if (!m_pTextEdit)
        return;
    // Idle passes run this under an open dialog too; its fields keep the focus.
    CWnd* focus = GetFocus();
    if (focus && focus->GetTopLevel() != GetTopLevel())
        return;
    // Nor does a bar the keyboard went to.
    if (dynamic_cast<CControlBar*>(focus))
        return;
    m_pTextEdit->SetFocus();
}

void CDauberyView::CloseTextBox(bool drawText)
{
    if (!m_pTextEdit)
        return;
    if (drawText) {
        std::string text;
        const int count = m_pTextEdit->GetLineCount();
        for (int i = 0; i < count; ++i)
            text += m_pTextEdit->GetLine(i) + "\n";
        CRect window;
        m_pTextEdit->GetWindowRect(&window);
        ScreenToClient(&window);
        CRect r = WindowToCanvasRect(window);
        CDauberyDoc* doc = GetDocument();
        CToolSettings* st = Settings();
        doc->WillChange(r);
        if (CDC* dc = doc->m_picture.GetDrawingDC(nullptr, true)) {
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(st ? st->m_crFore : RGB(0, 0, 0));
            HGDIOBJ old = m_font.GetSafeHandle() ? dc->SelectObject(m_font.GetSafeHandle()) : nullptr;
            dc->DrawText(text, &r, DT_WORDBREAK);
            if (old)
                dc->SelectObject(old);
        }
        doc->SetModifiedFlag(true);
        doc->m_picture.ReleaseDrawingDC();
        MarkChanged(r);
        InvalidateRect(&window, true);
        doc->EndChange();
    } else if (m_nTextStep && GetDocument()->m_history.OpenId() == m_nTextStep) {
        // A box closed unwritten leaves no step.
        GetDocument()->GiveUpChange();
    }
    m_nTextStep = 0;
    m_pTextEdit->DestroyWindow();
    delete m_pTextEdit;
    m_pTextEdit = nullptr;
}

void CDauberyView::OnFontInfo()
{
    LOGFONT lf{};
    m_font.GetLogFont(&lf);
    CToolSettings* st = Settings();
    if (st && st->ChooseFont(lf)) {
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&lf);
    }
    if (m_pTextEdit) {
        SetTextBoxFont();
        m_pTextEdit->SetFocus();
    }
}
