// The dialog templates of the Attributes (IDD_ATTRIBUTES) and Stretch (IDD_STRETCH) dialogs.
#pragma once

#include "ids/daubery_ids.h"
#include "platform/framework/dialog_template.h"

DialogTemplate AttributesTemplate();
DialogTemplate StretchTemplate();
// Registers both templates; harmless to call again.
void RegisterDialogResources();
