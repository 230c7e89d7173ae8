#include "dialogs/dialog_resources.h"

namespace {
constexpr DWORD kDigits = ES_NUMBER | ES_AUTOHSCROLL;
constexpr DWORD kReadOnly = ES_READONLY | ES_AUTOHSCROLL;
using K = DialogItemKind;
} // namespace

DialogTemplate AttributesTemplate()
{
    DialogTemplate t;
    t.caption = "Attributes";
    t.cx = 157;
    t.cy = 84;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        {K::Static, IDC_STATIC, "File name:", 7, 7, 34, 8, 0},
        {K::Static, IDC_STATIC, "Size on disk:", 7, 17, 43, 8, 0},
        {K::Static, 1057, "", 7, 27, 125, 8, 0},
        {K::Static, IDC_STATIC, "Width:", 5, 44, 22, 10, 0},
        {K::Edit, 182, "", 27, 41, 32, 12, kDigits},
        {K::Static, IDC_STATIC, "Height:", 63, 44, 22, 10, 0},
        {K::Edit, 183, "", 87, 41, 32, 12, kDigits},
        {K::DefaultButton, 1, "OK", 8, 63, 50, 14, 0},
        {K::Button, 2, "Cancel", 97, 63, 50, 14, 0},
        {K::Edit, 1055, "", 52, 7, 99, 9, kReadOnly},
        {K::Edit, 1056, "", 52, 17, 99, 9, kReadOnly},
    };
    return t;
}

DialogTemplate StretchTemplate()
{
    DialogTemplate t;
    t.caption = "Stretch";
    t.cx = 141;
    t.cy = 84;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.items = {
        {K::Static, IDC_STATIC, "Horizontal:", 26, 18, 37, 10, 0},
        {K::Edit, 1036, "", 76, 15, 32, 12, kDigits},
        {K::Static, IDC_STATIC, "Vertical:", 26, 37, 32, 10, 0},
        {K::Edit, 1037, "", 76, 34, 32, 12, kDigits},
        {K::DefaultButton, 1, "OK", 19, 63, 40, 14, 0},
        {K::Button, 2, "Cancel", 84, 63, 40, 14, 0},
        {K::Static, IDC_STATIC, "%", 108, 18, 10, 8, 0},
        {K::Static, IDC_STATIC, "%", 108, 37, 10, 8, 0},
    };
    return t;
}

void RegisterDialogResources()
{
    RegisterDialogTemplate(IDD_ATTRIBUTES, AttributesTemplate());
    RegisterDialogTemplate(IDD_STRETCH, StretchTemplate());
}
