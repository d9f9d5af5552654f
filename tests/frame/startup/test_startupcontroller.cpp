/*
 * Tests StartupController's order of work and its hand-overs between starts, with a FakeHost in
 * place of the main window. The controller gets the host from a factory and calls it, and the host
 * appends a line for each call to a log shared with the fixture. Order is then checked by
 * comparing lists of strings. Later starts are played by SecondStart over the same socket path,
 * and what they send arrives through the event loop, so tests wait for it with WaitFor.
 */
#include "frame/startup/formsprash.h"
#include "frame/startup/startupcontroller.h"
#include "foundation/folders.h"
#include "platform/ipc/singleinstance.h"
#include "platform/sys/sysenv.h"
#include "tests/frame/startup/startupfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>


namespace {

// A main window that only writes down what it was asked to do.
struct FakeHost : startup::IStartupHost {
    // Kept apart from the host because the controller owns and destroys the host; the shared log
    // can still be read after that.
    struct Log {
        QStringList events;
        bool destroyed = false;
    };
    explicit FakeHost(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    ~FakeHost() override { m_log->destroyed = true; }

    // RunStartupActions calls one of the two callbacks for each action, in order. The prefix tells
    // the first show from a hand-over: "/j3,2" at the start becomes "start jump:3,2", and "/je"
    // handed over becomes "handover jump:e".
    void Record(const QString& what, const QList<startup::StartupAction>& actions)
    {
        startup::RunStartupActions(
            actions,
            [&](const QString& path, bool html) {
                m_log->events << what + (html ? QStringLiteral(" html:") : QStringLiteral(" open:")) + path;
            },
            [&](const startup::JumpTarget& t) {
                m_log->events << what + (t.toEnd ? QStringLiteral(" jump:e")
                                                 : QStringLiteral(" jump:%1,%2").arg(t.line).arg(t.column));
            });
    }
    void FirstShow(const QList<startup::StartupAction>& actions) override
    {
        m_log->events << QStringLiteral("show");
        Record(QStringLiteral("start"), actions);
    }
    void OpenHandOver(const QList<startup::StartupAction>& actions) override
    {
        Record(QStringLiteral("handover"), actions);
    }
    void BringToFront() override { m_log->events << QStringLiteral("front"); }

    std::shared_ptr<Log> m_log;
};

class StartupControllerTest : public StartupFoldersTest {
protected:
    startup::StartupInputs inputs(const QStringList& args) const
    {
        return startupInputs(args, tempPath(QStringLiteral("qc.sock")));
    }

    // The "create" line is written before the host exists, so the log shows that the window is
    // made once the profile is known. The lambda holds this fixture, which outlives the
    // controllers in the tests.
    startup::MainWindowFactory factory()
    {
        return [this](const startup::ProfileChoice& choice) {
            m_log->events << QStringLiteral("create ") + choice.profileName;
            return std::make_unique<FakeHost>(m_log);
        };
    }

    // Hides the base method of the same name, so a test that needs altered inputs has to call the
    // base one by its full name. False means that the start handed its arguments over and must not
    // go on.
    bool SecondStart(const QStringList& args, bool* isFirst = nullptr)
    {
        return StartupFoldersTest::SecondStart(inputs(args), isFirst);
    }

    std::shared_ptr<FakeHost::Log> m_log = std::make_shared<FakeHost::Log>();
};

TEST_F(StartupControllerTest, FirstStartOpensItsDocumentsThenTakesHandOversFromLaterStarts)
{
    startup::StartupController first(inputs({QStringLiteral("/prof"), QStringLiteral("Work"),
                                             QStringLiteral("a.html"), QStringLiteral("/j3,2")}));
    ASSERT_TRUE(first.RunGuard());
    EXPECT_TRUE(first.IsFirstInstance());
    first.ChooseProfileAndSplash();
    EXPECT_TRUE(first.SplashShown());
    ASSERT_NE(first.CreateMainWindow(factory()), nullptr);
    EXPECT_EQ(m_log->events, (QStringList{QStringLiteral("create Work"), QStringLiteral("show"),
                                          QStringLiteral("start open:") + homeDir() + QStringLiteral("/a.html"),
                                          QStringLiteral("start jump:3,2")}));
    EXPECT_TRUE(WaitFor([] { return FormSprash == nullptr; }, 2000)) << "the splash closes at the first idle";
    m_log->events.clear();

    bool secondIsFirst = true;
    // Only the files and the jump travel. The /prof of the later start leaves no trace in the log,
    // and /src shows as "html:" instead of "open:".
    EXPECT_FALSE(SecondStart({QStringLiteral("/prof"), QStringLiteral("Other"), QStringLiteral("/src"),
                              QStringLiteral("b.txt"), QStringLiteral("/je")},
                             &secondIsFirst));
    EXPECT_FALSE(secondIsFirst);
    // Arrival is asynchronous, so the exact list is compared only once all three lines can be
    // there.
    ASSERT_TRUE(WaitFor([&] { return m_log->events.size() >= 3; }, 5000));
    EXPECT_EQ(m_log->events, (QStringList{QStringLiteral("front"),
                                          QStringLiteral("handover html:") + homeDir() + QStringLiteral("/b.txt"),
                                          QStringLiteral("handover jump:e")}));

    m_log->events.clear();
    EXPECT_TRUE(SecondStart({QStringLiteral("/DOUBLE"), QStringLiteral("c.html")}));
    // The condition never holds, so this simply runs the event loop for the whole time. It gives a
    // stray hand-over the chance to arrive before the log is checked for being empty.
    WaitFor([] { return false; }, 100);
    EXPECT_TRUE(m_log->events.isEmpty()) << m_log->events.join(QLatin1Char('|')).toStdString();

    // Shutdown must destroy the host and also give up the role of first instance, or the next
    // start would try to hand over to a program that has ended.
    first.Shutdown();
    EXPECT_TRUE(m_log->destroyed);
    bool nowFirst = false;
    EXPECT_TRUE(SecondStart({}, &nowFirst));
    EXPECT_TRUE(nowFirst);
}

// Hand-overs that come while the first program is still building its window
// wait for it, and come after the command line's own documents.
TEST_F(StartupControllerTest, HandOverBeforeTheWindowExistsWaitsForIt)
{
    startup::StartupController first(inputs({QStringLiteral("a.html")}));
    ASSERT_TRUE(first.RunGuard());
    first.ChooseProfileAndSplash(false);
    EXPECT_FALSE(SecondStart({QStringLiteral("early.html")}));
    // The hand-over has been received but is kept back, as there is no window to take it.
    ASSERT_TRUE(WaitFor([&] { return first.Server()->PendingCount() == 1; }, 5000));
    EXPECT_TRUE(m_log->events.isEmpty());

    first.CreateMainWindow(factory());
    // Only the first three lines are fixed. As they hold the command line's own document, the
    // early file can only come behind it.
    EXPECT_EQ(m_log->events.mid(0, 3),
              (QStringList{QStringLiteral("create alice"), QStringLiteral("show"),
                           QStringLiteral("start open:") + homeDir() + QStringLiteral("/a.html")}));
    EXPECT_TRUE(m_log->events.contains(QStringLiteral("handover open:") + homeDir() + QStringLiteral("/early.html")));
}

// A message shown while the first documents open (a file that cannot be
// opened) runs its own event loop: that is the first idle, and the splash
// window, which stays on top, must not hide the message.
TEST_F(StartupControllerTest, SplashClosesWhenTheFirstShowWaitsForAMessage)
{
    // Looks at FormSprash on both sides of a nested event loop, so the change between the two
    // lines is the work of that loop.
    struct HostWithMessage : FakeHost {
        using FakeHost::FakeHost;
        void FirstShow(const QList<startup::StartupAction>& actions) override
        {
            FakeHost::FirstShow(actions);
            m_log->events << (FormSprash ? QStringLiteral("splash before the message")
                                         : QStringLiteral("no splash before the message"));
            QEventLoop message;
            // Plays the user who dismisses the message: it leaves the loop after a short while,
            // and until then pending events, such as the closing of the splash, are handled.
            QTimer::singleShot(50, &message, &QEventLoop::quit);
            message.exec();
            m_log->events << (FormSprash ? QStringLiteral("splash over the message")
                                         : QStringLiteral("no splash over the message"));
        }
    };
    startup::StartupController first(inputs({QStringLiteral("missing.html")}));
    ASSERT_TRUE(first.RunGuard());
    first.ChooseProfileAndSplash();
    ASSERT_TRUE(first.SplashShown());
    // Uses its own lambda because factory() would build a plain FakeHost.
    first.CreateMainWindow([this](const startup::ProfileChoice&) { return std::make_unique<HostWithMessage>(m_log); });
    EXPECT_TRUE(m_log->events.contains(QStringLiteral("splash before the message")));
    EXPECT_TRUE(m_log->events.contains(QStringLiteral("no splash over the message")));
    EXPECT_EQ(FormSprash, nullptr);
}

TEST_F(StartupControllerTest, CtrlHeldStartsASecondProgram)
{
    startup::StartupController first(inputs({}));
    ASSERT_TRUE(first.RunGuard());
    startup::StartupInputs in = inputs({QStringLiteral("x.html")});
    in.ctrlHeld = true;
    // Called on the base class because the wrapper builds its inputs from arguments alone and
    // would lose ctrlHeld.
    EXPECT_TRUE(StartupFoldersTest::SecondStart(in));
    EXPECT_EQ(first.Server()->PendingCount(), 0);
}

} // namespace
