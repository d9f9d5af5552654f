/*
 * Exercises the single-instance guard over real local sockets, first with several servers inside
 * one process and then with separate processes made from this same binary. Each fixture test gets
 * its own temporary directory, whose socket path is what ties the servers and senders together.
 * Within one process the server answers only while its event loop runs, so the tests pump events
 * as they wait. Across processes, settings travel in environment variables, decisions come back as
 * exit codes, and received lines come back through a file in the temporary directory.
 */
#include "platform/ipc/handover.h"
#include "platform/ipc/singleinstance.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <ostream>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// This test binary doubles as the program under test: started with
// QC_IPC_CHILD_ROLE set, it runs one start-up of the guard instead of the
// tests, before the test main sees its arguments.
//   first: claims the socket, records every hand-over in QC_IPC_OUT and ends
//          after QC_IPC_EXPECT of them;
//   start: one program start with the given arguments; the exit code tells
//          what the guard decided.
namespace {

// These values stay clear of 0 and of the codes 3 to 7 that the child uses for its own failures,
// so a test cannot mistake a broken child for a decision of the guard.
constexpr int kExitHandedOver = 10;
constexpr int kExitNotDelivered = 11;
constexpr int kExitFirst = 20;
constexpr int kExitSecondAllowed = 30;

// Reads the arguments from the kernel because the child runs during static initialisation, where
// no argv is at hand. The result leaves out the program name and is empty if the file cannot be
// opened.
QStringList ProcessArguments()
{
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    for (const QByteArray& a : f.readAll().split('\0'))
        args << QString::fromLocal8Bit(a);
    // Each argument ends in a NUL, so the split leaves one empty piece too many: "prog\0a\0" gives
    // prog, a and an empty string. Only that one is removed, which keeps an empty last argument
    // that was really passed.
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args.mid(1);
}

// Returns 3 if the socket is already taken, 4 if the expected hand-overs do not come within 30
// seconds, and 0 after a normal quit. The guard is a local object, so it is gone before the
// process ends.
int RunFirstChild(const QString& server)
{
    const QString out = qEnvironmentVariable("QC_IPC_OUT");
    const int expect = qEnvironmentVariableIntValue("QC_IPC_EXPECT");
    ipc::SingleInstanceServer guard(server);
    if (guard.Claim() != ipc::ClaimResult::First)
        return 3;
    int received = 0;
    QObject::connect(&guard, &ipc::SingleInstanceServer::HandOverReceived,
                     [&](const QStringList& lines) {
                         // Appends, so several hand-overs stay in order in one file. A line of two
                         // dashes closes each: the lines a and b are written as "a\nb\n--\n".
                         QFile f(out);
                         if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                             f.write((lines.join(QLatin1Char('\n')) + QStringLiteral("\n--\n")).toUtf8());
                         if (++received >= expect)
                             QCoreApplication::quit();
                     });
    guard.SetDeliveryEnabled(true);
    // The empty ready file tells the parent that the socket is claimed. It must come after Claim
    // and the connect, or another start could run before this process is able to record it.
    QFile ready(out + QStringLiteral(".ready"));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    QTimer::singleShot(30000, [] { QCoreApplication::exit(4); });
    return QCoreApplication::exec();
}

int RunStartChild(const QString& server)
{
    const QStringList args = ProcessArguments();
    bool allowSecond = false;
    // The switch counts in any letter case and at any position among the arguments.
    for (const QString& a : args)
        allowSecond = allowSecond || a.compare(QLatin1String("/double"), Qt::CaseInsensitive) == 0;
    ipc::SingleInstanceServer guard(server);
    const auto outcome = ipc::RunSingleInstanceGuard(guard, allowSecond, [&] {
        QStringList lines;
        // Anything with a leading slash is taken as a switch and left out, so tests must pass file
        // names in relative form. They are resolved against the child's working directory: a.html
        // started in /tmp/t becomes /tmp/t/a.html.
        for (const QString& a : args)
            if (!a.startsWith(QLatin1Char('/')))
                lines << QDir::current().absoluteFilePath(a);
        return lines;
    });
    switch (outcome) {
    case ipc::GuardOutcome::HandedOver: return kExitHandedOver;
    case ipc::GuardOutcome::NotDelivered: return kExitNotDelivered;
    // Being first counts only if the guard really listens; otherwise the child ends with 5.
    case ipc::GuardOutcome::First: return guard.IsListening() ? kExitFirst : 5;
    case ipc::GuardOutcome::SecondAllowed: return kExitSecondAllowed;
    }
    return 6;
}

// Initialising this constant is what turns the process into a child. Without a role it yields 0
// and the tests run as usual; with one it ends the process here, so the test main is not reached.
// An unknown role ends with 7.
const int childRole = [] {
    const QByteArray role = qgetenv("QC_IPC_CHILD_ROLE");
    if (role.isEmpty())
        return 0;
    // Qt keeps references to argc and argv, so both are declared outside the block and outlive the
    // application object. The block itself makes the application's destructor run before _exit,
    // which would skip it, just as it skips flushing the stdio buffers.
    int argc = 1;
    char name[] = "quorvane-ipc-child";
    char* argv[] = {name, nullptr};
    int rc = 7;
    {
        QCoreApplication app(argc, argv);
        const QString server = qEnvironmentVariable("QC_IPC_SERVER");
        if (role == "first")
            rc = RunFirstChild(server);
        else if (role == "start")
            rc = RunStartChild(server);
    }
    std::fflush(nullptr);
    ::_exit(rc);
}();

// ---- helpers of the tests ---------------------------------------------------

// Leaves a socket file behind as a crashed program would: bound, never
// listened on, closed without removing it.
bool MakeStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The zeroed structure and the copy of at most one byte less than the field keep the path
    // NUL-terminated. A path too long for the field would be cut and bound under another name; the
    // exists check at the end then reports failure.
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok && QFileInfo::exists(path);
}

int FileMode(const QString& path)
{
    // Uses lstat so that a symbolic link is judged itself and not its target. The mask drops the
    // file type and keeps the permission bits; -1 means the path could not be examined.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Sends from another thread while this one keeps the server's event loop
// going (the sender waits for the server's answer).
ipc::SendResult SendWhilePumping(const QString& path, const QStringList& lines)
{
    // The lambda copies path and lines, so the thread does not depend on the caller's variables.
    // Pumping stops after 10 seconds, twice the 5000 given to the sender, and get then waits for
    // the thread's result.
    auto sent = std::async(std::launch::async, [=] { return ipc::SendHandOver(path, lines, 5000); });
    QElapsedTimer clock;
    clock.start();
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready
           && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return sent.get();
}

void Pump(int ms)
{
    // The condition stays false, so the full time passes. Tests use this to give an unwanted event
    // the chance to show up before they check that it did not.
    WaitFor([] { return false; }, ms);
}

// Records the hand-overs a server delivers and announces.
struct Recorder {
    explicit Recorder(ipc::SingleInstanceServer& server)
    {
        // The lambdas hold this, so a recorder must stay where it was built and must still exist
        // whenever its server emits a signal.
        QObject::connect(&server, &ipc::SingleInstanceServer::HandOverReceived,
                         [this](const QStringList& lines) { received << lines; });
        QObject::connect(&server, &ipc::SingleInstanceServer::HandOverArrived, [this] { ++arrived; });
    }
    QList<QStringList> received;
    // Counts announcements, which come even while delivery is held back; received grows only with
    // the actual delivery.
    int arrived = 0;
};

class GuardTest : public ::testing::Test {
protected:
    // Without a valid directory no path below would be usable, so the test body is not run.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString serverPath() const { return m_dir.path() + QStringLiteral("/qc.sock"); }
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_dir;
};

// ---- in one process ---------------------------------------------------------

TEST_F(GuardTest, FirstClaimListensOnAUserOnlySocketAndASecondSeesItRunning)
{
    ipc::SingleInstanceServer first(serverPath());
    ASSERT_EQ(first.Claim(), ipc::ClaimResult::First);
    EXPECT_TRUE(first.IsListening());
    const int mode = FileMode(serverPath());
    ASSERT_GE(mode, 0);
    // Masks the bits of group and others: 0600 leaves 0, while 0660 would leave 060 and fail.
    EXPECT_EQ(mode & 077, 0) << std::oct << mode;

    ipc::SingleInstanceServer second(serverPath());
    EXPECT_EQ(second.Claim(), ipc::ClaimResult::AlreadyRunning);
    EXPECT_FALSE(second.IsListening());
    // The second claim has to find out about the first without disturbing its socket.
    EXPECT_TRUE(first.IsListening());
}

TEST_F(GuardTest, StaleSocketFileIsTakenOver)
{
    ASSERT_TRUE(MakeStaleSocket(serverPath()));
    ipc::SingleInstanceServer server(serverPath());
    EXPECT_EQ(server.Claim(), ipc::ClaimResult::First);
    EXPECT_TRUE(server.IsListening());
}

// A second program started on purpose listens once the first has gone: at
// once when it closes, at the next look when a crash left its socket behind.
TEST_F(GuardTest, ASecondProgramListensWhenTheFirstHasGone)
{
    ipc::SingleInstanceServer second(serverPath());
    int started = 0;
    QObject::connect(&second, &ipc::SingleInstanceServer::ListeningStarted, [&] { ++started; });
    {
        // The inner block sets the lifetime of the first server; its destructor at the closing
        // brace is the event that second is waiting for.
        ipc::SingleInstanceServer first(serverPath());
        ASSERT_EQ(first.Claim(), ipc::ClaimResult::First);
        second.ListenWhenFree(60000);  // only the socket's removal can wake it
        Pump(100);
        EXPECT_FALSE(second.IsListening());
        EXPECT_TRUE(first.IsListening());
    }
    EXPECT_TRUE(WaitFor([&] { return second.IsListening(); }, 5000));
    EXPECT_EQ(started, 1);

    // Frees the path first, because bind fails on a name that already exists.
    second.Close();
    ASSERT_TRUE(MakeStaleSocket(serverPath()));
    ipc::SingleInstanceServer third(serverPath());
    // A leftover file causes no removal to react to, so here the short interval has to do the
    // work, well inside the 5 seconds allowed.
    third.ListenWhenFree(50);
    EXPECT_TRUE(WaitFor([&] { return third.IsListening(); }, 5000));
}

TEST_F(GuardTest, NobodyListeningMeansNoInstance)
{
    EXPECT_EQ(ipc::SendHandOver(serverPath(), {QStringLiteral("/tmp/a.html")}, 500),
              ipc::SendResult::NoInstance);
}

// A program that holds the socket but never answers (hung): the second start
// does not take over its socket and still ends.
TEST_F(GuardTest, RunningProgramThatDoesNotAnswerMakesTheStartEnd)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(serverPath());
    std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // With a listening socket the kernel completes connections by itself, so a sender gets
    // connected although nobody accepts or reads. Only the time limit of 300 passed to the guard
    // below ends the attempt.
    ASSERT_EQ(::listen(fd, 8), 0);

    ipc::SingleInstanceServer second(serverPath());
    EXPECT_EQ(ipc::RunSingleInstanceGuard(second, false, [] { return QStringList{QStringLiteral("/d/a.html")}; }, 300),
              ipc::GuardOutcome::NotDelivered);
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(QFileInfo::exists(serverPath()));
    ::close(fd);
}

TEST_F(GuardTest, HandOversWaitUntilDeliveryIsEnabledAndKeepTheirOrder)
{
    ipc::SingleInstanceServer server(serverPath());
    ASSERT_EQ(server.Claim(), ipc::ClaimResult::First);
    Recorder rec(server);

    ASSERT_EQ(SendWhilePumping(serverPath(), {QStringLiteral("/d/one.html")}), ipc::SendResult::Delivered);
    // An empty list is a hand-over too and counts as one; it arrives as the line None.
    ASSERT_EQ(SendWhilePumping(serverPath(), {}), ipc::SendResult::Delivered);
    ASSERT_TRUE(WaitFor([&] { return server.PendingCount() == 2; }, 5000));
    EXPECT_EQ(int(rec.received.size()), 0);
    EXPECT_EQ(rec.arrived, 2);

    server.SetDeliveryEnabled(true);
    // No events are processed in between, so enabling delivery must hand out both waiting entries
    // before it returns.
    ASSERT_EQ(int(rec.received.size()), 2);
    EXPECT_EQ(rec.received.at(0), QStringList{QStringLiteral("/d/one.html")});
    EXPECT_EQ(rec.received.at(1), QStringList{QStringLiteral("None")});
}

TEST_F(GuardTest, HandOverDuringAModalDialogWaitsUntilItCloses)
{
    ipc::SingleInstanceServer server(serverPath());
    ASSERT_EQ(server.Claim(), ipc::ClaimResult::First);
    // With a retry every 20 ms, the 100 ms pumped below cover about five attempts, all of which
    // must hold back while the dialog is open.
    server.SetRetryInterval(20);
    server.SetDeliveryEnabled(true);
    Recorder rec(server);

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    ASSERT_EQ(SendWhilePumping(serverPath(), {QStringLiteral("/d/while-modal.html")}),
              ipc::SendResult::Delivered);
    ASSERT_TRUE(WaitFor([&] { return server.PendingCount() == 1; }, 5000));
    Pump(100);
    EXPECT_EQ(int(rec.received.size()), 0);

    dialog.close();
    ASSERT_TRUE(WaitFor([&] { return int(rec.received.size()) == 1; }, 5000));
    EXPECT_EQ(rec.received.at(0), QStringList{QStringLiteral("/d/while-modal.html")});
    EXPECT_EQ(server.PendingCount(), 0);
}

TEST_F(GuardTest, ForeignMessagesAreDroppedAndTheServerGoesOn)
{
    ipc::SingleInstanceServer server(serverPath());
    ASSERT_EQ(server.Claim(), ipc::ClaimResult::First);
    server.SetDeliveryEnabled(true);
    Recorder rec(server);

    {
        QLocalSocket junk;
        junk.connectToServer(serverPath());
        ASSERT_TRUE(junk.waitForConnected(2000));
        junk.write("GET / HTTP/1.0\r\n\r\n");
        junk.flush();
        // The client sees the refusal as a disconnect, so this wait also proves that the server
        // dropped the connection.
        ASSERT_TRUE(WaitFor([&] { return junk.state() == QLocalSocket::UnconnectedState; }, 5000));
    }
    {
        QLocalSocket otherKind;
        otherKind.connectToServer(serverPath());
        ASSERT_TRUE(otherKind.waitForConnected(2000));
        // Well formed apart from its kind: 9 characters of path and the CRLF make the 11 bytes,
        // and the closing NUL is added separately.
        otherKind.write(ipc::EncodeMessage(7, QByteArray("/d/x.html\r\n", 11) + '\0'));
        otherKind.flush();
        ASSERT_TRUE(WaitFor([&] { return otherKind.state() == QLocalSocket::UnconnectedState; }, 5000));
    }
    Pump(50);
    EXPECT_EQ(int(rec.received.size()), 0);

    ASSERT_EQ(SendWhilePumping(serverPath(), {QStringLiteral("/d/ok.html")}), ipc::SendResult::Delivered);
    // Exactly one delivery shows both that the server still accepts messages and that the two
    // earlier ones left nothing behind.
    ASSERT_TRUE(WaitFor([&] { return int(rec.received.size()) == 1; }, 5000));
}

// Another user cannot reach the socket file, and even through an opened-up
// file the server takes nothing from another user. Needs root to act as
// another user.
TEST_F(GuardTest, AnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process of another user";
    const QString open = path(QStringLiteral("open"));
    // Mode 0711 on both directories lets other users pass through without listing them, so that
    // the mode of the socket file alone decides the first attempt.
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0711);
    ::chmod(QFile::encodeName(open).constData(), 0711);
    const QString sock = open + QStringLiteral("/qc.sock");

    ipc::SingleInstanceServer server(sock);
    ASSERT_EQ(server.Claim(), ipc::ClaimResult::First);
    server.SetDeliveryEnabled(true);
    Recorder rec(server);

    // Exit codes of the other user's process: 0 refused by the file, 1 the
    // server answered, 2 connected but got no answer.
    auto tryAsNobody = [&]() -> int {
        // Message and path are prepared before the fork, leaving the child little more than system
        // calls. The child leaves through _exit, so it does not run the destructors of the
        // parent's server and temporary directory.
        const QByteArray wire = ipc::EncodeHandOver({QStringLiteral("/etc/shadow")});
        const QByteArray p = QFile::encodeName(sock);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The group has to change first; once the user is no longer root, the process may not
            // change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(9);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                ::_exit(0);
            if (::write(fd, wire.constData(), size_t(wire.size())) < 0)
                ::_exit(2);
            char answer = 0;
            const ssize_t n = ::read(fd, &answer, 1);
            ::_exit(n == 1 && answer == ipc::kAckByte ? 1 : 2);
        }
        int status = 0;
        QElapsedTimer clock;
        clock.start();
        // Polls without blocking because the server lives in this process: a blocking wait would
        // keep it from handling the very connection the child is waiting on.
        while (::waitpid(pid, &status, WNOHANG) == 0 && clock.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(tryAsNobody(), 0);  // the socket file is the user's only

    // Opens the file to everybody, so the second attempt gets past it and only the server's own
    // check of the peer is left to refuse.
    ASSERT_EQ(::chmod(QFile::encodeName(sock).constData(), 0666), 0);
    EXPECT_EQ(tryAsNobody(), 2);  // reached the server, which refused the peer
    Pump(50);
    EXPECT_EQ(rec.arrived, 0);
    EXPECT_EQ(int(rec.received.size()), 0);
    EXPECT_EQ(server.PendingCount(), 0);
}

// ---- real program starts ----------------------------------------------------

class TwoProcessTest : public GuardTest {
protected:
    void TearDown() override
    {
        // The first child may still run if a test stopped early. It is ended and awaited here,
        // while the temporary directory it writes to still exists.
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(5000);
        }
    }

    QProcessEnvironment childEnv(const char* role) const
    {
        // Starts from the inherited environment, so the child keeps the settings the test run
        // itself has, and adds only what selects and configures the role.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QC_IPC_CHILD_ROLE"), QString::fromLatin1(role));
        env.insert(QStringLiteral("QC_IPC_SERVER"), serverPath());
        env.insert(QStringLiteral("QC_IPC_OUT"), path(QStringLiteral("received.txt")));
        return env;
    }

    void startFirst(int expect)
    {
        QProcessEnvironment env = childEnv("first");
        env.insert(QStringLiteral("QC_IPC_EXPECT"), QString::number(expect));
        m_first.setProcessEnvironment(env);
        m_first.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(m_first.waitForStarted(5000));
        // A started process has not necessarily claimed its socket yet, so this waits for the
        // ready file before a test may start a second program.
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(path(QStringLiteral("received.txt.ready"))); }, 10000));
    }

    // One program start with these arguments; answers its exit code.
    int start(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(childEnv("start"));
        // Makes relative arguments resolve inside the temporary directory, which is where the
        // expected paths point.
        p.setWorkingDirectory(m_dir.path());
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForStarted(5000) || !p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished(2000);
            return -1;
        }
        // Negative results are kept apart from exit codes: -1 for a child that did not start or
        // finish in time, -2 for one that crashed.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    QString received() const
    {
        QFile f(path(QStringLiteral("received.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QProcess m_first;
};

TEST_F(TwoProcessTest, SecondStartHandsItsFilesToTheFirstAndEnds)
{
    startFirst(1);
    // The files need not exist, since making a path absolute does not look at the disk. Both names
    // arrive in one hand-over, hence a single closing line of dashes.
    EXPECT_EQ(start({QStringLiteral("a.html"), QStringLiteral("sub/b.txt")}), kExitHandedOver);
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(m_first.exitCode(), 0);
    EXPECT_EQ(received(), m_dir.path() + QStringLiteral("/a.html\n") + m_dir.path()
                              + QStringLiteral("/sub/b.txt\n--\n"));
}

TEST_F(TwoProcessTest, DoubleStartsASecondProgramThatHandsNothingOver)
{
    startFirst(1);
    // The first child ends after one hand-over, so anything sent by this start would use up that
    // one and x.html would appear in the file instead of None. The capitals also check that letter
    // case is ignored.
    EXPECT_EQ(start({QStringLiteral("/DOUBLE"), QStringLiteral("x.html")}), kExitSecondAllowed);
    // Nothing arrived from it: the next hand-over is the first one received.
    EXPECT_EQ(start({}), kExitHandedOver);
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(received(), QStringLiteral("None\n--\n"));
}

TEST_F(TwoProcessTest, StaleSocketFileDoesNotBlockANewStart)
{
    ASSERT_TRUE(MakeStaleSocket(serverPath()));
    // This exit code requires that the child not only was first but was listening on the path of
    // the leftover file.
    EXPECT_EQ(start({QStringLiteral("a.html")}), kExitFirst);
}

TEST_F(TwoProcessTest, AfterTheFirstEndsTheNextStartIsFirstAgain)
{
    startFirst(1);
    EXPECT_EQ(start({}), kExitHandedOver);
    // Waits for the process to be gone; a start made earlier could still find it running and hand
    // over to it.
    ASSERT_TRUE(m_first.waitForFinished(15000));
    EXPECT_EQ(start({}), kExitFirst);
}

} // namespace
