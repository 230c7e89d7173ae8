// CDauberyDoc: the one document. Owns the picture and its single undo copy, creates
// the blank picture of a new document, and handles the document-level commands.
#pragma once

#include <string>

#include "canvas/dib_section_lite_ex.h"
#include "document/formats/image_format.h"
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

    // Copies the picture into the undo copy; Undo becomes available. With
    // `mayTakeBack` the copy it replaces and the modified mark are kept until the next
    // snapshot, for TakeBackUndo.
    void SaveUndo(bool mayTakeBack = false);
    // Puts back the undo copy, Undo's availability and the modified mark as they were
    // before the last SaveUndo that may be taken back: a gesture given up leaves no undo
    // step. Nothing happens after any other snapshot.
    void TakeBackUndo();
    // The gesture went through: what SaveUndo(true) replaced is let go.
    void KeepUndo();
    // Frees the spare unless the next snapshot can reuse its memory.
    void KeepSpare();
    void ApplyResize(int width, int height, bool stretch);
    void ApplyFlip(bool horizontal);

    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnImageAttributes();
    void OnImageStretch();
    void OnImageFlipHorizontal();
    void OnImageFlipVertical();
    void OnFileSendMail();

    // "Cannot open NAME: REASON".
    void ReportOpenFailure(const std::string& path, const std::string& reason);
    // Reads the file as `format` into the picture, its metadata and save options; on
    // failure says why and leaves no picture.
    bool ReadPicture(const ImageFormat& format, const std::string& path);
    // Writes the picture as `format`: 1 on success, 0 after the format's message.
    int WritePicture(const ImageFormat& format, const std::string& path);
    // Takes the picture, path, title and metadata of a recovery copy, marked modified.
    bool RestoreRecovered(const RecoveryCopy& copy);

    CDIBSectionLiteEx m_picture;
    CDIBSectionLite m_undo;
    bool m_bCanUndo = false;
    // What SaveUndo(true) replaced, while the gesture lasts; between gestures a spare
    // whose memory the next one's snapshot reuses.
    CDIBSectionLite m_undoTakenBack;
    bool m_bMayTakeBack = false;
    bool m_bCouldUndo = false;
    bool m_bWasModified = false;
    // What the opened photo carried; written again by the JPEG and PNG savers. It
    // belongs to the document, not to one state of the pixels, so Undo and the image
    // commands keep it.
    PictureMetadata m_metadata;
    // What the opened file asks of a save in its format (a JPEG's quality); kept, like
    // the metadata, through every change of the pixels.
    SaveOptions m_saveOptions;
    // Counts the changes to the picture (each undo snapshot, kept gesture and Undo), so that a
    // change can be noticed without looking at the pixels.
    unsigned m_nChanges = 0;
};
