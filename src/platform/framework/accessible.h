// What assistive technology (a screen reader) is told about a window, and about the
// parts a window draws itself: a tool bar's buttons, a list's entries, scroll bars.
#pragma once

#include <string>

#include "platform/gdi/win_types.h"

enum class AccessibleRole {
    Pane,
    Dialog,
    ToolBar,
    PushButton,
    CheckBox,
    // One of a bar's buttons of which one is chosen at a time (the tools, the colours).
    RadioButton,
    Edit,
    StaticText,
    List,
    ListItem,
    Graphic,
    ScrollBar,
    Link,
    StatusBar
};

struct AccessibleState {
    bool focusable = false;
    bool focused = false;
    bool checkable = false;
    bool checked = false;
    bool disabled = false;
    bool selected = false;
};

struct AccessiblePart {
    AccessibleRole role = AccessibleRole::PushButton;
    std::string name;
    std::string description;
    // The key that presses it ("P" for the pen), read out apart from its name.
    std::string shortcut;
    // In the window's coordinates (0, 0 at its top left, non-client area included), device pixels.
    CRect rect;
    AccessibleState state;
    // A scroll bar: the scrolled distance and the most it can be.
    int value = 0;
    int maximum = 0;
};

class CWnd;

// A control's text as it is read aloud: the mnemonic marks dropped ("&Width" reads
// "Width", "&&" reads "&") and a trailing colon kept.
std::string PlainLabel(const std::string& text);
// The name of a field or list from its label: the nearest static text to its left on
// its row, else the nearest just above it, else the static text just before it in its
// parent's order; "" for none.
std::string LabelBefore(const CWnd* wnd);
