#include "foundation/controls/fourthtabset.h"
#include "frame/app/mainwindowparts.h"
#include "frame/bars/mainbars.h"
#include "frame/commands/commandcatalogue.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

using namespace commands;

namespace {

class BarsTest : public MainWindowTest {
protected:
    void install()
    {
        QDir().mkpath(GetProfileFolder());
        InstallMainWindowParts(*window);
        catalogue = TCommandCatalogue::Of(window.get());
        bars = TMainBars::Of(window.get());
        ASSERT_NE(catalogue, nullptr);
        ASSERT_NE(bars, nullptr);
    }
    QAction* action(const char* name) { return catalogue->Action(QString::fromLatin1(name)); }
    // The commands a bar shows, plain items and the buttons of combos and submenus.
    static QList<QAction*> shown(QToolBar* bar)
    {
        QList<QAction*> items;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            // (A submenu's own button has no command behind it.)
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)); b && b->defaultAction())
                items << b->defaultAction();
        }
        return items;
    }
    static int separators(QToolBar* bar)
    {
        int n = 0;
        for (QAction* a : bar->actions())
            n += a->isSeparator();
        return n;
    }
    TCommandCatalogue* catalogue = nullptr;
    TMainBars* bars = nullptr;
};

TEST_F(BarsTest, ToolbarsAreBuiltFromTheirLists)
{
    install();
    QToolBar* standard = bars->Toolbar(1);
    EXPECT_EQ(standard->windowTitle(), QStringLiteral("標準"));
    EXPECT_EQ(action("ActViewToolbar1")->text(), QStringLiteral("標準(&A)"));
    EXPECT_EQ(action("ActViewToolbar11")->text(), QStringLiteral("タグ操作(&K)"));
    const QList<QAction*> items = shown(standard);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), action("ActFileNewOpen"));
    EXPECT_TRUE(items.contains(action("ActEditUndo")));
    // The find commands have not arrived: nothing stands for them, and no
    // separator is left alone at the end.
    EXPECT_FALSE(standard->actions().last()->isSeparator());
    for (QAction* a : items)
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();

    // The font bar starts with the FONT button whose arrow opens the sizes.
    QToolBar* font = bars->Toolbar(4);
    auto* combo = qobject_cast<QToolButton*>(font->widgetForAction(font->actions().first()));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->defaultAction(), action("ActTagFONT"));
    EXPECT_EQ(combo->menu(), catalogue->Menu(QStringLiteral("MenuCntFontSize")));
    EXPECT_EQ(combo->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(separators(font), 3);  // the list's 0 items are separators

    // An empty list: the bar shows nothing and the view menu has no entry.
    EXPECT_TRUE(bars->Toolbar(12)->isHidden());
    EXPECT_FALSE(action("ActViewToolbar12")->isVisible());
    std::unique_ptr<QMenu> barsMenu(window->createPopupMenu());
    ASSERT_NE(barsMenu, nullptr);
    EXPECT_FALSE(barsMenu->actions().contains(bars->Toolbar(12)->toggleViewAction())
                 && bars->Toolbar(12)->toggleViewAction()->isVisible());
    EXPECT_TRUE(action("ActViewToolbar4")->isVisible());
}

TEST_F(BarsTest, ViewCommandsShowAndHideTheBars)
{
    install();
    window->show();
    QToolBar* tools = bars->Toolbar(2);
    ASSERT_TRUE(tools->isVisible());
    action("ActViewToolbar2")->trigger();
    EXPECT_FALSE(tools->isVisible());
    bars->ToolbarMenuToggle();
    EXPECT_FALSE(action("ActViewToolbar2")->isChecked());
    action("ActViewToolbar2")->trigger();
    EXPECT_TRUE(tools->isVisible());
    EXPECT_TRUE(action("ActViewToolbar2")->isChecked());
    // The tag palette window.
    EXPECT_TRUE(bars->ToolWindowTab->isVisible());
    action("ActViewToolbarTab")->trigger();
    EXPECT_FALSE(bars->ToolWindowTab->isVisible());
    bars->ToolbarMenuToggle();
    EXPECT_FALSE(action("ActViewToolbarTab")->isChecked());
    // The edit mode of the active document is ticked.
    window->SetEditorFountain(window->GetActiveEditor(), fkPerl);
    bars->ToolbarMenuToggle();
    ASSERT_NE(action("ActViewColorPerl"), nullptr);
    EXPECT_TRUE(action("ActViewColorPerl")->isChecked());
    EXPECT_FALSE(action("ActViewColorHTML")->isChecked());
}

TEST_F(BarsTest, PaletteTabsAndPagesGoTogether)
{
    QDir().mkpath(GetProfileFolder());
    QFile f(GetProfileFolder() + QStringLiteral("ToolCust.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Toolbar]\r\nToolbarDone=1\r\nTagPaletteTitle=\"Mine\"\r\nTagPaletteItems=\"70,71\"\r\n");
    f.close();
    install();
    EXPECT_EQ(bars->TabSetTagPalette->Tabs()[0], QStringLiteral("Mine"));
    EXPECT_EQ(shown(bars->TagPaletteBars().first()), (QList<QAction*> { action("ActTagB"), action("ActTagI") }));
    ASSERT_EQ(bars->NotebookTagPalette->count(), bars->TabSetTagPalette->Tabs().Count());
    bars->TabSetTagPalette->SetTabIndex(3);
    EXPECT_EQ(bars->NotebookTagPalette->currentIndex(), 3);
    bars->NotebookTagPalette->setCurrentIndex(1);
    EXPECT_EQ(bars->TabSetTagPalette->TabIndex(), 1);
    // The logical page holds the logical-style commands.
    EXPECT_TRUE(shown(bars->TagPaletteBars()[2]).contains(action("ActTagEM")));
}

TEST_F(BarsTest, CustomMenusPopUpAtTheCaretWithTheirList)
{
    install();
    window->show();
    catalogue->Bars.SetToolbarItems(kFirstCustomMenuList, CustomMenuTitle(1), QStringLiteral("70,-1,71,151"));
    action("ActCustMenu1")->trigger();
    QMenu* menu = bars->PopupMenuCustom;
    EXPECT_TRUE(menu->isVisible());
    QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);  // id 151 gives no command
    EXPECT_EQ(items[0], action("ActTagB"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], action("ActTagI"));
    menu->close();
    // Another custom menu replaces what the first showed.
    action("ActCustMenu2")->trigger();
    EXPECT_TRUE(bars->PopupMenuCustom->actions().isEmpty());
    bars->PopupMenuCustom->close();
}

TEST_F(BarsTest, TheEditorContextMenuIsTheListsMenu)
{
    install();
    window->show();
    QMenu* menu = bars->PopupMenuEditor;
    const QList<QAction*> items = menu->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items[0]->text(), QStringLiteral("タグの挿入(&T)"));
    ASSERT_NE(items[0]->menu(), nullptr);
    QMenu* tags = catalogue->Menu(QStringLiteral("MenuTag"));
    EXPECT_EQ(items[0]->menu()->actions(), tags->actions());
    // The menu bar's tag menu keeps its own caption.
    EXPECT_EQ(tags->menuAction()->text(), QStringLiteral("タグ(&T)"));
    EXPECT_TRUE(tags->menuAction()->icon().isNull());
    EXPECT_TRUE(items.contains(action("ActEditCopy")));
    EXPECT_TRUE(items.contains(action("ActToolTagReinsert")));

    // A right click in a new document's editor opens it.
    TVellEditorEx* editor = window->NewEditorTab(QStringLiteral("(無題)"), false);
    ASSERT_NE(editor, nullptr);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 20), editor->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(editor->viewport(), &e);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(BarsTest, BarPositionsAreKeptInToolbarIni)
{
    install();
    window->show();
    action("ActViewToolbar1")->trigger();  // hides the standard bar
    action("ActViewToolbar4")->trigger();  // shows the font bar
    window->FormDestroy();
    EXPECT_TRUE(QFile::exists(GetProfileFolder() + QStringLiteral("Toolbar.ini")));
    window.reset();
    window = std::make_unique<TFormVandrelMain>();
    window->FormShow({});
    install();
    window->show();
    EXPECT_TRUE(bars->Toolbar(1)->isHidden());
    EXPECT_TRUE(bars->Toolbar(4)->isVisible());
    EXPECT_TRUE(bars->Toolbar(2)->isVisible());
}

} // namespace

namespace {

// A subsystem that adds its command after the bars were built: the command
// joins the catalogue, its menu and its bar.
TEST_F(BarsTest, ACommandThatArrivesLateJoinsItsMenuAndBar)
{
    install();
    // The find command as if its part came after the bars were built.
    delete action("ActEditFind");
    QApplication::processEvents();
    auto* find = new QAction(QStringLiteral("検索(&F)..."), window.get());
    find->setObjectName(QStringLiteral("ActEditFind"));
    static_cast<QWidget&>(*window).addAction(find);
    EXPECT_EQ(catalogue->GetActionById(40), find);
    EXPECT_EQ(find->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QApplication::processEvents();
    EXPECT_TRUE(catalogue->Menu(QStringLiteral("MenuSearch"))->actions().contains(find));
    EXPECT_TRUE(shown(bars->Toolbar(1)).contains(find));
    // Built again, the menus hold each of their items once.
    EXPECT_EQ(catalogue->Menu(QStringLiteral("MenuCntFontSize"))->findChildren<QMenu*>().size(), 1);
    EXPECT_EQ(window->MenuFile->actions().count(window->MenuRecent->menuAction()), 1);
}

} // namespace

namespace {

TEST_F(BarsTest, TheMenuBarMovesOntoAToolbarAndBack)
{
    install();
    window->show();
    QAction* fixed = action("ActViewFixedMenubar");
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->isChecked());
    EXPECT_TRUE(window->menuBar()->isVisible());
    fixed->trigger();
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_FALSE(window->menuBar()->isVisible());
    auto* dock = window->findChild<QToolBar*>(QStringLiteral("TBDockTopMenu"));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    auto* movable = dock->findChild<QMenuBar*>();
    ASSERT_NE(movable, nullptr);
    EXPECT_EQ(movable->actions(), window->menuBar()->actions());
    // Kept so through Toolbar.ini.
    window->FormDestroy();
    window.reset();
    window = std::make_unique<TFormVandrelMain>();
    window->FormShow({});
    install();
    window->show();
    EXPECT_FALSE(action("ActViewFixedMenubar")->isChecked());
    EXPECT_FALSE(window->menuBar()->isVisible());
    action("ActViewFixedMenubar")->trigger();
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_FALSE(window->findChild<QToolBar*>(QStringLiteral("TBDockTopMenu"))->isVisible());
}

} // namespace
