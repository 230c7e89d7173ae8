// The shipped translations, as the build compiled them: their names (po/LINGUAS) and the
// folder the build put their catalogues in.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/framework/translation.h"

inline std::vector<std::string> ShippedLanguages()
{
    std::vector<std::string> names;
    std::istringstream in(DAUBERY_LANGUAGES);
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}

// English first ("C"), then every translation.
inline std::vector<std::string> EveryLanguage()
{
    std::vector<std::string> names = {"C"};
    for (const std::string& name : ShippedLanguages())
        names.push_back(name);
    return names;
}

// Shows the texts in `language` from the build's catalogues; false when it has none.
inline bool UseBuiltLanguage(const std::string& language)
{
    SetCatalogueFolder(DAUBERY_LOCALE_FOLDER);
    return UseLanguage(language);
}
