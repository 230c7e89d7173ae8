// The dialog templates of the Attributes (IDD_ATTRIBUTES), Stretch (IDD_STRETCH) and
// Rotate (IDD_ROTATE) dialogs.
#pragma once

#include "ids/daubery_ids.h"
#include "platform/framework/dialog_template.h"

DialogTemplate AttributesTemplate();
DialogTemplate StretchTemplate();
DialogTemplate RotateTemplate();
// Registers the templates; harmless to call again.
void RegisterDialogResources();
