// A window shown a moment ago may not be where the window manager will put it yet;
// dialogs centred over it then land where it was first asked to be.
#pragma once

class QWidget;

// Lets the window system place and show `widget`'s window (at most half a second);
// no input is delivered meanwhile.
void WaitForPlacement(QWidget* widget);

// Bounds `window`'s size (before it shows) to the free area of the screen it opens on,
// its owner's or else the primary one, leaving room for the window manager's frame.
void FitOnScreen(QWidget* window, QWidget* owner);
