// What the status bar says: the pointer's picture pixel, the picture's size and depth,
// the selection's size and the zoom, each as the text of its pane.
#pragma once

#include <string>

class CMainFrame;

struct StatusTexts {
    std::string cursor;
    std::string picture;
    std::string selection;
    std::string zoom;
};

enum StatusPane { kStatusCursor, kStatusPicture, kStatusSelection, kStatusZoom, kStatusPaneCount };

// "12, 34"
std::string CursorText(int x, int y);
// "640 × 480, 24-bit"; a picture with alpha adds " with alpha".
std::string PictureText(int width, int height, int bitCount, bool alpha);
// "Selection 120 × 80", or "Text box ..." for the text tool's box.
std::string SelectionText(int width, int height, bool textBox);
// The view's scale as a percentage: "100%", "800%", "12.5%", "1.56%".
std::string ZoomText(double factor);
// The texts for the frame's present view, picture, selection and pointer.
StatusTexts CollectStatusTexts(const CMainFrame& frame);
