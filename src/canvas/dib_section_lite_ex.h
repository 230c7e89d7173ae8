// CDIBSectionLiteEx: the canvas with pixel access, flood fill, whole-picture
// transforms, the clipboard block and the smooth tool's block blend.
#pragma once

#include <functional>
#include <vector>

#include "canvas/dib_section_lite.h"

class CWnd;

// Marks a position outside a canvas; never equal to a pixel's colour.
constexpr COLORREF PIXEL_OUTSIDE = 0xFF000000u;

class CDIBSectionLiteEx : public CDIBSectionLite {
public:
    COLORREF ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, COLORREF color);
    // `willFill`, when given, is told of each run of pixels before it is filled.
    void FloodFill(int x, int y, COLORREF color, const std::function<void(const RECT&)>& willFill = {});
    // Also fills the pixels whose every channel (transparency too) lies within
    // `tolerance` (0..255) of the tapped pixel's, reached through such pixels.
    void FloodFill(int x, int y, COLORREF color, int tolerance,
                   const std::function<void(const RECT&)>& willFill = {});
    void SeedFill(int x, int y, COLORREF oldColor, COLORREF newColor,
                  const std::function<void(const RECT&)>& willFill = {});

    bool Flip(bool horizontal);
    // Turns stored pixels upright by an EXIF orientation (2 mirrored, 3 turned half
    // round, 4 upside down, 5 to 8 with rows and columns exchanged); false, with the
    // picture as it was, when the turned copy cannot be made.
    bool Orient(int orientation);
    // The mirrored picture written into `target` (whose memory is reused when it has
    // this picture's size and depth); this picture is left as it is.
    bool FlipInto(CDIBSectionLite& target, bool horizontal) const;
    // Both mirrorings at once (a half turn) or either, into `target` as FlipInto.
    bool MirrorInto(CDIBSectionLite& target, bool horizontal, bool vertical) const;
    // The picture turned by quarters clockwise (1 right, 2 half round, 3 left) made in
    // `target`, pixel for pixel; this picture is left as it is. False, with `target`
    // empty, when the turned picture cannot be made.
    bool TurnInto(CDIBSectionLite& target, int quarters) const;
    bool Resize(int width, int height, bool stretch);
    // The resized picture made in `target`; this picture is left as it is. False, with
    // `target` empty, when the new picture cannot be made. Grown without stretching, the
    // new area takes `fill` (transparent where the picture has transparent parts).
    bool ResizeInto(CDIBSectionLite& target, int width, int height, bool stretch,
                    COLORREF fill = RGB(255, 255, 255));
    bool CopyRectFrom(const CDIBSectionLite& source, const RECT& rect);
    bool CopyToClipboard(CWnd* owner);

    // Blends the size x size block at the target toward the block at the source;
    // `buffer` holds size * size colour values.
    static void BlendBlock(CDIBSectionLiteEx& picture, int sourceX, int sourceY, int targetX, int targetY,
                           int size, COLORREF* buffer);

private:
    void NearFill(int x, int y, COLORREF color, int tolerance,
                  const std::function<void(const RECT&)>& willFill);
};
