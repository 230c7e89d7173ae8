// CMyFontDialog: chooses the text tool's font (typeface, style, size) on template
// IDD_FONT, with a sample in the chosen font; every choice is written into m_lf at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ids/daubery_ids.h"
#include "platform/framework/dialog.h"

class CListBox;
class CEdit;

DialogTemplate FontTemplate();

class CMyFontDialog : public CDialog {
public:
    std::vector<std::string> ListEntries(UINT id) const override;
    CMyFontDialog();
    ~CMyFontDialog() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnControlNotify(UINT id, UINT code) override;

    void OnSelchangeTypeface();
    void OnSelchangeStyle();
    void OnChangeSize();

    LOGFONT m_lf;
    std::string m_strSample;
    std::vector<std::string> m_faceNames;

protected:
    CWnd* CreateCustomControl(const DialogItem& item, const RECT& rect) override;
    // The installed typefaces, one name each.
    virtual std::vector<std::string> EnumerateFaces();

private:
    CListBox* List(UINT id) const;
    CEdit* Edit(UINT id) const;
    // A new font from m_lf for the sample box; the previous one goes once replaced.
    void ShowSample();

    std::unique_ptr<CListBox> m_typefaces;
    std::unique_ptr<CListBox> m_styles;
    std::unique_ptr<CFont> m_sampleFont;
};
