// The About box: its links open the browser and turn purple, a failed start beeps, and
// the box follows the screen's shape.
#include "dialogs/about_dlg.h"
#include "dialogs/about_resources.h"
#include "dialogs/dialog_test_fixture.h"
#include "ids/daubery_ids.h"
#include "platform/framework/static_ctrl.h"

namespace {

// Null when the control is absent or is not a CHotStatic. A dialog must be open, as for the other
// helpers here.
CHotStatic* Link(UINT id)
{
    return dynamic_cast<CHotStatic*>(HeadlessWindowSystem::OpenDialog()->GetDlgItem(id));
}

// Where control `id` belongs in template `templateId`, in pixels of the open dialog.
CRect PlaceIn(UINT templateId, UINT id)
{
    // The template must exist, since the result of the lookup is used unchecked. An id it does not
    // contain gives an empty rectangle.
    for (const DialogItem& item : FindDialogTemplate(templateId)->items)
        if (item.id == id) {
            CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
            HeadlessWindowSystem::OpenDialog()->MapDialogRect(&r);
            return r;
        }
    return CRect();
}

CSize TemplateSize(UINT templateId)
{
    const DialogTemplate* t = FindDialogTemplate(templateId);
    CRect r(0, 0, t->cx, t->cy);
    HeadlessWindowSystem::OpenDialog()->MapDialogRect(&r);
    return r.Size();
}

void Tap(CWnd* ctrl)
{
    CWnd* dialog = ctrl->GetTopLevel();
    CRect r = ctrl->GetWindowRectInParent();
    // Two pixels in from the left edge at half height, which is where left-aligned link text
    // begins. The point is in the coordinates of the top-level window, because the mouse events
    // are delivered there and not to the control.
    POINT p{r.left + 2, r.top + r.Height() / 2};
    Framework::DeliverMouse(dialog, Framework::MouseKind::Down, p, {p});
    Framework::DeliverMouse(dialog, Framework::MouseKind::Up, p, {p});
}

// How many pixels of the link's area in the dialog's surface have colour `c`.
int PixelsOf(CWnd* ctrl, COLORREF c)
{
    // Idling comes first so that repainting still pending can reach the surface before it is read.
    // Only exact matches of c count; pixels blended at the edges of letters do not.
    Framework::Idle();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(ctrl->GetTopLevel()->GetSurface());
    CRect r = ctrl->GetWindowRectInParent();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += dc.GetPixel(x, y) == c;
    // The surface belongs to the window, so it is taken out of the DC before the DC is destroyed.
    dc.SelectObject(old);
    return n;
}

// Compares the open dialog with one template: first the client size, then the place of every item.
// Both sides are in pixels, converted by the dialog's own MapDialogRect, so the check does not
// depend on the font's size.
void PlacesMatch(UINT templateId)
{
    CDialog* d = HeadlessWindowSystem::OpenDialog();
    CRect client;
    d->GetClientRect(&client);
    EXPECT_EQ(client.Size(), TemplateSize(templateId)) << templateId;
    for (const DialogItem& item : FindDialogTemplate(templateId)->items)
        EXPECT_EQ(d->GetDlgItem(item.id)->GetWindowRectInParent(), PlaceIn(templateId, item.id))
            << "template " << templateId << ", control " << item.id;
}
} // namespace

TEST_F(DialogsFixture, AboutLinksOpenTheirTargetsAndTurnPurpleWhileTheBoxStaysOpen)
{
    ASSERT_EQ(Run(""), 0);
    Command(ID_APP_ABOUT, {[&] {
                ASSERT_NE(Dialog(), nullptr);
                EXPECT_EQ(Dialog()->GetWindowText(), "About Daubery WindowsMobile 5.0");
                CHotStatic* product = Link(IDC_LINK_PRODUCT);
                CHotStatic* distributor = Link(IDC_LINK_DISTRIBUTOR);
                ASSERT_TRUE(product && distributor);
                EXPECT_GT(PixelsOf(product, RGB(0, 0, 0xFF)), 0);
                EXPECT_EQ(PixelsOf(product, RGB(0x80, 0, 0x80)), 0);

                Tap(product);
                EXPECT_EQ(Ws()->ShellRecorder().m_urls, std::vector<std::string>{kProductLinkTarget});
                EXPECT_TRUE(product->IsVisited());
                EXPECT_FALSE(distributor->IsVisited());
                // No blue may be left: the whole text has to be repainted, not just the visited
                // flag set.
                EXPECT_EQ(PixelsOf(product, RGB(0, 0, 0xFF)), 0);
                EXPECT_GT(PixelsOf(product, RGB(0x80, 0, 0x80)), 0);
                EXPECT_FALSE(Dialog()->IsEnded());

                Tap(distributor);
                // Here the visible text is itself the address opened, while the product link has a
                // target of its own.
                EXPECT_EQ(Ws()->ShellRecorder().m_urls.back(), distributor->GetWindowText());
                EXPECT_TRUE(Ws()->TakeBeeps().empty());
                Press(IDCANCEL);
            }});
    // A new box starts with both links blue.
    Command(ID_APP_ABOUT, {[&] {
                // The visited state lives in the control and ends with the box.
                EXPECT_FALSE(Link(IDC_LINK_PRODUCT)->IsVisited());
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, AboutLinkWithoutHttpDoesNothingAndAFailedStartBeepsAndStaysBlue)
{
    ASSERT_EQ(Run(""), 0);
    Command(ID_APP_ABOUT, {[&] {
                CHotStatic* link = Link(IDC_LINK_PRODUCT);
                for (const char* target :
                     {"HTTP://daubery.example/", "ftp://daubery.example/", "daubery.example"}) {
                    // The search for "http:" is case-sensitive, so the capitals in the first
                    // target fail just as the other scheme and the bare host do. A refused target
                    // is silent, which sets it apart from a failed start.
                    link->SetLink(target);
                    link->OpenLink();
                    EXPECT_FALSE(link->IsVisited()) << target;
                }
                EXPECT_TRUE(Ws()->ShellRecorder().m_urls.empty());
                EXPECT_TRUE(Ws()->TakeBeeps().empty());

                // "http:" anywhere in the target counts.
                link->SetLink("see http://daubery.example/");
                Ws()->ShellRecorder().m_bFail = true;
                Tap(link);
                EXPECT_EQ(Ws()->TakeBeeps(), std::vector<std::string>{"ok"});
                EXPECT_FALSE(link->IsVisited());
                EXPECT_GT(PixelsOf(link, RGB(0, 0, 0xFF)), 0);
                Ws()->ShellRecorder().m_bFail = false;
                link->OpenLink();
                // Exactly one entry: the failed start left no record, and it did not stop the same
                // link from opening later.
                EXPECT_EQ(Ws()->ShellRecorder().m_urls,
                          std::vector<std::string>{"see http://daubery.example/"});
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, AboutFollowsTheScreenTurningAndBack)
{
    ASSERT_EQ(Run(""), 0);
    Command(ID_APP_ABOUT, {[&] {
                PlacesMatch(IDD_ABOUTBOX);
                Ws()->SetScreenSize(CSize(640, 480));
                // Changing the screen size does not by itself lay the box out again here; the test
                // delivers the setting change that makes it choose a template.
                Framework::DeliverSettingChange();
                PlacesMatch(IDD_ABOUTBOX_WIDE);
                Ws()->SetScreenSize(CSize(480, 640));
                Framework::DeliverSettingChange();
                PlacesMatch(IDD_ABOUTBOX);
                auto* logo = dynamic_cast<CStatic*>(Dialog()->GetDlgItem(IDC_ABOUT_LOGO));
                ASSERT_TRUE(logo && logo->GetBitmap());
                // Checked after two turns, so the logo must still have its bitmap at this size
                // once the layout has gone wide and back.
                EXPECT_EQ(logo->GetBitmap()->Width(), 69);
                EXPECT_EQ(logo->GetBitmap()->Height(), 83);
                Press(IDCANCEL);
            }});
    // A square screen counts as landscape, from the first layout on.
    Ws()->SetScreenSize(CSize(600, 600));
    // No setting change is delivered this time, so the box has to read the screen's shape while it
    // opens.
    Command(ID_APP_ABOUT, {[&] {
                PlacesMatch(IDD_ABOUTBOX_WIDE);
                Press(IDCANCEL);
            }});
}

// A link's text sits where its style puts it: at the left edge, centred, or against the
// right edge, with the link's blue spread evenly around the middle when centred.
TEST_F(DialogsFixture, LinkTextFollowsItsAlignment)
{
    ASSERT_EQ(Run(""), 0);
    Command(ID_APP_ABOUT, {[&] {
                CHotStatic* link = Link(IDC_LINK_PRODUCT);
                const CRect r = link->GetWindowRectInParent();
                // Left and right ends of the blue ink in the link's area, in its client pixels.
                auto inkSpan = [&] {
                    // Gives the free space on both sides of the ink. In an area 100 wide, ink from
                    // 0 to 39 gives 0 and 100 - 1 - 39 = 60. With no ink, the starting values make
                    // both margins the full width.
                    Framework::Idle();
                    CDC dc;
                    dc.CreateCompatibleDC(nullptr);
                    HGDIOBJ old = dc.SelectObject(link->GetTopLevel()->GetSurface());
                    int left = r.Width(), right = -1;
                    for (int y = r.top; y < r.bottom; ++y)
                        for (int x = r.left; x < r.right; ++x)
                            if (dc.GetPixel(x, y) == link->m_crLink) {
                                // The difference takes the type of r.left, which need not be int,
                                // and std::min accepts only two arguments of one type.
                                left = std::min(left, static_cast<int>(x - r.left));
                                right = std::max(right, static_cast<int>(x - r.left));
                            }
                    dc.SelectObject(old);
                    return std::make_pair(left, r.Width() - 1 - right);
                };
                auto [leftMargin, rightMargin] = inkSpan();
                EXPECT_LE(leftMargin, 1) << "left-aligned as the template says";
                EXPECT_GT(rightMargin, 10);
                link->SetAlignment(SS_CENTER);
                std::tie(leftMargin, rightMargin) = inkSpan();
                // Uneven space cannot be halved exactly: 61 spare pixels split into 30 and 31. The
                // tolerance of 2 also leaves room for blank columns beside the first and last
                // letters.
                EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << leftMargin << " " << rightMargin;
                // The alignment is changed on the open box and the control stays in place, so r
                // remains valid for the next measurement.
                link->SetAlignment(SS_RIGHT);
                std::tie(leftMargin, rightMargin) = inkSpan();
                EXPECT_LE(rightMargin, 1);
                Press(IDCANCEL);
            }});
}
