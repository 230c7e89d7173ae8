// The Resize dialog: the picture's size and both boxes ticked at every opening, the
// other field following while the ratio is kept, the refused values, and what OK does.
#include "dialogs/dialog_test_fixture.h"
#include "ids/daubery_ids.h"
#include "platform/framework/check_box.h"
#include "platform/framework/edit_ctrl.h"

namespace {
// Works the Resize dialog through the headless window system. Each Command call opens the dialog
// and hands it a list of steps to run while it is up, and a step that follows a refused OK finds
// the same dialog still open. The helpers look the dialog and its control up afresh on every call,
// so no pointer outlives an opening. Both tests end on Cancel and expect an unmodified document.
CCheckBox* Box(UINT id)
{
    CDialog* d = HeadlessWindowSystem::OpenDialog();
    return d ? dynamic_cast<CCheckBox*>(d->GetDlgItem(id)) : nullptr;
}
bool Ticked(UINT id)
{
    // A missing control reads as unticked, so the EXPECT_TRUE checks fail instead of reading
    // through null.
    return Box(id) && Box(id)->GetCheck();
}
// As typing does: the dialog hears of the change.
void Type(UINT id, const std::string& text)
{
    CDialog* d = HeadlessWindowSystem::OpenDialog();
    auto* edit = d ? dynamic_cast<CEdit*>(d->GetDlgItem(id)) : nullptr;
    // A failed ASSERT leaves only this helper; the step that called it carries on.
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(text);
}
void Tap(UINT id)
{
    ASSERT_NE(Box(id), nullptr);
    Box(id)->Toggle();
}
} // namespace

TEST_F(DialogsFixture, ResizeKeepsTheAspectRatioAsYouTypeUntilUnticked)
{
    ASSERT_EQ(Run(""), 0);
    // The size is set on the picture itself, and the last check needs that to leave the document
    // unmodified.
    ASSERT_TRUE(Doc()->m_picture.Resize(400, 300, true));
    // The second opening shows that the values and unticked boxes of a cancelled one are not kept.
    for (int opening = 0; opening < 2; ++opening) {
        Command(ID_IMAGE_RESIZE, {[&] {
                    EXPECT_EQ(Dialog()->GetWindowText(), "Resize");
                    EXPECT_EQ(Text(IDC_RESIZE_WIDTH), "400");
                    EXPECT_EQ(Text(IDC_RESIZE_HEIGHT), "300");
                    EXPECT_TRUE(Ticked(IDC_RESIZE_KEEP_ASPECT));
                    EXPECT_TRUE(Ticked(IDC_RESIZE_SMOOTH));
                    EXPECT_EQ(FocusId(), IDC_RESIZE_WIDTH);
                    Type(IDC_RESIZE_WIDTH, "1280");
                    // At 400 x 300, a width of 1280 gives 1280 * 300 / 400 = 960, and a height of
                    // 3 gives 3 * 400 / 300 = 4.
                    EXPECT_EQ(Text(IDC_RESIZE_HEIGHT), "960");
                    Type(IDC_RESIZE_HEIGHT, "3");
                    EXPECT_EQ(Text(IDC_RESIZE_WIDTH), "4");
                    Type(IDC_RESIZE_HEIGHT, "");
                    EXPECT_EQ(Text(IDC_RESIZE_WIDTH), "4") << "nothing to follow";
                    Tap(IDC_RESIZE_KEEP_ASPECT);
                    Tap(IDC_RESIZE_SMOOTH);
                    Type(IDC_RESIZE_WIDTH, "100");
                    // Were the ratio still kept, 100 would put 75 here.
                    EXPECT_EQ(Text(IDC_RESIZE_HEIGHT), "");
                    Press(IDCANCEL);
                }});
    }
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DialogsFixture, ResizeRefusesEmptyAndOutOfRangeFieldsWhereTheyAre)
{
    ASSERT_EQ(Run(""), 0);
    struct Case {
        const char* width;
        const char* height;
        const char* message;
        UINT focus;
    } cases[] = {
        {"", "100", "Please enter an integer.", IDC_RESIZE_WIDTH},
        {"0", "100", "Please enter an integer between 1 and 100000.", IDC_RESIZE_WIDTH},
        {"100", "", "Please enter an integer.", IDC_RESIZE_HEIGHT},
        {"100", "100001", "Please enter an integer between 1 and 100000.", IDC_RESIZE_HEIGHT},
    };
    for (const Case& c : cases) {
        Command(ID_IMAGE_RESIZE, {[&] {
                                      // With the ratio kept, typing the height would overwrite the
                                      // width under test.
                                      Tap(IDC_RESIZE_KEEP_ASPECT);
                                      Type(IDC_RESIZE_WIDTH, c.width);
                                      Type(IDC_RESIZE_HEIGHT, c.height);
                                      Press(IDOK);
                                  },
                                  [&] {
                                      ASSERT_NE(Dialog(), nullptr);
                                      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
                                      EXPECT_EQ(FocusId(), c.focus) << c.width << "/" << c.height;
                                      Press(IDCANCEL);
                                  }});
    }
    EXPECT_FALSE(Doc()->IsModified());
}
