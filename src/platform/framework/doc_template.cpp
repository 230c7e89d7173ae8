/*
 * Opens documents for a template. CSingleDocTemplate builds its document and frame on the first
 * open and reuses the document afterwards, once SaveModified allows it to be replaced. Either way
 * the document is then started new or loaded from the path, and the frame is updated last, when
 * the content is in place. A failure returns null, and objects built by that same call are removed
 * again.
 */
#include "platform/framework/doc_template.h"

#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/translation.h"
#include "platform/framework/view.h"

CDocTemplate::CDocTemplate(UINT resourceId, std::string docString, std::function<CDocument*()> newDoc,
                           std::function<CFrameWnd*()> newFrame, std::function<CView*()> newView)
    : m_nIDResource(resourceId), m_strDocStrings(std::move(docString)), m_newDoc(std::move(newDoc)),
      m_newFrame(std::move(newFrame)), m_newView(std::move(newView))
{
}

bool CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const
{
    out.clear();
    std::size_t start = 0;
    // Skips one newline per index. In "A\nB\n\nC" index 1 gives "B", index 2 is empty and index 4
    // runs past the end; the last two return false.
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.find('\n', start);
        if (start == std::string::npos)
            return false;
        ++start;
    }
    std::size_t end = m_strDocStrings.find('\n', start);
    out = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !out.empty();
}

void CDocTemplate::SetDefaultTitle(CDocument* doc)
{
    std::string name;
    if (!GetDocString(name, docName))
        name = Tr("Untitled");
    doc->SetTitle(name);
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    delete m_pOnlyDoc;
}

void CSingleDocTemplate::CloseDocument()
{
    if (m_pOnlyDoc)
        m_pOnlyDoc->DeleteContents();
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    CWinApp* app = AfxGetApp();
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // Asked before anything is touched, so a refusal leaves the open document as it is.
        if (!doc->SaveModified())
            return nullptr;
        frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    } else {
        doc = m_newDoc ? m_newDoc() : nullptr;
        if (!doc)
            return nullptr;
        // The document is linked to its template and recorded before LoadFrame runs with the
        // context that names them both.
        doc->m_pDocTemplate = this;
        m_pOnlyDoc = doc;
        created = true;
        frame = m_newFrame ? m_newFrame() : nullptr;
        CCreateContext ctx;
        ctx.m_pCurrentDoc = doc;
        ctx.m_pNewDocTemplate = this;
        ctx.m_newView = m_newView;
        std::string caption;
        GetDocString(caption, windowTitle);
        if (!frame || !frame->LoadFrame(caption, m_nFrameClientWidth, m_nFrameClientHeight, &ctx)) {
            delete frame;
            delete doc;
            m_pOnlyDoc = nullptr;
            return nullptr;
        }
        // An existing main window is not replaced.
        if (app && !app->m_pMainWnd) {
            app->m_pMainWnd = frame;
            app->m_pOwnedFrame = frame;
        }
    }

    if (path.empty()) {
        // Set before OnNewDocument, so an override can still choose its own title.
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // Only a first open is undone; a reused document and its frame stay. The application's
            // pointers are cleared before the frame is deleted, so they never point at a dead
            // window.
            if (created && frame) {
                if (app && app->m_pMainWnd == frame)
                    app->m_pMainWnd = app->m_pOwnedFrame = nullptr;
                frame->DestroyWindow();
                delete frame;
                delete doc;
                m_pOnlyDoc = nullptr;
            }
            return nullptr;
        }
    } else {
        // A failed open leaves the document as it was, its flags included.
        if (!doc->OnOpenDocument(path)) {
            if (created && frame) {
                if (app && app->m_pMainWnd == frame)
                    app->m_pMainWnd = app->m_pOwnedFrame = nullptr;
                frame->DestroyWindow();
                delete frame;
                delete doc;
                m_pOnlyDoc = nullptr;
            }
            return nullptr;
        }
        doc->SetPathName(path);
    }
    // The frame is null when a reused document finds no CFrameWnd as main window; the document is
    // still returned.
    if (frame)
        frame->InitialUpdateFrame(doc, makeVisible);
    return doc;
}
