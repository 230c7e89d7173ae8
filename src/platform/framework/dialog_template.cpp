/*
 * Keeps the templates by id in a map built on first use, so registration works even during static
 * initialisation; registering an id again replaces its template.
 */
#include "platform/framework/dialog_template.h"

#include <map>

namespace {
std::map<UINT, DialogTemplate>& Templates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}
} // namespace

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl)
{
    Templates()[id] = std::move(tmpl);
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}
