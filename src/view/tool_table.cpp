/*
 * Holds the fixed rows that tie a tool's command id to its letter, option picture, setting and
 * factory, and finds rows by id or by letter. A tapped band goes through the row's `choose` into
 * CToolSettings, `option` reads the value back, and OptionPicture turns it into the picture
 * showing that band chosen. The rows themselves never change: whatever varies lives in the
 * CToolSettings passed to their functions. That is why the helpers below are plain functions or
 * template instances, whose addresses can sit in a constant table.
 */
#include "view/tool_table.h"

#include <algorithm>

#include "ids/daubery_ids.h"
#include "platform/framework/translation.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/fill_tool.h"
#include "tools/pen_tool.h"
#include "tools/picker_tool.h"
#include "tools/shape_tool.h"
#include "tools/smooth_tool.h"
#include "tools/tool_settings.h"
#include "tools/zoom_tool.h"
#include "view/daubery_view.h"
#include "view/view_tools.h"

namespace {
// The bands tile a 40 by 62 picture without gaps. Since the bottom edge is outside, a tap at (10,
// 18) fails the first band and takes the second, size 2.
const CToolBand kEraserBands[] = {{0, 0, 40, 18, 1, IDB_ERASER_1},
                                  {0, 18, 40, 32, 2, IDB_ERASER_2},
                                  {0, 32, 40, 46, 3, IDB_ERASER_3},
                                  {0, 46, 40, 62, 4, IDB_ERASER_4}};
// The values are zoom factors, not positions: the third band sets 4, not 3.
const CToolBand kZoomBands[] = {
    {0, 0, 40, 20, 1, IDB_ZOOM_1}, {0, 20, 40, 40, 2, IDB_ZOOM_2}, {0, 40, 40, 62, 4, IDB_ZOOM_4}};
// Brush tips: four rows of three, tested row by row, left to right.
const CToolBand kBrushBands[] = {{0, 0, 15, 18, 1, IDB_BRUSH_1},         {15, 0, 27, 18, 2, IDB_BRUSH_1 + 1},
                                 {27, 0, 40, 18, 3, IDB_BRUSH_1 + 2},    {0, 18, 15, 32, 4, IDB_BRUSH_1 + 3},
                                 {15, 18, 27, 32, 5, IDB_BRUSH_1 + 4},   {27, 18, 40, 32, 6, IDB_BRUSH_1 + 5},
                                 {0, 32, 15, 46, 7, IDB_BRUSH_1 + 6},    {15, 32, 27, 46, 8, IDB_BRUSH_1 + 7},
                                 {27, 32, 40, 46, 9, IDB_BRUSH_9},       {0, 46, 15, 62, 10, IDB_BRUSH_10},
                                 {15, 46, 27, 62, 11, IDB_BRUSH_10 + 1}, {27, 46, 40, 62, 12, IDB_BRUSH_12}};
// The value of a line band is the band number; the width comes from kLineWidths.
const CToolBand kLineBands[] = {{0, 0, 40, 15, 0, IDB_LINE_0},
                                {0, 15, 40, 30, 1, IDB_LINE_0 + 1},
                                {0, 30, 40, 43, 2, IDB_LINE_0 + 2},
                                {0, 43, 40, 62, 3, IDB_LINE_3}};
// Indexed by a line band's value, so a new band in kLineBands needs an entry here and a higher
// bound in OptionBandName.
const int kLineWidths[] = {0, 3, 5, 7};
// The middle band is the outline filled with the background (2), the bottom one the
// filled shape without outline (1).
const CToolBand kFillBands[] = {{0, 0, 40, 20, 0, IDB_FILL_OUTLINE},
                                {0, 20, 40, 40, 2, IDB_FILL_BACKGROUND},
                                {0, 40, 40, 62, 1, IDB_FILL_SOLID}};
// Per cent of a channel's range; two columns of three, tested row by row.
const CToolBand kToleranceBands[] = {
    {0, 0, 20, 20, 0, IDB_TOLERANCE_0},       {20, 0, 40, 20, 5, IDB_TOLERANCE_0 + 1},
    {0, 20, 20, 40, 10, IDB_TOLERANCE_0 + 2}, {20, 20, 40, 40, 15, IDB_TOLERANCE_0 + 3},
    {0, 40, 20, 62, 25, IDB_TOLERANCE_0 + 4}, {20, 40, 40, 62, 50, IDB_TOLERANCE_5}};
// Two bands share the upper half and the third spans the full width below: (20, 10) gives 1, (20,
// 31) gives 2.
const CToolBand kAirBands[] = {
    {0, 0, 20, 31, 0, IDB_AIR_0}, {20, 0, 40, 31, 1, IDB_AIR_0 + 1}, {0, 31, 40, 62, 2, IDB_AIR_2}};

// The smooth tool's carried block, in pixels.
constexpr int kSmoothBlock = 8;

// The outline pen follows the fill style of the shape chosen or set last: a filled
// shape has no outline.
int PenStyleOfFill(int fill)
{
    // Only fill 1 drops the pen; 0 and 2 both keep the outline.
    return fill == 1 ? PS_NULL : PS_SOLID;
}

// The field is a template argument, so each instance is an ordinary function that fits the row's
// `option` pointer.
template <int CToolSettings::*Field> int OptionOf(const CToolSettings& st)
{
    return st.*Field;
}

// A tap that missed the bands arrives as null and leaves the setting as it was.
template <int CToolSettings::*Field> void Store(CToolSettings& st, const CToolBand* band)
{
    if (band)
        st.*Field = band->value;
}

// Each shape keeps its own fill, but all share one pen style, so both are written together. A tap
// at (10, 50) in kFillBands stores 1 and sets PS_NULL.
template <int CToolSettings::*Fill> void StoreFill(CToolSettings& st, const CToolBand* band)
{
    if (band) {
        st.*Fill = band->value;
        st.m_nShapePenStyle = PenStyleOfFill(band->value);
    }
}

// Brings the shared pen style back in line when the tool changes. If the rectangle was left at
// fill 1 (PS_NULL) and the ellipse has fill 0, choosing the ellipse restores PS_SOLID.
template <int CToolSettings::*Fill> void ShapeChosen(CToolSettings& st)
{
    const int fill = st.*Fill;
    // A fill outside 0 to 2 leaves the pen style of the previous shape in place.
    if (fill >= 0 && fill <= 2)
        st.m_nShapePenStyle = PenStyleOfFill(fill);
}

// The tool receives the pointer to the fill member, not the fill's value; the line has no fill and
// passes nullptr.
template <CShapeTool::Kind K, int CToolSettings::*Fill>
std::unique_ptr<CTool> MakeShape(CDauberyView&, CToolSettings& st)
{
    return std::make_unique<CShapeTool>(K, st, Fill);
}

// Option and width change together, so the picture shown agrees with the width in use: band 2
// stores option 2 and width 5. The band must come from kLineBands, whose values 0 to 3 are the
// valid indexes of kLineWidths.
void StoreLine(CToolSettings& st, const CToolBand* band)
{
    if (band) {
        st.m_nLineWidthOption = band->value;
        st.m_nLineWidth = kLineWidths[band->value];
    }
}

// A zoom tap anywhere on the picture sets a zoom (1 where it missed the bands) and
// leaves the zoom tool at once.
void StoreZoom(CToolSettings& st, const CToolBand* band)
{
    // The zoom is set before the tool command. The order matters when the last drawing tool is the
    // text tool, whose row bars it while the view is zoomed in.
    st.SetViewZoom(band ? band->value : 1);
    st.OnToolCommand(static_cast<UINT>(st.m_nLastDrawTool));
}

int ZoomOption(const CToolSettings& st)
{
    return st.ViewZoom();
}

// With a return of 1, out[1] is left unwritten, so a caller may read only as many entries as the
// count says.
int PaintsFore(const CToolSettings& st, COLORREF out[2])
{
    out[0] = st.m_crFore;
    return 1;
}

// The eraser's row uses this: it paints with the same background colour that its factory hands to
// CEraseTool.
int PaintsBack(const CToolSettings& st, COLORREF out[2])
{
    out[0] = st.m_crBack;
    return 1;
}

// Outline in the foreground colour; fill 2 fills with the background colour.
template <int CToolSettings::*Fill> int PaintsShape(const CToolSettings& st, COLORREF out[2])
{
    // Both slots are filled regardless, and the count tells whether the second one applies.
    out[0] = st.m_crFore;
    out[1] = st.m_crBack;
    return st.*Fill == 2 ? 2 : 1;
}

template <class T> std::unique_ptr<CTool> MakeOnView(CDauberyView& view, CToolSettings&)
{
    return std::make_unique<T>(view);
}

template <class T> std::unique_ptr<CTool> MakeOnSettings(CDauberyView&, CToolSettings& st)
{
    return std::make_unique<T>(st);
}

// Designated initialisers must keep the order in which CToolRow declares its members; those left
// out take the defaults given there. Ids and letters must be unique, because both searches stop at
// the first match.
const CToolRow kTools[] = {
    {.id = ID_TOOL_SELECT, .image = 0, .key = 'S', .keepsSelection = true, .make = MakeOnView<CSelectTool>},
    {.id = ID_TOOL_ERASER,
     .image = 1,
     .key = 'E',
     .stateKey = "eraserSize",
     .followsHistory = true,
     .takesUp = true,
     .drawingTool = true,
     .bands = kEraserBands,
     .option = OptionOf<&CToolSettings::m_nEraserSize>,
     .choose = Store<&CToolSettings::m_nEraserSize>,
     .paints = PaintsBack,
     .make = [](CDauberyView& v, CToolSettings& st) -> std::unique_ptr<CTool> {
         // Colour and size are read when `make` is called, not when the table is built. The lambda
         // captures nothing, which lets it convert to the row's function pointer.
         return std::make_unique<CEraseTool>(&v, st.m_crBack, st.m_nEraserSize);
     }},
    {.id = ID_TOOL_PICKER, .image = 2, .key = 'I', .takesUp = true, .make = MakeOnSettings<CPickerTool>},
    {.id = ID_TOOL_ZOOM,
     .image = 3,
     .key = 'Z',
     .stateKey = "zoom",
     .optionIsZoom = true,
     .bands = kZoomBands,
     .option = ZoomOption,
     .choose = StoreZoom,
     .make = MakeOnSettings<CZoomTool>},
    {.id = ID_TOOL_PEN,
     .image = 4,
     .key = 'P',
     .followsHistory = true,
     .takesUp = true,
     .drawingTool = true,
     .paints = PaintsFore,
     .make = [](CDauberyView& v, CToolSettings& st) -> std::unique_ptr<CTool> {
         return std::make_unique<CPenTool>(&v, st.m_crFore);
     }},
    {.id = ID_TOOL_BRUSH,
     .image = 5,
     .key = 'B',
     .stateKey = "brushShape",
     .followsHistory = true,
     .takesUp = true,
     .drawingTool = true,
     .bands = kBrushBands,
     .option = OptionOf<&CToolSettings::m_nBrushShape>,
     .choose = Store<&CToolSettings::m_nBrushShape>,
     .paints = PaintsFore,
     .make = [](CDauberyView& v, CToolSettings& st) -> std::unique_ptr<CTool> {
         return std::make_unique<CBrushTool>(&v, st.m_crFore, st.m_nBrushShape);
     }},
    {.id = ID_TOOL_FILL,
     .image = 6,
     .key = 'F',
     .stateKey = "fillTolerance",
     .drawingTool = true,
     .bands = kToleranceBands,
     .option = OptionOf<&CToolSettings::m_nFillTolerance>,
     .choose = Store<&CToolSettings::m_nFillTolerance>,
     .paints = PaintsFore,
     .make = MakeOnSettings<CFillTool>},
    {.id = ID_TOOL_TEXT,
     .image = 7,
     .key = 'T',
     .drawingTool = true,
     .onlyAtZoom1 = true,
     .make = MakeOnView<CTextTool>},
    {.id = ID_TOOL_LINE,
     .image = 8,
     .key = 'L',
     .stateKey = "lineWidthOption",
     .takesUp = true,
     .cancellable = true,
     .drawingTool = true,
     .bands = kLineBands,
     .option = OptionOf<&CToolSettings::m_nLineWidthOption>,
     .choose = StoreLine,
     .paints = PaintsFore,
     .make = MakeShape<CShapeTool::Line, nullptr>},
    {.id = ID_TOOL_RECT,
     .image = 9,
     .key = 'R',
     .stateKey = "rectFill",
     .takesUp = true,
     .cancellable = true,
     .drawingTool = true,
     .bands = kFillBands,
     .option = OptionOf<&CToolSettings::m_nRectFill>,
     .choose = StoreFill<&CToolSettings::m_nRectFill>,
     .chosen = ShapeChosen<&CToolSettings::m_nRectFill>,
     .paints = PaintsShape<&CToolSettings::m_nRectFill>,
     .make = MakeShape<CShapeTool::Rectangle, &CToolSettings::m_nRectFill>},
    {.id = ID_TOOL_ROUNDRECT,
     .image = 10,
     .key = 'U',
     .stateKey = "roundRectFill",
     .takesUp = true,
     .cancellable = true,
     .drawingTool = true,
     .bands = kFillBands,
     .option = OptionOf<&CToolSettings::m_nRoundRectFill>,
     .choose = StoreFill<&CToolSettings::m_nRoundRectFill>,
     .chosen = ShapeChosen<&CToolSettings::m_nRoundRectFill>,
     .paints = PaintsShape<&CToolSettings::m_nRoundRectFill>,
     .make = MakeShape<CShapeTool::RoundRect, &CToolSettings::m_nRoundRectFill>},
    {.id = ID_TOOL_ELLIPSE,
     .image = 11,
     .key = 'O',
     .stateKey = "ellipseFill",
     .takesUp = true,
     .cancellable = true,
     .drawingTool = true,
     .bands = kFillBands,
     .option = OptionOf<&CToolSettings::m_nEllipseFill>,
     .choose = StoreFill<&CToolSettings::m_nEllipseFill>,
     .chosen = ShapeChosen<&CToolSettings::m_nEllipseFill>,
     .paints = PaintsShape<&CToolSettings::m_nEllipseFill>,
     .make = MakeShape<CShapeTool::Ellipse, &CToolSettings::m_nEllipseFill>},
    {.id = ID_TOOL_AIR,
     .image = 12,
     .key = 'A',
     .stateKey = "airSize",
     .takesUp = true,
     .restingTimer = 200,
     .drawingTool = true,
     .bands = kAirBands,
     .option = OptionOf<&CToolSettings::m_nAirSize>,
     .choose = Store<&CToolSettings::m_nAirSize>,
     .paints = PaintsFore,
     .make = [](CDauberyView& v, CToolSettings& st) -> std::unique_ptr<CTool> {
         // The size goes in as stored, 0 to 2, while OptionBandName speaks it as 1 to 3.
         return std::make_unique<CAirTool>(&v, st.m_crFore, st.m_nAirSize);
     }},
    // The smooth tool's stroke ends with its last move: it takes no stylus-up.
    {.id = ID_TOOL_SMOOTH,
     .image = 13,
     .key = 'M',
     .drawingTool = true,
     .pathReach = kSmoothBlock,
     .make = [](CDauberyView& v, CToolSettings&) -> std::unique_ptr<CTool> {
         // The block size must equal the row's `pathReach`. Were the tool's block larger, the view
         // below actual size would not average again some of the pixels it changed.
         return std::make_unique<CSmoothTool>(&v, kSmoothBlock);
     }},
};
} // namespace

std::span<const CToolRow> ToolTable()
{
    return kTools;
}

// The result points into the static table, so it stays valid for the whole run and must not be
// freed.
const CToolRow* FindToolRow(UINT id)
{
    auto it =
        std::find_if(std::begin(kTools), std::end(kTools), [id](const CToolRow& r) { return r.id == id; });
    return it == std::end(kTools) ? nullptr : &*it;
}

// Takes a virtual key, not a typed character: 'E' finds the eraser, but 'e' has the code of a
// numeric keypad key and finds nothing. The test for 0 keeps a row without a letter from matching
// key 0.
const CToolRow* FindToolRowByKey(UINT vk)
{
    auto it = std::find_if(std::begin(kTools), std::end(kTools),
                           [vk](const CToolRow& r) { return r.key != 0 && static_cast<UINT>(r.key) == vk; });
    return it == std::end(kTools) ? nullptr : &*it;
}

UINT OptionPicture(const CToolRow& row, const CToolSettings& st)
{
    if (row.bands.empty() || !row.option)
        return IDB_OPTIONS_NONE;
    // The bands are searched by value here, not by position: eraser size 3 yields IDB_ERASER_3.
    const int value = row.option(st);
    for (const CToolBand& b : row.bands)
        if (b.value == value)
            return b.picture;
    // The bands stop at 4x; closer, they show with none picked.
    if (row.optionIsZoom)
        return IDB_ZOOM_CLOSER;
    // Reached, for example, by a stored fill tolerance of 7, which no band carries.
    return 0;
}

// The id is needed because a value means nothing alone: 1 is a size for the eraser but a solid
// fill for the rectangle.
std::string OptionBandName(UINT id, const CToolBand& band)
{
    const std::string value = std::to_string(band.value);
    switch (id) {
    case ID_TOOL_ERASER:
        return Fill(Tr("Eraser size %d"), {value});
    case ID_TOOL_ZOOM:
        return Fill(Tr("Zoom %dx"), {value});
    case ID_TOOL_BRUSH:
        return Fill(Tr("Brush tip %d"), {value});
    case ID_TOOL_FILL:
        return Fill(Tr("Tolerance %d%%"), {value});
    case ID_TOOL_LINE: {
        // Width 0 is read out as one pixel, so band 0 gives 1 and band 2 gives 5. A value outside
        // the table also gives 1 instead of indexing past its end.
        const int width = band.value >= 0 && band.value < 4 ? std::max(1, kLineWidths[band.value]) : 1;
        // The number goes in twice: once to choose singular or plural, once as the text put into
        // the phrase.
        return Fill(TrN("Line %d pixel wide", "Line %d pixels wide", static_cast<unsigned long>(width)),
                    {std::to_string(width)});
    }
    case ID_TOOL_RECT:
    case ID_TOOL_ROUNDRECT:
    case ID_TOOL_ELLIPSE:
        return band.value == 0   ? Tr("Outline")
               : band.value == 2 ? Tr("Outline filled with the background colour")
                                 : Tr("Filled, no outline");
    case ID_TOOL_AIR:
        // Spray values start at 0, so one is added and the first band reads as size 1.
        return Fill(Tr("Spray size %d"), {std::to_string(band.value + 1)});
    default:
        // A tool without wording of its own gets the bare number.
        return value;
    }
}
