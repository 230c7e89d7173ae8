/*
 * Runs the font dialog by keeping one LOGFONT, m_lf, in step with two lists and a size field.
 * OnInitDialog fills the lists and looks for the face already in m_lf; when it is not listed, the
 * face and height the system realises for an empty request are shown instead. After that
 * OnControlNotify sends each change to a handler that updates its part of m_lf and calls
 * ShowSample, which rebuilds the sample's font from the whole structure.
 */
#include "dialogs/my_font_dialog.h"

#include <cstdlib>
#include <cstring>

#include "platform/framework/edit_ctrl.h"
#include "platform/framework/list_box.h"
#include "platform/framework/static_text.h"
#include "platform/framework/translation.h"
#include "platform/gdi/font_faces.h"

namespace {

struct Style {
    const char* text;
    bool italic;
    LONG weight;
};
// The order matters: OnInitDialog adds the rows to the list in this order, and OnSelchangeStyle
// uses the selected position as an index here. Position 3, for example, sets italic and weight
// 800.
constexpr Style kStyleTable[] = {
    {TrLater("Regular"), false, 200},
    {TrLater("Bold"), false, 800},
    {TrLater("Italic"), true, 200},
    {TrLater("Bold Italic"), true, 800},
};

// A name too long for lfFaceName is cut. strncpy adds no terminator when it fills its count, so
// the array is cleared first and its last byte left out of the copy.
void CopyFaceName(LOGFONT& lf, const std::string& name)
{
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::strncpy(lf.lfFaceName, name.c_str(), sizeof(lf.lfFaceName) - 1);
}
} // namespace

DialogTemplate FontTemplate()
{
    using K = DialogItemKind;
    DialogTemplate t;
    t.caption = TrLater("Font");
    t.cx = 158;
    t.cy = 170;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        {K::Static, IDC_STATIC, TrLater("Typeface"), 2, 1, 45, 8, 0},
        {K::Static, IDC_FONT_TYPEFACES, "", 2, 11, 74, 35, LBS_NOTIFY | LBS_SORT},
        {K::Static, IDC_STATIC, TrLater("Font style"), 81, 1, 33, 9, 0},
        {K::Static, IDC_FONT_STYLES, "", 81, 11, 48, 35, LBS_NOTIFY},
        {K::Static, IDC_STATIC, TrLater("Size"), 133, 1, 23, 9, 0},
        {K::Edit, IDC_FONT_SIZE, "", 133, 11, 22, 12, ES_NUMBER | ES_AUTOHSCROLL},
        {K::Static, IDC_STATIC, TrLater("Font Name"), 3, 63, 37, 8, 0},
        {K::Static, IDC_FONT_FACE_LABEL, "", 69, 63, 86, 8, SS_RIGHT},
        {K::Static, IDC_STATIC, TrLater("Sample"), 42, 87, 45, 8, 0},
        {K::Edit, IDC_FONT_SAMPLE, "", 42, 95, 77, 36, ES_MULTILINE},
        {K::DefaultButton, IDOK, TrLater("Ok"), 1, 152, 50, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 54, 152, 50, 14, 0},
    };
    return t;
}

// m_lf starts zeroed. A caller that wants a typeface preselected writes it before the dialog
// opens, since OnInitDialog reads it.
CMyFontDialog::CMyFontDialog() : CDialog(IDD_FONT, nullptr), m_lf{}
{
    // Each new dialog comes through here, so the template is registered only when it is not yet
    // known.
    if (!FindDialogTemplate(IDD_FONT))
        RegisterDialogTemplate(IDD_FONT, FontTemplate());
    m_bFullScreen = false;
}

CMyFontDialog::~CMyFontDialog() = default;

CWnd* CMyFontDialog::CreateCustomControl(const DialogItem& item, const RECT& rect)
{
    // The template lists both boxes as Static items carrying list box styles; this is where real
    // list boxes take their place. Null is returned for every other id.
    if (item.id != IDC_FONT_TYPEFACES && item.id != IDC_FONT_STYLES)
        return nullptr;
    auto list = std::make_unique<CListBox>();
    list->Create(item.style, rect, this, item.id);
    list->SetFont(GetDialogFont());
    // Taken before the move, which leaves `list` empty; the member owns the control from then on.
    CWnd* made = list.get();
    (item.id == IDC_FONT_TYPEFACES ? m_typefaces : m_styles) = std::move(list);
    return made;
}

// Gives the style names as they stand in the table, not passed through Tr; any other id gives an
// empty list.
std::vector<std::string> CMyFontDialog::ListEntries(UINT id) const
{
    std::vector<std::string> entries;
    if (id == IDC_FONT_STYLES)
        for (const Style& style : kStyleTable)
            entries.emplace_back(style.text);
    return entries;
}

CListBox* CMyFontDialog::List(UINT id) const
{
    return dynamic_cast<CListBox*>(GetDlgItem(id));
}

CEdit* CMyFontDialog::Edit(UINT id) const
{
    return dynamic_cast<CEdit*>(GetDlgItem(id));
}

// OnInitDialog gets its names through this virtual method, so a derived class can supply its own.
std::vector<std::string> CMyFontDialog::EnumerateFaces()
{
    return EnumFontFaces();
}

void CMyFontDialog::DoDataExchange(CDataExchange*)
{
    // No field is exchanged here: the choices reach m_lf through the change handlers, and only the
    // sample text is set, which OnInitDialog then puts into its box.
    m_strSample = "AaBbCc";
}

bool CMyFontDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CEdit* sample = Edit(IDC_FONT_SAMPLE))
        sample->SetWindowText(m_strSample);
    m_faceNames = EnumerateFaces();
    CListBox* faces = List(IDC_FONT_TYPEFACES);
    CListBox* styles = List(IDC_FONT_STYLES);
    if (!faces || !styles)
        return true;
    faces->ResetContent();
    for (const std::string& name : m_faceNames)
        faces->AddString(name);
    for (const Style& s : kStyleTable)
        styles->AddString(Tr(s.text));
    styles->SetCurSel(0);

    int found = faces->FindString(0, m_lf.lfFaceName);
    if (found != LB_ERR) {
        faces->SetCurSel(found);
        // Called directly to bring the label, size and sample in line with the face found.
        OnSelchangeTypeface();
    } else {
        // With no height, width, weight or name asked for, the system picks a font of its own; the
        // metrics and face name read back from the device context tell which.
        m_lf.lfHeight = 0;
        m_lf.lfWidth = 0;
        m_lf.lfWeight = 0;
        m_lf.lfFaceName[0] = '\0';
        CFont font;
        font.CreateFontIndirect(&m_lf);
        CClientDC dc(this);
        HGDIOBJ old = dc.SelectObject(font.GetSafeHandle());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        const std::string realised = dc.GetTextFace();
        // The previous font goes back before `font` is destroyed, so the context is not left
        // holding a deleted one.
        if (old)
            dc.SelectObject(old);
        if (CEdit* size = Edit(IDC_FONT_SIZE))
            size->SetWindowText(std::to_string(tm.tmHeight));
        CopyFaceName(m_lf, realised);
        if (CWnd* label = GetDlgItem(IDC_FONT_FACE_LABEL))
            label->SetWindowText(m_lf.lfFaceName);
    }
    return true;
}

void CMyFontDialog::OnControlNotify(UINT id, UINT code)
{
    if (id == IDC_FONT_TYPEFACES && code == LBN_SELCHANGE)
        OnSelchangeTypeface();
    else if (id == IDC_FONT_STYLES && code == LBN_SELCHANGE)
        OnSelchangeStyle();
    else if (id == IDC_FONT_SIZE && code == EN_CHANGE)
        OnChangeSize();
}

void CMyFontDialog::OnSelchangeTypeface()
{
    CListBox* faces = List(IDC_FONT_TYPEFACES);
    if (!faces || faces->GetCurSel() == LB_ERR)
        return;
    CopyFaceName(m_lf, faces->GetText(faces->GetCurSel()));
    if (CWnd* label = GetDlgItem(IDC_FONT_FACE_LABEL))
        label->SetWindowText(m_lf.lfFaceName);
    // A negative height is a character height; its size is shown, since its unsigned
    // form would read back as no height at all.
    if (CEdit* size = Edit(IDC_FONT_SIZE))
        size->SetWindowText(std::to_string(std::labs(m_lf.lfHeight)));
    ShowSample();
}

void CMyFontDialog::OnSelchangeStyle()
{
    CListBox* styles = List(IDC_FONT_STYLES);
    if (!styles)
        return;
    int sel = styles->GetCurSel();
    // Covers no selection, which is negative, as well as a position past the table.
    if (sel < 0 || sel >= static_cast<int>(std::size(kStyleTable)))
        return;
    m_lf.lfItalic = kStyleTable[sel].italic ? 1 : 0;
    m_lf.lfWeight = kStyleTable[sel].weight;
    ShowSample();
}

void CMyFontDialog::OnChangeSize()
{
    CEdit* size = Edit(IDC_FONT_SIZE);
    if (!size)
        return;
    // An empty field parses as 0, which asks the font mapper for its default height. A typed 20 is
    // stored as positive 20, a cell height rather than a character height.
    m_lf.lfHeight = static_cast<LONG>(std::strtol(size->GetWindowText().c_str(), nullptr, 10));
    ShowSample();
}

void CMyFontDialog::ShowSample()
{
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&m_lf);
    if (CEdit* sample = Edit(IDC_FONT_SAMPLE))
        sample->SetFont(font.get(), true);
    // Only after SetFont may the old font go: the edit box was still using it until then.
    m_sampleFont = std::move(font);
}
