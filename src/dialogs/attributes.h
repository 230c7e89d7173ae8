// CAttributes: the Attributes dialog. Shows the document's file name, size on disk and
// what the picture is (its depth, colours and transparency), and asks for a new picture
// width and height.
#pragma once

#include <string>

#include "canvas/dib_section_lite.h"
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
// What the picture is, for the dialog's third line: "24-bit colour", "4-bit palette, 16
// colours", "32-bit with transparency"; empty for no picture.
std::string AttributesPictureInfo(const CDIBSectionLite& picture);
