/*
 * Carries the main frame's state to and from a store of named values. CollectSettings writes the
 * tools, their options, the colours, bar visibility, font and window state under text keys;
 * ApplySettings reads them back, except the window's width and height, in two passes, first
 * checking and then applying. The two depend on each other: whatever CollectSettings writes has to
 * pass the checks in ApplySettings, or the whole file is turned down. The helpers translate
 * between table rows, palette text and plain values.
 */
#include "app/frame_settings.h"

#include <array>
#include <cstring>
#include <optional>
#include <sstream>

#include "app/main_frame.h"
#include "app/settings_file.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/window_system.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {

// Finds the choice of a tool row that stands for `value`, or null when the row has none. The
// pointer refers to an entry of row.bands, not to a copy.
const CToolBand* BandOf(const CToolRow& row, int value)
{
    for (const CToolBand& band : row.bands)
        if (band.value == value)
            return &band;
    return nullptr;
}

// The buttons' colours as one value: 28 "#RRGGBB" words, in slot order.
std::string PaletteText()
{
    std::string text;
    for (COLORREF c : g_crPalette)
        text += (text.empty() ? "" : " ") + ColorHex(c);
    return text;
}

// Takes exactly one "#RRGGBB" word per colour: with 28 slots, a list of 27 fails at the last
// return and a 29th word fails inside the loop, before colors[n] is touched. A false result may
// leave `colors` partly overwritten, so the caller hands in a copy.
bool ReadPalette(const std::string& text, std::array<COLORREF, kPaletteColorCount>& colors)
{
    std::istringstream words(text);
    std::string word;
    std::size_t n = 0;
    while (words >> word) {
        if (n == colors.size() || word.size() != 7 || word[0] != '#' || !ParseColorHex(word, colors[n]))
            return false;
        ++n;
    }
    return n == colors.size();
}

bool ToolId(int id)
{
    return FindToolRow(static_cast<UINT>(id)) != nullptr;
}

// The options a row keeps under its state key; the zoom tool's is the view's zoom.
bool KeepsOption(const CToolRow& row)
{
    return row.stateKey && row.option && row.choose && !row.optionIsZoom;
}

} // namespace

void CollectSettings(CMainFrame& frame, CSettingsFile& file)
{
    file.SetInt("tool", frame.m_nCurrentTool);
    file.SetInt("lastDrawTool", frame.m_nLastDrawTool);
    for (const CToolRow& row : ToolTable())
        if (KeepsOption(row))
            file.SetInt(row.stateKey, row.option(frame));
    // The view may be closer than any of the zoom tool's choices.
    const CToolRow* zoomRow = FindToolRow(ID_TOOL_ZOOM);
    // ApplySettings takes only a zoom that the zoom tool offers, so any other is stored as 1
    // rather than having the saved file turned down.
    file.SetInt("zoom", zoomRow && BandOf(*zoomRow, frame.ViewZoom()) ? frame.ViewZoom() : 1);
    file.SetColor("fore", frame.m_crFore);
    file.SetColor("back", frame.m_crBack);
    file.SetColor("custom", g_crCustom);
    file.Set("palette", PaletteText());
    file.SetInt("colorIndex", frame.m_wndColorBar.m_nColorIndex);
    file.SetInt("toolBoxVisible", frame.m_bToolBoxVisible ? 1 : 0);
    file.SetInt("paletteBoxVisible", frame.m_bPaletteBoxVisible ? 1 : 0);
    file.SetInt("statusBarVisible", frame.m_bStatusBarVisible ? 1 : 0);
    if (CDauberyView* view = frame.View()) {
        LOGFONT lf{};
        if (view->m_font.GetLogFont(&lf)) {
            file.Set("font.face", lf.lfFaceName);
            file.SetInt("font.height", lf.lfHeight);
            file.SetInt("font.weight", lf.lfWeight);
            file.SetInt("font.italic", lf.lfItalic ? 1 : 0);
        }
    }
    IWindowSystem* ws = Framework::WindowSystem();
    const bool maximized = ws && ws->IsMaximized(&frame);
    file.SetInt("window.maximized", maximized ? 1 : 0);
    // A maximised window keeps the size it had before, to come back to.
    if (!maximized) {
        CRect client;
        frame.GetClientRect(&client);
        // A client area without width or height is no size to come back to, so the keys stay as
        // `file` had them.
        if (client.Width() > 0 && client.Height() > 0) {
            file.SetInt("window.width", client.Width());
            file.SetInt("window.height", client.Height());
        }
    }
}

bool ApplySettings(CMainFrame& frame, const CSettingsFile& file, std::string& why)
{
    // Every value is checked before any is used, so a damaged file changes nothing.
    auto bad = [&](const std::string& key) {
        why = "the value of " + key + " is not one Daubery takes";
        return false;
    };
    // An empty result from GetInt or GetColor does not tell a missing key from a refused value. A
    // missing key is allowed and leaves the frame's own setting alone.
    auto present = [&](const char* key) { return file.Get(key).has_value(); };
    auto flag = [&](const char* key) { return file.GetInt(key, 0, 1); };
    const std::optional<int> tool = file.GetInt("tool", 0, 0xFFFF);
    const std::optional<int> lastDraw = file.GetInt("lastDrawTool", 0, 0xFFFF);
    if ((present("tool") && (!tool || !ToolId(*tool))) ||
        (present("lastDrawTool") && (!lastDraw || !ToolId(*lastDraw))))
        return bad(present("tool") && (!tool || !ToolId(*tool)) ? "tool" : "lastDrawTool");
    for (const CToolRow& row : ToolTable())
        if (KeepsOption(row) && present(row.stateKey)) {
            const std::optional<int> v = file.GetInt(row.stateKey, -1000, 1000);
            if (!v || !BandOf(row, *v))
                return bad(row.stateKey);
        }
    const std::optional<int> zoom = file.GetInt("zoom", 1, 1000);
    const CToolRow* zoomRow = FindToolRow(ID_TOOL_ZOOM);
    if (present("zoom") && (!zoom || !zoomRow || !BandOf(*zoomRow, *zoom)))
        return bad("zoom");
    for (const char* key : {"fore", "back", "custom"})
        if (present(key) && !file.GetColor(key))
            return bad(key);
    // Starts as the present palette, so a file without the key writes the same colours back below.
    std::array<COLORREF, kPaletteColorCount> palette = g_crPalette;
    const std::optional<std::string> paletteText = file.Get("palette");
    if (paletteText && !ReadPalette(*paletteText, palette))
        return bad("palette");
    // 0 to 27 are the palette buttons and 29 is the custom colour; 28 is the separator's place in
    // the colour bar and cannot be chosen.
    const std::optional<int> colorIndex = file.GetInt("colorIndex", 0, 29);
    if (present("colorIndex") && (!colorIndex || *colorIndex == 28))
        return bad("colorIndex");
    for (const char* key :
         {"toolBoxVisible", "paletteBoxVisible", "statusBarVisible", "font.italic", "window.maximized"})
        if (present(key) && !flag(key))
            return bad(key);
    const std::optional<std::string> face = file.Get("font.face");
    if (face && face->size() >= LF_FACESIZE)
        return bad("font.face");
    const std::optional<int> height = file.GetInt("font.height", -1000, 1000);
    const std::optional<int> weight = file.GetInt("font.weight", 0, 1000);
    if (present("font.height") && !height)
        return bad("font.height");
    if (present("font.weight") && !weight)
        return bad("font.weight");

    for (const CToolRow& row : ToolTable())
        if (KeepsOption(row) && present(row.stateKey)) {
            // Choosing the option it has would still reset what goes with it.
            const int v = *file.GetInt(row.stateKey, -1000, 1000);
            if (v != row.option(frame))
                row.choose(frame, BandOf(row, v));
        }
    if (zoom)
        frame.SetViewZoom(*zoom);
    // The palette has to be in place before OnColorCommand, which takes the foreground from the
    // chosen button's colour.
    g_crPalette = palette;
    frame.m_wndColorBar.Invalidate(true);
    if (const auto custom = file.GetColor("custom"))
        frame.SetCustomColor(*custom);
    if (colorIndex)
        frame.OnColorCommand(*colorIndex == 29 ? ID_COLOR_CUSTOM : ID_COLOR_FIRST + *colorIndex);
    // The picker may have taken a colour that no button holds.
    if (const auto fore = file.GetColor("fore"))
        frame.m_crFore = *fore;
    if (const auto back = file.GetColor("back"))
        frame.SetBackColor(*back);
    // The drawing tool goes first: OnToolCommand makes the tool it is given current, so the second
    // call decides the current tool, and `lastDrawTool` stands if `tool` is not a drawing tool.
    // The tool options are already set, as the call also picks the option picture.
    if (lastDraw)
        frame.OnToolCommand(static_cast<UINT>(*lastDraw));
    if (tool)
        frame.OnToolCommand(static_cast<UINT>(*tool));
    // The toggles flip whatever is there, so they run only on a difference: a stored 0 with the
    // box showing hides it, a stored 1 does nothing.
    if (const auto shown = flag("toolBoxVisible"); shown && (*shown != 0) != (frame.m_bToolBoxVisible != 0))
        frame.OnToggleToolBox();
    if (const auto shown = flag("paletteBoxVisible");
        shown && (*shown != 0) != (frame.m_bPaletteBoxVisible != 0))
        frame.OnTogglePaletteBox();
    if (const auto shown = flag("statusBarVisible"))
        frame.ShowStatusBar(*shown != 0);
    CDauberyView* view = frame.View();
    if (view && (face || height || weight || present("font.italic"))) {
        LOGFONT lf{};
        // Starting from the font in use keeps the fields that the file does not give.
        view->m_font.GetLogFont(&lf);
        if (face)
            std::strncpy(lf.lfFaceName, face->c_str(), LF_FACESIZE - 1);
        if (height)
            lf.lfHeight = *height;
        if (weight)
            lf.lfWeight = *weight;
        if (const auto italic = flag("font.italic"))
            lf.lfItalic = static_cast<BYTE>(*italic);
        view->m_font.DeleteObject();
        view->m_font.CreateFontIndirect(&lf);
    }
    if (IWindowSystem* ws = Framework::WindowSystem(); ws && flag("window.maximized").value_or(0))
        ws->SetMaximized(&frame, true);
    return true;
}
