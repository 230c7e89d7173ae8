// Whatever runs a modal loop, message box or dialog holds a ModalScope while it runs.
// Files the desktop hands over meanwhile (a drop, a second start) are kept, the latest
// request only, and opened in the main window once the last scope has ended.
#pragma once

#include <string>
#include <vector>

class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // True while any scope is held.
    static bool Active();
    // Keeps `paths` to open after the last scope, in place of any kept before.
    static void KeepFiles(std::vector<std::string> paths);
    // What is kept, oldest request replaced; for the runner's state and tests.
    static const std::vector<std::string>& KeptFiles();
};
