/*
 * Describes the About box twice as data, once tall and once wide, on a shared base of caption and
 * font. Both use the same control ids, so the dialog's code works with either one.
 */
#include "dialogs/about_resources.h"
#include "platform/framework/translation.h"

namespace {
using K = DialogItemKind;

DialogItem Logo(int x, int y)
{
    DialogItem item{K::Static, IDC_ABOUT_LOGO, "", x, y, 46, 51, SS_BITMAP};
    item.resource = IDB_ABOUT_LOGO;
    return item;
}

DialogTemplate Base(int cx, int cy)
{
    DialogTemplate t;
    t.caption = TrLater("About Daubery WindowsMobile 5.0");
    t.cx = cx;
    t.cy = cy;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    return t;
}
} // namespace

DialogTemplate AboutTemplate()
{
    DialogTemplate t = Base(123, 142);
    // The logo ends at x 53 and y 58, so the name and version stand beside it from x 62 and the
    // rest runs below from y 86. SS_NOTIFY lets the two links report clicks.
    t.items = {
        Logo(7, 7),
        {K::Static, IDC_ABOUT_NAME, "Daubery WM 5.0", 62, 7, 54, 9, 0},
        {K::Static, IDC_ABOUT_VERSION, TrLater("Version 2.0.2"), 62, 17, 54, 9, 0},
        {K::Static, IDC_ABOUT_MAKER, TrLater("Made by the Daubery project"), 7, 86, 110, 9, 0},
        {K::Static, IDC_LINK_PRODUCT, "http://daubery.example/", 7, 98, 97, 9, SS_NOTIFY},
        {K::Static, IDC_ABOUT_DISTRIBUTOR, TrLater("Also distributed by"), 7, 115, 110, 9, 0},
        {K::Static, IDC_LINK_DISTRIBUTOR, kDistributorLink, 7, 127, 102, 9, SS_NOTIFY},
    };
    return t;
}

DialogTemplate AboutWideTemplate()
{
    DialogTemplate t = Base(236, 82);
    // Two columns: logo, name and version end at x 120, the rest starts at 132. The distributor
    // link reaches 234 of the 236 units, so it has almost no room to grow.
    t.items = {
        Logo(7, 7),
        {K::Static, IDC_ABOUT_NAME, "Daubery WM 5.0", 56, 7, 64, 9, SS_CENTER},
        {K::Static, IDC_ABOUT_VERSION, TrLater("Version 2.0.2"), 56, 19, 64, 9, SS_CENTER},
        {K::Static, IDC_ABOUT_MAKER, TrLater("Made by the Daubery project"), 132, 16, 97, 9, 0},
        {K::Static, IDC_LINK_PRODUCT, "http://daubery.example/", 132, 28, 97, 9, SS_NOTIFY},
        {K::Static, IDC_ABOUT_DISTRIBUTOR, TrLater("Also distributed by"), 132, 48, 97, 9, 0},
        {K::Static, IDC_LINK_DISTRIBUTOR, kDistributorLink, 132, 60, 102, 9, SS_NOTIFY},
    };
    return t;
}

void RegisterAboutResources()
{
    RegisterDialogTemplate(IDD_ABOUTBOX, AboutTemplate());
    RegisterDialogTemplate(IDD_ABOUTBOX_WIDE, AboutWideTemplate());
}
