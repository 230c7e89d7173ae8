// CMyDocManager: the document manager whose file dialog offers BMP, JPEG and PNG
// pictures and preselects the type of the proposed name.
#pragma once

#include "platform/framework/doc_manager.h"

class CMyDocManager : public CDocManager {
public:
    bool DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openDialog,
                          CDocTemplate* tmpl) override;
};
