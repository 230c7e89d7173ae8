// CDauberyDoc: the one document. Owns the picture and its history, creates
// the blank picture of a new document, and handles the document-level commands.
#pragma once

#include <span>
#include <string>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/picture_tones.h"
#include "document/formats/image_format.h"
#include "document/picture_history.h"
#include "document/picture_loading.h"
#include "document/picture_metadata.h"

struct RecoveryCopy;
#include "platform/framework/document.h"

class CDauberyDoc : public CDocument {
public:
    CDauberyDoc();
    ~CDauberyDoc() override;

    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;
    // Both close an open text box into this picture first, so the question (or the
    // silent save) covers its text.
    bool SaveModified() override;
    bool SaveAtSessionEnd() override;
    // The caption follows the name: whenever the picture gets one, the window shows it.
    void SetPathName(const std::string& path, bool addToMru = true) override;
    // The window's caption names the picture: its file's name, or "Untitled".
    void ShowNameInCaption();

    // A change of the picture's pixels starts: it becomes one step of the history,
    // ending the change before it. With `mayGiveUp` it can be given up without leaving
    // a step (a shape whose drag is cancelled).
    // Returns the step's id (0 for an empty picture, which has no history).
    std::uint64_t BeginChange(bool mayGiveUp = false);
    // Before the pixels of the canvas rectangle change; with no step open one begins.
    void WillChange(const RECT& rect);
    // The same, sharing the tiles of `same`, kept from the picture as it is now.
    void WillChange(const RECT& rect, const CChangedTiles& same);
    // The change under way is complete.
    void EndChange();
    // Puts back the picture and the modified mark as they were at BeginChange.
    void GiveUpChange();
    // `made` becomes the picture as a whole (a new size, a recovered picture), taken
    // and left empty, and the picture before is kept as one step; the picture is
    // marked modified and the views are told.
    void ReplacePicture(CDIBSectionLite& made);
    // Makes a paletted picture hold the colours a change is about to draw (see
    // HoldColors in canvas/color_room.h) as part of the change begun; true when the
    // picture changed form.
    bool HoldColors(std::span<const COLORREF> colors);
    // Makes a picture without alpha one with alpha, every pixel opaque, as part of the
    // change begun, so a pasted piece keeps its transparent parts; true when it changed.
    bool HoldAlpha();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // A picture grown without stretching takes `fill` in its new area.
    void ApplyResize(int width, int height, bool stretch, COLORREF fill = RGB(255, 255, 255));
    void ApplyFlip(bool horizontal);
    // The picture turned by quarters clockwise (3 is a quarter anticlockwise).
    void ApplyTurn(int quarters);
    // Invert or Greyscale on the canvas rectangle, or on the whole picture without one.
    void ApplyTone(Tone tone, const RECT* rect);
    // The picture becomes its canvas rectangle (clipped to it); a beep when nothing is left.
    void ApplyCrop(const RECT& rect);
    // The picture turned clockwise by tenths of a degree; new corners in `background`.
    void ApplyRotate(int tenths, COLORREF background);
    // Resize to pixels: smoothed, or exactly as Stretch does.
    void ApplySmoothResize(int width, int height);
    // Whether a picture of that size and depth fits under the picture memory cap.
    static bool FitsMemoryCap(std::int64_t width, std::int64_t height, int bitCount);

    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnEditRedo();
    void OnUpdateEditRedo(CCmdUI* ui);
    // Attributes: the new size asked, a new area in `background`.
    void AskAttributes(COLORREF background);
    void OnImageStretch();
    void OnImageResize();
    void OnImageFlipHorizontal();
    void OnImageFlipVertical();
    void OnImageRotateLeft();
    void OnImageRotateRight();
    void OnImageRotate180();
    void OnImageInvert();
    void OnImageGreyscale();
    void OnImageAutocrop();
    void OnFileSendMail();
    // File > Print...: the picture through the platform's print service, with a preview;
    // a failure or a missing service is said.
    void OnFilePrint();

    // Opens the file into this document as OnOpenDocument does, without a message: it
    // returns the message saying why it could not, empty when it opened.
    std::string OpenPicture(const std::string& path);
    // While set, a failed open puts its message here instead of in a box.
    std::string* m_pOpenFailure = nullptr;
    // "Cannot open NAME: REASON".
    static std::string OpenFailureText(const std::string& path, const std::string& reason);
    void ReportOpenFailure(const std::string& path, const std::string& reason);
    // Reads the file as `format` into the picture, its metadata and save options; on
    // failure says why and leaves no picture.
    bool ReadPicture(const ImageFormat& format, const std::string& path);
    // Writes the picture as `format`: 1 on success, 0 after the format's message. A
    // format without alpha gets a picture with transparent pixels over white.
    int WritePicture(const ImageFormat& format, const std::string& path);
    // Takes the picture, path, title and metadata of a recovery copy, marked modified.
    bool RestoreRecovered(const RecoveryCopy& copy);

    // While set, a JPEG too big for the window opens at once as a reduced preview and
    // its full picture is read behind it. Nothing may read or change the picture until
    // FinishLoading: the window waits for it before any input (Framework::SetInputGate).
    bool m_bPreviewLargeJpeg = false;
    bool IsLoading() const { return m_loading.Pending(); }
    // The full decode has ended; FinishLoading will not wait.
    bool LoadingReady() const { return m_loading.Ready(); }
    const CPictureLoading& Loading() const { return m_loading; }
    // Waits for the full picture being read and makes it the document's, with a new
    // history; when it cannot be read says why and leaves the document as it was before
    // the open. True when nothing is loading.
    bool FinishLoading();

    CDIBSectionLiteEx m_picture;
    // While the session ends: saving asks nothing.
    bool m_bSessionEnding = false;
    CPictureHistory m_history;
    // What the opened photo carried; written again by the JPEG and PNG savers. It
    // belongs to the document, not to one state of the pixels, so Undo and the image
    // commands keep it.
    PictureMetadata m_metadata;
    // What the opened file asks of a save in its format (a JPEG's quality); kept, like
    // the metadata, through every change of the pixels.
    SaveOptions m_saveOptions;
    // Counts the changes to the picture (each step begun, ended, undone or redone), so
    // that a change can be noticed without looking at the pixels.
    unsigned m_nChanges = 0;

private:
    // Undo or Redo; the modified mark follows the saved state, the views redraw.
    void MoveInHistory(bool undo);
    bool m_bWasModified = false;
    CPictureLoading m_loading;
    // The name and title the document had before the open being loaded.
    std::string m_strPathBeforeLoading;
    std::string m_strTitleBeforeLoading;
};
