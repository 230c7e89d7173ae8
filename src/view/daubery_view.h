// CDauberyView: shows the document's picture at zoom 1, 2 or 4, or reduced to 1/2 down to
// 1/64, in a gray surround, scrolls it, and turns stylus input into drawing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/picture_tones.h"
#include "canvas/reduced_picture.h"
#include "document/changed_tiles.h"
#include "document/selection_owner.h"
#include "document/selection_piece.h"
#include "ids/daubery_ids.h"
#include "platform/framework/view.h"
#include "tools/tool_host.h"

class CDauberyDoc;
class CTool;
class CToolSettings;
struct CToolRow;
class CEdit;
class CRectTracker;

class CDauberyView : public CScrollView, public CSelectionOwner, public CToolHost {
public:
    CDauberyView();
    ~CDauberyView() override;

    CDauberyDoc* GetDocument() const;
    CToolSettings* Settings() const;

    int OnCreate() override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, void* hintObject) override;
    void OnDraw(CDC* dc) override;
    bool OnEraseBkgnd(CDC* dc) override;
    bool OnScrollBy(CSize delta, bool doScroll = true) override;
    // A bigger window at a scrolled end scrolls back; the frame and the text box move
    // with the picture.
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnTimer(UINT id) override;
    // A screen reader reads the view as the picture, with its size and the tool that
    // draws on it.
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Graphic; }
    std::string GetAccessibleName() const override { return "Picture"; }
    std::string GetAccessibleDescription() const override;

    // Magnifies by `zoom` (1, 2 or 4), showing the picture at its size or larger.
    void SetZoom(int zoom);
    // Shows 1 window pixel for `shrink` x `shrink` canvas pixels (1 is actual size).
    void SetShrink(int shrink);
    // The largest reduction level, 1 down to 1/64, at which the whole picture shows in
    // the view's client; returned as the shrink.
    int FitShrink() const;
    // The view's scale as a factor: 4, 2, 1, 0.5 ... 1/64.
    double ZoomFactor() const { return m_nShrink > 1 ? 1.0 / m_nShrink : m_nZoom; }
    int Shrink() const override { return m_nShrink; }
    // Ctrl+wheel: a notch steps the zoom through 1/8, 1/4, 1/2, 1, 2 and 4 (and fit, when
    // it lies below 1/8), keeping the picture point under the pointer in place; without
    // Ctrl the base scrolls.
    bool OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p) override;
    // The arrows move the keyboard cursor and Space presses the stylus at it; a tool's
    // letter picks the tool; Ctrl+Plus and Ctrl+Minus zoom in and out (Ctrl+0, back to 1,
    // is the frame's key for Actual size); Ctrl+arrows and the other keys scroll.
    void OnKeyDown(UINT vk, UINT modifiers) override;
    // The keyboard cursor's picture pixel, shown once an arrow or Space was pressed on
    // the view and until a pointer presses it; whether the keys hold the stylus down,
    // and whether a frame's first corner is marked.
    bool KeyCursorShown() const { return m_bKeyCursor; }
    CPoint KeyCursor() const { return m_ptKeyCursor; }
    bool KeyPressed() const { return m_bKeyPressed && m_bPressed; }
    bool KeyCornerMarked() const { return m_bKeyAnchor; }
    // Moves `steps` zoom levels up (negative: down), keeping window point `anchor` over
    // the same picture point; false when the zoom stays.
    bool StepZoom(int steps, CPoint anchor);
    // Goes to magnification `zoom` with reduction `shrink` (one of them 1), keeping
    // window point `anchor` over the same picture point; false when the scale stays or
    // the current tool works at zoom 1 only.
    bool ZoomTo(int zoom, int shrink, CPoint anchor);
    // View menu: Fit and Actual size, about the client's centre.
    void OnViewFit();
    void OnViewActualSize();
    // Checked while the view is at that level (both, for a picture that fits at 1).
    void OnUpdateViewFit(CCmdUI* ui);
    void OnUpdateViewActualSize(CCmdUI* ui);
    // View menu: the close zooms, about the client's centre, checked at their level.
    void OnViewZoom8();
    void OnViewZoom16();
    void OnViewZoom32();
    void OnUpdateViewZoom8(CCmdUI* ui);
    void OnUpdateViewZoom16(CCmdUI* ui);
    void OnUpdateViewZoom32(CCmdUI* ui);
    // Show Grid: a light grey line between the pixels at 8x and closer.
    void OnViewGrid();
    void OnUpdateViewGrid(CCmdUI* ui);
    bool m_bShowGrid = true;
    // The grid shows from this zoom up.
    static constexpr int kGridZoom = 8;
    void OnToolChanged(UINT id);
    // Ends the selection and closes an open text box, drawing its text when asked.
    void EndSelection(bool drawText) override;

    // Selection and clipboard commands.
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnEditSelectAll();
    // Cut, Copy and Clear selection: a frame holding a piece.
    void OnUpdateNeedSelection(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    void OnUpdateEditSelectAll(CCmdUI* ui);

    // Crop to Selection, and Invert and Greyscale on the selection when there is one
    // (the whole picture otherwise); the piece lands first, and a toned selection is
    // selected again.
    void OnImageCrop();
    void OnImageInvert();
    void OnImageGreyscale();
    // Rotate...: the angle asked, the new corners in the background colour.
    void OnImageRotate();
    // Attributes...: the size asked, a new area in the background colour.
    void OnImageAttributes();
    // The canvas rectangle the selection's piece lies on, if there is one.
    bool SelectedRect(RECT& rect) const;

    // "Show font info...": the text font chosen in the font dialog.
    void OnFontInfo();
    // Gives an open text box the keyboard focus again.
    void FocusTextBox();

    // Coordinate rules.
    CPoint WindowToCanvas(CPoint p) const override;
    CRect CanvasToWindow(const RECT& r) const;
    CRect WindowToCanvasRect(const RECT& r) const;
    CPoint WindowToZoomed(CPoint p) const override;
    // The picture's size in window pixels: zoom x picture size, held below 2^30, or
    // the size over the shrink rounded up.
    CSize ZoomedSize() const;

    // What the tools ask of the view.
    CDIBSectionLiteEx& Picture() override;
    void SetModifiedFlag(bool modified = true) override;
    void WillChange(const RECT& rect) override;
    void BeginChange(bool mayGiveUp = false) override;
    void GiveUpChange() override;
    // Ends the change a tool's gesture began; nothing when none is under way.
    void EndChange() override;
    // Makes the picture hold the colours about to be drawn (see HoldColors); true when
    // it changed form. Call after the change began.
    bool HoldPictureColors(std::span<const COLORREF> colors);
    // Escape while the stylus is down: a tool whose gesture can be given up drops it.
    void CancelPress();
    void CaptureStylus() override;
    int Zoom() const override { return m_nZoom; }
    CPoint ScrollPosition() const override { return GetDeviceScrollPosition(); }
    void DrawOnWindow(const std::function<void(CDC&)>& draw) override;
    void RepaintWindow() override;

    // The selection tool's stylus-down: a new frame, or the present one moved or resized.
    void SelectionDown(CPoint windowPoint);
    // The text tool's stylus-down: drags out the text box.
    void TextDown(CPoint windowPoint);
    // Opens the text box over `frame` (window pixels, normalised, not empty).
    void OpenTextBox(CRect frame);

    CEdit* m_pTextEdit = nullptr;
    CFont m_font;
    // m_font at the view's scale below actual size, for the box to show the text at the
    // size it will have in the picture.
    CFont m_boxFont;
    int m_nZoom = 1;
    // Canvas pixels per window pixel along each axis below actual size; m_nZoom is then 1.
    int m_nShrink = 1;
    bool m_bPressed = false;
    // The tool object of the latest stylus-down on the picture, and its row while the
    // stylus is down.
    std::unique_ptr<CTool> m_pTool;
    const CToolRow* m_pPressedRow = nullptr;
    // The canvas point of the press's last step.
    CPoint m_ptLastStep;
    CRectTracker* m_pTracker = nullptr;
    bool m_bUndoPending = false;
    // A tool's gesture began a change that its lift ends.
    bool m_bGestureChange = false;
    CSelectionPiece m_piece;
    // The tiles of the picture under the placed piece as they were before it landed
    // (the hole filled); only they differ from the picture without the piece.
    CChangedTiles m_under;
    // The hole lifting the piece leaves is filled when the piece first moves, in the
    // background colour of that moment.
    bool m_bHoleCut = false;
    COLORREF m_crHole = 0;
    // In canvas pixels: the hole lifting the piece left (empty for a paste) and where
    // the piece lies in the picture now.
    CRect m_rcHole;
    CRect m_rcPlaced;
    // The step of the open text box, while it is the history's open step.
    std::uint64_t m_nTextStep = 0;
    // Ctrl+wheel turns below a notch, kept for the next turn.
    int m_nZoomWheelRest = 0;

private:
    void MoveStep(CPoint windowPoint);
    // Keyboard cursor.
    bool OnCursorKey(UINT vk, UINT modifiers);
    // A tool's letter without Ctrl or Alt, while no text box is open.
    bool OnToolKey(UINT vk, UINT modifiers);
    void RevealKeyCursor();
    // Moves the cursor to the picture pixel nearest `canvas` and scrolls it into sight.
    void PlaceKeyCursor(CPoint canvas);
    void ShowKeyCursor(bool show);
    void InvertKeyCursor(CDC* dc) const;
    // The window pixels of the cursor's picture pixel.
    CRect KeyCursorPixel() const;
    CPoint KeyCursorWindowPoint() const;
    // The stylus at the cursor: 0 down, 1 a move, 2 up.
    void KeyStylus(UINT message);
    // Space with the selection or the text tool: a frame's first corner, then its last.
    void KeyFrameCorner();
    CPoint m_ptKeyCursor{-1, -1};
    bool m_bKeyCursor = false;
    bool m_bKeyPressed = false;
    // Set while the keys, not a pointer, call the stylus handlers.
    bool m_bKeyStep = false;
    bool m_bKeyAnchor = false;
    CPoint m_ptKeyAnchor;
    // New scroll sizes and a whole repaint after a change of scale or picture.
    void Rescale();
    // Moves the selection frame and the text box by (dx, dy) window pixels.
    void ShiftFrame(int dx, int dy);
    // Shows the canvas rectangle a step reported; `changed`, when given, is the part
    // whose pixels really changed.
    void ShowDirty(const CRect& canvasDirty, const CRect* changed = nullptr);
    // The pixel grid over the shown part of the picture, in the window only.
    void DrawGrid(CDC* dc, const CRect& shown) const;
    // Canvas pixels that changed: the reduced images read them again before showing them.
    void MarkChanged(const RECT& canvasRect);
    // The reduced images, one per shrink shown since the picture last changed as a whole.
    std::map<int, std::unique_ptr<CReducedPicture>> m_reduced;
    // The picture's size, the one still loading while there is one.
    CSize PictureSize() const;
    // The preview of a picture still loading, at the scale shown.
    void DrawPreview(CDC* dc, const CRect& shown);
    CReducedPicture m_previewReduced;

    // Selection.
    // (-sx, -sy, zoom W - sx, zoom H - sy).
    CRect PictureWindowRect() const;
    // Where the piece lies in the window: at the frame's top-left, at its own size.
    CRect PieceWindowRect() const;
    // Puts back what lay under the piece and lands it at canvas point `at`; false, with
    // nothing changed, when memory for the piece ran out.
    bool PlacePiece(bool withPiece, CPoint at);
    // Lifts the canvas rectangle as the piece: it and the hole it leaves are the part
    // of it inside the picture.
    void LiftPiece(const CRect& rect);
    // A new selection of the canvas rectangle (inside the picture), its frame at `frame`
    // in the window, as a drag would leave it.
    void SelectCanvasRect(const CRect& rect, CRect frame);
    // Invert or Greyscale on the selection, which stays selected, or the whole picture.
    void ToneSelection(Tone tone);
    // Fills the rectangle of the picture with a colour (the hole's).
    void FillBackground(const RECT& canvasRect, COLORREF color);
    // Cut and Clear selection once the piece may go.
    void RemovePiece();
    // Puts the piece on the clipboard; false when the clipboard could not be opened.
    bool CopyPiece();

    // Text tool.
    // The edit control over the frame, in m_font at the view's scale, with the focus.
    void CreateTextBox();
    void SetTextBoxFont();
    void CloseTextBox(bool drawText);
};
