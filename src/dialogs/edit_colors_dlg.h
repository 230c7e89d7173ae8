// CEditColorsDlg: the Edit Colours dialog. Any colour, chosen on a hue and saturation
// field and a value strip, or typed as red, green and blue (0-255), hue (0-359),
// saturation and value (0-100) or #RRGGBB; each way follows the others as it changes,
// and the old colour stays beside the new one.
#pragma once

#include <memory>

#include "dialogs/color_sample.h"
#include "dialogs/hsv_color.h"
#include "dialogs/hue_sat_field.h"
#include "dialogs/non_fs_dialog.h"
#include "dialogs/value_strip.h"

class CEditColorsDlg : public CNonFSDialog {
public:
    explicit CEditColorsDlg(CWnd* parent = nullptr);
    ~CEditColorsDlg() override;

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnControlNotify(UINT id, UINT code) override;

    // The colour the dialog opens with, and on OK the one chosen.
    COLORREF m_crOld = RGB(0, 0, 0);
    COLORREF m_crNew = RGB(0, 0, 0);

protected:
    CWnd* CreateCustomControl(const DialogItem& item, const RECT& rect) override;

private:
    // Which fields a change came from: they keep what was typed.
    enum class Source { None, Rgb, Hsv, Hex };
    // Takes `color` (with `hsv` its hue, saturation and value) as the new colour and
    // writes it into every field but those of `from`, and into the pictures.
    void Take(COLORREF color, const HsvColor& hsv, Source from);
    void Picked();
    // The number in field `id` when it is a whole number from `low` to `high`.
    bool FieldNumber(UINT id, int low, int high, int& value) const;

    HsvColor m_hsv;
    bool m_bFollowing = false;
    std::unique_ptr<CHueSatField> m_field;
    std::unique_ptr<CValueStrip> m_strip;
    std::unique_ptr<CColorSample> m_sample;
};
