// Edit Colours: each way of giving the colour follows the others, the field and the
// strip pick where they are pressed, refused values stay where they are, and OK gives
// the colour chosen.
#include "dialogs/dialog_test_fixture.h"
#include "dialogs/edit_colors_dlg.h"
#include "dialogs/hsv_color.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"

namespace {
void Type(UINT id, const std::string& text)
{
    auto* edit = dynamic_cast<CEdit*>(HeadlessWindowSystem::OpenDialog()->GetDlgItem(id));
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(text);
}

struct Fields {
    const char *r, *g, *b, *h, *s, *v, *hex;
};

void ExpectFields(const Fields& f)
{
    CDialog* d = HeadlessWindowSystem::OpenDialog();
    const std::pair<UINT, const char*> want[] = {
        {IDC_COLOR_RED, f.r}, {IDC_COLOR_GREEN, f.g}, {IDC_COLOR_BLUE, f.b}, {IDC_COLOR_HUE, f.h},
        {IDC_COLOR_SAT, f.s}, {IDC_COLOR_VAL, f.v},   {IDC_COLOR_HEX, f.hex}};
    for (const auto& [id, text] : want)
        EXPECT_EQ(d->GetDlgItem(id)->GetWindowText(), text) << "field " << id;
}

// A press (and lift) at `p` of control `id`'s client area.
void PressAt(UINT id, CPoint p, CPoint liftAt)
{
    CWnd* c = HeadlessWindowSystem::OpenDialog()->GetDlgItem(id);
    c->OnLButtonDown(MK_LBUTTON, p);
    c->OnLButtonUp(0, liftAt);
}
} // namespace

class EditColours : public DialogsFixture {
protected:
    // Opens the dialog on the selected button, slot `slot`.
    void Open(int slot, std::initializer_list<std::function<void()>> steps)
    {
        Frame()->OnColorCommand(ID_COLOR_FIRST + static_cast<UINT>(slot));
        Command(ID_EDIT_COLORS, steps);
    }
};

TEST_F(EditColours, OpensOnTheButtonsColourAndEachWayOfGivingItFollowsTheOthers)
{
    ASSERT_EQ(Run(""), 0);
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, const char*>> typed;
        Fields shown;
    } cases[] = {
        {"red, green, blue",
         {{IDC_COLOR_RED, "255"}, {IDC_COLOR_GREEN, "128"}, {IDC_COLOR_BLUE, "0"}},
         {"255", "128", "0", "30", "100", "100", "#FF8000"}},
        {"hex, either case",
         {{IDC_COLOR_HEX, "#00ff80"}},
         {"0", "255", "128", "150", "100", "100", "#00ff80"}},
        {"hue, saturation, value",
         {{IDC_COLOR_HUE, "240"}, {IDC_COLOR_SAT, "50"}, {IDC_COLOR_VAL, "50"}},
         {"64", "64", "128", "240", "50", "50", "#404080"}},
        // Half typed or out of range: the other fields keep the last colour.
        {"out of range", {{IDC_COLOR_RED, "300"}}, {"300", "0", "255", "240", "100", "100", "#0000FF"}},
        {"half a hex", {{IDC_COLOR_HEX, "#12"}}, {"0", "0", "255", "240", "100", "100", "#12"}},
        // Black keeps the hue and saturation it came from.
        {"to black", {{IDC_COLOR_BLUE, "0"}}, {"0", "0", "0", "240", "100", "0", "#000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(20, {[&] {
                 ASSERT_NE(Dialog(), nullptr);
                 EXPECT_EQ(Dialog()->GetWindowText(), "Edit Colours");
                 ExpectFields({"0", "0", "255", "240", "100", "100", "#0000FF"});
                 EXPECT_EQ(FocusId(), IDC_COLOR_RED);
                 for (const auto& [id, text] : c.typed)
                     Type(id, text);
                 ExpectFields(c.shown);
                 Press(IDCANCEL);
             }});
        EXPECT_EQ(g_crPalette[20], RGB(0, 0, 0xFF)) << "cancelled";
    }
}

// The field picks hue across and saturation down at the point pressed, held to its
// edges while dragged out; the strip picks the value and keeps the rest.
TEST_F(EditColours, TheFieldAndTheStripPickWhereTheyArePressed)
{
    ASSERT_EQ(Run(""), 0);
    auto number = [](UINT id) { return std::stoi(Text(id)); };
    // The red, green and blue shown are the colour of the hue, saturation and value shown.
    auto consistent = [&] {
        const COLORREF c = ColorOfHsv({number(IDC_COLOR_HUE), number(IDC_COLOR_SAT), number(IDC_COLOR_VAL)});
        EXPECT_EQ(RGB(number(IDC_COLOR_RED), number(IDC_COLOR_GREEN), number(IDC_COLOR_BLUE)), c);
        EXPECT_EQ(Text(IDC_COLOR_HEX), ColorHex(c));
    };
    COLORREF chosen = 0;
    Open(20, {[&] {
             CRect f, s;
             Dialog()->GetDlgItem(IDC_COLOR_FIELD)->GetClientRect(&f);
             Dialog()->GetDlgItem(IDC_COLOR_VALUE_STRIP)->GetClientRect(&s);
             // The top left corner: the first hue at full saturation.
             PressAt(IDC_COLOR_FIELD, CPoint(1, 1), CPoint(1, 1));
             ExpectFields({"255", "0", "0", "0", "100", "100", "#FF0000"});
             // Dragged out past the bottom right: the last hue, no saturation.
             PressAt(IDC_COLOR_FIELD, CPoint(1, 1), CPoint(f.right + 40, f.bottom + 40));
             ExpectFields({"255", "255", "255", Text(IDC_COLOR_HUE).c_str(), "0", "100", "#FFFFFF"});
             EXPECT_GE(number(IDC_COLOR_HUE), 355);
             // The middle: half way round the hues, about half the saturation.
             PressAt(IDC_COLOR_FIELD, CPoint(f.Width() / 2, f.Height() / 2),
                     CPoint(f.Width() / 2, f.Height() / 2));
             EXPECT_NEAR(number(IDC_COLOR_HUE), 180, 2);
             EXPECT_NEAR(number(IDC_COLOR_SAT), 50, 2);
             consistent();
             const std::string hue = Text(IDC_COLOR_HUE), sat = Text(IDC_COLOR_SAT);
             // The strip's bottom is black; the hue and saturation stay for the way back up.
             PressAt(IDC_COLOR_VALUE_STRIP, CPoint(3, s.bottom - 2), CPoint(3, s.bottom - 2));
             ExpectFields({"0", "0", "0", hue.c_str(), sat.c_str(), "0", "#000000"});
             PressAt(IDC_COLOR_VALUE_STRIP, CPoint(s.Width() / 2, s.Height() / 2),
                     CPoint(s.Width() / 2, s.Height() / 2));
             EXPECT_NEAR(number(IDC_COLOR_VAL), 50, 2);
             EXPECT_EQ(Text(IDC_COLOR_HUE), hue);
             consistent();
             chosen = RGB(number(IDC_COLOR_RED), number(IDC_COLOR_GREEN), number(IDC_COLOR_BLUE));
             Press(IDOK);
         }});
    EXPECT_EQ(g_crPalette[20], chosen);
    EXPECT_EQ(Frame()->m_crFore, chosen);
}

TEST_F(EditColours, ARefusedFieldKeepsTheDialogOpenWithTheFocusOnIt)
{
    ASSERT_EQ(Run(""), 0);
    const struct {
        UINT id;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_COLOR_GREEN, "", "Please enter an integer."},
        {IDC_COLOR_BLUE, "256", "Please enter an integer between 0 and 255."},
        {IDC_COLOR_HUE, "360", "Please enter an integer between 0 and 359."},
        {IDC_COLOR_VAL, "-1", "Please enter an integer between 0 and 100."},
        {IDC_COLOR_HEX, "#12345", "Please enter a colour as # and six hexadecimal digits, such as #FF8040."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Open(0, {[&] {
                     Type(c.id, c.text);
                     Press(IDOK);
                 },
                 [&] {
                     ASSERT_NE(Dialog(), nullptr);
                     EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
                     EXPECT_EQ(FocusId(), c.id);
                     Press(IDCANCEL);
                 }});
        EXPECT_EQ(g_crPalette[0], RGB(0, 0, 0));
    }
}

// The old colour on the left half of the sample, the new one on the right.
TEST_F(EditColours, TheOldColourStaysBesideTheNew)
{
    ASSERT_EQ(Run(""), 0);
    Open(16, {[&] {
             Type(IDC_COLOR_HEX, "#2040C0");
             Framework::Idle();
             CWnd* sample = Dialog()->GetDlgItem(IDC_COLOR_SAMPLE);
             CRect r = sample->GetWindowRectInParent();
             CDC dc;
             dc.CreateCompatibleDC(nullptr);
             HGDIOBJ old = dc.SelectObject(Dialog()->GetSurface());
             EXPECT_EQ(dc.GetPixel(r.left + r.Width() / 4, r.top + r.Height() / 2), RGB(0xFF, 0, 0));
             EXPECT_EQ(dc.GetPixel(r.left + 3 * r.Width() / 4, r.top + r.Height() / 2),
                       RGB(0x20, 0x40, 0xC0));
             dc.SelectObject(old);
             Press(IDOK);
         }});
    EXPECT_EQ(g_crPalette[16], RGB(0x20, 0x40, 0xC0));
}

TEST(HsvColor, RoundTripsAndRounds)
{
    const struct {
        COLORREF color;
        HsvColor hsv;
    } cases[] = {
        {RGB(255, 0, 0), {0, 100, 100}},   {RGB(255, 128, 0), {30, 100, 100}},
        {RGB(0, 0, 255), {240, 100, 100}}, {RGB(255, 0, 128), {330, 100, 100}},
        {RGB(64, 64, 128), {240, 50, 50}}, {RGB(255, 255, 255), {0, 0, 100}},
    };
    for (const auto& c : cases) {
        const HsvColor h = HsvOf(c.color);
        EXPECT_EQ(h.hue, c.hsv.hue) << ColorHex(c.color);
        EXPECT_EQ(h.sat, c.hsv.sat) << ColorHex(c.color);
        EXPECT_EQ(h.val, c.hsv.val) << ColorHex(c.color);
        EXPECT_EQ(ColorOfHsv(c.hsv), c.color) << ColorHex(c.color);
    }
    // Every hue of a full colour comes back from its colour within a degree.
    for (int hue = 0; hue < 360; ++hue)
        EXPECT_LE(std::abs(HsvOf(ColorOfHsv({hue, 100, 100})).hue - hue), 1) << hue;
}
