// The whole program with a fresh documents folder; a dialog command runs with steps
// that act on the open dialog from inside its modal loop.
#pragma once

#include <deque>
#include <functional>

#include "app/files_fixture.h"
#include "platform/framework/dialog.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/framework_state.h"

class DialogsFixture : public FilesFixture {
protected:
    // Runs command `id` with the program started; `steps` run one per modal-loop turn.
    void Command(UINT id, std::initializer_list<std::function<void()>> steps)
    {
        std::deque<std::function<void()>> queue(steps);
        Ws()->SetEventSource([&queue] {
            if (queue.empty())
                return false;
            auto step = std::move(queue.front());
            queue.pop_front();
            step();
            return true;
        });
        Frame()->OnCommand(id, 0);
        Ws()->SetEventSource(nullptr);
        EXPECT_TRUE(queue.empty()) << "the dialog ended before every step ran";
    }
    static CDialog* Dialog() { return HeadlessWindowSystem::OpenDialog(); }
    static std::string Text(UINT id) { return Dialog()->GetDlgItem(id)->GetWindowText(); }
    static void SetText(UINT id, const std::string& text) { Dialog()->GetDlgItem(id)->SetWindowText(text); }
    static UINT FocusId()
    {
        CWnd* f = CWnd::GetFocus();
        return f && f->GetParent() == Dialog() ? f->GetDlgCtrlID() : 0;
    }
    static bool AllSelected(UINT id)
    {
        auto* e = dynamic_cast<CEdit*>(Dialog()->GetDlgItem(id));
        int s = -1, t = -1;
        if (e)
            e->GetSel(s, t);
        return e && s == 0 && t == static_cast<int>(e->GetWindowText().size());
    }
    static void Press(UINT id) { Dialog()->OnCommand(id, 0); }
};
