/*
 * Runs MainFormStartupHost against a fake main window and checks what it does at first show, at a
 * hand-over, when brought to the front and when destroyed. The fake window and the hooks write
 * into one shared log, so a single comparison covers the order of calls across both. Jumps leave
 * no log entry; they are read from the caret of the fixture's editor.
 */
#include "foundation/fakemainform.h"
#include "frame/startup/mainformhost.h"
#include "platform/editor/editor.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// The fake window writes every service call into one log, in order.
class LoggingForm : public TFakeMainForm {
public:
    LoggingForm(const QString& folder, QStringList& log) : TFakeMainForm(folder), m_log(log) {}

    // No tab is made: the active editor is given back, so later jumps land in the fixture's
    // m_editor.
    TEditor* NewEditorTab(const QString& path, bool reuse) override
    {
        m_log << QStringLiteral("tab:") + path;
        return GetActiveEditor();
    }
    bool OpenFile(const QString& path, bool html) override
    {
        m_log << (html ? QStringLiteral("html:") : QStringLiteral("open:")) + path;
        return true;
    }
    QWidget* Window() override { return window; }

    // Null unless a test sets it; the form does not own it.
    QWidget* window = nullptr;

private:
    QStringList& m_log;
};

class MainFormHostTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        m_form = std::make_unique<LoggingForm>(profileDir(), m_log);
        std::string text;
        for (int i = 1; i <= 60; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        m_editor.resize(400, 240);
        m_editor.show();
        // Lets the pending show and resize events reach the editor before it gets its text.
        QCoreApplication::processEvents();
        m_editor.SetText(SjisString(text));
        m_form->editors = {&m_editor};
        m_form->documentPaths = {QStringLiteral("(無題)")};
        m_form->activeTab = 0;
    }

    // Each hook logs its name; reopenList also returns two paths, which then have to appear in the
    // log as opened files.
    startup::MainFormStartupHost::Hooks hooks()
    {
        startup::MainFormStartupHost::Hooks h;
        h.show = [this] { m_log << QStringLiteral("show"); };
        h.setActiveTab = [this](int i) { m_log << QStringLiteral("active:%1").arg(i); };
        h.reopenList = [this] {
            m_log << QStringLiteral("reopen");
            return QStringList{QStringLiteral("/last/one.html"), QStringLiteral("/last/two.txt")};
        };
        h.afterCommandLine = [this] { m_log << QStringLiteral("tips"); };
        h.destroy = [this] { m_log << QStringLiteral("destroy"); };
        return h;
    }

    // Members are destroyed in reverse order, so the form goes before the editor it points to and
    // the log it refers to.
    QStringList m_log;
    TEditor m_editor;
    std::unique_ptr<LoggingForm> m_form;
};

TEST_F(MainFormHostTest, FirstShowRunsInTheStartOrder)
{
    startup::MainFormStartupHost host(*m_form, hooks());
    const startup::CommandLine cl = startup::ParseCommandLine(
        {QStringLiteral("a.html"), QStringLiteral("/src"), QStringLiteral("b.txt"), QStringLiteral("/j30,4")},
        QStringLiteral("/w"));
    host.FirstShow(startup::ActionsFromCommandLine(cl));
    // The first tab is made active twice: after the files of the command line and again after the
    // reopened ones. The jump /j30,4 shows below as row 29, column 3.
    EXPECT_EQ(m_log, (QStringList{"show", "tab:(無題)", "open:/w/a.html", "html:/w/b.txt", "active:0", "tips",
                                  "reopen", "open:/last/one.html", "open:/last/two.txt", "active:0"}));
    EXPECT_EQ(m_editor.Row(), 29);
    EXPECT_EQ(m_editor.Col(), 3);
}

TEST_F(MainFormHostTest, HandOverOpensAndJumpsAndTheEndRunsTheSavingSteps)
{
    // The host takes ownership of this object; the QPointer turns null once it is deleted.
    QPointer<QObject> window = new QObject;
    {
        startup::MainFormStartupHost host(*m_form, hooks(), std::unique_ptr<QObject>(window.data()));
        host.OpenHandOver(startup::ActionsFromHandOver({"/d/x.html", "/src", "/d/y.htm", "/je"}));
        EXPECT_EQ(m_log, (QStringList{"open:/d/x.html", "html:/d/y.htm"}));
        EXPECT_EQ(m_editor.Row(), m_editor.RowCount() - 1);
        // Emptied so that the log afterwards holds only what the host's destructor causes.
        m_log.clear();
        EXPECT_FALSE(window.isNull());
    }
    EXPECT_EQ(m_log, QStringList{"destroy"});
    EXPECT_TRUE(window.isNull());
}

TEST_F(MainFormHostTest, JumpWithoutAnEditorDoesNothing)
{
    // Without an editor the jump is skipped, and the file after it must still be opened.
    m_form->editors.clear();
    m_form->activeTab = -1;
    startup::MainFormStartupHost host(*m_form, {});
    host.OpenHandOver(startup::ActionsFromHandOver({"/j5,5", "/d/x.html"}));
    EXPECT_EQ(m_log, QStringList{"open:/d/x.html"});
}

// A hand-over brings back a minimised window in the state it had before:
// a maximised window comes back maximised.
TEST_F(MainFormHostTest, BringToFrontRestoresAMinimisedWindowAsItWas)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QCoreApplication::processEvents();
    m_form->window = &window;
    startup::MainFormStartupHost host(*m_form, {});

    window.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    host.BringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isMaximized());

    // This state drops the maximised flag, so the window must come back normal: restoring takes
    // away the minimised flag and adds nothing.
    window.setWindowState(Qt::WindowMinimized);
    host.BringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.isMaximized());
}

} // namespace
