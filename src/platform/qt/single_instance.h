// One running instance per program file and user. The first start holds a lock file
// and listens on a local socket, both in a folder only the user can enter; a later
// start asks it to raise its window and ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <functional>
#include <memory>
#include <string>

class QLocalSocket;

class SingleInstance {
public:
    // `folder` empty: the user's runtime folder ($XDG_RUNTIME_DIR, else /tmp/daubery-UID).
    explicit SingleInstance(const std::string& exePath, const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a running instance was asked to raise its window: this process should
    // end. False when this process is the first (it then holds the lock), when no
    // running instance answered within `tries` looks `intervalMs` apart, or when no
    // private folder could be had.
    bool HandOverToRunningInstance(int tries = 40, int intervalMs = 250);
    // Answers later starts by calling `raise`; false unless this process holds the lock.
    bool ListenForOtherInstances(std::function<void()> raise);

    // The folder in use, "" when none is safe (not a real folder of ours, or open to others).
    const std::string& Folder() const { return m_folder; }
    // Makes `path` a folder of ours that only we can enter, or refuses it.
    static bool EnsurePrivateFolder(const std::string& path);
    // The lock and socket name for a program file: from a hash of its canonical path.
    static std::string NameFor(const std::string& exePath);

private:
    bool AskToRaise();
    void Serve(QLocalSocket* socket);

    std::string m_folder;
    std::string m_name;
    std::unique_ptr<QLockFile> m_lock;
    bool m_bOwner = false;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_raise;
};
