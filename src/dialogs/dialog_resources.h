// The dialog templates of the Attributes (170) and Stretch (174) dialogs.
#pragma once

#include "platform/framework/dialog_template.h"

constexpr UINT IDD_ATTRIBUTES = 170;
constexpr UINT IDD_STRETCH = 174;

DialogTemplate AttributesTemplate();
DialogTemplate StretchTemplate();
// Registers both templates; harmless to call again.
void RegisterDialogResources();
