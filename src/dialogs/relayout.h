// RelayoutDialog: rearranges an open dialog after another template, so one dialog can
// switch between a portrait and a landscape arrangement.
#pragma once

#include "platform/framework/dialog.h"

// Moves each control to its place in template `templateId`, matched by id (the first
// control with that id), and refreshes the texts of buttons and statics and the
// pictures of bitmap statics; edit fields keep their contents. True when every item
// found its control and at most one item is unnamed; the moves that could be made are
// made either way. An unknown template leaves the dialog untouched.
bool RelayoutDialog(CDialog* dialog, UINT templateId);
