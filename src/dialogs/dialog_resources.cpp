/*
 * Describes five dialogs as data: each function builds a caption, a size, a font and a list of
 * items, and RegisterDialogResources files the result under its dialog id. The four numbers after
 * an item's text are x, y, width and height in dialog units, followed by its style. Dialog code
 * reaches controls by these ids, so an id changed here must change there too; labels that need no
 * such access share IDC_STATIC.
 */
#include "dialogs/dialog_resources.h"

#include "ids/daubery_ids.h"
#include "platform/framework/translation.h"
#include "platform/framework/window_system.h"

namespace {
// ES_NUMBER limits typing to digits, so a minus sign or a decimal point cannot be typed;
// ES_AUTOHSCROLL lets text longer than the box scroll.
constexpr DWORD kDigits = ES_NUMBER | ES_AUTOHSCROLL;
// A read-only edit, unlike a static, lets a long file name be scrolled, selected and copied.
constexpr DWORD kReadOnly = ES_READONLY | ES_AUTOHSCROLL;
using K = DialogItemKind;
} // namespace

DialogTemplate AttributesTemplate()
{
    DialogTemplate t;
    t.caption = TrLater("Attributes");
    t.cx = 157;
    t.cy = 84;
    // Win32 dialog units are derived from the font, so another font or point size changes the size
    // of the items as well as their text.
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The size label ends at x 50 and the read-only fields start at 52, so a wider label would run
    // into them. The info line has no text of its own; CAttributes fills it from m_strInfo.
    t.items = {
        {K::Static, IDC_STATIC, TrLater("File name:"), 7, 7, 34, 8, 0},
        {K::Static, IDC_STATIC, TrLater("Size on disk:"), 7, 17, 43, 8, 0},
        {K::Static, IDC_ATTR_INFO, "", 7, 27, 125, 8, 0},
        {K::Static, IDC_STATIC, TrLater("Width:"), 5, 44, 22, 10, 0},
        {K::Edit, IDC_ATTR_WIDTH, "", 27, 41, 32, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Height:"), 61, 44, 24, 10, 0},
        {K::Edit, IDC_ATTR_HEIGHT, "", 87, 41, 32, 12, kDigits},
        {K::DefaultButton, IDOK, TrLater("OK"), 8, 63, 50, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 97, 63, 50, 14, 0},
        {K::Edit, IDC_ATTR_FILE_NAME, "", 52, 7, 99, 9, kReadOnly},
        {K::Edit, IDC_ATTR_SIZE_ON_DISK, "", 52, 17, 99, 9, kReadOnly},
    };
    return t;
}

DialogTemplate StretchTemplate()
{
    DialogTemplate t;
    t.caption = TrLater("Stretch");
    t.cx = 141;
    t.cy = 84;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The percent signs are separate labels at x 108, just where the edits end (76 + 32), so an
    // edit that is moved or widened must take its sign along.
    t.items = {
        {K::Static, IDC_STATIC, TrLater("Horizontal:"), 26, 18, 37, 10, 0},
        {K::Edit, IDC_STRETCH_HORIZONTAL, "", 76, 15, 32, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Vertical:"), 26, 37, 32, 10, 0},
        {K::Edit, IDC_STRETCH_VERTICAL, "", 76, 34, 32, 12, kDigits},
        {K::DefaultButton, IDOK, TrLater("OK"), 19, 63, 40, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 84, 63, 40, 14, 0},
        {K::Static, IDC_STATIC, "%", 108, 18, 10, 8, 0},
        {K::Static, IDC_STATIC, "%", 108, 37, 10, 8, 0},
    };
    return t;
}

DialogTemplate RotateTemplate()
{
    DialogTemplate t;
    t.caption = TrLater("Rotate");
    t.cx = 141;
    t.cy = 65;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The angle field leaves out ES_NUMBER, which would keep a minus sign or a decimal point from
    // being typed.
    t.items = {
        {K::Static, IDC_STATIC, TrLater("Angle:"), 18, 18, 30, 10, 0},
        {K::Edit, IDC_ROTATE_ANGLE, "", 52, 15, 40, 12, ES_AUTOHSCROLL},
        {K::Static, IDC_STATIC, TrLater("degrees"), 95, 18, 34, 10, 0},
        {K::DefaultButton, IDOK, TrLater("OK"), 19, 41, 40, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 84, 41, 40, 14, 0},
    };
    return t;
}

DialogTemplate ResizeTemplate()
{
    DialogTemplate t;
    t.caption = TrLater("Resize");
    t.cx = 157;
    t.cy = 100;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // Each label beside an edit sits 3 units below the edit's top, which lines up their text; move
    // a row as a whole.
    t.items = {
        {K::Static, IDC_STATIC, TrLater("Width:"), 14, 10, 30, 10, 0},
        {K::Edit, IDC_RESIZE_WIDTH, "", 50, 7, 40, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("pixels"), 94, 10, 30, 10, 0},
        {K::Static, IDC_STATIC, TrLater("Height:"), 14, 28, 30, 10, 0},
        {K::Edit, IDC_RESIZE_HEIGHT, "", 50, 25, 40, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("pixels"), 94, 28, 30, 10, 0},
        {K::CheckBox, IDC_RESIZE_KEEP_ASPECT, TrLater("Keep aspect ratio"), 14, 44, 120, 12, 0},
        {K::CheckBox, IDC_RESIZE_SMOOTH, TrLater("Smooth"), 14, 59, 120, 12, 0},
        {K::DefaultButton, IDOK, TrLater("OK"), 14, 79, 50, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 93, 79, 50, 14, 0},
    };
    return t;
}

// The first three items are empty placeholders: CEditColorsDlg::CreateCustomControl makes its own
// controls in their rectangles, chosen by id. The sample runs from x 131 to 229, and the Old and
// New labels are 49 wide each, so they are centred under its two halves. The hex field leaves out
// ES_NUMBER because it takes a # and the letters A to F.
DialogTemplate EditColorsTemplate()
{
    DialogTemplate t;
    t.caption = TrLater("Edit Colours");
    t.cx = 236;
    t.cy = 134;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The field, the strip and the old and new colours are drawn by the dialog itself.
    t.items = {
        {K::Static, IDC_COLOR_FIELD, "", 7, 7, 100, 96, 0},
        {K::Static, IDC_COLOR_VALUE_STRIP, "", 111, 7, 12, 96, 0},
        {K::Static, IDC_COLOR_SAMPLE, "", 131, 7, 98, 20, 0},
        {K::Static, IDC_STATIC, TrLater("Old"), 131, 29, 49, 8, SS_CENTER},
        {K::Static, IDC_STATIC, TrLater("New"), 180, 29, 49, 8, SS_CENTER},
        {K::Static, IDC_STATIC, TrLater("Red:"), 131, 46, 26, 8, 0},
        {K::Edit, IDC_COLOR_RED, "", 158, 44, 22, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Green:"), 131, 62, 26, 8, 0},
        {K::Edit, IDC_COLOR_GREEN, "", 158, 60, 22, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Blue:"), 131, 78, 26, 8, 0},
        {K::Edit, IDC_COLOR_BLUE, "", 158, 76, 22, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Hue:"), 184, 46, 20, 8, 0},
        {K::Edit, IDC_COLOR_HUE, "", 205, 44, 24, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Sat:"), 184, 62, 20, 8, 0},
        {K::Edit, IDC_COLOR_SAT, "", 205, 60, 24, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Val:"), 184, 78, 20, 8, 0},
        {K::Edit, IDC_COLOR_VAL, "", 205, 76, 24, 12, kDigits},
        {K::Static, IDC_STATIC, TrLater("Hex:"), 131, 94, 26, 8, 0},
        {K::Edit, IDC_COLOR_HEX, "", 158, 92, 46, 12, ES_AUTOHSCROLL},
        {K::DefaultButton, IDOK, TrLater("OK"), 122, 113, 50, 14, 0},
        {K::Button, IDCANCEL, TrLater("Cancel"), 179, 113, 50, 14, 0},
    };
    return t;
}

void RegisterDialogResources()
{
    // Each template must go under the id its dialog class passes to its base, as CAttributes does
    // with IDD_ATTRIBUTES.
    RegisterDialogTemplate(IDD_ATTRIBUTES, AttributesTemplate());
    RegisterDialogTemplate(IDD_STRETCH, StretchTemplate());
    RegisterDialogTemplate(IDD_ROTATE, RotateTemplate());
    RegisterDialogTemplate(IDD_RESIZE, ResizeTemplate());
    RegisterDialogTemplate(IDD_EDIT_COLORS, EditColorsTemplate());
}
