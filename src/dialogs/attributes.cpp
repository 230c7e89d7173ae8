/*
 * Fills the Attributes dialog from the owner frame's active document and exchanges its fields with
 * the members. The three texts come from free functions that take plain arguments and need no
 * dialog. Width and height are not taken from the document here, so the dialog works with whatever
 * those members already hold.
 */
#include "dialogs/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/dialog_resources.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/translation.h"

CAttributes::CAttributes(CWnd* parent) : CNonFSDialog(IDD_ATTRIBUTES, parent) {}

CAttributes::~CAttributes() = default;

void CAttributes::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_ATTR_FILE_NAME, m_strFileName);
    DDX_Text(dx, IDC_ATTR_INFO, m_strInfo);
    DDX_Text(dx, IDC_ATTR_SIZE_ON_DISK, m_strSizeOnDisk);
    // Both numbers are read before either is checked, so a range error in the height
    // leaves the focus on the width field, the last one read.
    DDX_Text(dx, IDC_ATTR_HEIGHT, m_nHeight);
    DDX_Text(dx, IDC_ATTR_WIDTH, m_nWidth);
    // The 0 that both members start with is outside this range.
    DDV_MinMaxInt(dx, m_nHeight, 1, 100000);
    DDV_MinMaxInt(dx, m_nWidth, 1, 100000);
}

bool CAttributes::OnInitDialog()
{
    // Without a frame or document the path stays empty, and the size on disk then reads as
    // unavailable.
    auto* frame = dynamic_cast<CFrameWnd*>(GetOwner());
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    const std::string path = doc ? doc->GetPathName() : std::string();
    m_strFileName = AttributesFileName(path, GetDocumentsFolder());
    m_strSizeOnDisk = AttributesSizeOnDisk(path);
    if (auto* picture = dynamic_cast<CDauberyDoc*>(doc))
        m_strInfo = AttributesPictureInfo(picture->m_picture);
    CNonFSDialog::OnInitDialog();
    return true;
}

std::string AttributesFileName(const std::string& path, const std::string& documentsFolder)
{
    // With the folder /docs, /docs/a.bmp becomes /a.bmp, keeping its slash, while /docs2/a.bmp
    // stays whole because no slash follows the folder's name. The folder must therefore come
    // without a slash at its end.
    if (!documentsFolder.empty() && path.size() > documentsFolder.size() &&
        path.compare(0, documentsFolder.size(), documentsFolder) == 0 && path[documentsFolder.size()] == '/')
        return path.substr(documentsFolder.size());
    return path;
}

std::string AttributesSizeOnDisk(const std::string& path)
{
    const std::string unavailable = Tr("Not avalible");
    if (path.empty())
        return unavailable;
    // Opening the file, rather than only asking for its status, makes one that may not be read
    // count as unavailable.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unavailable;
    struct stat st {};
    // A folder can be opened for reading too, so only a regular file's size is accepted.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ok ? std::to_string(static_cast<long long>(st.st_size)) : unavailable;
}

std::string AttributesPictureInfo(const CDIBSectionLite& picture)
{
    if (picture.IsEmpty())
        return "";
    // Tested before the depth, since a picture with alpha would otherwise be described as plain
    // 32-bit colour.
    if (picture.HasAlpha())
        return Tr("32-bit with transparency");
    const std::string bits = std::to_string(picture.BitCount());
    if (picture.BitCount() <= 8)
        return Fill(TrN("%1$d-bit palette, %2$d colour", "%1$d-bit palette, %2$d colours",
                        static_cast<unsigned long>(picture.m_nColorCount)),
                    {bits, std::to_string(picture.m_nColorCount)});
    return Fill(Tr("%d-bit colour"), {bits});
}
