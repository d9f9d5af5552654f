#include "frame/app/mainwindowparts.h"
#include "frame/tagcommands/tagcommands.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QMenuBar>

namespace {

using MainWindowPartsTest = MainWindowTest;

TEST_F(MainWindowPartsTest, TagMenuSitsBeforeTheWindowMenuAndItsCommandsInsert)
{
    TTagCommands* commands = InstallMainWindowParts(*window);
    ASSERT_NE(commands, nullptr);
    const QList<QAction*> top = window->menuBar()->actions();
    int tags = -1;
    int windows = -1;
    for (int i = 0; i < top.size(); ++i) {
        if (top[i]->menu() && top[i]->menu()->objectName() == QLatin1String("MenuTag"))
            tags = i;
        if (top[i]->menu() == window->MenuWindow)
            windows = i;
    }
    ASSERT_GE(tags, 0);
    EXPECT_EQ(tags + 1, windows);

    TVellEditorEx* editor = window->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    commands->Action("ActTagB")->trigger();
    EXPECT_EQ(editor->Text(), SjisString("<b></b>"));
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
