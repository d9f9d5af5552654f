/*
 * Runs StartupController against the real main window and checks the result from outside: what the
 * splash has painted, which files the profile holds and which documents are open. Each test
 * follows the same path, RunGuard, then ChooseProfileAndSplash, then CreateMainWindow with
 * CreateMainWindowHost, because each step builds on the one before. The settings files are written
 * before that path begins. Options, extension colours and shared ini state are global, so the
 * fixture resets them around each test.
 */
#include "foundation/editoropts/editoroptions.h"
#include "foundation/folders.h"
#include "foundation/inifile.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "frame/app/mainwindowhost.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/ui/messagebox.h"
#include "tests/frame/startup/startupfixture.h"

#include <QFile>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

// The program's own start-up road: the controller with the main window and
// all its parts, as main() runs them.
namespace {

class MainWindowStartTest : public StartupFoldersTest {
protected:
    // LumoOption and EditorExtColors are saved and then set to defaults, so that a value seen
    // later in a test can only have come from its own ini files. The responder answers Ok, so no
    // message box waits for a user.
    void SetUp() override
    {
        StartupFoldersTest::SetUp();
        TMemIniFile::ForgetShared();
        m_options = LumoOption;
        LumoOption = TLumoOption::Defaults();
        m_colours = EditorExtColors;
        EditorExtColors = {};
        m_messages = std::make_unique<ui::ScopedMessageResponder>(QMessageBox::Ok);
    }
    // The responder goes first and the base folders last, in the reverse of SetUp. Shared ini
    // state is dropped while the folders it came from still exist.
    void TearDown() override
    {
        m_messages.reset();
        LumoOption = m_options;
        EditorExtColors = m_colours;
        TMemIniFile::ForgetShared();
        StartupFoldersTest::TearDown();
    }

    startup::StartupInputs inputs(const QStringList& args) const
    {
        return startupInputs(args, tempPath(QStringLiteral("qc.sock")));
    }
    // The profile of the login name "alice" beside the program.
    QString profile() const { return programDir() + QStringLiteral("/Profiles/alice/"); }
    // Null when there is no main form or it is of another class, so tests that keep the pointer
    // assert it before use.
    static TFormVandrelMain* window() { return dynamic_cast<TFormVandrelMain*>(MainForm()); }
    // A file that cannot be opened counts as one without the text. The shutdown log relies on
    // this: it reads 0 both before the file exists and before the name is in it.
    bool fileHas(const QString& name, const QString& text) const
    {
        QFile f(profile() + name);
        return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text);
    }

private:
    TLumoOption m_options;
    std::array<TEditorExtColor, 5> m_colours;
    std::unique_ptr<ui::ScopedMessageResponder> m_messages;
};

// Writes down the splash message each time it is painted, with what the main
// window has loaded by then.
class SplashRecorder : public QObject {
public:
    // The recorder sees only what is painted after this point. Qt drops the filter by itself when
    // the recorder is destroyed.
    explicit SplashRecorder(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    QStringList seen;

protected:
    // Samples the globals and the window at the moment of painting, so each line ties a message to
    // what was loaded then. A message that is set but not painted before the next one leaves no
    // line, which means the test also requires a repaint at each stage.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint) {
            TFormVandrelMain* w = dynamic_cast<TFormVandrelMain*>(MainForm());
            const QString line = m_label->text()
                                 + QStringLiteral(" menus:%1 options:%2 colours:%3 recent:%4")
                                       .arg(w && w->findChild<QMenu*>(QStringLiteral("MenuTag")) ? 1 : 0)
                                       .arg(LumoOption.HistoryNum == 3 ? 1 : 0)
                                       .arg(EditorExtColors[0].Exts.isEmpty() ? 0 : 1)
                                       .arg(w && !w->MRUList.isEmpty() ? 1 : 0);
            // Repeated paints of an unchanged state collapse into one line, while a change in
            // either the text or a flag adds a new one.
            if (seen.isEmpty() || seen.last() != line)
                seen << line;
        }
        // False lets the event go on to the label, which still has to paint itself.
        return false;
    }

private:
    // May dangle once the splash is gone. It is read only while handling an event of that same
    // label, so the label is alive then.
    QLabel* m_label;
};

TEST_F(MainWindowStartTest, TheSplashTellsEachLoadingStageAsTheWindowIsBuilt)
{
    // The 3 is the value the recorder's options flag looks for, and the MRU1 entry is what turns
    // its recent flag on. Both must be on disk before the controller starts.
    writeAll(profile() + QStringLiteral("Vandrel.ini"), "[General]\r\nHistoryNum=3\r\n");
    writeAll(profile() + QStringLiteral("Misc.ini"), "[History]\r\nMRU1=/w/last.html\r\n");
    startup::StartupController controller(inputs({}));
    ASSERT_TRUE(controller.RunGuard());
    controller.ChooseProfileAndSplash();
    ASSERT_NE(FormSprash, nullptr);
    SplashRecorder recorder(FormSprash->LabelMessage);
    ASSERT_NE(controller.CreateMainWindow(&CreateMainWindowHost), nullptr);
    // The flags trail the messages by one stage: the second line announces the basic settings with
    // options:0, and the third finds options:1. Each message is therefore painted before its step
    // runs. Moving a message behind its step would turn a 0 into a 1 here.
    EXPECT_EQ(recorder.seen, (QStringList{
                                 "ツールバーを作成中です... menus:0 options:0 colours:0 recent:0",
                                 "基本設定をロード中です... menus:1 options:0 colours:0 recent:0",
                                 "ユーザー設定をロード中です... menus:1 options:1 colours:0 recent:0",
                                 "エディタ設定をロード中です... menus:1 options:1 colours:0 recent:0",
                                 "起動しています... menus:1 options:1 colours:1 recent:1",
                             }));
    EXPECT_TRUE(WaitFor([] { return FormSprash == nullptr; }, 2000)) << "the splash closes at the first idle";
}

// The saving steps run in their order, each after the one before has written
// its file; the preview file goes last but one. The next start reopens.
TEST_F(MainWindowStartTest, TheEndSavesInOrderAndTheNextStartReopens)
{
    // With BootAction at -1 the open documents are stored at exit and reopened at the next start;
    // the quit flag in the log below depends on it.
    writeAll(profile() + QStringLiteral("Vandrel.ini"), "[General]\r\nBootAction=-1\r\n");
    const QString page = homeDir() + QStringLiteral("/a.html");
    writeAll(page, "<p>a</p>");
    {
        // The block ends this controller before the next one is built on the same socket path.
        startup::StartupController controller(inputs({QStringLiteral("a.html")}));
        ASSERT_TRUE(controller.RunGuard());
        controller.ChooseProfileAndSplash(false);
        ASSERT_NE(controller.CreateMainWindow(&CreateMainWindowHost), nullptr);
        ASSERT_EQ(window()->DocumentPathList(), QStringList{page}); // the blank first tab is reused
        // Gives the preview step a file to delete, so its effect shows as temp going from 1 to 0.
        writeAll(profile() + QStringLiteral("Temp.html"), "<p>preview</p>");

        QStringList log;
        startup::DestructionSteps& d = window()->Destruction();
        // Replaces a step in place by one that logs and then calls the old step, which is copied
        // into the lambda before the assignment. Logging comes first, so a line shows the state
        // before its own step, and the step's effect appears in the next line.
        const auto watch = [&](std::function<void()>& step, const char* name) {
            step = [this, &log, name, inner = step] {
                log << QString::fromLatin1(name)
                           + QStringLiteral(" mru:%1 quit:%2 temp:%3")
                                 .arg(fileHas(QStringLiteral("Misc.ini"), QStringLiteral("a.html")) ? 1 : 0)
                                 .arg(fileHas(QStringLiteral("Vandrel.ini"), QStringLiteral("a.html")) ? 1 : 0)
                                 .arg(QFile::exists(profile() + QStringLiteral("Temp.html")) ? 1 : 0);
                // A step may be unset, and calling an empty std::function throws.
                if (inner)
                    inner();
            };
        };
        watch(d.recentFiles, "recent");
        watch(d.quitState, "quitstate");
        watch(d.toolbarItems, "bars");
        watch(d.windowState, "layout");
        watch(d.shortcuts, "shortcuts");
        watch(d.freeLists, "free");
        watch(d.previewFile, "temp");
        watch(d.dockBars, "dock");
        controller.Shutdown();
        // Read each change as the work of the step above it: mru turns 1 after "recent", quit
        // turns 1 after "quitstate", and temp turns 0 after "temp".
        EXPECT_EQ(log, (QStringList{"recent mru:0 quit:0 temp:1", "quitstate mru:1 quit:0 temp:1",
                                    "bars mru:1 quit:1 temp:1", "layout mru:1 quit:1 temp:1",
                                    "shortcuts mru:1 quit:1 temp:1", "free mru:1 quit:1 temp:1",
                                    "temp mru:1 quit:1 temp:1", "dock mru:1 quit:1 temp:0"}));
        EXPECT_EQ(MainForm(), nullptr);
    }
    // Without this the second start could be served from memory instead of from the files the
    // first one wrote.
    TMemIniFile::ForgetShared();
    // No file is named here, so a.html can only come back from the saved state.
    startup::StartupController next(inputs({}));
    ASSERT_TRUE(next.RunGuard());
    next.ChooseProfileAndSplash(false);
    ASSERT_NE(next.CreateMainWindow(&CreateMainWindowHost), nullptr);
    EXPECT_EQ(window()->DocumentPathList(), QStringList{page});
    EXPECT_EQ(window()->ActiveTabIndex(), 0);
}

// A later start's files reach the running window, and bring it back from the
// task bar in the state it had: a maximised window comes back maximised.
TEST_F(MainWindowStartTest, AHandOverBringsTheMinimisedWindowBack)
{
    startup::StartupController controller(inputs({}));
    ASSERT_TRUE(controller.RunGuard());
    controller.ChooseProfileAndSplash(false);
    ASSERT_NE(controller.CreateMainWindow(&CreateMainWindowHost), nullptr);
    TFormVandrelMain* w = window();
    ASSERT_NE(w, nullptr);
    // The second state carries both flags, so clearing the minimised one leaves the window
    // maximised. The check at the end of the loop relies on this order.
    const Qt::WindowStates states[] = {Qt::WindowMinimized, Qt::WindowMinimized | Qt::WindowMaximized};
    for (int i = 0; i < 2; ++i) {
        w->setWindowState(states[i]);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->isMinimized());
        // A new name for each round: with the same one, the wait below would succeed at once on
        // the document from the first round.
        const QString page = homeDir() + QStringLiteral("/p%1.html").arg(i);
        writeAll(page, "<p>x</p>");
        EXPECT_FALSE(SecondStart(inputs({page})));
        ASSERT_TRUE(WaitFor([&] { return w->DocumentPathList().contains(page); }, 5000));
        EXPECT_FALSE(w->isMinimized()) << i;
        EXPECT_EQ(w->isMaximized(), i == 1);
    }
}

} // namespace
