#include "platform/qt/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A signal handler may only write to a descriptor; the event loop reads the other end.
int g_pipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(g_pipe[0], &byte, 1);
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
} // namespace

SessionEndWatcher::SessionEndWatcher(std::function<void()> onEnd) : m_onEnd(std::move(onEnd))
{
    if (g_pipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char buffer[64];
            while (read(g_pipe[1], buffer, sizeof buffer) > 0) {
            }
            m_onEnd();
        });
        SetHandler(SIGTERM, OnSignal);
        SetHandler(SIGHUP, OnSignal);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Nobody may be asked while the desktop session ends, so the unattended save
        // runs instead of the questions.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { m_onEnd(); });
    }
}

SessionEndWatcher::~SessionEndWatcher()
{
    if (m_notifier) {
        SetHandler(SIGTERM, SIG_DFL);
        SetHandler(SIGHUP, SIG_DFL);
    }
}
