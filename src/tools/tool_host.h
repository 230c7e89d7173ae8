// What a tool may ask of the document and the window it works in. The view implements
// both; the tools see neither the document nor the view.
#pragma once

#include <functional>

#include "platform/gdi/win_types.h"

class CDC;
class CDIBSectionLiteEx;

// CToolCanvas: the picture a tool paints and the document's modified mark.
class CToolCanvas {
public:
    virtual ~CToolCanvas() = default;
    virtual CDIBSectionLiteEx& Picture() = 0;
    virtual void SetModifiedFlag(bool modified = true) = 0;
    // Called before the pixels of the canvas rectangle change, so the history keeps
    // what they were; a step's drawing must stay inside the rectangles it names.
    virtual void WillChange(const RECT& rect) = 0;
};

// CToolHost: the canvas together with the history, the stylus capture and the window
// that shows the picture at the view's zoom and scroll position.
class CToolHost : public CToolCanvas {
public:
    // A gesture's change starts: it becomes one step of the history. With `mayGiveUp`
    // the gesture can be given up without leaving a step.
    virtual void BeginChange(bool mayGiveUp = false) = 0;
    // Puts back the picture and the modified mark of a gesture given up.
    virtual void GiveUpChange() = 0;
    // The gesture's change is complete.
    virtual void EndChange() = 0;
    // Keeps the stylus until the lift, so the tool gets its moves (and its lift).
    virtual void CaptureStylus() = 0;
    // Window pixels per canvas pixel (1, 2, 4), and canvas pixels per window pixel
    // below actual size (1, 2 ... 64); one of the two is 1.
    virtual int Zoom() const = 0;
    virtual int Shrink() const { return 1; }
    virtual CPoint WindowToZoomed(CPoint window) const = 0;
    virtual CPoint WindowToCanvas(CPoint window) const = 0;
    virtual CPoint ScrollPosition() const = 0;
    // Draws straight onto the window, outside the picture (rubber bands).
    virtual void DrawOnWindow(const std::function<void(CDC&)>& draw) = 0;
    // Repaints the whole window at once, the gray surround included.
    virtual void RepaintWindow() = 0;
};
