#include "platform/ipc/singleinstance.h"
#include "tests/frame/startup/startupfixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

// Program starts in processes of their own: this test binary, run with
// QC_INSTANCE_DIR set, is one start of the program up to its message loop
// (the start-up controller with a window that writes down what it opens).
namespace {

constexpr const char* kInstanceDir = "QC_INSTANCE_DIR";

void AppendLine(const QString& path, const QString& line)
{
    QFile f(path);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

// The window of an instance: each document it is asked to open goes into the
// log; a document named "quit" ends the program.
struct LoggingHost : startup::IStartupHost {
    LoggingHost(QString log, QEventLoop& loop) : m_log(std::move(log)), m_loop(loop) {}
    void Open(const QList<startup::StartupAction>& actions)
    {
        startup::RunStartupActions(
            actions,
            [this](const QString& path, bool) {
                AppendLine(m_log, QStringLiteral("open:") + path);
                if (path.endsWith(QStringLiteral("/quit")))
                    m_loop.quit();
            },
            {});
    }
    void FirstShow(const QList<startup::StartupAction>& actions) override { Open(actions); }
    void OpenHandOver(const QList<startup::StartupAction>& actions) override { Open(actions); }
    void BringToFront() override {}

    QString m_log;
    QEventLoop& m_loop;
};

TEST(StartupInstanceProcess, RunsAsOneStartOfTheProgram)
{
    const QString dir = qEnvironmentVariable(kInstanceDir);
    if (dir.isEmpty())
        GTEST_SKIP() << "started by the tests with several program starts";
    const QString log = dir + QStringLiteral("/") + qEnvironmentVariable("QC_INSTANCE_NAME") + QStringLiteral(".log");
    startup::StartupInputs in;
    in.arguments = qEnvironmentVariable("QC_INSTANCE_ARGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    in.startFolder = dir;
    in.programFolder = dir + QStringLiteral("/program");
    in.loginName = QStringLiteral("alice");
    in.serverPath = dir + QStringLiteral("/qc.sock");
    startup::StartupController controller(in);
    if (!controller.RunGuard()) {
        AppendLine(log, QStringLiteral("handed over"));
        return;
    }
    QObject::connect(controller.Server(), &ipc::SingleInstanceServer::ListeningStarted,
                     [&] { AppendLine(log, QStringLiteral("listening")); });
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // never left behind
    controller.ChooseProfileAndSplash(false);
    controller.CreateMainWindow(
        [&](const startup::ProfileChoice&) { return std::make_unique<LoggingHost>(log, loop); });
    AppendLine(log, controller.IsFirstInstance() ? QStringLiteral("running first") : QStringLiteral("running second"));
    loop.exec();
    controller.Shutdown();
}

class DoubleInstanceTest : public StartupFoldersTest {
protected:
    void TearDown() override
    {
        for (auto& p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        StartupFoldersTest::TearDown();
    }

    // A program start in a process of its own.
    QProcess* Start(const QString& name, const QString& args)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kInstanceDir), tempPath(QString()));
        env.insert(QStringLiteral("QC_INSTANCE_NAME"), name);
        env.insert(QStringLiteral("QC_INSTANCE_ARGS"), args);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=StartupInstanceProcess.*")});
        m_processes.push_back(std::move(p));
        return m_processes.back().get();
    }
    QStringList Log(const QString& name) const
    {
        return QString::fromUtf8(readAll(tempPath(name + QStringLiteral(".log")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A later start of the program in this process, up to its guard.
    bool LaterStart(const QString& file)
    {
        startup::StartupInputs in = startupInputs({file}, tempPath(QStringLiteral("qc.sock")));
        in.startFolder = tempPath(QString());
        return SecondStart(in);
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// A program started with /double beside the running one takes its place when
// it ends: the starts after that hand their files to it.
TEST_F(DoubleInstanceTest, TheDoubleStartTakesOverWhenTheFirstProgramEnds)
{
    QProcess* first = Start(QStringLiteral("first"), QString());
    ASSERT_TRUE(WaitFor([&] { return Log(QStringLiteral("first")).contains(QStringLiteral("running first")); }, 15000));
    QProcess* second = Start(QStringLiteral("second"), QStringLiteral("/double"));
    ASSERT_TRUE(WaitFor([&] { return Log(QStringLiteral("second")).contains(QStringLiteral("running second")); }, 15000));

    // While the first runs, it gets the files.
    EXPECT_FALSE(LaterStart(QStringLiteral("a.html")));
    EXPECT_TRUE(WaitFor([&] { return Log(QStringLiteral("first")).contains(QStringLiteral("open:") + tempPath(QStringLiteral("a.html"))); }, 5000));

    EXPECT_FALSE(LaterStart(QStringLiteral("quit")));
    ASSERT_TRUE(WaitFor([&] { return first->state() == QProcess::NotRunning; }, 15000));
    ASSERT_TRUE(WaitFor([&] { return Log(QStringLiteral("second")).contains(QStringLiteral("listening")); }, 10000));

    EXPECT_FALSE(LaterStart(QStringLiteral("b.html")));
    EXPECT_TRUE(WaitFor([&] { return Log(QStringLiteral("second")).contains(QStringLiteral("open:") + tempPath(QStringLiteral("b.html"))); }, 5000));
    EXPECT_FALSE(Log(QStringLiteral("first")).contains(QStringLiteral("open:") + tempPath(QStringLiteral("b.html"))));

    EXPECT_FALSE(LaterStart(QStringLiteral("quit")));
    EXPECT_TRUE(WaitFor([&] { return second->state() == QProcess::NotRunning; }, 15000));
}

} // namespace
