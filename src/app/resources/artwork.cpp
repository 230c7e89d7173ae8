/*
 * Registers a drawing function under each bitmap id. The option pictures of one family differ only
 * in which choice is highlighted, so RegisterFamily gives their ids one shared function and a
 * running index.
 */
#include "app/resources/artwork.h"

#include "app/resources/about_logo.h"
#include "app/resources/color_swatches.h"
#include "app/resources/option_pictures.h"
#include "app/resources/tool_images.h"
#include "ids/daubery_ids.h"

namespace {

void RegisterFamily(std::initializer_list<UINT> ids, BitmapResource (*draw)(int chosen))
{
    int chosen = 0;
    for (UINT id : ids) {
        // `chosen` is captured by value: the counter moves on after this line, and each id must
        // keep its own index.
        RegisterBitmapResource(id, [draw, chosen] { return draw(chosen); });
        ++chosen;
    }
}

} // namespace

void RegisterArtwork()
{
    RegisterBitmapResource(IDB_TOOL_BUTTONS, ToolButtonImages);
    RegisterBitmapResource(IDB_ABOUT_LOGO, AboutLogo);
    RegisterBitmapResource(IDB_COMMAND_BAR, CommandBarImages);
    RegisterBitmapResource(IDB_COLOR_SWATCHES, ColorSwatchImages);

    RegisterBitmapResource(IDB_OPTIONS_NONE, EmptyOptionPicture);
    RegisterFamily({IDB_ZOOM_1, IDB_ZOOM_2, IDB_ZOOM_4}, ZoomOptions);
    // No choice has index -1, so this picture shows the zoom rows with none highlighted.
    RegisterBitmapResource(IDB_ZOOM_CLOSER, [] { return ZoomOptions(-1); });
    RegisterFamily({IDB_FILL_OUTLINE, IDB_FILL_BACKGROUND, IDB_FILL_SOLID}, FillStyleOptions);
    // The ids stand in the order of the panel's choices: the fourth, IDB_TOLERANCE_0 + 3,
    // highlights choice 3.
    RegisterFamily({IDB_TOLERANCE_0, IDB_TOLERANCE_0 + 1, IDB_TOLERANCE_0 + 2, IDB_TOLERANCE_0 + 3,
                    IDB_TOLERANCE_0 + 4, IDB_TOLERANCE_5},
                   FillToleranceOptions);
    RegisterFamily({IDB_ERASER_1, IDB_ERASER_2, IDB_ERASER_3, IDB_ERASER_4}, EraserOptions);
    RegisterFamily({IDB_BRUSH_1, IDB_BRUSH_1 + 1, IDB_BRUSH_1 + 2, IDB_BRUSH_1 + 3, IDB_BRUSH_1 + 4,
                    IDB_BRUSH_1 + 5, IDB_BRUSH_1 + 6, IDB_BRUSH_1 + 7, IDB_BRUSH_9, IDB_BRUSH_10,
                    IDB_BRUSH_10 + 1, IDB_BRUSH_12},
                   BrushOptions);
    RegisterFamily({IDB_LINE_0, IDB_LINE_0 + 1, IDB_LINE_0 + 2, IDB_LINE_3}, LineWidthOptions);
    RegisterFamily({IDB_AIR_0, IDB_AIR_0 + 1, IDB_AIR_2}, AirbrushOptions);
}
