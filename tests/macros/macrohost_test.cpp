/*
 * Runs scripts through a macro manager set on a fake main form with two documents, and checks what
 * they print, what they change in the documents, and how macros found in the profile folder are
 * listed and run. RunText returns when the script has ended, so a test reads the output memo or
 * the editors right after it. Errors arrive in the same memo as printed output. Scripts count tabs
 * and lines from 1, while the fake form counts tabs from 0.
 */
#include "macros/macromanager.h"

#include "foundation/fakemainform.h"
#include "foundation/folders.h"
#include "macros/keymacro.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tests/support/profileenv.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

// Lets gtest print a QString as text in a failure message. It stands in the global namespace
// because argument-dependent lookup for QString searches there and would not look into the unnamed
// namespace.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct FakeMain : TFakeMainForm {
    using TFakeMainForm::TFakeMainForm;
    QMainWindow window;
    QWidget* Window() override { return &window; }
};

// Two documents: a saved one (active) and an untitled one.
class MacroHostTest : public ProfileFoldersTest {
protected:
    std::unique_ptr<FakeMain> main;
    TEditor first, second;
    std::unique_ptr<TMacroManager> manager;

    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        main = std::make_unique<FakeMain>(profileDir());
        main->editors = { &first, &second };
        main->documentPaths = QStringList { QStringLiteral("/work/a.html"), QStringLiteral("(無題)") };
        main->activeTab = 0;
        // Two lines of 5 characters, each with a two-character break, make a charCount of 14 and a
        // lineCount of 2; the empty rest after the last break is not counted.
        first.SetText(SjisString("line1\r\nline2\r\n"));
        second.SetText(cp932::fromUnicode(QString::fromUtf16(u"二つ目")));
        manager = std::make_unique<TMacroManager>(*main);
        // The fake form carries out the change of tab, with an index from 0: a script's activeTab
        // = 2 arrives as 1.
        manager->Services().setActiveTab = [this](int tab) { main->activeTab = tab; };
    }
    void TearDown() override
    {
        // The manager was built on *main, so it goes first.
        manager.reset();
        main.reset();
        ProfileFoldersTest::TearDown();
    }
    QString output() const { return manager->OutputMemo->toPlainText(); }
    // The value of a script expression as the script prints it, or the error
    // the output panel shows.
    QString eval(const QString& expression)
    {
        manager->OutputMemo->clear();
        manager->RunText(QStringLiteral("println(String(%1))").arg(expression), QString());
        QString shown = output();
        if (shown.endsWith(QLatin1Char('\n')))
            shown.chop(1);
        return shown;
    }
    QString text(const TEditor& e) const { return cp932::toUnicode(e.Text()); }
};

// Every object through its script names: properties, methods, the empty
// values of missing arguments and targets, and the errors of wrong use.
TEST_F(MacroHostTest, TableOfHostCalls)
{
    struct Case {
        const char* script;
        const char* expected;
    };
    // Statements are wrapped in a function called at once, because println needs an expression. A
    // targetTab of 0 is the active document. A target that does not exist, such as 3 or -1, reads
    // as empty values and takes writes without an error, whereas activating tab 3 raises one.
    const Case cases[] = {
        // Application
        { "new Application().version", "1.2" },
        { "Application().versionStr", "1.20β2" },
        { "new Application().tabCount", "2" },
        { "new Application().activeTab", "1" },
        { "new Application().macroPath", "" },
        { "(function() { var a = new Application(); a.activeTab = 2; return a.activeTab; })()", "2" },
        { "(function() { new Application().activeTab = 3; return 'not reached'; })()",
          "(無題)(1): RangeError: タブ番号 3 はありません (1 から 2)" },
        { "(function() { new Application().tabCount = 5; })()", "(無題)(1): RangeError: Application.tabCount は読み取り専用です" },
        { "new Application().exePath.length > 0", "true" },
        // Editor: the active document, another tab, a tab that does not exist
        { "new Editor().lineCount", "2" },
        { "new Editor().getLine(2)", "line2" },
        { "[new Editor().getLine(0), new Editor().getLine(3), new Editor().getLine()].join('|')", "||" },
        { "(function() { var e = new Editor(); e.targetTab = 2; var a = e.getLine(1); e.targetTab = -1; return a + '|' + e.getLine(1); })()",
          "二つ目|" },
        { "new Editor().getLine(Symbol())", "(無題)(1): TypeError: Type error" },
        { "new Editor().fileName", "/work/a.html" },
        { "new Editor().charCount", "14" },
        { "(function() { var e = new Editor(); e.targetTab = 2; return [e.isValid, e.text, e.fileName, e.targetTab].join('|'); })()",
          "true|二つ目||2" },
        { "(function() { var e = new Editor(); e.targetTab = 3; return [e.isValid, e.lineCount, e.text, e.fileName, e.modified].join('|'); })()",
          "false|0|||false" },
        { "(function() { var e = new Editor(); e.targetTab = 3; e.text = 'x'; e.setLine(1, 'y'); return e.getLine(1); })()", "" },
        { "(function() { var a = new Editor(), b = new Editor(); b.targetTab = 2; return a.targetTab + ',' + b.targetTab; })()", "0,2" },
        { "(function() { var e = new Editor(); e.selText = '€'; })()",
          "(無題)(1): RangeError: Shift_JIS で表せない文字は文書に書けません: €" },
        { "new Editor().getLine.length", "1" },
        { "(function() { new Editor().nothing(); })()",
          "(無題)(1): TypeError: Property 'nothing' of object [object Object] is not a function" },
        // Utility
        { "new Utility().expandPath('/a/b', 'c/d', '/')", "c/d" },
        { "new Utility().expandPath('/a/b', '../c', '/')", "/a/c" },
        { "new Utility().expandPath('C:\\\\x\\\\y', '.\\\\z')", "C:\\x\\y\\z" },
        { "new Utility().relativePath('/a/b', '/a/c/d.html', '/')", "../c/d.html" },
        { "new Utility().relativePath('/a/b')", "undefined" },
        { "new Utility().tagStr(1, 'TABLE')", "table" },
        { "new Utility().tagStr(9, 'TABLE')", "TABLE" },
        { "new Utility().tagOpt('WIDTH', '1<2', true, true)", " width=\"1&lt;2\"" },
        // ExtraBar and OutputBar
        { "new ExtraBar().page", "0" },
        { "new OutputBar().visible", "false" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // One case leaves tab 2 active, and the Editor cases after it expect the first document.
        main->activeTab = 0;
        EXPECT_EQ(eval(QString::fromUtf8(c.script)), QString::fromUtf8(c.expected));
    }
    main->activeTab = 0;
    eval(QStringLiteral("(function() { var b = new ExtraBar(); b.page = 6; b.page = 0; b.page = 7; })()"));
    // Of the three pages set, only 6 reaches the form.
    EXPECT_EQ(main->shownBarPages, (std::vector<int> { 6 }));
}

TEST_F(MacroHostTest, LineMethodsEditTheTargetDocument)
{
    // Calls with a missing argument or a line out of range change nothing: setLine(1),
    // removeLine(), setLine(99, 'never') and removeLine(0). The others give line1, line2, end;
    // then first, line2, end; then first, end; then top, first, end. The second document has no
    // break at its end, so addLine puts one before x.
    manager->RunText(QStringLiteral("var e = new Editor();\n"
                                    "e.insertLine(e.lineCount + 1, 'end');\n"
                                    "e.setLine(1, 'first');\n"
                                    "e.setLine(1);\n"
                                    "e.removeLine();\n"
                                    "e.setLine(99, 'never');\n"
                                    "e.removeLine(2);\n"
                                    "e.insertLine(1, 'top');\n"
                                    "e.removeLine(0);\n"
                                    "var t = new Editor(); t.targetTab = 2; t.addLine('x');\n"),
                     QString());
    EXPECT_EQ(output(), QString());
    EXPECT_EQ(text(first), QStringLiteral("top\r\nfirst\r\nend\r\n"));
    EXPECT_EQ(text(second), QString::fromUtf16(u"二つ目\r\nx"));
}

TEST_F(MacroHostTest, CommandsInsertIntoTheActiveDocument)
{
    first.SetText(SjisString());
    // tagOpt returns the attribute with a leading space, as the table above shows for WIDTH, and
    // that makes the gap after img.
    manager->RunText(QStringLiteral("var c = new Command();\n"
                                    "c.insertString('<br>', false, false);\n"
                                    "c.insertSimpleTag('IMG', new Utility().tagOpt('SRC', 'a.png', true, false), false, false);\n"),
                     QString());
    EXPECT_EQ(output(), QString());
    EXPECT_EQ(text(first), QStringLiteral("<br><img src=\"a.png\">"));
}

TEST_F(MacroHostTest, OutputAccumulatesAndErrorsOpenThePanel)
{
    manager->RunText(QStringLiteral("print('a'); print('b', 1); println(); console.log('c');"), QString());
    // print adds no line break and puts a space between its arguments, so the first two calls run
    // together as "ab 1"; println() ends that line.
    EXPECT_EQ(output(), QStringLiteral("ab 1\nc\n"));
    // isVisibleTo asks whether the panel would show if the window did. isVisible would be false
    // here in any case, as the window is not shown.
    EXPECT_FALSE(manager->OutputPanel()->isVisibleTo(&main->window));

    struct Case {
        const char* name;
        const char* script;
        const char* shown;
    };
    const Case cases[] = {
        { "syntax error", "var x = ;", "m.dms(1): SyntaxError: Expected token `numeric literal'" },
        { "error on a later line", "var a = 1;\nnull.x;", "m.dms(2): TypeError: Cannot read property 'x' of null" },
        { "thrown value", "throw 'plain';", "m.dms(1): plain" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->OutputMemo->clear();
        // The previous case has opened the panel; hidden again, it shows whether this error opens
        // it.
        manager->OutputPanel()->hide();
        // The code comes from the first argument and no such file is written; the path gives the
        // message its name, m.dms without the folder.
        manager->RunText(QString::fromUtf8(c.script), tempPath(QStringLiteral("m.dms")));
        EXPECT_EQ(output().trimmed(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(manager->OutputPanel()->isVisibleTo(&main->window));
        EXPECT_FALSE(manager->Running());
    }
    // The engine goes on after errors.
    EXPECT_EQ(eval(QStringLiteral("1 + 1")), QStringLiteral("2"));
}

TEST_F(MacroHostTest, EndlessLoopsAreStopped)
{
    // Stopped by the stop command, which runs between host calls.
    QTimer::singleShot(200, manager.get(), [this] { manager->StopMacro(); });
    // The timer can fire because reading e.row lets the program handle events.
    manager->RunText(QStringLiteral("var e = new Editor(); while (true) { e.row; }"), QString());
    EXPECT_TRUE(output().contains(QStringLiteral("マクロを中止しました")));
    EXPECT_FALSE(manager->Running());

    // A loop that never comes back to the program is stopped by the watchdog.
    manager->OutputMemo->clear();
    // A loop without host calls lets no events through, so a timer like the one above would not
    // fire; the limit of 300 ms is what ends it.
    manager->UnresponsiveLimitMs = 300;
    manager->RunText(QStringLiteral("while (true) {}"), QString());
    EXPECT_TRUE(output().contains(QStringLiteral("応答がないため")));
    EXPECT_EQ(eval(QStringLiteral("'again'")), QStringLiteral("again"));
}

TEST_F(MacroHostTest, KeyMacroFromAScript)
{
    TKeyMacro recorder;
    manager->Services().keyMacro = &recorder;
    const QString path = tempPath(QStringLiteral("k.mac"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("48386 97 1 0 0 0\r\n48386 98 1 0 0 0\r\n");
    // Closed before the script runs, so that buffered data is in the file when keyMacroOpen reads
    // it.
    f.close();
    manager->RunText(QStringLiteral("var e = new Editor(); e.targetTab = 2; e.keyMacroOpen('%1'); e.keyMacroPlay();").arg(path),
                     QString());
    // 48386 is a character message, and 97 and 98 are a and b. They go to tab 2, the target of e,
    // at the start of its text, though the first document is active.
    EXPECT_EQ(text(second), QString::fromUtf16(u"ab二つ目"));
    EXPECT_EQ(text(first), QStringLiteral("line1\r\nline2\r\n"));
}

TEST_F(MacroHostTest, MacroListFromTheProfileFolder)
{
    QMenu menu;
    manager->SetMacroMenu(&menu);
    const QString root = GetProfileFolder() + QStringLiteral("CustomMacros");
    manager->BuildMacroList(); // creates the folder
    ASSERT_TRUE(QDir(root).exists());
    ASSERT_EQ(menu.actions().size(), 2); // the separator and "(なし)"
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("(なし)"));
    EXPECT_FALSE(menu.actions()[1]->isEnabled());
    EXPECT_EQ(manager->TreeModel()->rowCount(), 1);
    EXPECT_EQ(manager->TreeModel()->item(0)->text(), QStringLiteral("マクロ"));
    EXPECT_EQ(manager->TreeModel()->item(0)->rowCount(), 0);

    QDir().mkpath(root + QStringLiteral("/empty"));
    // ASSERT_TRUE returns from the function it stands in, so the lambda must return void. The file
    // is flushed and closed when f goes out of scope.
    auto write = [&](const QString& name, const QByteArray& body) {
        QFile f(root + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    write(QStringLiteral("b.dms"), "println('b:' + new Application().macroPath);");
    write(QStringLiteral("A&B.dms"), "println('a');");
    write(QStringLiteral(".hidden.dms"), "println('hidden');");
    write(QStringLiteral("notes.txt"), "");
    // The name ends in .dms but it is a FIFO, and opening it for reading would block until a
    // writer came. The list below leaves it out, along with notes.txt.
    ASSERT_EQ(mkfifo((root + QStringLiteral("/pipe.dms")).toLocal8Bit().constData(), 0600), 0);
    manager->BuildMacroList(); // built already: nothing changes
    EXPECT_EQ(menu.actions().size(), 2);

    manager->ClearMacroList();
    EXPECT_TRUE(menu.actions().isEmpty());
    manager->BuildMacroList();
    QStringList captions;
    for (QAction* a : menu.actions())
        captions << a->text();
    // The folder comes before the files, and the captions lose .dms. The & of A&B is doubled
    // because a single one marks a mnemonic in a menu.
    EXPECT_EQ(captions, (QStringList { QString(), QStringLiteral("empty"), QStringLiteral(".hidden"), QStringLiteral("A&&B"),
                                       QStringLiteral("b") }));
    QMenu* empty = menu.actions()[1]->menu();
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->actions().size(), 1);
    EXPECT_EQ(empty->actions()[0]->text(), QStringLiteral("(なし)"));

    QStandardItem* tree = manager->TreeModel()->item(0);
    ASSERT_EQ(tree->rowCount(), 4);
    EXPECT_EQ(tree->child(0)->text(), QStringLiteral("empty"));
    EXPECT_EQ(tree->child(0)->rowCount(), 0);
    // For a macro the stored value is its number plus 1: .hidden, A&B and b have numbers 0, 1 and
    // 2, so b holds 3. A folder holds -1, which reaches RunMacro as -2 and runs nothing.
    EXPECT_EQ(tree->child(0)->data(kMacroDataRole).toInt(), -1);
    EXPECT_EQ(tree->child(3)->text(), QStringLiteral("b"));
    EXPECT_EQ(tree->child(3)->data(kMacroDataRole).toInt(), 3);

    // Running by the tree's Data - 1 and by the menu.
    manager->RunMacro(tree->child(0)->data(kMacroDataRole).toInt() - 1); // a folder: nothing
    EXPECT_EQ(output(), QString());
    manager->RunMacro(tree->child(3)->data(kMacroDataRole).toInt() - 1);
    EXPECT_EQ(output(), QStringLiteral("b:") + root + QStringLiteral("/b.dms\n"));
    // Entry 3 is A&&B, after the separator, the folder and .hidden. The memo still holds the
    // output of b, hence the check of its end.
    menu.actions()[3]->trigger();
    EXPECT_TRUE(output().endsWith(QStringLiteral("a\n")));
    manager->EditMacro(2);
    EXPECT_EQ(main->openedFiles, QStringList { root + QStringLiteral("/b.dms") });
}

} // namespace

namespace {

// A script that closes the window (or a close asked for while a script runs)
// ends the script first; the window closes once it has ended.
TEST_F(MacroHostTest, QuitEndsTheScriptBeforeTheWindowCloses)
{
    main->window.show();
    first.SetModified(true);
    manager->RunText(QStringLiteral("new Application().quit(true); println('after');"), QString());
    EXPECT_FALSE(first.Modified());
    // The println after quit is not reached, and ending this way writes no error to the memo.
    EXPECT_EQ(output(), QString());
    EXPECT_TRUE(main->window.isVisible());
    // The close is left to the event loop: the window is still up when RunText returns and goes
    // when events are processed.
    QApplication::processEvents();
    EXPECT_FALSE(main->window.isVisible());
}

} // namespace
