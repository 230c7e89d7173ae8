// The tool table: one row for each of the palette's fourteen tools, in the order of
// the palette's buttons. Everything the view, the palette, the frame and the script
// runner know about a tool comes from its row; adding a tool is one tool class and one
// row (plus its artwork).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/gdi/win_types.h"

class CDauberyView;
class CTool;
class CToolSettings;

// A tap band of a tool's option picture: left and top edges inside, right and bottom
// outside. Tapping it sets `value`, and `picture` shows that value chosen.
struct CToolBand {
    int left, top, right, bottom;
    int value;
    UINT picture;

    bool Holds(CPoint q) const { return q.x >= left && q.x < right && q.y >= top && q.y < bottom; }
};

struct CToolRow {
    UINT id = 0;
    // The button's image in the palette's button strip.
    int image = 0;
    // The letter that picks the tool from the keyboard (its virtual key, a capital).
    char key = 0;
    // The key of the tool's option in the script runner's `state` line; null without one.
    const char* stateKey = nullptr;
    // At zoom 1 the tool gets every stylus sample recorded between two move messages.
    bool followsHistory = false;
    // The tool gets the stylus-up.
    bool takesUp = false;
    // Escape while the stylus is down gives the gesture up (the tool's cancel step).
    bool cancellable = false;
    // While the stylus is down the tool gets a timer of this period in milliseconds,
    // restarted at each move (0: none).
    UINT restingTimer = 0;
    // Choosing the tool makes it the one the one-shot tools return to.
    bool drawingTool = false;
    // The tool cannot be chosen while the view is zoomed in.
    bool onlyAtZoom1 = false;
    // A tool whose steps report the whole picture changes only pixels within this many
    // of its path; below actual size the view averages again only those (0: the dirty
    // rectangle is what changed).
    int pathReach = 0;
    // Choosing the tool keeps the selection frame and an open text box.
    bool keepsSelection = false;
    // The option is the view's zoom, so its picture changes with the zoom.
    bool optionIsZoom = false;
    // The option picture's bands, tested in order; none for a tool without options.
    std::span<const CToolBand> bands = {};
    // The option's present value, which the bands' values name; null without options.
    int (*option)(const CToolSettings& st) = nullptr;
    // Stores the option of a tapped band; `band` is null when the tap missed them all.
    void (*choose)(CToolSettings& st, const CToolBand* band) = nullptr;
    // Runs when the tool becomes current; may be null.
    void (*chosen)(CToolSettings& st) = nullptr;
    // The colours the tool puts on the picture, written to `out`; returns how many.
    // Null for a tool that paints none of its own (it moves or blends what is there).
    int (*paints)(const CToolSettings& st, COLORREF out[2]) = nullptr;
    // The tool object for a stylus-down, or null when it cannot be made.
    std::unique_ptr<CTool> (*make)(CDauberyView& view, CToolSettings& st) = nullptr;
};

std::span<const CToolRow> ToolTable();
// What a screen reader reads for a band of tool `id`'s option picture ("Line width 3").
std::string OptionBandName(UINT id, const CToolBand& band);
// The row of tool command `id`, or null.
const CToolRow* FindToolRow(UINT id);
// The row whose letter is virtual key `vk`, or null.
const CToolRow* FindToolRowByKey(UINT vk);
// The option picture that shows the tool's present option: IDB_OPTIONS_NONE for a tool
// without options, 0 when no band has the present value.
UINT OptionPicture(const CToolRow& row, const CToolSettings& st);
