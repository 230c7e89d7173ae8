/*
 * Decides whether this process is the first one for its program file, and passes a later start's
 * request to that first one. The constructor settles the folder and the shared name;
 * HandOverToRunningInstance then either wins the lock or, through AskToRaise, sends its lines over
 * the socket and waits for the verdict. Only the lock's winner can go on to
 * ListenForOtherInstances, whose server gives its connections to Serve, which reads the same lines
 * and answers once the handler has run. Serve works from the event loop, while the asking side
 * blocks within a deadline.
 */
#include "platform/qt/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The variable alone is not enough: its folder must pass the same check as the one under /tmp,
    // which is tried next. An empty result makes HandOverToRunningInstance give up before it
    // touches a lock.
    if (runtime && *runtime && SingleInstance::EnsurePrivateFolder(runtime))
        return runtime;
    std::string own = "/tmp/daubery-" + std::to_string(geteuid());
    return SingleInstance::EnsurePrivateFolder(own) ? own : std::string();
}

bool PeerIsSameUser(qintptr fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == geteuid();
}
} // namespace

// A given folder that fails the check is not replaced by the default one; m_folder then stays
// empty.
SingleInstance::SingleInstance(const std::string& exePath, const std::string& folder)
    : m_folder(folder.empty() ? DefaultFolder() : (EnsurePrivateFolder(folder) ? folder : std::string())),
      m_name(NameFor(exePath))
{
}

SingleInstance::~SingleInstance()
{
    // The server goes first, while the lock is still held: closing it removes the socket file,
    // which after the unlock could already be a successor's.
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        close(m_lockFd);
}

bool SingleInstance::EnsurePrivateFolder(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat: a symbolic link planted by someone else is not our folder.
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Mode 0755 shares 055 with 077 and is narrowed to 0700; a folder already at 0700 is left
    // alone.
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string SingleInstance::NameFor(const std::string& exePath)
{
    std::error_code ec;
    // Links are resolved, so two routes to one program give one name. On an error the path is
    // hashed as given.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(exePath, ec);
    std::string key = ec ? exePath : canonical.string();
    QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256);
    // Taking 16 of the 64 hex digits keeps the name short, as a Unix socket path has room for only
    // about 108 bytes.
    return "daubery-" + hash.toHex().left(16).toStdString();
}

bool SingleInstance::TryLock()
{
    if (m_lockFd < 0) {
        const std::string path = m_folder + "/" + m_name + ".lock";
        // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding
        // the lock after this process has ended. The descriptor stays open when flock fails, so a
        // retry only repeats flock.
        m_lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_lockFd < 0)
            return false;
    }
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Only for whoever looks: the lock itself is what counts.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string content = std::to_string(getpid()) + "\ndaubery\n" + host + "\n";
    if (ftruncate(m_lockFd, 0) == 0 && pwrite(m_lockFd, content.data(), content.size(), 0) < 0) {
        // The content is a courtesy; the lock is held all the same.
    }
    return true;
}

bool SingleInstance::HandOverToRunningInstance(int tries, int intervalMs)
{
    m_bUnanswered = false;
    m_bRefused = false;
    if (m_folder.empty())
        return false;
    // A running instance that is still starting gets a moment to answer, never more.
    QDeadlineTimer deadline(1000);
    // The lock is tried before each question, so when its holder ends meanwhile, this process
    // becomes the owner. Each question gets what is left of the second: after 400 ms, at most 600.
    for (int i = 0; i < tries; ++i) {
        if (TryLock()) {
            m_bOwner = true;
            return false;
        }
        if (deadline.hasExpired())
            break;
        const int answer = AskToRaise(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        if (answer >= 0) {
            m_bRefused = answer == 0;
            return true;
        }
        if (i + 1 < tries && !deadline.hasExpired())
            QThread::msleep(
                static_cast<unsigned long>(std::min<qint64>(intervalMs, deadline.remainingTime())));
    }
    m_bUnanswered = true;
    return false;
}

int SingleInstance::AskToRaise(int timeoutMs)
{
    // Connecting, writing and reading share this one deadline, so slow steps cannot add up to
    // several timeouts.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_folder + "/" + m_name + ".sock"));
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return -1;
    // One line each: the token, the files (hex, so any byte of a name passes), then the
    // request itself.
    QByteArray message;
    if (!m_request.activationToken.empty())
        message += "token " + QByteArray::fromStdString(m_request.activationToken).toHex() + "\n";
    for (const std::string& file : m_request.files)
        message += "open " + QByteArray::fromStdString(file).toHex() + "\n";
    message += "raise\n";
    socket.write(message);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return -1;
    QByteArray reply;
    // The reply may come in pieces, so reading goes on to the newline. A closed connection or the
    // deadline ends it, and an incomplete reply counts as no answer.
    while (!reply.contains('\n') && !deadline.hasExpired() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        reply += socket.readAll();
    if (reply.startsWith("ok\n"))
        return 1;
    return reply.startsWith("refused\n") ? 0 : -1;
}

bool SingleInstance::ListenForOtherInstances(std::function<void()> raise)
{
    // The lambda's HandOver parameter selects the other overload, so this does not call itself.
    // Requests count as taken even when `raise` is empty.
    return ListenForOtherInstances([raise = std::move(raise)](const HandOver&) {
        if (raise)
            raise();
        return true;
    });
}

bool SingleInstance::ListenForOtherInstances(std::function<bool(const HandOver&)> handle)
{
    // Only HandOverToRunningInstance sets m_bOwner, so that call has to come first.
    if (!m_bOwner)
        return false;
    m_handle = std::move(handle);
    QString path = QString::fromStdString(m_folder + "/" + m_name + ".sock");
    // We hold the lock, so a socket file left here belongs to an instance that died.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            Serve(socket);
    });
    return true;
}

void SingleInstance::Serve(QLocalSocket* socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A caller that says nothing useful is dropped, and so is one that says too much.
    QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
    // The lines may arrive over several readyRead signals; this shared request collects them until
    // "raise" comes.
    auto request = std::make_shared<HandOver>();
    auto handle = [this, socket, request] {
        constexpr qint64 kMaxLine = 16 * 1024;
        while (socket->canReadLine()) {
            QByteArray line = socket->readLine(kMaxLine + 1).trimmed();
            if (line == "raise") {
                // Answered only after the request is taken or refused: a later start
                // must not say it worked when nothing will open its picture.
                const bool taken = !m_handle || m_handle(*request);
                socket->write(taken ? "ok\n" : "refused\n");
                socket->flush();
                socket->disconnectFromServer();
                return;
            }
            // A second token, a seventeenth file or an unknown line ends in the else branch, which
            // drops the connection.
            if (line.startsWith("token ") && request->activationToken.empty()) {
                request->activationToken = QByteArray::fromHex(line.mid(6)).toStdString();
            } else if (line.startsWith("open ") && request->files.size() < 16) {
                std::string file = QByteArray::fromHex(line.mid(5)).toStdString();
                if (!file.empty() && file[0] == '/' && file.find('\0') == std::string::npos)
                    request->files.push_back(file);
            } else {
                socket->abort();
                return;
            }
        }
        // What remains here has no newline yet. A path of 4096 bytes makes a line of 5 + 8192 + 1
        // = 8198 bytes, well within the limit.
        if (socket->bytesAvailable() > kMaxLine)
            socket->abort();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, handle);
    // Bytes that came before the connect above may raise no further signal, so they are read now.
    handle();
}
