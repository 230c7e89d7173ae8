/*
 * Makes a canvas from a copy of the model's header and table with the size replaced.
 */
#include "canvas/create_like.h"

bool CreateLike(CDIBSectionLite& fresh, const CDIBSectionLite& model, LONG width, LONG height)
{
    DIBINFO info = model.m_info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biSizeImage = 0;
    if (!fresh.CreateFromInfo(&info, nullptr))
        return false;
    fresh.ReplaceColorTable(model.m_nColorCount, model.m_info.bmiColors);
    fresh.BuildPalette();
    // Set after creation, which clears the mark.
    fresh.m_bAlpha = model.m_bAlpha;
    return true;
}
