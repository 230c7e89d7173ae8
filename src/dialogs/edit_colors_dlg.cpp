/*
 * Keeps one colour in step across red, green and blue fields, hue, saturation and value fields, a
 * hex field, two picking controls and a sample. A typed or picked change goes through Take, which
 * stores the colour and rewrites the views other than the typed group it came from. While Take
 * writes, m_bFollowing makes OnControlNotify ignore the changes this causes. DoDataExchange makes
 * the final check and settles m_crNew.
 */
#include "dialogs/edit_colors_dlg.h"

#include "ids/daubery_ids.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/message_box.h"
#include "platform/framework/translation.h"
#include "platform/gdi/color_hex.h"

CEditColorsDlg::CEditColorsDlg(CWnd* parent) : CNonFSDialog(IDD_EDIT_COLORS, parent) {}

CEditColorsDlg::~CEditColorsDlg() = default;

CWnd* CEditColorsDlg::CreateCustomControl(const DialogItem& item, const RECT& rect)
{
    switch (item.id) {
    case IDC_COLOR_FIELD:
        // The dialog keeps ownership and hands back a plain pointer, which the receiver must not
        // delete. The callback can hold `this` because the control is a member of the dialog.
        m_field = std::make_unique<CHueSatField>();
        m_field->Create(this, rect, item.id);
        m_field->m_onPick = [this] { Picked(); };
        return m_field.get();
    case IDC_COLOR_VALUE_STRIP:
        m_strip = std::make_unique<CValueStrip>();
        m_strip->Create(this, rect, item.id);
        m_strip->m_onPick = [this] { Picked(); };
        return m_strip.get();
    case IDC_COLOR_SAMPLE:
        m_sample = std::make_unique<CColorSample>();
        m_sample->Create(this, rect, item.id);
        return m_sample.get();
    default:
        return nullptr;
    }
}

bool CEditColorsDlg::OnInitDialog()
{
    // m_crOld must be set before this runs. The new colour starts equal to it, and Source::None
    // makes Take fill all the fields.
    m_crNew = m_crOld;
    m_hsv = HsvOf(m_crOld);
    // The old half is set only here; Take changes just the new half.
    if (m_sample)
        m_sample->m_crOld = m_crOld;
    Take(m_crOld, m_hsv, Source::None);
    return true;
}

void CEditColorsDlg::Take(COLORREF color, const HsvColor& hsv, Source from)
{
    m_crNew = color;
    m_hsv = hsv;
    m_bFollowing = true;
    auto write = [this](UINT id, const std::string& text) {
        if (CWnd* field = GetDlgItem(id))
            field->SetWindowText(text);
    };
    // The group being typed in is left alone, as rewriting it would disturb the user's typing, for
    // instance by turning 05 into 5.
    if (from != Source::Rgb) {
        write(IDC_COLOR_RED, std::to_string(GetRValue(color)));
        write(IDC_COLOR_GREEN, std::to_string(GetGValue(color)));
        write(IDC_COLOR_BLUE, std::to_string(GetBValue(color)));
    }
    if (from != Source::Hsv) {
        write(IDC_COLOR_HUE, std::to_string(hsv.hue));
        write(IDC_COLOR_SAT, std::to_string(hsv.sat));
        write(IDC_COLOR_VAL, std::to_string(hsv.val));
    }
    if (from != Source::Hex)
        write(IDC_COLOR_HEX, ColorHex(color));
    m_bFollowing = false;
    if (m_field) {
        m_field->m_hsv = hsv;
        m_field->Invalidate(false);
    }
    if (m_strip) {
        m_strip->m_hsv = hsv;
        m_strip->Invalidate(false);
    }
    if (m_sample) {
        m_sample->m_crNew = color;
        m_sample->Invalidate(false);
    }
}

void CEditColorsDlg::Picked()
{
    // The field chose hue and saturation, the strip the value; each keeps the rest.
    HsvColor hsv = m_hsv;
    if (m_field) {
        hsv.hue = m_field->m_hsv.hue;
        hsv.sat = m_field->m_hsv.sat;
    }
    if (m_strip)
        hsv.val = m_strip->m_hsv.val;
    // The picked hue and saturation travel beside the colour because RGB alone cannot hold them:
    // at value 0 every hue is the same black.
    Take(ColorOfHsv(hsv), hsv, Source::None);
}

bool CEditColorsDlg::FieldNumber(UINT id, int low, int high, int& value) const
{
    CWnd* field = GetDlgItem(id);
    // `value` may be changed even when the result is false: 300 typed for red is parsed and then
    // refused. Callers use it only on true.
    return field && ParseDialogInt(field->GetWindowText(), value) && value >= low && value <= high;
}

void CEditColorsDlg::OnControlNotify(UINT id, UINT code)
{
    if (m_bFollowing || code != EN_CHANGE)
        return;
    // A field that does not hold a colour yet (half typed, out of range) changes
    // nothing; OK then says what it takes.
    if (id == IDC_COLOR_RED || id == IDC_COLOR_GREEN || id == IDC_COLOR_BLUE) {
        int r = 0, g = 0, b = 0;
        // All three must be valid, since a colour needs them together: 255, 128 and 64 make
        // #FF8040.
        if (FieldNumber(IDC_COLOR_RED, 0, 255, r) && FieldNumber(IDC_COLOR_GREEN, 0, 255, g) &&
            FieldNumber(IDC_COLOR_BLUE, 0, 255, b)) {
            const COLORREF color = RGB(r, g, b);
            Take(color, HsvOf(color, m_hsv), Source::Rgb);
        }
    } else if (id == IDC_COLOR_HUE || id == IDC_COLOR_SAT || id == IDC_COLOR_VAL) {
        HsvColor hsv;
        if (FieldNumber(IDC_COLOR_HUE, 0, 359, hsv.hue) && FieldNumber(IDC_COLOR_SAT, 0, 100, hsv.sat) &&
            FieldNumber(IDC_COLOR_VAL, 0, 100, hsv.val))
            Take(ColorOfHsv(hsv), hsv, Source::Hsv);
    } else if (id == IDC_COLOR_HEX) {
        COLORREF color = 0;
        if (CWnd* field = GetDlgItem(IDC_COLOR_HEX); field && ParseColorHex(field->GetWindowText(), color))
            Take(color, HsvOf(color, m_hsv), Source::Hex);
    }
}

void CEditColorsDlg::DoDataExchange(CDataExchange* dx)
{
    // Only reading out is handled here; Take is what fills the fields.
    if (!dx->m_bSaveAndValidate)
        return;
    // Each number is checked as it is read, so a refusal leaves the focus on its field.
    int r = 0, g = 0, b = 0, h = 0, s = 0, v = 0;
    // These limits match the ones in OnControlNotify and must change with them. Hue stops at 359
    // because 360 degrees is 0 again.
    const struct {
        UINT id;
        int* value;
        int high;
    } numbers[] = {{IDC_COLOR_RED, &r, 255}, {IDC_COLOR_GREEN, &g, 255}, {IDC_COLOR_BLUE, &b, 255},
                   {IDC_COLOR_HUE, &h, 359}, {IDC_COLOR_SAT, &s, 100},   {IDC_COLOR_VAL, &v, 100}};
    for (const auto& n : numbers) {
        DDX_Text(dx, n.id, *n.value);
        DDV_MinMaxInt(dx, *n.value, 0, n.high);
    }
    std::string hex;
    DDX_Text(dx, IDC_COLOR_HEX, hex);
    // A refused number does not leave this method by itself, so it is tested here, before the hex
    // check and before m_crNew is changed.
    if (dx->Failed())
        return;
    COLORREF typed = 0;
    // `typed` serves only to check the hex text; the colour itself is taken from the red, green
    // and blue fields.
    if (!ParseColorHex(hex, typed)) {
        AfxMessageBox(Tr("Please enter a colour as # and six hexadecimal digits, such as #FF8040."), MB_OK);
        dx->Fail();
        return;
    }
    // Every field has followed the last valid change, so red, green and blue hold it.
    m_crNew = RGB(r, g, b);
}
