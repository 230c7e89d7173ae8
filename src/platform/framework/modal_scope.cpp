#include "platform/framework/modal_scope.h"

#include "platform/framework/app.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/window_system.h"

ModalScope::ModalScope()
{
    ++FrameworkState::Get().modalDepth;
}

ModalScope::~ModalScope()
{
    FrameworkState& st = FrameworkState::Get();
    if (--st.modalDepth > 0 || st.filesAfterModal.empty())
        return;
    // Posted, not opened here: the code that asked is still on the stack (a save
    // question inside an open, say) and must finish first.
    st.Post([] {
        FrameworkState& s = FrameworkState::Get();
        std::vector<std::string> files = std::move(s.filesAfterModal);
        s.filesAfterModal.clear();
        if (!files.empty())
            Framework::DeliverOpenFiles(AfxGetMainWnd(), files);
    });
}

bool ModalScope::Active()
{
    return FrameworkState::Get().modalDepth > 0;
}

void ModalScope::KeepFiles(std::vector<std::string> paths)
{
    FrameworkState::Get().filesAfterModal = std::move(paths);
}

const std::vector<std::string>& ModalScope::KeptFiles()
{
    return FrameworkState::Get().filesAfterModal;
}
