/*
 * Sets up a target picture for blended pixels, taking alpha and resolution from a model but
 * leaving the pixels to the caller.
 */
#include "canvas/blended_picture.h"

bool CreateBlendedLike(const CDIBSectionLite& model, CDIBSectionLite& target, LONG width, LONG height)
{
    const bool alpha = model.HasAlpha();
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, alpha ? 32 : 24);
    header.biXPelsPerMeter = model.m_info.bmiHeader.biXPelsPerMeter;
    header.biYPelsPerMeter = model.m_info.bmiHeader.biYPelsPerMeter;
    if (!target.CreateFromInfo(&header, nullptr, nullptr))
        return false;
    // Set only after creation succeeds, as the header carries just the depth.
    target.m_bAlpha = alpha;
    return true;
}
