// The wait cursor for the life of the object, around work a user may wait a second for
// (opening or saving a big photo, stretching it). Objects nest; a message box shown
// meanwhile gets the ordinary cursor back while it is open.
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Whether a wait cursor is up now.
    static bool Shown();
    // For the length of a question: the ordinary cursor, then the wait cursor again.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        bool m_paused;
    };
};
