// Every text of every dialog template is drawn whole, inside its control and aligned as
// the template says, at each device pixel ratio: the ink found in the control must be
// exactly the ink of the same text drawn alone by the font engine, at the place the
// control's alignment gives it.
#include "dialogs/about_resources.h"
#include "dialogs/dialog_test_fixture.h"
#include "dialogs/hot_static.h"
#include "ids/daubery_ids.h"
#include "platform/framework/button.h"
#include "platform/framework/list_box.h"
#include "platform/framework/static_text.h"
#include "support/languages.h"

namespace {
struct Ink {
    int count = 0;
    CRect box; // empty when there is none
};

// The pixels of colour `c` inside `area` of `dc`.
Ink InkOf(CDC& dc, const CRect& area, COLORREF c)
{
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (dc.GetPixel(x, y) == c) {
                ++ink.count;
                ink.box =
                    ink.box.IsRectEmpty()
                        ? CRect(x, y, x + 1, y + 1)
                        : CRect(std::min<LONG>(ink.box.left, x), std::min<LONG>(ink.box.top, y),
                                std::max<LONG>(ink.box.right, x + 1), std::max<LONG>(ink.box.bottom, y + 1));
            }
    return ink;
}

// `text` drawn alone at (0, 0) in `font`: its ink and its advance width.
Ink AloneInk(const std::string& text, CFont* font, int* advance)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFOHEADER h = PlainBitmapHeader(2000, 200, 32);
    HBITMAP surface = CreateDIBSection(&h, nullptr, nullptr);
    HGDIOBJ oldBitmap = dc.SelectObject(surface);
    HGDIOBJ oldFont = dc.SelectObject(font->GetSafeHandle());
    CRect all(0, 0, 2000, 200);
    dc.FillSolidRect(&all, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.ExtTextOut(0, 0, 0, nullptr, text);
    *advance = dc.GetTextExtent(text).cx;
    Ink ink = InkOf(dc, all, RGB(0, 0, 0));
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    DeleteObject(surface);
    return ink;
}

struct Case {
    const char* name;
    UINT command;
    UINT templateId;
    CSize screen;
};

const Case kCases[] = {
    {"Attributes", ID_IMAGE_ATTRIBUTES, IDD_ATTRIBUTES, {480, 640}},
    {"Stretch", ID_IMAGE_STRETCH, IDD_STRETCH, {480, 640}},
    {"RotatePortrait", ID_IMAGE_ROTATE, IDD_ROTATE, {480, 640}},
    {"ResizePortrait", ID_IMAGE_RESIZE, IDD_RESIZE, {480, 640}},
    {"ResizeLandscape", ID_IMAGE_RESIZE, IDD_RESIZE, {640, 480}},
    {"RotateLandscape", ID_IMAGE_ROTATE, IDD_ROTATE, {640, 480}},
    {"AboutPortrait", ID_APP_ABOUT, IDD_ABOUTBOX, {480, 640}},
    {"AboutLandscape", ID_APP_ABOUT, IDD_ABOUTBOX_WIDE, {640, 480}},
    {"Font", ID_FONT_INFO, IDD_FONT, {480, 640}},
    {"Mail", ID_FILE_SEND_MAIL, IDD_EMAIL, {480, 640}},
    {"EditColoursPortrait", ID_EDIT_COLORS, IDD_EDIT_COLORS, {480, 640}},
    {"EditColoursLandscape", ID_EDIT_COLORS, IDD_EDIT_COLORS, {640, 480}},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DialogTexts : public DialogsFixture,
                    public ::testing::WithParamInterface<std::tuple<Case, int, std::string>> {
protected:
    void TearDown() override
    {
        SetDialogScale(1);
        DialogsFixture::TearDown();
    }

    // Checks the text controls of the open dialog against template `templateId`, whose
    // items the dialog's children follow in order.
    static void CheckTexts(UINT templateId, int scale, bool translated)
    {
        CDialog* d = Dialog();
        const DialogTemplate* tmpl = FindDialogTemplate(templateId);
        ASSERT_TRUE(d && tmpl);
        const auto& children = d->Children();
        ASSERT_EQ(children.size(), tmpl->items.size());
        Framework::Idle();
        CRect client;
        d->GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(d->GetSurface());
        int checked = 0;
        int inOtherWords = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const DialogItem& item = tmpl->items[i];
            CWnd* ctrl = children[i];
            // A list's entries the dialog names, in the words shown: each whole inside it.
            if (auto* list = dynamic_cast<CListBox*>(ctrl); list && !d->ListEntries(item.id).empty()) {
                CRect inner;
                list->GetClientRect(&inner);
                ASSERT_EQ(list->GetCount(), static_cast<int>(d->ListEntries(item.id).size()));
                for (int k = 0; k < list->GetCount(); ++k) {
                    int advance = 0;
                    AloneInk(list->GetText(k), static_cast<CDialogControl*>(ctrl)->GetFont(), &advance);
                    EXPECT_LE(advance + 2, inner.Width() - 2)
                        << "list entry \"" << list->GetText(k) << "\" is cut";
                }
                ++checked;
            }
            const std::string& text = ctrl->GetWindowText();
            auto* label = dynamic_cast<CStaticText*>(ctrl);
            auto* button = dynamic_cast<CButton*>(ctrl);
            if (text.empty() || !(label || button))
                continue;
            SCOPED_TRACE("control " + std::to_string(item.id) + " \"" + text + "\"");
            inOtherWords += text != item.text;
            auto* link = dynamic_cast<CHotStatic*>(ctrl);
            CFont* font = link ? &link->m_fontUnderline : static_cast<CDialogControl*>(ctrl)->GetFont();
            ASSERT_TRUE(font && font->GetSafeHandle());
            int advance = 0;
            const Ink alone = AloneInk(text, font, &advance);
            ASSERT_GT(alone.count, 0);

            CRect r = ctrl->GetWindowRectInParent();
            CRect inside;
            inside.IntersectRect(r, client);
            EXPECT_EQ(inside, r) << "outside the dialog";
            // The text's room: a button keeps its frame and two bevel lines, each a
            // layout pixel thick.
            CRect room = r;
            if (button)
                room.DeflateRect(3 * scale, 3 * scale);
            const COLORREF inkColour = link ? link->m_crLink : RGB(0, 0, 0);
            const Ink drawn = InkOf(dc, room, inkColour);
            EXPECT_LE(advance, room.Width()) << "the text is wider than its control";
            EXPECT_EQ(drawn.count, alone.count) << "part of the text is missing";
            EXPECT_EQ(drawn.box.Width(), alone.box.Width());

            // Where the alignment puts the text's first pixel column.
            const DWORD align = button ? SS_CENTER : (label->GetStyle() & SS_TYPEMASK);
            EXPECT_EQ(align, button ? SS_CENTER : (item.style & SS_TYPEMASK)) << "style not the template's";
            const int spare = room.Width() - advance;
            const int start = room.left + (align == SS_CENTER ? spare / 2 : align == SS_RIGHT ? spare : 0);
            EXPECT_EQ(drawn.box.left, start + alone.box.left) << "not aligned as the template says";
            ++checked;
        }
        dc.SelectObject(old);
        EXPECT_GT(checked, 0);
        if (translated) {
            EXPECT_GT(inOtherWords, 0) << "nothing is translated";
        }
    }
};
} // namespace

TEST_P(DialogTexts, EveryTextIsWholeInsideItsControlAndAligned)
{
    // Plain names, not structured bindings, which clang 14 cannot capture in a lambda.
    const Case& c = std::get<0>(GetParam());
    const int scale = std::get<1>(GetParam());
    const std::string language = std::get<2>(GetParam());
    SetCatalogueFolder(DAUBERY_LOCALE_FOLDER);
    // A screen of that shape at that scale, where the dialog fits at the scale.
    ASSERT_EQ(Run("", "language " + language + "\nscreen " + std::to_string(c.screen.cx * scale) + " " +
                          std::to_string(c.screen.cy * scale) + "\nstart"),
              0);
    SetDialogScale(scale);
    Command(c.command, {[&] {
                ASSERT_NE(Dialog(), nullptr);
                CheckTexts(c.templateId, scale, language != "C");
                Press(IDCANCEL);
            }});
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTexts,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3),
                                            ::testing::ValuesIn(EveryLanguage())),
                         [](const auto& info) {
                             const std::string& language = std::get<2>(info.param);
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (language == "C" ? std::string() : "_" + language);
                         });

// On a screen too small for a dialog at the UI scale the dialog opens at a smaller scale
// that fits, with its frame; one that fits keeps the scale.
TEST_F(DialogsFixture, ADialogTooLargeForTheScreenAtTheScaleOpensAtOneThatFits)
{
    ASSERT_EQ(Run("", "screen 600 480\nstart"), 0);
    SetDialogScale(2);
    struct Fit {
        const char* name;
        UINT command;
        int scale;
    };
    for (const Fit& f : {Fit{"Attributes", ID_IMAGE_ATTRIBUTES, 2}, Fit{"Font", ID_FONT_INFO, 1},
                         Fit{"About", ID_APP_ABOUT, 1}}) {
        SCOPED_TRACE(f.name);
        Command(f.command, {[&] {
                    ASSERT_NE(Dialog(), nullptr);
                    CRect client;
                    Dialog()->GetClientRect(&client);
                    EXPECT_EQ(Dialog()->Scale(), f.scale);
                    EXPECT_LE(client.Width() + 8 * f.scale, 600);
                    EXPECT_LE(client.Height() + 40 * f.scale, 480);
                    Press(IDCANCEL);
                }});
    }
    SetDialogScale(1);
}
