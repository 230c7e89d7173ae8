// The dialog templates of the Attributes (IDD_ATTRIBUTES), Stretch (IDD_STRETCH), Rotate
// (IDD_ROTATE), Resize (IDD_RESIZE) and Edit Colours (IDD_EDIT_COLORS) dialogs.
#pragma once

#include "ids/daubery_ids.h"
#include "platform/framework/dialog_template.h"

DialogTemplate AttributesTemplate();
DialogTemplate StretchTemplate();
DialogTemplate RotateTemplate();
DialogTemplate ResizeTemplate();
DialogTemplate EditColorsTemplate();
// Registers the templates; harmless to call again.
void RegisterDialogResources();
