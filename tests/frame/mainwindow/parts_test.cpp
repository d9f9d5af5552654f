#include "frame/app/mainwindowparts.h"
#include "frame/tagcommands/tagcommands.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QMenuBar>

namespace {

using MainWindowPartsTest = MainWindowTest;

TEST_F(MainWindowPartsTest, TagAndConvertMenusSitBeforeTheWindowMenuAndTheirCommandsWork)
{
    TTagCommands* commands = InstallMainWindowParts(*window);
    ASSERT_NE(commands, nullptr);
    const QList<QAction*> top = window->menuBar()->actions();
    int tags = -1;
    int convert = -1;
    int windows = -1;
    QMenu* convertMenu = nullptr;
    for (int i = 0; i < top.size(); ++i) {
        if (top[i]->menu() && top[i]->menu()->objectName() == QLatin1String("MenuTag"))
            tags = i;
        if (top[i]->menu() && top[i]->menu()->objectName() == QLatin1String("MenuConvert")) {
            convert = i;
            convertMenu = top[i]->menu();
        }
        if (top[i]->menu() == window->MenuWindow)
            windows = i;
    }
    ASSERT_GE(tags, 0);
    EXPECT_EQ(tags + 1, convert);
    EXPECT_EQ(convert + 1, windows);

    TVellEditorEx* editor = window->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    commands->Action("ActTagB")->trigger();
    EXPECT_EQ(editor->Text(), SjisString("<b></b>"));

    // The selection converted to full width; the rest stays.
    editor->SetText(cp932::fromUtf8("ab cd"));
    editor->SetSelStart(ed::DocOffset(3));
    editor->SetSelLength(2);
    ASSERT_NE(convertMenu, nullptr);
    QAction* zen = convertMenu->findChild<QAction*>(QStringLiteral("ActEditConvZen"));
    ASSERT_NE(zen, nullptr);
    zen->trigger();
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "ab ｃｄ");
}

TEST_F(MainWindowPartsTest, EveryDocumentEditorGetsTheHtmlColours)
{
    InstallMainWindowParts(*window);
    EXPECT_NE(window->GetActiveEditor()->Highlighter(), nullptr); // the tab opened before
    TVellEditorEx* second = window->NewEditorTab(QStringLiteral("(無題)"), false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Highlighter(), SyntaxHighlighter(0));
    EXPECT_EQ(second->Prop().Font.family(), EditorOption.FontName);
}

} // namespace

namespace {

// Two commands on one key make Qt run neither of them.
TEST_F(MainWindowPartsTest, NoTwoCommandsShareAShortcut)
{
    InstallMainWindowParts(*window);
    QHash<QKeySequence, QString> owners;
    for (QAction* a : window->findChildren<QAction*>()) {
        for (const QKeySequence& key : a->shortcuts()) {
            if (key.isEmpty())
                continue;
            const QString previous = owners.value(key);
            EXPECT_TRUE(previous.isEmpty()) << key.toString().toStdString() << ": " << previous.toStdString()
                                            << " and " << a->objectName().toStdString();
            owners.insert(key, a->objectName());
        }
    }
}

} // namespace

namespace {

QMenu* topMenu(TFormVandrelMain& window, const char* objectName, int* index = nullptr)
{
    const QList<QAction*> top = window.menuBar()->actions();
    for (int i = 0; i < top.size(); ++i) {
        if (top[i]->menu() && top[i]->menu()->objectName() == QLatin1String(objectName)) {
            if (index)
                *index = i;
            return top[i]->menu();
        }
    }
    return nullptr;
}

TEST_F(MainWindowPartsTest, EditMenuFollowsTheFileMenuAndWorksOnTheActiveDocument)
{
    InstallMainWindowParts(*window);
    int edit = -1;
    QMenu* menu = topMenu(*window, "MenuEdit", &edit);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window->menuBar()->actions().indexOf(window->MenuFile->menuAction()) + 1, edit);

    TVellEditorEx* editor = window->GetActiveEditor();
    editor->SetText(cp932::fromUtf8("漢字abc"));
    editor->SetSelStart(ed::DocOffset(0));
    editor->SetSelLength(4);
    auto run = [&](const char* name) {
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    };
    run("ActEditCut");
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "abc");
    run("ActViewGoEnd");
    run("ActEditPaste");
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "abc漢字");
    run("ActEditUndo");
    EXPECT_EQ(cp932::toUtf8(editor->Text().view()), "abc");
    run("ActEditSelectRect");
    EXPECT_EQ(editor->SelectionMode(), smBox);
    run("ActEditSelectRect");
    EXPECT_EQ(editor->SelectionMode(), smLine);
}

} // namespace
