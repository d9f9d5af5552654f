/*
 * Plays the end of a desktop session against a window with two edited documents. A fake commit
 * object is handed to CommitSessionData, which asks for leave, puts the save questions and then
 * releases or cancels the session. The tests compare the counts kept by the fake, the number of
 * messages, and the files on disk. The last test sends the real signal of the application instead.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "frame/mainwindow/sessionend.h"
#include "tests/foundation/controls/filedialogs/uievents.h"

#include <QSessionManager>

namespace {

// A session manager that gives leave to ask (or not) and records the answer.
class FakeSessionCommit : public ISessionCommit {
public:
    explicit FakeSessionCommit(bool allows) : m_allows(allows) {}
    bool AllowsInteraction() override
    {
        asked = true;
        return m_allows;
    }
    void Release() override { ++released; }
    void Cancel() override { ++cancelled; }

    bool asked = false;
    int released = 0;
    int cancelled = 0;

private:
    bool m_allows;
};

}  // namespace

class SessionEndTest : public MainWindowTest {
protected:
    // The first file takes over the untitled tab, so a is tab 0 and b is tab 1. Typing at the
    // start makes them "1a" and "2b", both unsaved, and clearing messages lets the tests count
    // from zero.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        a = file(QStringLiteral("a.html"), "a");
        b = file(QStringLiteral("b.html"), "b");
        ASSERT_TRUE(window->OpenFile(a, false));
        ASSERT_TRUE(window->OpenFile(b, false));
        uievents::keyClicks(window->GetTabEditor(0), QStringLiteral("1"));
        uievents::keyClicks(window->GetTabEditor(1), QStringLiteral("2"));
        window->show();
        messages.clear();
    }
    QString a, b;
};

// Yes saves the first document before Cancel stops at the second. The session is released once
// even when it is cancelled, and the file already saved stays saved.
TEST_F(SessionEndTest, CancelInTheCloseQuestionCancelsTheLogout)
{
    FakeSessionCommit session(true);
    answers = {QMessageBox::Yes, QMessageBox::Cancel};
    window->CommitSessionData(session);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(session.released, 1);
    EXPECT_EQ(session.cancelled, 1);
    EXPECT_EQ(readAll(a), QByteArray("1a"));  // answered Yes on the way: saved
    EXPECT_TRUE(window->GetTabEditor(1)->Modified());
    EXPECT_TRUE(window->isVisible());
}

// No leaves b on disk as it was, and the answer is remembered: the close that follows adds no
// third message.
TEST_F(SessionEndTest, AnsweredQuestionsLetTheSessionEndWithoutAskingAgain)
{
    FakeSessionCommit session(true);
    answers = {QMessageBox::Yes, QMessageBox::No};
    window->CommitSessionData(session);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(session.released, 1);
    EXPECT_EQ(session.cancelled, 0);
    EXPECT_EQ(readAll(a), QByteArray("1a"));
    EXPECT_EQ(readAll(b), QByteArray("b"));

    // The session then closes the window: nothing is asked twice.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.size(), 2);
}

// The key typed after the commit makes the earlier No outdated, so closing asks once more, 2 + 1 =
// 3 messages.
TEST_F(SessionEndTest, AnEditAfterTheAnswersIsAskedAboutAgainOnClose)
{
    FakeSessionCommit session(true);
    answers = {QMessageBox::No, QMessageBox::No};
    window->CommitSessionData(session);
    ASSERT_EQ(messages.size(), 2);
    uievents::keyClicks(window->GetTabEditor(1), QStringLiteral("3"));
    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.size(), 3);
}

// Without leave there is nothing to release or cancel, and the edits stay unsaved. The later close
// therefore asks, and Cancel at its first question ends it after one message.
TEST_F(SessionEndTest, WithoutLeaveToAskNothingIsAskedOrCancelled)
{
    FakeSessionCommit session(false);
    window->CommitSessionData(session);
    EXPECT_TRUE(session.asked);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(session.released, 0);
    EXPECT_EQ(session.cancelled, 0);
    // The window still asks when it is closed.
    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages.size(), 1);
}

// The application's own commit request reaches the window. This platform's
// session manager gives no leave to ask, so nothing is asked here.
TEST_F(SessionEndTest, TheWindowTakesTheApplicationsCommitRequest)
{
    auto* manager = qApp->findChild<QSessionManager*>();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->allowsInteraction());
    emit qApp->commitDataRequest(*manager);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(window->isVisible());
    // disconnect() returns true only if there was a connection to remove, which shows that the
    // window listens to this signal.
    EXPECT_TRUE(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, window.get(), nullptr));
}
