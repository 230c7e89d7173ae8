#include "app/resources/artwork.h"

#include "app/resources/about_logo.h"
#include "app/resources/color_swatches.h"
#include "app/resources/option_pictures.h"
#include "app/resources/tool_images.h"

namespace {

void RegisterFamily(std::initializer_list<UINT> ids, BitmapResource (*draw)(int chosen))
{
    int chosen = 0;
    for (UINT id : ids) {
        RegisterBitmapResource(id, [draw, chosen] { return draw(chosen); });
        ++chosen;
    }
}

} // namespace

void RegisterArtwork()
{
    RegisterBitmapResource(102, ToolButtonImages);
    RegisterBitmapResource(172, AboutLogo);
    RegisterBitmapResource(128, CommandBarImages);
    RegisterBitmapResource(184, ColorSwatchImages);

    RegisterBitmapResource(141, EmptyOptionPicture);
    RegisterFamily({143, 144, 145}, ZoomOptions);
    // The fill-style pictures list outline, outline on background, solid from top to bottom,
    // so picture 147 (style 2) highlights the middle band and 148 (style 1) the bottom one.
    RegisterFamily({146, 147, 148}, FillStyleOptions);
    RegisterFamily({149, 150, 151, 173}, EraserOptions);
    RegisterFamily({152, 153, 154, 155, 156, 157, 158, 159, 160, 174, 175, 176}, BrushOptions);
    RegisterFamily({164, 165, 166, 167}, LineWidthOptions);
    RegisterFamily({178, 179, 180}, AirbrushOptions);
}
