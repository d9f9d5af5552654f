/*
 * Runs the tool commands of a complete main window from end to end: key macros, script macros,
 * browser preview, tips, help pages and the version box. The fixture builds and focuses the window
 * and swaps the program launcher for a recorder, so a preview or web link ends up as a string in
 * launches. The window tests trigger commands by name or by key events and then read the results
 * back from the editor text, the macro output, files in the profile folder or ini values. Dialog
 * answers have to be queued before the command that asks for them.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/chrome/statusbar.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/tools/formabout.h"
#include "frame/tools/formhelp.h"
#include "frame/tools/formtips.h"
#include "frame/tools/toolcommands.h"
#include "foundation/inigt.h"
#include "foundation/tags/browser.h"
#include "macros/keymacro.h"
#include "macros/macromanager.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {

// The whole main window with its parts, shown and active, its launches kept.
class ToolCommandsTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        // Qt gives a widget the keyboard focus only while its window is active, so showing and
        // activating come before setFocus.
        QApplication::setActiveWindow(window.get());
        active()->setFocus();
        // Returning true reports a successful launch although nothing is started. A desktop launch
        // is kept as its URL, any other as the program, a blank and its arguments joined by
        // blanks.
        m_previous = SetLauncher([this](const TLaunch& l) {
            launches << (l.kind == TLaunch::Desktop ? l.url.toString() : l.program + u' ' + l.arguments.join(u' '));
            return true;
        });
        // Can only be looked up here, since the window is made by the base set-up.
        tools = TToolCommands::Of(window.get());
    }
    // Undoes the set-up in reverse. The recorder captures this fixture, so the previous launcher
    // is put back before the fixture dies, and the base tear-down comes last.
    void TearDown() override
    {
        if (TFormTips* tips = TFormTips::Instance())
            delete tips;
        SetLauncher(m_previous);
        MainWindowTest::TearDown();
    }
    // Callers use the result without a null test, so the name has to be one the catalogue holds.
    QAction* action(const char* name) const { return TCommandCatalogue::Of(window.get())->Action(QLatin1String(name)); }
    void run(const char* name)
    {
        // QAction::trigger does nothing on a disabled action, so the states are brought up to date
        // first; one left over from an earlier step would swallow the command silently.
        window->UpdateCommandStates();
        action(name)->trigger();
    }
    // A key as the window system delivers it to the focused editor (command
    // keys reach their command first).
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        window->UpdateCommandStates();
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(active(), &press);
        // active() is asked again for the release: if the press switched tabs, the release goes to
        // the editor that is active by then.
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(active(), &release);
    }
    // The editor hands out cp932 bytes; decoding them lets the tests compare with Unicode
    // literals.
    QString text() const { return cp932::toUnicode(active()->Text()); }
    // The text accumulates over the runs of one test, so expectations hold the output of earlier
    // macros too.
    QString output() const { return tools->MacroManager->OutputMemo->toPlainText(); }

    TToolCommands* tools = nullptr;
    QStringList launches;

private:
    TLauncher m_previous;
};

// Takes the recorder from Recording to Recorded, saves the macro, empties the recorder, loads the
// file again and plays it into a fresh document, so the text compared at the end has been through
// the file.
TEST_F(ToolCommandsTest, KeyMacroRecordedSavedLoadedAndPlayedThroughTheCommands)
{
    key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tools->KeyMacro->GetState(), TKeyMacro::Recording);
    key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier); // again while recording: nothing
    key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Text from an input method arrives as its own event type and not as key presses, so this is a
    // second route by which input must get into the macro.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"日本語"));
    QApplication::sendEvent(active(), &commit);
    key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tools->KeyMacro->GetState(), TKeyMacro::Recorded);
    const QString typed = text();
    // The Return key sent with "\r" stands in the document as CR LF.
    EXPECT_EQ(typed, QString::fromUtf16(u"a\r\n日本語"));

    const QString path = GetProfileFolder() + QStringLiteral("KeyMacros/typed.mac");
    // Queued first, because the save dialog takes its answer while the command is running.
    dialogAnswers.push_back({ path });
    run("ActToolKeyMacSave");
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(dialogDirs.last(), GetProfileFolder() + QStringLiteral("KeyMacros"));
    // This empties only the macro in memory; the saved file stays and is what the load below
    // reads.
    run("ActToolKeyMacDelete");
    EXPECT_EQ(tools->KeyMacro->GetState(), TKeyMacro::Empty);
    dialogAnswers.push_back({ path });
    run("ActToolKeyMacLoad");
    EXPECT_EQ(tools->KeyMacro->GetState(), TKeyMacro::Recorded);

    // A new tab starts without the typed text, so finding that text there proves that playback
    // produced it.
    window->ActFileNewOpenExecute();
    active()->setFocus();
    key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->TabCount(), 2);
    EXPECT_EQ(text(), typed);

    // Running during a recording ends it and plays what was recorded.
    active()->SetText(SjisString());
    run("ActToolKeyMacRec");
    key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    run("ActToolKeyMacExecute");
    // One x comes from typing during the recording, the second from the playback that follows it.
    EXPECT_EQ(text(), QStringLiteral("xx"));
    EXPECT_EQ(tools->KeyMacro->GetState(), TKeyMacro::Recorded);
}

TEST_F(ToolCommandsTest, AScriptEditsADocumentAndSavesIt)
{
    const QString page = file(QStringLiteral("page.html"), "<p>old</p>\r\n");
    ASSERT_TRUE(window->OpenFile(page, false));
    // The script is the untitled document of a second tab; tab 1 is the page.
    window->NewEditorTab(QString(), false);
    // The script switches to the page before it makes its Editor object, so setLine and save act
    // on the page and not on the script's own document.
    active()->SetText(cp932::fromUnicode(QStringLiteral("var a = new Application(); a.activeTab = 1; var e = new Editor();\n"
                                                       "e.setLine(1, '<p>new</p>'); new Command().save();\n"
                                                       "println(e.fileName + ' ' + new Application().macroPath);\n")));
    run("ActMactoExecuteText");
    // setLine counts lines from 1 and replaces only the text of the line; its CR LF survives.
    EXPECT_EQ(readAll(page), QByteArray("<p>new</p>\r\n"));
    // The output ends in a blank and a line feed because macroPath is empty for a script run from
    // an untitled document.
    EXPECT_EQ(output(), page + QStringLiteral(" \n"));
    // Tab 1 of the script is index 0 here: scripts count tabs from 1, the window from 0.
    EXPECT_FALSE(window->GetTabEditor(0)->Modified());
}

// The window has no idle time while a script runs: the stop command is
// enabled as the script starts, so that its key reaches it.
TEST_F(ToolCommandsTest, TheStopCommandEndsARunningScript)
{
    EXPECT_FALSE(action("ActMacroStop")->isEnabled());
    bool enabledWhileRunning = false;
    // run() does not return while the script loops, so the key press has to come from a timer that
    // fires during the script. The enabled state is noted here as well, because it is off again
    // once the script has ended.
    QTimer::singleShot(150, window.get(), [&] {
        enabledWhileRunning = action("ActMacroStop")->isEnabled();
        // Sent by hand, since key() would call UpdateCommandStates first and so hide whether the
        // start of the script enabled the command.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Pause, Qt::ControlModifier);
        QApplication::sendEvent(active(), &press);
    });
    // Should the key not reach the command, the test still ends.
    QTimer::singleShot(3000, window.get(), [this] { tools->MacroManager->StopMacro(); });
    // The loop has no end of its own; only a stop from one of the two timers lets run() return.
    active()->SetText(SjisString("var e = new Editor(); while (true) { e.row; }"));
    run("ActMactoExecuteText");
    EXPECT_TRUE(enabledWhileRunning);
    EXPECT_EQ(output(), QStringLiteral("(無題): マクロを中止しました\n"));
    EXPECT_FALSE(action("ActMacroStop")->isEnabled());
    EXPECT_TRUE(action("ActMactoExecuteText")->isEnabled());
}

TEST_F(ToolCommandsTest, MacroMenuAndTreeRunTheMacrosOfTheProfile)
{
    const QString folder = GetProfileFolder() + QStringLiteral("CustomMacros");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    writeAll(folder + QStringLiteral("/hello.dms"), "new Application().statusText = 'hello'; println('hello');");
    writeAll(folder + QStringLiteral("/sub/deep.dms"), "println('deep');");
    QMenu* menu = TCommandCatalogue::Of(window.get())->Menu(QStringLiteral("MenuMacro"));
    ASSERT_NE(menu, nullptr);
    // Stands for opening the menu. The macro files were written after the window was made, so the
    // menu gets its signal before its entries are read.
    emit menu->aboutToShow();
    QAction* hello = nullptr;
    QMenu* sub = nullptr;
    for (QAction* a : menu->actions()) {
        // A macro's caption is its file name without the extension, and a folder becomes a submenu
        // under its own name.
        if (a->text() == QStringLiteral("hello"))
            hello = a;
        if (a->menu() && a->text() == QStringLiteral("sub"))
            sub = a->menu();
    }
    ASSERT_NE(hello, nullptr);
    ASSERT_NE(sub, nullptr);
    hello->trigger();
    EXPECT_EQ(output(), QStringLiteral("hello\n"));
    EXPECT_EQ(TStatusBarMain::Of(window.get())->PanelText(TStatusBarMain::pnMessage), QStringLiteral("hello"));

    // The tree of the macro page: the root and a folder run nothing; Enter or
    // a double click on a macro runs it.
    QTreeView* tree = tools->CreateMacroTree(window.get());
    const QModelIndex root = tree->model()->index(0, 0);
    tree->setCurrentIndex(root);
    run("ActMacroExec");
    EXPECT_EQ(output(), QStringLiteral("hello\n"));
    // Row 0 under the root is the folder sub although hello.dms lies beside it: folders come
    // before macros.
    const QModelIndex subNode = tree->model()->index(0, 0, root);
    tree->setCurrentIndex(tree->model()->index(0, 0, subNode));
    // Sent straight to the tree, because key() delivers to the editor.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tree, &enter);
    EXPECT_EQ(output(), QStringLiteral("hello\ndeep\n"));
    // Opens the macro selected in the tree as a document instead of running it.
    run("ActMacroOpen");
    EXPECT_EQ(window->DocumentPathList().last(), folder + QStringLiteral("/sub/deep.dms"));

    // A new macro appears after the reload.
    writeAll(folder + QStringLiteral("/later.dms"), "");
    run("ActMactoReload");
    QStringList captions;
    // Read without emitting aboutToShow again, so the reload itself has to renew the menu. The new
    // file is empty and is listed all the same.
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("later")));
}

TEST_F(ToolCommandsTest, PreviewOfAnUntitledAndOfASavedDocument)
{
    // ActToolBrowseA uses slot 1, and the %1 in its options is replaced by the page to show.
    LumoOption.BrowserPath[1] = QStringLiteral("/usr/bin/firefox");
    LumoOption.BrowserOpt[1] = QStringLiteral("%1");
    const QByteArray bytes("<p>\x93\xFA</p>\r\n\x81\x40", 14);
    active()->SetText(SjisString(bytes.toStdString()));
    run("ActToolBrowseA");
    const QString temp = GetProfileFolder() + QStringLiteral("Temp.html");
    // An untitled document has no file to show, so its text goes to Temp.html in the profile
    // folder, byte for byte, with the double-byte characters and the CR LF unconverted.
    EXPECT_EQ(readAll(temp), bytes);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_TRUE(launches[0].startsWith(QStringLiteral("/usr/bin/firefox "))) << launches[0].toStdString();
    EXPECT_TRUE(launches[0].contains(QStringLiteral("Temp.html")));

    const QString page = file(QStringLiteral("page.html"), "<p>disk</p>");
    ASSERT_TRUE(window->OpenFile(page, false));
    active()->SetText(SjisString("<p>edited</p>"));
    // With this off, a preview leaves the edited text in the editor: the file keeps its old
    // content, and the browser is still sent to page.html.
    LumoOption.PrevAutoSave = false;
    run("ActToolBrowseA");
    EXPECT_EQ(readAll(page), QByteArray("<p>disk</p>"));
    ASSERT_EQ(launches.size(), 2);
    EXPECT_TRUE(launches[1].contains(QStringLiteral("page.html")));
    EXPECT_FALSE(action("ActToolBrowseB")->isEnabled());
}

TEST(TipLines, SplitLikeCommaText)
{
    struct Case {
        const char* line;
        QStringList items;
    };
    // Commas and blanks both separate items, but a blank after a comma adds none. Inside quotes a
    // blank is text and a doubled quote stands for one. Two commas in a row or a comma at the end
    // give an empty item, while an empty line gives no items at all.
    const Case cases[] = {
        { "caption,text", { "caption", "text" } },
        { "  \"a b\", \"say \"\"hi\"\"\",t,http://x", { "a b", "say \"hi\"", "t", "http://x" } },
        { "one two", { "one", "two" } },
        { "a,,b", { "a", "", "b" } },
        { "a,", { "a", "" } },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTipLine(QString::fromUtf8(c.line)), c.items) << c.line;
}

TEST_F(ToolCommandsTest, TipsGoRoundAndRememberTheLastOne)
{
    // Three lines with the indexes 0 to 2: a full tip of four items, one of three items without a
    // link, and one with too few items to show.
    writeAll(programDir() + QStringLiteral("/Tips.TXT"),
             "\"one\",\"first tip\",\"more\",\"https://a.example/\"\r\ntwo,second,three-items\r\nonly-one\r\n");
    run("ActHelpTips");
    TFormTips* tips = TFormTips::Instance();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->LabelCaption->text(), QStringLiteral("one"));
    EXPECT_EQ(tips->LabelURL->text(), QStringLiteral("https://a.example/"));
    tips->ButtonNext->click();
    EXPECT_EQ(tips->LabelCaption->text(), QStringLiteral("two"));
    EXPECT_EQ(tips->LabelURL->text(), QString()); // three items: no link
    EXPECT_EQ(tips->LabelURLTitle->text(), QString());
    tips->ButtonNext->click(); // one item: nothing changes, the index goes on
    EXPECT_EQ(tips->LabelCaption->text(), QStringLiteral("two"));
    EXPECT_EQ(tips->TipIndex(), 2);
    // From index 2, the last line, Next wraps round to index 0.
    tips->ButtonNext->click();
    EXPECT_EQ(tips->LabelCaption->text(), QStringLiteral("one"));
    tips->ButtonNext->click();
    tips->CheckBoxView->setChecked(false);
    tips->ButtonClose->click();
    QApplication::processEvents();
    EXPECT_EQ(TFormTips::Instance(), nullptr);
    // The wrap led to index 0 and one more Next to 1, which closing stores. The defaults -1 and
    // true differ from the expected values, so a key that was never written fails the check.
    EXPECT_EQ(window->Ini().ReadInteger(QStringLiteral("Tips"), QStringLiteral("Page"), -1), 1);
    EXPECT_FALSE(window->Ini().ReadBool(QStringLiteral("Tips"), QStringLiteral("View"), true));
    // The stored 1 leads to index 2. The command opens the box even though View is now false.
    run("ActHelpTips"); // goes on after the tip shown last
    EXPECT_EQ(TFormTips::Instance()->TipIndex(), 2);
    CloseTipsWindow(); // as the window's shutdown does: the tip is kept
    EXPECT_EQ(TFormTips::Instance(), nullptr);
    EXPECT_EQ(window->Ini().ReadInteger(QStringLiteral("Tips"), QStringLiteral("Page"), -1), 2);

    // A stored index beyond the file starts again; a missing file says so and
    // leaves the stored index alone.
    delete TFormTips::Instance();
    // The file has only the indexes 0 to 2, so 40 falls back to 0, the tip captioned "one".
    window->Ini().WriteInteger(QStringLiteral("Tips"), QStringLiteral("Page"), 40);
    run("ActHelpTips");
    EXPECT_EQ(TFormTips::Instance()->LabelCaption->text(), QStringLiteral("one"));
    delete TFormTips::Instance();
    QFile::remove(programDir() + QStringLiteral("/Tips.TXT"));
    window->Ini().WriteInteger(QStringLiteral("Tips"), QStringLiteral("Page"), 7);
    run("ActHelpTips");
    tips = TFormTips::Instance();
    EXPECT_EQ(tips->LabelCaption->text(), QStringLiteral("ワンポイント ファイルが見つかりません"));
    EXPECT_TRUE(tips->LabelTips->text().endsWith(QStringLiteral("tips.txt です。")));
    EXPECT_FALSE(tips->ButtonNext->isEnabled());
    tips->ButtonClose->click();
    EXPECT_EQ(window->Ini().ReadInteger(QStringLiteral("Tips"), QStringLiteral("Page"), -1), 7);
}

TEST_F(ToolCommandsTest, HelpPagesAndTheVersionBox)
{
    run("ActHelpHelp"); // no help folder yet
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("ヘルプ ファイルが見つかりません。")));
    EXPECT_EQ(TFormHelp::Instance(), nullptr);

    // The program folder is given real pages from the source tree, so the same kind of command
    // that just ended in a message now finds its page.
    QDir().mkpath(programDir() + QStringLiteral("/help"));
    for (const char* page : { "index.html", "macrohelp.html", "dmsref.html" })
        QFile::copy(testSourceDir() + QStringLiteral("/resources/help/") + QLatin1String(page),
                    programDir() + QStringLiteral("/help/") + QLatin1String(page));
    run("ActHelpMacro");
    ASSERT_NE(TFormHelp::Instance(), nullptr);
    EXPECT_TRUE(TFormHelp::Instance()->Browser->toPlainText().contains(QStringLiteral("CustomMacros")));

    // The made pages: every command of the menus with its key, every member of the script objects.
    const QString commands = CommandsHelpPage(*window);
    EXPECT_TRUE(commands.contains(QStringLiteral("<td>キー マクロの記録開始</td><td>Ctrl+Shift+M</td>")));
    const QString objects = MacroObjectsHelpPage();
    // Walks the table of script members itself, so a member added there is checked without a
    // change to this test.
    int count = 0;
    const TMacroMember* members = MacroMembers(&count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(objects.contains(QStringLiteral("<code>%1.%2</code>").arg(QLatin1String(members[i].object), QLatin1String(members[i].name))))
            << members[i].name;
    delete TFormHelp::Instance();

    TFormAbout about(window.get());
    EXPECT_EQ(about.LabelVersion->text(), QString::fromUtf8("Version 1.20β2 (2009/11/12)"));
    EXPECT_EQ(about.size(), QSize(289, 287));
    // A release alone is enough to follow the link. As after a real click, the left button is the
    // one that changed and none is still held.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(about.LabelURLTitle, &click);
    // Compares the whole list, so the click must cause exactly one launch and nothing earlier in
    // the test may have caused one.
    EXPECT_EQ(launches, QStringList { QString::fromLatin1(kAuthorWebSite) });
}

} // namespace
