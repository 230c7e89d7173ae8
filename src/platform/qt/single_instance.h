// One running instance per program file and user. The first start holds a lock file
// and listens on a local socket, both in a folder only the user can enter; a later
// start asks it to raise its window and ends. The lock is the kernel's lock on the
// open file, so it ends with its process: whatever a crashed instance left in the
// file, the next start takes it over at once.
#pragma once

#include <QLocalServer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalSocket;

// What a later start hands to the running instance: the picture to open (an absolute
// path) and the desktop's activation token, either possibly empty.
struct HandOver {
    std::vector<std::string> files;
    std::string activationToken;
};

class SingleInstance {
public:
    // `folder` empty: the user's runtime folder ($XDG_RUNTIME_DIR, else /tmp/daubery-UID).
    explicit SingleInstance(const std::string& exePath, const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a running instance answered: this process should end. False when this
    // process is the first (it then holds the lock), when the running instance did not
    // answer within `tries` looks `intervalMs` apart (never longer than a second in
    // all), or when no private folder could be had.
    bool HandOverToRunningInstance(int tries = 8, int intervalMs = 125);
    // After a true HandOverToRunningInstance: the running instance answered that it
    // could not take the request (it is ending), so nothing was opened.
    bool HandOverRefused() const { return m_bRefused; }
    // What HandOverToRunningInstance passes on; nothing unless set.
    void SetHandOver(HandOver request) { m_request = std::move(request); }
    // After HandOverToRunningInstance: another instance holds the lock but gave no
    // answer, so this one runs beside it.
    bool OtherInstanceUnanswered() const { return m_bUnanswered; }
    // Answers later starts by calling `raise`; false unless this process holds the lock.
    bool ListenForOtherInstances(std::function<void()> raise);
    // The same, with what the later start handed over; `handle` says whether it took
    // it, and the later start is told so.
    bool ListenForOtherInstances(std::function<bool(const HandOver&)> handle);

    // The folder in use, "" when none is safe (not a real folder of ours, or open to others).
    const std::string& Folder() const { return m_folder; }
    // Makes `path` a folder of ours that only we can enter, or refuses it.
    static bool EnsurePrivateFolder(const std::string& path);
    // The lock and socket name for a program file: from a hash of its canonical path.
    static std::string NameFor(const std::string& exePath);

private:
    bool TryLock();
    // 1: taken, 0: refused, -1: no answer.
    int AskToRaise(int timeoutMs);
    void Serve(QLocalSocket* socket);

    std::string m_folder;
    std::string m_name;
    int m_lockFd = -1;
    bool m_bOwner = false;
    bool m_bUnanswered = false;
    bool m_bRefused = false;
    std::unique_ptr<QLocalServer> m_server;
    std::function<bool(const HandOver&)> m_handle;
    HandOver m_request;
};
