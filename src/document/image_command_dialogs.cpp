/*
 * Keeps the installed dialogs' pointer, null until set and never deleted here.
 */
#include "document/image_command_dialogs.h"

namespace {
IImageCommandDialogs* g_dialogs = nullptr;
}

void SetImageCommandDialogs(IImageCommandDialogs* dialogs)
{
    g_dialogs = dialogs;
}

IImageCommandDialogs* GetImageCommandDialogs()
{
    return g_dialogs;
}
