/*
 * Lists scalable font families through fontconfig, copying each pattern's first family name and
 * then sorting and removing duplicates. If fontconfig cannot initialise, the result is an empty
 * list.
 */
#include "platform/gdi/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

std::vector<std::string> EnumFontFaces()
{
    std::vector<std::string> names;
    if (!FcInit())
        return names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family) {
                // The string belongs to the pattern, so it is copied before the font set is
                // destroyed.
                std::string name(reinterpret_cast<const char*>(family));
                // The platform's face names hold at most 31 characters.
                if (!name.empty() && name.size() < 32)
                    names.push_back(name);
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(names.begin(), names.end());
    // unique drops only adjacent equals, so the sort must come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
