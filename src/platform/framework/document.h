// CDocument: path, title, modified flag and the view list of a document.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/cmd_target.h"

class CView;
class CDocTemplate;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override = default;

    // Called before a new document is set up, before a file is opened, and at close.
    virtual void DeleteContents() {}
    // Base: DeleteContents, empty path, modified flag cleared.
    virtual bool OnNewDocument();
    // Base: checks that the file can be opened for reading, then DeleteContents.
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path) { return false; }
    // Asks about unsaved changes; false when the user cancelled. A No holds until the
    // picture changes again.
    virtual bool SaveModified();
    // The session ends and nobody can be asked: a changed picture that was never saved
    // (and whose save was not declined) goes silently to a free name in the documents
    // folder; an existing file is never written here. False when that save failed.
    virtual bool SaveAtSessionEnd();
    // Saves to `path` (asking for a name when empty); `replace` adopts the path.
    virtual bool DoSave(const std::string& path, bool replace = true);
    virtual bool DoFileSave();
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override;

    // File Save saves to the document's path; both ask for a name when it has none.
    void OnFileSave();
    void OnFileSaveAs();

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true)
    {
        m_bModified = modified;
        m_bSaveDeclined = false;
    }
    const std::string& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const std::string& path, bool addToMru = true);
    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title);

    void AddView(CView* view);
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    // Tells every view but `sender` to update.
    void UpdateAllViews(CView* sender, long hint = 0, void* hintObject = nullptr);

    CDocTemplate* m_pDocTemplate = nullptr;

    // The framework's message for a file that could not be written, with the reason.
    // "Cannot save NAME: reason." with the system's reason for `error` (none when 0),
    // after the format's own words when it has them ("Write Error").
    static std::string SaveFailureText(const std::string& path, const std::string& words, int error);

protected:
    // The first free name for the title with the template's extension in the
    // documents folder.
    std::string GeneratedName() const;

    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
    // The user answered No to saving the current changes.
    bool m_bSaveDeclined = false;
    std::vector<CView*> m_views;
};
