// DialogTemplate: a dialog resource as data. Controls are listed in tab order, with
// positions and sizes in dialog units of the dialog's font.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

// Edit control styles.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;

// Static control styles: text left-aligned, centred or right-aligned, an icon or a
// bitmap in place of text (the type part), and taps reported.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOTIFY = 0x0100;

// Dialog item id of controls the program never addresses.
constexpr UINT IDC_STATIC = 0xFFFF;

enum class DialogItemKind { Static, Edit, Button, DefaultButton, CheckBox };

struct DialogItem {
    DialogItemKind kind = DialogItemKind::Static;
    UINT id = IDC_STATIC;
    std::string text;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    // A static's picture: a bitmap or icon resource number in place of a text.
    UINT resource = 0;
};

struct DialogTemplate {
    std::string caption;
    int cx = 0;
    int cy = 0;
    std::string fontName;
    int pointSize = 8;
    std::vector<DialogItem> items;
};

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl);
// The template registered under `id`, or null.
const DialogTemplate* FindDialogTemplate(UINT id);
