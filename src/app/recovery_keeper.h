// CRecoveryKeeper: keeps a recovery copy of the picture while it has unsaved changes.
// The copy is made about two seconds of the program's clock after the last change,
// never while a stroke is under way, and removed once the changes are saved or
// discarded and at a normal end. The picture is copied in slices on timer ticks, so
// drawing is never held up for long, and the file is written on a thread of its own,
// with the history; each change after that is appended to it as it happens.
#pragma once

#include <memory>
#include <string>

#include "document/recovery_copy.h"

class CDauberyDoc;
class CWnd;

class CRecoveryKeeper {
public:
    // The quiet time after a change before the copy is made.
    static constexpr unsigned kDelayMs = 2000;
    // Bytes of rows copied per timer tick: a few milliseconds of work.
    static constexpr std::size_t kSliceBytes = std::size_t(2) << 20;
    // Slices given to the writer and not yet written, at most.
    static constexpr std::size_t kSlicesAhead = 2;

    explicit CRecoveryKeeper(CWnd* timerOwner) : m_owner(timerOwner) {}
    // A normal end: the copy goes, unless KeepForNextStart was called.
    ~CRecoveryKeeper();
    CRecoveryKeeper(const CRecoveryKeeper&) = delete;
    CRecoveryKeeper& operator=(const CRecoveryKeeper&) = delete;

    // Called at every idle pass; `busy` while a stroke or drag holds the pointer.
    void OnIdle(CDauberyDoc* doc, bool busy);
    // The keeper's timer (ID_RECOVERY_TIMER) fired.
    void OnTimer(CDauberyDoc* doc, bool busy);
    // Writes the copy now and waits for it; it then outlives this process (a session end).
    void KeepForNextStart(CDauberyDoc* doc);
    // Writes the copy now and waits for it, as after recovering a picture.
    void WriteNow(CDauberyDoc* doc);
    // This process's copy once every write so far is done; empty when there is none.
    std::string CopyOnDisk();

private:
    struct Seen {
        unsigned changes = 0;
        std::string path;
        std::string title;
        bool operator==(const Seen&) const = default;
    };
    // The picture's rows have all gone to the writer: the history follows and ends the copy.
    void Finish(CDauberyDoc* doc);
    void Discard();
    std::string File();

    CWnd* m_owner;
    RecoveryWriter m_writer;
    std::unique_ptr<RecoverySnapshot> m_snapshot;
    std::string m_file;
    Seen m_seen;
    bool m_pending = false;
    bool m_haveCopy = false;
    bool m_wasBusy = false;
    bool m_keep = false;
    // Bytes of the history's records appended since the copy was written whole.
    std::size_t m_appended = 0;
};
