/*
 * Keeps one running program per user on a local socket and passes the arguments of later starts to
 * it. RunSingleInstanceGuard first tries to claim the socket path; if another program answers
 * there, it sends the lines and waits for the acknowledging byte. The listening side checks the
 * peer's user, reads one message per connection, acknowledges it and queues its lines in
 * m_pending, from where TryDeliver emits them once delivery is enabled and no modal window is
 * open. A program that did not get the path can wait for it with ListenWhenFree.
 */
#include "platform/ipc/singleinstance.h"

#include "platform/ipc/handover.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <memory>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ipc {

namespace {

// A folder of this user that nobody else may enter (and no symbolic link).
bool FolderIsPrivate(const QString& path)
{
    // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR. The mask 077
    // covers the group and other bits: mode 0700 passes, 0750 leaves 050 and is refused.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool ClientPeerOk(const QLocalSocket& socket)
{
    return socket.socketDescriptor() >= 0 && PeerIsSameUser(socket.socketDescriptor());
}

// Idle connections are dropped after this long.
constexpr int kConnectionLifetimeMs = 10000;

} // namespace

QString PerUserRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && FolderIsPrivate(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir::tempPath() + QStringLiteral("/quorvane-creator-")
                        + QString::number(::geteuid());
    // An existing entry is accepted here because the check below decides whether it is a private
    // folder of this user. The empty result travels on through DefaultServerPath: Claim then
    // answers ListenFailed and SendHandOver NoInstance.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return FolderIsPrivate(own) ? own : QString();
}

QString DefaultServerPath()
{
    const QString folder = PerUserRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QLatin1String(kInstanceName);
}

bool PeerIsSameUser(qintptr socketDescriptor)
{
    // The kernel fills in the credentials of the process at the other end, so the answer does not
    // rest on anything the peer sends.
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0
        || len != sizeof cred)
        return false;
    return cred.uid == ::geteuid();
}

// ---- listening side -------------------------------------------------------

SingleInstanceServer::SingleInstanceServer(const QString& serverPath, QObject* parent)
    : QObject(parent), m_path(serverPath)
{
    m_retry.setInterval(200);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SingleInstanceServer::TryDeliver);
}

SingleInstanceServer::~SingleInstanceServer()
{
    Close();
}

ClaimResult SingleInstanceServer::Claim()
{
    return claim(true);
}

ClaimResult SingleInstanceServer::claim(bool waitForLock)
{
    if (IsListening())
        return ClaimResult::First;
    if (m_path.isEmpty())
        return ClaimResult::ListenFailed;

    // Held from the probe until the socket listens. Otherwise two programs starting together could
    // both find nobody, and the second would remove the socket file the first had just made.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A claim at start waits up to five seconds for its turn; the take-over attempts run from the
    // event loop and try once without waiting, since they are repeated anyway.
    const bool locked = lock.tryLock(waitForLock ? 5000 : 0);
    // Another program is claiming this moment: it will answer next time.
    if (!locked && !waitForLock)
        return ClaimResult::AlreadyRunning;

    {
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(1000)) {
            // A listener of another user is not an instance to hand arguments to, so it counts as
            // a failed listen and not as a running program.
            const bool ours = ClientPeerOk(probe);
            probe.abort();
            return ours ? ClaimResult::AlreadyRunning : ClaimResult::ListenFailed;
        }
        // No socket file, or a file with no listener behind it, are the two errors that let the
        // claim go on to remove the file.
        const auto error = probe.error();
        if (error != QLocalSocket::ServerNotFoundError
            && error != QLocalSocket::ConnectionRefusedError) {
            // Something is there that neither answers nor is plainly dead:
            // leave it alone.
            return error == QLocalSocket::SocketTimeoutError ? ClaimResult::AlreadyRunning
                                                             : ClaimResult::ListenFailed;
        }
    }

    // Nobody answers: a socket file left behind is stale.
    QLocalServer::removeServer(m_path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        delete server;
        return ClaimResult::ListenFailed;
    }
    ::chmod(QFile::encodeName(m_path).constData(), 0600);
    // Set after listen has succeeded, so a failed claim leaves no half-made server behind and can
    // be tried again.
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::OnNewConnection);
    if (locked)
        lock.unlock();
    return ClaimResult::First;
}

bool SingleInstanceServer::IsListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstanceServer::ListenWhenFree(int pollMs)
{
    if (IsListening() || m_path.isEmpty())
        return;
    // Made once, so that repeated calls do not connect TryTakeOver twice. The watch reacts quickly
    // when the socket file goes; the timer covers a file that is missing or whose owner ended
    // without removing it.
    if (!m_socketWatch) {
        m_socketWatch = new QFileSystemWatcher(this);
        connect(m_socketWatch, &QFileSystemWatcher::fileChanged, this, &SingleInstanceServer::TryTakeOver);
        connect(&m_takeOver, &QTimer::timeout, this, &SingleInstanceServer::TryTakeOver);
    }
    m_socketWatch->addPath(m_path);
    m_takeOver.start(pollMs);
}

void SingleInstanceServer::TryTakeOver()
{
    if (IsListening())
        return;
    if (claim(false) != ClaimResult::First) {
        // The socket may have been made anew by the program that answered.
        if (m_socketWatch->files().isEmpty())
            m_socketWatch->addPath(m_path);
        return;
    }
    m_takeOver.stop();
    m_socketWatch->removePaths(m_socketWatch->files());
    emit ListeningStarted();
}

void SingleInstanceServer::Close()
{
    m_takeOver.stop();
    if (!m_server)
        return;
    m_server->close();
    // Connections still open are children of the server and go with it; hand-overs already in
    // m_pending stay.
    delete m_server;
    m_server = nullptr;
}

void SingleInstanceServer::SetDeliveryEnabled(bool enabled)
{
    m_deliveryEnabled = enabled;
    if (enabled)
        TryDeliver();
}

void SingleInstanceServer::SetModalCheck(std::function<bool()> check)
{
    m_modalCheck = std::move(check);
}

void SingleInstanceServer::SetRetryInterval(int ms)
{
    m_retry.setInterval(ms);
}

bool SingleInstanceServer::ModalOpen() const
{
    if (m_modalCheck)
        return m_modalCheck();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QApplication::activeModalWidget() != nullptr;
    return false;
}

void SingleInstanceServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied here.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Shared by the copies of the handler below, it keeps the partial message between
        // readyRead signals and is freed with the connection.
        auto reader = std::make_shared<MessageReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            if (reader->CurrentStatus() != MessageReader::Status::NeedMore)
                return;
            switch (reader->Feed(socket->readAll())) {
            case MessageReader::Status::NeedMore:
                return;
            case MessageReader::Status::Invalid:
                socket->abort();
                socket->deleteLater();
                return;
            case MessageReader::Status::Complete:
                // The byte tells the sender that the message was read whole, not that it was
                // delivered: the lines may still wait for a modal window to close, and a message
                // of an unknown kind is acknowledged and then dropped by TakeMessage.
                socket->write(QByteArray(1, kAckByte));
                socket->flush();
                socket->disconnectFromServer();
                // Delivered from the event loop, not from inside the socket's
                // signal: a receiver may open a dialog and the socket may go.
                QMetaObject::invokeMethod(
                    this,
                    [this, kind = reader->Kind(), payload = reader->Payload()] {
                        TakeMessage(kind, payload);
                    },
                    Qt::QueuedConnection);
                return;
            }
        });
        // Counted from acceptance; arriving data does not extend it. With the socket as context,
        // the timer does nothing once the socket is gone.
        QTimer::singleShot(kConnectionLifetimeMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void SingleInstanceServer::TakeMessage(quint32 kind, const QByteArray& payload)
{
    if (kind != kHandOverKind)
        return;
    m_pending.append(ParseHandOverText(payload));
    emit HandOverArrived();
    TryDeliver();
}

void SingleInstanceServer::TryDeliver()
{
    if (!m_deliveryEnabled || m_pending.isEmpty())
        return;
    // A receiver that runs its own event loop can bring control back here while the loop below is
    // still inside emit. The nested call leaves the queue alone and tries later, which keeps the
    // hand-overs in order and one at a time.
    if (m_delivering) {
        m_retry.start();
        return;
    }
    m_delivering = true;
    while (!m_pending.isEmpty()) {
        // Asked before each hand-over, because the receiver of the previous one may have left a
        // modal window open. What remains is kept for the retry timer.
        if (ModalOpen()) {
            m_retry.start();
            break;
        }
        const QStringList lines = m_pending.takeFirst();
        emit HandOverReceived(lines);
    }
    m_delivering = false;
}

// ---- sending side ---------------------------------------------------------

SendResult SendHandOver(const QString& serverPath, const QStringList& lines, int timeoutMs)
{
    if (serverPath.isEmpty())
        return SendResult::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(serverPath);
    if (!socket.waitForConnected(timeoutMs))
        return SendResult::NoInstance;
    if (!ClientPeerOk(socket)) {
        socket.abort();
        return SendResult::NotAccepted;
    }
    socket.write(EncodeHandOver(lines));
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0) {
        // The wait gets what is left of the timeout: 1000 ms with 400 gone leaves 600. The lower
        // bound of 1 keeps an overrun from becoming negative, as -1 would mean waiting without
        // end.
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
            return SendResult::NotAccepted;
    }
    // Connecting, writing and waiting for the answer have a timeout each, so the call can take
    // about three times timeoutMs.
    clock.restart();
    while (clock.elapsed() < timeoutMs) {
        // Bytes that have already arrived are read first, since waitForReadyRead waits for new
        // ones.
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
            break;
        if (socket.read(1) == QByteArray(1, kAckByte))
            return SendResult::Delivered;
    }
    return SendResult::NotAccepted;
}

GuardOutcome RunSingleInstanceGuard(SingleInstanceServer& server, bool allowSecond,
                                    const std::function<QStringList()>& handOverLines,
                                    int timeoutMs)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (server.Claim()) {
        case ClaimResult::First:
        case ClaimResult::ListenFailed:
            // A failed listen also counts as first: the program starts, though later starts cannot
            // reach it.
            return GuardOutcome::First;
        case ClaimResult::AlreadyRunning:
            break;
        }
        if (allowSecond)
            return GuardOutcome::SecondAllowed;
        // The lines are asked for here, when they are about to be sent, and again on a second
        // attempt. Without a callback an empty list is sent.
        switch (SendHandOver(server.ServerPath(), handOverLines ? handOverLines() : QStringList(),
                             timeoutMs)) {
        case SendResult::Delivered:
            return GuardOutcome::HandedOver;
        case SendResult::NotAccepted:
            return GuardOutcome::NotDelivered;
        case SendResult::NoInstance:
            break;  // it ended in between: try to become the first
        }
    }
    // Reached when both attempts found a program while claiming but none while sending.
    return GuardOutcome::NotDelivered;
}

} // namespace ipc
