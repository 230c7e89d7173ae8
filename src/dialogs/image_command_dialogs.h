// The Attributes and Stretch dialogs as the document's image commands ask them.
#pragma once

// Registers the dialog templates and hands the dialogs to the document's image
// commands. Called once at start-up.
void InstallImageCommandDialogs();
