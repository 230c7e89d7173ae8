// The dialog templates of the Attributes (170) and Stretch (174) dialogs.
#pragma once

#include "ids/daubery_ids.h"
#include "platform/framework/dialog_template.h"

DialogTemplate AttributesTemplate();
DialogTemplate StretchTemplate();
// Registers both templates; harmless to call again.
void RegisterDialogResources();
