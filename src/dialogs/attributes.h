// CAttributes: the Attributes dialog. Shows the document's file name and size on disk
// and asks for a new picture width and height.
#pragma once

#include <string>

#include "dialogs/non_fs_dialog.h"

class CAttributes : public CNonFSDialog {
public:
    explicit CAttributes(CWnd* parent = nullptr);
    ~CAttributes() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

    std::string m_strFileName;
    std::string m_strInfo;
    std::string m_strSizeOnDisk;
    int m_nHeight = 0;
    int m_nWidth = 0;
};

// The name shown for `path`: without the documents folder in front when it lies in it.
std::string AttributesFileName(const std::string& path, const std::string& documentsFolder);
// The size of the file at `path` in decimal bytes, or "Not avalible" when it cannot be read.
std::string AttributesSizeOnDisk(const std::string& path);
