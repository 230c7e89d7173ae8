/*
 * Lets a stylus tap, the arrow keys and a screen reader change the current tool's option on the
 * option picture. The three ways meet in ChooseOption, which looks up the tool's row, finds the
 * band under a point and hands it to the row's `choose`. Bands are in the picture's unscaled
 * pixels, while windows and taps are in device pixels, so UiScale() divides on the way in and
 * multiplies on the way out. m_bRingOnButtons tells whether the keys are on the buttons or on the
 * picture; ShowOptionsFocused changes it here and repaints both places.
 */
#include "palettes/tools_bar.h"

#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"
#include "tools/tool_settings.h"
#include "view/tool_table.h"

void CToolsBar::OnLButtonDown(UINT flags, CPoint p)
{
    OnOptionTap(flags, p);
}

std::string CToolsBar::GetToolTip(CPoint p)
{
    std::string tip = CToolBar::GetToolTip(p);
    const std::string key = GetItemShortcut(HitButton(p));
    // A tool without a letter keeps its plain tip, with no empty brackets after it.
    if (tip.empty() || key.empty())
        return tip;
    // TRANSLATORS: a tool button's tip: %1$s the tool's name, %2$s the letter that picks it.
    return Fill(Tr("%1$s (%2$s)"), {tip, key});
}

std::string CToolsBar::GetItemShortcut(int index)
{
    const CToolRow* row = FindToolRow(GetItemID(index));
    // A key of 0 means no letter. Without the test the string would hold one NUL character and not
    // count as empty.
    return row && row->key ? std::string(1, row->key) : std::string();
}

CRect CToolsBar::OptionRing() const
{
    const int s = UiScale();
    const CRect r = m_pOptionPicture->GetWindowRectInParent();
    // Two unscaled pixels outside the picture: at scale 2, a picture from 10 to 110 across gives a
    // ring from 3 to 57.
    return CRect(r.left / s - 2, r.top / s - 2, r.right / s + 2, r.bottom / s + 2);
}

void CToolsBar::ShowOptionsFocused(bool on)
{
    // The flag is the opposite of `on`, so equality here means nothing changes. OnKeyDown can
    // therefore call this freely without causing repaints.
    if (on == !m_bRingOnButtons)
        return;
    m_bRingOnButtons = !on;
    // One of the two places loses the ring and the other gains it, so both are invalidated.
    InvalidateItem(m_nFocus);
    if (m_pOptionPicture) {
        const int s = UiScale();
        const CRect ring = OptionRing();
        CRect shown(ring.left * s, ring.top * s, ring.right * s, ring.bottom * s);
        InvalidateRect(&shown, true);
    }
}

void CToolsBar::OnKillFocus()
{
    // When the focus comes back, the keys start on the buttons again.
    ShowOptionsFocused(false);
    CToolBar::OnKillFocus();
}

void CToolsBar::PaintBar(CDC* dc, const CRect& client)
{
    // The buttons are painted first, so that the ring lies on top.
    CToolBar::PaintBar(dc, client);
    if (!m_bRingOnButtons && GetFocus() == this && m_pOptionPicture)
        DrawRing(dc, OptionRing());
}

void CToolsBar::OnKeyDown(UINT vk, UINT modifiers)
{
    const CToolRow* row = m_pSettings ? FindToolRow(static_cast<UINT>(m_pSettings->m_nCurrentTool)) : nullptr;
    // `option` reads the tool's present value. Without it, without bands or without a visible
    // picture, the arrows have nothing to move over.
    const bool hasOptions = row && row->option && !row->bands.empty() && m_pOptionPicture &&
                            m_pOptionPicture->IsCreated() && m_pOptionPicture->IsVisibleFlag();
    // The current tool may have changed since the last key, so the ring must not stay on a picture
    // without options.
    if (!hasOptions)
        ShowOptionsFocused(false);
    const bool arrow = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
    if (modifiers == 0 && arrow && hasOptions) {
        if (m_bRingOnButtons) {
            // Down leaves the buttons when none lies below the focused one; otherwise the base
            // class moves on among them.
            if (vk == VK_DOWN && NeighbourButton(m_nFocus, vk) < 0) {
                ShowOptionsFocused(true);
                return;
            }
        } else {
            // The bands as rectangles; the present option's is where the keys are.
            std::vector<CRect> bands;
            // Stays -1 when no band has the present value; an arrow then chooses band 0. Of bands
            // with equal values the first counts.
            int at = -1;
            const int present = row->option(*m_pSettings);
            for (const CToolBand& b : row->bands) {
                if (at < 0 && b.value == present)
                    at = static_cast<int>(bands.size());
                bands.emplace_back(b.left, b.top, b.right, b.bottom);
            }
            const int next = at < 0 ? 0 : NeighbourRect(bands, at, vk);
            if (next >= 0) {
                const CToolBand& b = row->bands[static_cast<std::size_t>(next)];
                // The band's middle stands in for a tap: a band from 4 to 20 across is chosen at
                // 12.
                ChooseOption(*m_pSettings, CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
            } else if (vk == VK_UP) {
                ShowOptionsFocused(false);
            }
            // Arrows used on the picture stop here even when no band lies that way, or the base
            // class would handle them too.
            return;
        }
    }
    // These keys are swallowed while the ring is on the picture, so that they do not reach the
    // button handling of the base class.
    if (!m_bRingOnButtons && modifiers == 0 &&
        (vk == VK_SPACE || vk == VK_RETURN || vk == VK_HOME || vk == VK_END))
        return;
    CToolBar::OnKeyDown(vk, modifiers);
    // A letter may have picked a tool without options, or the keys left the bar.
    const CToolRow* now = m_pSettings ? FindToolRow(static_cast<UINT>(m_pSettings->m_nCurrentTool)) : nullptr;
    if (!now || now->bands.empty() || GetFocus() != this)
        ShowOptionsFocused(false);
}

CWnd* CToolsBar::ChildAt(CPoint point) const
{
    // The option picture lets the stylus through to the bar, so the framework's own
    // hit test would never name it; here every visible child counts.
    const auto& children = Children();
    // Goes from the last child to the first, so a later child wins where two overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->IsVisibleFlag() && (*it)->GetWindowRectInParent().PtInRect(point))
            return *it;
    return nullptr;
}

void CToolsBar::OnOptionTap(UINT flags, CPoint point)
{
    if (m_pOptionPicture && m_pSettings && ChildAt(point) == m_pOptionPicture) {
        CRect r = m_pOptionPicture->GetWindowRectInParent();
        CRect inset = m_pOptionPicture->GetNonClientInsets();
        // From the bar's client coordinates to the picture's: its position and then its frame are
        // taken off.
        CPoint q(point.x - r.left - inset.left, point.y - r.top - inset.top);
        CRect client;
        m_pOptionPicture->GetClientRect(&client);
        // The picture is shown enlarged by the UI scale; its bands are in its own pixels.
        const int s = UiScale();
        // A tap on the picture's frame chooses nothing. At scale 3, a tap at (31, 14) becomes (10,
        // 4).
        if (client.PtInRect(q))
            ChooseOption(*m_pSettings, CPoint(q.x / s, q.y / s));
    }
    CToolBar::OnLButtonDown(flags, point);
}

void CToolsBar::ChooseOption(CToolSettings& st, CPoint q)
{
    // Clears the picture first; a band found below puts its own there.
    st.ShowOptionBitmap(0);
    const CToolRow* row = FindToolRow(static_cast<UINT>(st.m_nCurrentTool));
    if (!row || row->bands.empty()) {
        st.ShowOptionBitmap(IDB_OPTIONS_NONE);
        return;
    }
    const CToolBand* band = nullptr;
    for (const CToolBand& b : row->bands) {
        if (b.Holds(q)) {
            band = &b;
            break;
        }
    }
    // A tap that missed every band leaves the picture empty.
    if (band)
        st.ShowOptionBitmap(band->picture);
    // Called after a miss too, with a null band, so a row's `choose` has to accept null.
    row->choose(st, band);
}

std::vector<AccessiblePart> CToolsBar::GetAccessibleParts()
{
    // The buttons come first and the bands follow in row order; DoAccessibleAction counts on this
    // to turn a part number back into a band.
    std::vector<AccessiblePart> parts = CToolBar::GetAccessibleParts();
    const CToolRow* row = m_pSettings ? FindToolRow(static_cast<UINT>(m_pSettings->m_nCurrentTool)) : nullptr;
    if (!row || !row->option || !m_pOptionPicture || !m_pOptionPicture->IsCreated() ||
        !m_pOptionPicture->IsVisibleFlag())
        return parts;
    const int s = UiScale();
    const CRect picture = m_pOptionPicture->GetWindowRectInParent();
    const CRect inset = m_pOptionPicture->GetNonClientInsets();
    // Part rectangles count from the window's corner, not the client area's, so the bar's own
    // insets are added as well.
    const CPoint origin(m_ncInsets.left + picture.left + inset.left,
                        m_ncInsets.top + picture.top + inset.top);
    const int present = row->option(*m_pSettings);
    for (const CToolBand& band : row->bands) {
        AccessiblePart part;
        part.role = AccessibleRole::RadioButton;
        part.name = OptionBandName(row->id, band);
        part.rect = CRect(origin.x + band.left * s, origin.y + band.top * s, origin.x + band.right * s,
                          origin.y + band.bottom * s);
        part.state.checkable = true;
        part.state.checked = band.value == present;
        // With the keys on the option picture, the chosen option is where they are.
        part.state.focusable = true;
        part.state.focused = part.state.checked && !m_bRingOnButtons && GetFocus() == this;
        parts.push_back(part);
    }
    return parts;
}

bool CToolsBar::DoAccessibleAction(int part)
{
    // With 14 button parts, part 16 is band 2. The subtraction below cannot go negative, as
    // smaller numbers have already gone to the base class.
    const int buttons = static_cast<int>(CToolBar::GetAccessibleParts().size());
    if (part < buttons)
        return CToolBar::DoAccessibleAction(part);
    const CToolRow* row = m_pSettings ? FindToolRow(static_cast<UINT>(m_pSettings->m_nCurrentTool)) : nullptr;
    const std::size_t band = static_cast<std::size_t>(part - buttons);
    // The tool may have changed since the parts were listed, so the band number is checked against
    // the present row. A row that was found also means m_pSettings is not null.
    if (!row || !row->option || band >= row->bands.size())
        return false;
    const CToolBand& b = row->bands[band];
    ChooseOption(*m_pSettings, CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    return true;
}
