#include "high/high.h"
#include "ids/ids.h"

// Command ids by number, where their names belong; the named ones and 0 are clean.
const auto kMap = {CmdEntry(57600, &Frame::OnNew), CmdUpdate(ID_NEW, &Frame::OnUpdateNew),
                   CmdRange(ID_FIRST, 0xE105u, &Frame::OnRange), CmdEntry(ID_FIRST + 1, &Frame::OnNext)};
const auto kMenu = {item("Open...", 57601, 'O'), item("Say \"hi\", then go", 9, 'h'),
                    item("Save", ID_SAVE, 'S'), MenuItem{"", 0, {}}, MenuItem{"Exit", 57665, {}}};
const UINT kBarButtons[] = {ID_NEW, 57603, ID_EXIT};
const ACCEL kKeys[] = {{'N', MOD_CONTROL, 57602}, {VK_F1 + 3, MOD_ALT | MOD_SHIFT, ID_EXIT}};
void Press(Frame* f)
{
    f->OnCommand(32771, 0); // f->OnCommand(57000, 0) in a comment is not code
}
