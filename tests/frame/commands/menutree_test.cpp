/*
 * Checks the main window's menus against the command catalogue: that commands can be reached, that
 * the top menus stand in a fixed order, that items carry their keys and icons, and that submenus
 * list their commands in the expected sequence. The tests call install() first, which puts the
 * parts into the window and hands back its catalogue; menus and actions are then looked up there
 * by name or id. The submenu check is one parameterised test fed from the table at the end, where
 * a row names a menu and the action names it must show.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/menutree.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using namespace commands;

namespace {

// Adds install() to the main window fixture. It stays a separate step rather than part of SetUp,
// so a test has to call it before it looks at a menu; the catalogue is asked for after the parts
// are in.
class MenuTreeTest : public MainWindowTest {
protected:
    TCommandCatalogue* install()
    {
        InstallMainWindowParts(*window);
        return TCommandCatalogue::Of(window.get());
    }
};

// Every action in reach of the menu bar, through visible menus only.
QSet<QAction*> reachable(QMenuBar* bar)
{
    QSet<QAction*> found;
    // A std::function and not a plain auto lambda, because the walk calls itself by name for
    // submenus.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            // A hidden entry ends the walk at that point: if it opens a submenu, the items below
            // it are not counted either, even when they are visible themselves.
            if (!a->isVisible())
                continue;
            // An entry that opens a menu is not recorded, just what lies inside it. Separators do
            // land in the set, which does no harm as it is used for lookups alone.
            if (a->menu())
                walk(a->menu()->actions());
            else
                found.insert(a);
        }
    };
    walk(bar->actions());
    return found;
}

TEST_F(MenuTreeTest, EveryCommandOfTheCatalogueIsReachableFromTheMenus)
{
    TCommandCatalogue* catalogue = install();
    const QSet<QAction*> inMenus = reachable(window->menuBar());
    for (const CatalogueCommand& c : CatalogueCommands()) {
        QAction* a = catalogue->GetActionById(c.id);
        // An id without an action is passed over, so this test says nothing about commands that
        // have none.
        if (a) {
            EXPECT_TRUE(inMenus.contains(a)) << c.id << " " << a->objectName().toStdString();
        }
    }
}

TEST_F(MenuTreeTest, TopMenusInOrderWithEmptyOnesLeftOut)
{
    TCommandCatalogue* catalogue = install();
    QStringList shown;
    // The menu bar keeps its entries in display order, and the list comparison below is sensitive
    // to order and length: a top menu that is swapped, extra or missing fails it.
    for (QAction* a : window->menuBar()->actions())
        if (a->isVisible() && a->menu())
            shown << a->menu()->objectName();
    EXPECT_EQ(shown, (QStringList { "MenuFile", "MenuEdit", "MenuSearch", "MenuView", "MenuTag", "MenuTool",
                                     "MenuMacro", "MenuWindow", "MenuHelp" }));
    // Pointers are compared, so the catalogue must hand out the window's own menu objects and not
    // second menus of the same name.
    EXPECT_EQ(catalogue->Menu(QStringLiteral("MenuFile")), window->MenuFile);
    EXPECT_EQ(catalogue->Menu(QStringLiteral("MenuWindow")), window->MenuWindow);
    // The recent-file list is the window's own, kept in the tree.
    EXPECT_EQ(catalogue->Menu(QStringLiteral("MenuFileOpenHist")), window->MenuRecent);
    // A submenu sits in its parent as its menuAction(), so that is the entry to look for.
    EXPECT_TRUE(window->MenuFile->actions().contains(window->MenuRecent->menuAction()));
    // A submenu a part fills is shown with its items.
    EXPECT_TRUE(catalogue->Menu(QStringLiteral("MenuViewMarkSet"))->menuAction()->isVisible());
    // actions() counts separators as well, so adding one to this menu changes the number too.
    EXPECT_EQ(catalogue->Menu(QStringLiteral("MenuViewMarkSet"))->actions().size(), 10);
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("ファイル(&F)"));
}

TEST_F(MenuTreeTest, MenuItemsCarryTheirCommandsKeysAndIcons)
{
    TCommandCatalogue* catalogue = install();
    QAction* open = catalogue->Action(QStringLiteral("ActFileNewOpen"));
    // An assertion and not an expectation: a null action would not be found in the menu, so the
    // test stops here before the pointer is used.
    ASSERT_TRUE(window->MenuFile->actions().contains(open));
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_FALSE(open->icon().isNull());
    QAction* bold = catalogue->Action(QStringLiteral("ActTagB"));
    EXPECT_TRUE(catalogue->Menu(QStringLiteral("MenuTagFont"))->actions().contains(bold));
    EXPECT_EQ(bold->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    EXPECT_FALSE(bold->icon().isNull());
    // The attribute holds for the whole application; once set, Qt leaves the keys out of context
    // menus.
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus));
    // A menu the tag commands fill: the font sizes.
    QMenu* sizes = catalogue->Menu(QStringLiteral("MenuCntFontSize"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_TRUE(sizes->actions().contains(catalogue->Action(QStringLiteral("ActTagFontSize3"))));
}

// One row of the table. The name serves twice: as the suffix of the test's name, where googletest
// wants unique names of letters and digits, and as the switch for the special case of the tool
// menu.
struct MenuGroupCase {
    const char* name;
    const char* menu;
    std::vector<std::string> actions; // in the command catalogue's order
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const MenuGroupCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface and not TestWithParam: the fixture already descends from testing::Test, and a
// second copy of that base would not work.
class TagMenuGroups : public MenuTreeTest, public ::testing::WithParamInterface<MenuGroupCase> {};

// Each submenu of the tag menu holds the commands of one catalogue category,
// in the catalogue's order.
TEST_P(TagMenuGroups, FollowTheCommandCatalogue)
{
    const MenuGroupCase& c = GetParam();
    TCommandCatalogue* catalogue = install();
    QMenu* group = catalogue->Menu(QString::fromLatin1(c.menu));
    ASSERT_NE(group, nullptr) << c.menu;
    std::vector<std::string> names;
    for (QAction* a : group->actions())
        if (!a->menu() && !a->isSeparator() && a->objectName().startsWith(QLatin1String("Act")))
            names.push_back(a->objectName().toStdString());
    // The view compares the characters; a plain == between two const char pointers would compare
    // addresses.
    if (QByteArrayView(c.name) == "tools") {
        // The tool menu holds more: only these two, in this order, are asked for.
        std::erase_if(names, [](const std::string& n) { return n != "ActToolInsertColor" && n != "ActToolInsertFont"; });
    }
    EXPECT_EQ(names, c.actions);
}

// The generator at the end turns the row's name into the test's name, as in
// Table/TagMenuGroups.FollowTheCommandCatalogue/font. A command added to one of these menus needs
// its entry here at the same place.
INSTANTIATE_TEST_SUITE_P(Table, TagMenuGroups,
    ::testing::Values(
        MenuGroupCase { "font", "MenuTagFont",
            { "ActTagFONT", "ActTagB", "ActTagI", "ActTagS", "ActTagU", "ActTagTT", "ActTagBIG", "ActTagSMALL",
                "ActTagSUP", "ActTagSUB" } },
        MenuGroupCase { "logical", "MenuTagLogical",
            { "ActTagEM", "ActTagSTRONG", "ActTagCODE", "ActTagCITE", "ActTagDFN", "ActTagKBD", "ActTagSAMP",
                "ActTagVAR", "ActTagADDRESS" } },
        MenuGroupCase { "layout", "MenuTagLayout",
            { "ActTagPDoubleL", "ActTagPDoubleC", "ActTagPDoubleR", "ActTagDivL", "ActTagDivC", "ActTagDivR",
                "ActTagHR", "ActTagHRSP", "ActTagBR", "ActTagNOBR", "ActTagWBR", "ActTagPRE" } },
        MenuGroupCase { "link", "MenuTagLink", { "ActTagAHref", "ActTagAName", "ActTagIMG", "ActTagBRClear" } },
        MenuGroupCase { "table", "MenuTagTable",
            { "ActTagTable", "ActTagTR", "ActTagTD", "ActTagCaption", "ActTagListUL", "ActTagListOL", "ActTagListLI",
                "ActTagListDL", "ActTagListDI" } },
        MenuGroupCase { "symbols", "MenuTagExChar",
            { "ActTagExCharLT", "ActTagExCharGT", "ActTagExCharQuot", "ActTagExCharAmp", "ActTagExCharSpace",
                "ActTagExCharCopy", "ActTagExCharReg" } },
        MenuGroupCase { "tools", "MenuTool", { "ActToolInsertColor", "ActToolInsertFont" } },
        MenuGroupCase { "structure", "MenuTagStruct",
            { "ActTagH", "ActTagH1", "ActTagH2", "ActTagH3", "ActTagH4", "ActTagH5", "ActTagH6", "ActTagP",
                "ActTagPDouble", "ActTagBLOCKQUOTE", "ActTagQ", "ActTagABBR", "ActTagACRONYM", "ActTagIns",
                "ActTagDel", "ActTagComment" } },
        MenuGroupCase { "form", "MenuTagForm",
            { "ActTagForm", "ActTagLabel", "ActTagInputFieldSet", "ActTagInputLegend", "ActTagInputButton",
                "ActTagInputExButton", "ActTagInputImage", "ActTagInputTextBox", "ActTagInputTextArea",
                "ActTagInputFile", "ActTagInputCheck", "ActTagInputList", "ActTagInputHidden",
                "ActTagInputOption" } },
        MenuGroupCase { "script", "MenuTagScript",
            { "ActTagScript", "ActTagJavaScript", "ActTagVBScript", "ActTagNoScript", "ActTagPHP", "ActTagASP" } },
        MenuGroupCase { "style", "MenuTagStyle",
            { "ActTagStyle", "ActCSSLink", "ActCSSInsert", "ActCSSModify", "ActTagSpan", "ActTagDiv" } },
        MenuGroupCase { "page", "MenuTagPage",
            { "ActTagBodyAdvance", "ActTagHtml", "ActTagHead", "ActTagTitle", "ActTagBody", "ActTagMeta",
                "ActTagFrameSet", "ActTagFrame", "ActTagNoFrames", "ActTagIFrame", "ActTagMIMEScript",
                "ActTagMIMEStyle" } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
