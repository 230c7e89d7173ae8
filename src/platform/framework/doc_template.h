// Document templates: which document, frame and view classes belong together. The
// single-document template keeps one document and one frame for the program's life.
#pragma once

#include <functional>
#include <string>

#include "platform/framework/cmd_target.h"

class CDocument;
class CFrameWnd;
class CView;

class CDocTemplate : public CCmdTarget {
public:
    // The newline-separated descriptive string: window title, document name, file
    // type name, filter name, filter extension, registry id, registry name.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(UINT resourceId, std::string docString, std::function<CDocument*()> newDoc,
                 std::function<CFrameWnd*()> newFrame, std::function<CView*()> newView);
    ~CDocTemplate() override = default;

    bool GetDocString(std::string& out, DocStringIndex index) const;
    virtual CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) = 0;
    virtual void SetDefaultTitle(CDocument* doc);

    // Client size of a new main window.
    int m_nFrameClientWidth = 480;
    int m_nFrameClientHeight = 640;

protected:
    UINT m_nIDResource;
    std::string m_strDocStrings;
    std::function<CDocument*()> m_newDoc;
    std::function<CFrameWnd*()> m_newFrame;
    std::function<CView*()> m_newView;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true) override;
    CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }
    void CloseDocument();

private:
    CDocument* m_pOnlyDoc = nullptr;
};
