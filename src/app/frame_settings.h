// What of the main frame stays from one run to the next: the tool and every tool's
// option, the colours, the text font, the palettes shown, the window's size.
#pragma once

#include <string>

class CMainFrame;
class CSettingsFile;

// The frame's settings into `file` (the window size only while it is not maximised).
void CollectSettings(CMainFrame& frame, CSettingsFile& file);
// Gives the frame the settings of `file`; false, with nothing changed and the key in
// `why`, when a value is not one the frame can take.
bool ApplySettings(CMainFrame& frame, const CSettingsFile& file, std::string& why);
