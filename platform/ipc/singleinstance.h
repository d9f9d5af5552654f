#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;

// The single-instance guard: the first program of a user listens on a local
// socket; a later start of the same user connects, hands over its arguments
// and ends. The socket lies in a folder only its user can enter (the
// per-user runtime folder, or a private folder in the temporary folder whose
// name holds the user id), the socket file itself is user-only, and both ends
// check that the other side runs as the same user before anything is sent or
// taken.
namespace ipc {

// The per-user folder that holds the socket: $XDG_RUNTIME_DIR when it is a
// private folder of this user, else <temp>/quorvane-creator-<uid> (created
// private). Empty when no such folder can be had.
QString PerUserRuntimeFolder();

// <per-user folder>/TORVISK SOFTWARE Quorvane Creator; empty when there is no
// per-user folder.
QString DefaultServerPath();

// Whether the process at the other end of a connected local socket runs as
// the same (effective) user as this one.
bool PeerIsSameUser(qintptr socketDescriptor);

enum class ClaimResult {
    First,           // nobody else runs: this program now listens
    AlreadyRunning,  // a program of this user answers on the socket
    ListenFailed,    // nobody answers, but the socket could not be set up
};

enum class SendResult {
    Delivered,    // the running program took the arguments
    NoInstance,   // nobody listens
    NotAccepted,  // connected, but no answer in time or a foreign peer
};

// The listening side. Hand-overs that arrive before delivery is enabled or
// while a modal dialog is open are queued and delivered, in order, once
// delivery is enabled and no modal dialog is open.
class SingleInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceServer(const QString& serverPath = DefaultServerPath(),
                                  QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    QString ServerPath() const { return m_path; }

    // Looks whether a program of this user already listens; when nobody
    // answers, a stale socket file (left by a crash) is removed and this
    // object starts listening. A lock file beside the socket keeps two
    // programs starting at the same moment from both taking it over.
    ClaimResult Claim();
    bool IsListening() const;
    // A program started beside the running one (asked for a second one):
    // it takes the socket over as soon as the running program has gone (its
    // socket removed, or left behind by a crash), so that later starts hand
    // over to this one. Looks at once when the socket file goes, and every
    // pollMs besides.
    void ListenWhenFree(int pollMs = 1000);
    // Stops listening and removes the socket file.
    void Close();

    // Off at first, so that nothing is delivered before the main window can
    // take it.
    void SetDeliveryEnabled(bool enabled);
    bool DeliveryEnabled() const { return m_deliveryEnabled; }
    int PendingCount() const { return int(m_pending.size()); }

    // Replaces the test for an open modal dialog (default: a widget
    // application's active modal widget). For tests.
    void SetModalCheck(std::function<bool()> check);
    // How often a queued hand-over looks again whether the dialog closed.
    void SetRetryInterval(int ms);

signals:
    // A hand-over arrived (also while it is still queued): the running
    // program may come to the front at once.
    void HandOverArrived();
    // Listening began after ListenWhenFree.
    void ListeningStarted();
    // The lines of a hand-over of arguments, delivered on the UI thread.
    void HandOverReceived(const QStringList& lines);

private:
    ClaimResult claim(bool waitForLock);
    void TryTakeOver();
    void OnNewConnection();
    void TakeMessage(quint32 kind, const QByteArray& payload);
    void TryDeliver();
    bool ModalOpen() const;

    QString m_path;
    QLocalServer* m_server = nullptr;
    QList<QStringList> m_pending;
    QTimer m_retry;
    QTimer m_takeOver;
    QFileSystemWatcher* m_socketWatch = nullptr;
    bool m_deliveryEnabled = false;
    bool m_delivering = false;
    std::function<bool()> m_modalCheck;
};

// Hands the lines to the program listening on serverPath and waits for its
// answer (at most timeoutMs for connecting and again for the answer).
SendResult SendHandOver(const QString& serverPath, const QStringList& lines, int timeoutMs = 5000);

enum class GuardOutcome {
    First,          // go on starting; server listens (when it could)
    SecondAllowed,  // another program runs, but a second one was asked for
    HandedOver,     // the arguments went to the running program: end now
    NotDelivered,   // a running program did not take them: end all the same
};

// The start-up guard: claims the socket; when a program already runs and no
// second one is allowed, hands handOverLines() to it. When the running
// program goes away in between, the claim is tried once more.
GuardOutcome RunSingleInstanceGuard(SingleInstanceServer& server, bool allowSecond,
                                    const std::function<QStringList()>& handOverLines,
                                    int timeoutMs = 5000);

} // namespace ipc
