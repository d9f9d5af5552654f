/*
 * Turns a table of rows into the window's menus. BuildMainMenu reads the rows once from top to
 * bottom, finds or makes a QMenu for each menu row and hangs later rows on it by its object name,
 * so a parent has to stand before its children. Commands come from the catalogue as actions and
 * must be registered before the build to appear. After the last row a second pass hides the menus
 * that have nothing to show, and that result stands until the next build. A rebuild reuses the
 * menus it finds by name and empties the ordinary ones first.
 */
#include "frame/commands/menutree.h"

#include "frame/commands/commandcatalogue.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <iterator>

namespace commands {
namespace {

using K = MenuRowKind;

// Rows with the same parent appear in the order given here, but they need not be adjacent:
// MenuFile goes on after the rows of MenuFileTemplate. A menu row that names an unknown parent
// lands on the menu bar, while item, separator and category rows with an unknown parent are
// dropped without a message. Captions are UTF-8 and are read for Menu and Dynamic rows only. A
// Menu row with no rows under it, such as MenuCntColor, is hidden if it is still empty when the
// build ends.
const MenuRow kRows[] = {
    { "", K::Menu, "MenuFile", "ファイル(&F)" },
    { "MenuFile", K::Item, "ActFileNewOpen", nullptr },
    { "MenuFile", K::Item, "ActFileExistOpen", nullptr },
    { "MenuFile", K::Dynamic, "MenuFileOpenHist", "最近使ったファイル(&F)" },
    { "MenuFile", K::Item, "ActFileReload", nullptr },
    { "MenuFile", K::Separator, nullptr, nullptr },
    { "MenuFile", K::Menu, "MenuFileTemplate", "テンプレートとコンポーネント(&M)" },
    { "MenuFileTemplate", K::Item, "ActFileTemplateOpen", nullptr },
    { "MenuFileTemplate", K::Item, "ActFileTemplateSave", nullptr },
    { "MenuFileTemplate", K::Separator, nullptr, nullptr },
    { "MenuFileTemplate", K::Item, "ActFileComponentOpen", nullptr },
    { "MenuFileTemplate", K::Item, "ActFileComponentSave", nullptr },
    { "MenuFile", K::Item, "ActFileInsert", nullptr },
    { "MenuFile", K::Separator, nullptr, nullptr },
    { "MenuFile", K::Item, "ActFileOverwriteSave", nullptr },
    { "MenuFile", K::Item, "ActFileSaveAs", nullptr },
    { "MenuFile", K::Item, "ActFileSaveAll", nullptr },
    { "MenuFile", K::Item, "ActFileCodeSet", nullptr },
    { "MenuFile", K::Separator, nullptr, nullptr },
    { "MenuFile", K::Item, "ActFileClose", nullptr },
    { "MenuFile", K::Item, "ActFileCloseAll", nullptr },
    { "MenuFile", K::Separator, nullptr, nullptr },
    { "MenuFile", K::Item, "ActFilePrint", nullptr },
    { "MenuFile", K::Item, "ActFilePrintPreview", nullptr },
    { "MenuFile", K::Separator, nullptr, nullptr },
    { "MenuFile", K::Menu, "MenuCntBookmark", "ブックマーク(&B)" },
    { "MenuCntBookmark", K::Category, "1", nullptr },
    { "MenuFile", K::Separator, nullptr, nullptr },
    { "MenuFile", K::Item, "ActFileQuit", nullptr },

    { "", K::Menu, "MenuEdit", "編集(&E)" },
    { "MenuEdit", K::Item, "ActEditUndo", nullptr },
    { "MenuEdit", K::Item, "ActEditRedo", nullptr },
    { "MenuEdit", K::Separator, nullptr, nullptr },
    { "MenuEdit", K::Item, "ActEditCut", nullptr },
    { "MenuEdit", K::Item, "ActEditCopy", nullptr },
    { "MenuEdit", K::Item, "ActEditPaste", nullptr },
    { "MenuEdit", K::Item, "ActEditPasteRect", nullptr },
    { "MenuEdit", K::Item, "ActEditDelete", nullptr },
    { "MenuEdit", K::Separator, nullptr, nullptr },
    { "MenuEdit", K::Item, "ActEditSelectRect", nullptr },
    { "MenuEdit", K::Item, "ActEditSelectAll", nullptr },
    { "MenuEdit", K::Separator, nullptr, nullptr },
    { "MenuEdit", K::Menu, "MenuEditIndent", "インデント(&I)" },
    { "MenuEditIndent", K::Item, "ActEditIndent", nullptr },
    { "MenuEditIndent", K::Item, "ActEditUnIndent", nullptr },
    { "MenuEditIndent", K::Item, "ActEditTabIndent", nullptr },
    { "MenuEditIndent", K::Item, "ActEditTabUnIndent", nullptr },
    { "MenuEdit", K::Menu, "MenuEditConvert", "変換(&V)" },
    { "MenuEditConvert", K::Item, "ActToolRelpaceSp", nullptr },
    { "MenuEditConvert", K::Separator, nullptr, nullptr },
    { "MenuEditConvert", K::Category, "21", nullptr },
    { "MenuEdit", K::Separator, nullptr, nullptr },
    { "MenuEdit", K::Item, "ActViewWrap", nullptr },
    { "MenuEdit", K::Item, "ActToolXhtmlMode", nullptr },

    { "", K::Menu, "MenuSearch", "検索(&S)" },
    { "MenuSearch", K::Item, "ActEditFind", nullptr },
    { "MenuSearch", K::Item, "ActEditFindNext", nullptr },
    { "MenuSearch", K::Item, "ActEditFindBack", nullptr },
    { "MenuSearch", K::Item, "ActEditReplace", nullptr },
    { "MenuSearch", K::Item, "ActEditFindMarkClear", nullptr },
    { "MenuSearch", K::Separator, nullptr, nullptr },
    { "MenuSearch", K::Item, "ActViewGoLine", nullptr },
    { "MenuSearch", K::Item, "ActViewGoStart", nullptr },
    { "MenuSearch", K::Item, "ActViewGoEnd", nullptr },
    { "MenuSearch", K::Separator, nullptr, nullptr },
    { "MenuSearch", K::Item, "ActExtPrevTag", nullptr },
    { "MenuSearch", K::Item, "ActExtNextTag", nullptr },
    { "MenuSearch", K::Separator, nullptr, nullptr },
    { "MenuSearch", K::Menu, "MenuViewMarkSet", "しおりの設定(&M)" },
    { "MenuSearch", K::Menu, "MenuViewMarkGo", "しおりに移動(&J)" },

    { "", K::Menu, "MenuView", "表示(&V)" },
    { "MenuView", K::Menu, "MenuViewToolbar", "ツール バー(&T)" },
    { "MenuViewToolbar", K::Item, "ActViewToolbar1", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar2", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar3", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar4", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar5", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar6", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar7", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar8", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar9", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar10", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar11", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar12", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar13", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar14", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar15", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbar16", nullptr },
    { "MenuViewToolbar", K::Separator, nullptr, nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbarTab", nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbarSearch", nullptr },
    { "MenuViewToolbar", K::Separator, nullptr, nullptr },
    { "MenuViewToolbar", K::Item, "ActViewToolbarCustmize", nullptr },
    { "MenuView", K::Item, "ActViewSidebar", nullptr },
    { "MenuView", K::Menu, "MenuViewExtraBar", "エクストラ バーのページ(&X)" },
    { "MenuViewExtraBar", K::Category, "4", nullptr },
    { "MenuViewExtraBar", K::Separator, nullptr, nullptr },
    { "MenuViewExtraBar", K::Menu, "MenuExtraBarVisible", "タブの表示/非表示(&T)" },
    { "MenuView", K::Item, "ActViewStatusbar", nullptr },
    { "MenuView", K::Item, "ActViewFixedMenubar", nullptr },
    { "MenuView", K::Separator, nullptr, nullptr },
    { "MenuView", K::Menu, "MenuViewColor", "表示モード(&M)" },
    { "MenuViewColor", K::Item, "ActViewColorNone", nullptr },
    { "MenuViewColor", K::Item, "ActViewColorHTML", nullptr },
    { "MenuViewColor", K::Item, "ActViewColorPerl", nullptr },
    { "MenuViewColor", K::Item, "ActViewColorJava", nullptr },
    { "MenuViewColor", K::Item, "ActViewColorCpp", nullptr },
    { "MenuViewColor", K::Item, "ActViewColorDelphi", nullptr },
    { "MenuView", K::Separator, nullptr, nullptr },
    { "MenuView", K::Item, "ActToolOption", nullptr },
    { "MenuView", K::Item, "ActToolOptionEditor", nullptr },
    { "MenuView", K::Item, "ActToolOptionKey", nullptr },
    { "MenuView", K::Item, "ActToolEditUserTag", nullptr },

    { "", K::Menu, "MenuTag", "タグ(&T)" },
    { "MenuTag", K::Menu, "MenuTagFont", "フォント(&F)" },
    { "MenuTagFont", K::Category, "9", nullptr },
    { "MenuTagFont", K::Separator, nullptr, nullptr },
    { "MenuTagFont", K::Menu, "MenuCntFontSize", "フォントサイズと色(&Z)" },
    { "MenuTag", K::Menu, "MenuTagLogical", "論理(&L)" },
    { "MenuTagLogical", K::Category, "10", nullptr },
    { "MenuTag", K::Menu, "MenuTagLayout", "レイアウト(&Y)" },
    { "MenuTagLayout", K::Category, "11", nullptr },
    { "MenuTag", K::Menu, "MenuTagStruct", "文書構造(&S)" },
    { "MenuTagStruct", K::Category, "12", nullptr },
    { "MenuTag", K::Menu, "MenuTagLink", "リンク・画像(&K)" },
    { "MenuTagLink", K::Category, "13", nullptr },
    { "MenuTag", K::Menu, "MenuTagTable", "テーブル・箇条書き(&T)" },
    { "MenuTagTable", K::Category, "14", nullptr },
    { "MenuTag", K::Menu, "MenuTagForm", "フォーム(&O)" },
    { "MenuTagForm", K::Category, "15", nullptr },
    { "MenuTag", K::Menu, "MenuTagScript", "スクリプト(&R)" },
    { "MenuTagScript", K::Category, "16", nullptr },
    { "MenuTag", K::Menu, "MenuTagStyle", "スタイルシート(&C)" },
    { "MenuTagStyle", K::Category, "17", nullptr },
    { "MenuTag", K::Menu, "MenuTagPage", "ページ設定(&P)" },
    { "MenuTagPage", K::Category, "18", nullptr },
    { "MenuTag", K::Separator, nullptr, nullptr },
    { "MenuTag", K::Menu, "MenuTagExChar", "特殊記号(&E)" },
    { "MenuTagExChar", K::Category, "19", nullptr },
    { "MenuTag", K::Separator, nullptr, nullptr },
    { "MenuTag", K::Menu, "MenuCntUserTag", "ユーザー登録タグ(&U)" },

    { "", K::Menu, "MenuTool", "ツール(&O)" },
    { "MenuTool", K::Menu, "MenuToolTag", "タグの操作(&T)" },
    { "MenuToolTag", K::Item, "ActToolTagReinsert", nullptr },
    { "MenuToolTag", K::Item, "ActToolTagModify", nullptr },
    { "MenuToolTag", K::Item, "ActToolTagModifyCom", nullptr },
    { "MenuToolTag", K::Separator, nullptr, nullptr },
    { "MenuToolTag", K::Category, "24", nullptr },
    { "MenuTool", K::Item, "ActToolAutoComplete", nullptr },
    { "MenuTool", K::Separator, nullptr, nullptr },
    { "MenuTool", K::Item, "ActToolInsertColor", nullptr },
    { "MenuTool", K::Menu, "MenuCntColor", "カラー コード(&K)" },
    { "MenuTool", K::Item, "ActToolInsertFont", nullptr },
    { "MenuTool", K::Menu, "MenuToolDate", "日付と時刻の挿入(&D)" },
    { "MenuToolDate", K::Category, "20", nullptr },
    { "MenuTool", K::Separator, nullptr, nullptr },
    { "MenuTool", K::Menu, "MenuToolBrowse", "ブラウザでプレビュー(&B)" },
    { "MenuToolBrowse", K::Item, "ActToolBrowseA", nullptr },
    { "MenuToolBrowse", K::Item, "ActToolBrowseB", nullptr },
    { "MenuToolBrowse", K::Item, "ActToolBrowseC", nullptr },
    { "MenuToolBrowse", K::Item, "ActToolBrowseD", nullptr },
    { "MenuTool", K::Menu, "MenuToolOpen", "ツールで開く(&O)" },
    { "MenuToolOpen", K::Item, "ActToolOpenA", nullptr },
    { "MenuToolOpen", K::Item, "ActToolOpenB", nullptr },
    { "MenuToolOpen", K::Item, "ActToolOpenC", nullptr },
    { "MenuTool", K::Separator, nullptr, nullptr },
    { "MenuTool", K::Menu, "MenuToolKeyMac", "キー マクロ(&K)" },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacRec", nullptr },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacEndRec", nullptr },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacExecute", nullptr },
    { "MenuToolKeyMac", K::Separator, nullptr, nullptr },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacAbort", nullptr },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacDelete", nullptr },
    { "MenuToolKeyMac", K::Separator, nullptr, nullptr },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacLoad", nullptr },
    { "MenuToolKeyMac", K::Item, "ActToolKeyMacSave", nullptr },
    { "MenuTool", K::Menu, "MenuToolCustom", "カスタム メニュー(&U)" },
    { "MenuToolCustom", K::Category, "25", nullptr },

    { "", K::Menu, "MenuMacro", "マクロ(&R)" },
    { "MenuMacro", K::Menu, "MenuMacroExtra", "マクロの操作(&O)" },
    { "MenuMacroExtra", K::Category, "23", nullptr },

    { "", K::Menu, "MenuWindow", "ウインドウ(&W)" },
    { "MenuWindow", K::Item, "ActFileClose", nullptr },
    { "MenuWindow", K::Item, "ActFileCloseAll", nullptr },
    { "MenuWindow", K::Separator, nullptr, nullptr },
    { "MenuWindow", K::Item, "ActTabNext", nullptr },
    { "MenuWindow", K::Item, "ActTabPrev", nullptr },
    { "MenuWindow", K::Separator, nullptr, nullptr },
    { "MenuWindow", K::Item, "ActTabShiftLeft", nullptr },
    { "MenuWindow", K::Item, "ActTabShiftRight", nullptr },
    { "MenuWindow", K::Item, "ActTabMoveLeft", nullptr },
    { "MenuWindow", K::Item, "ActTabMoveRight", nullptr },
    { "MenuWindow", K::Separator, nullptr, nullptr },

    { "", K::Menu, "MenuHelp", "ヘルプ(&H)" },
    { "MenuHelp", K::Item, "ActHelpHelp", nullptr },
    { "MenuHelp", K::Item, "ActHelpMacro", nullptr },
    { "MenuHelp", K::Item, "ActHelpDMonkey", nullptr },
    { "MenuHelp", K::Item, "ActToolTagRefference", nullptr },
    { "MenuHelp", K::Separator, nullptr, nullptr },
    { "MenuHelp", K::Item, "ActHelpTips", nullptr },
    { "MenuHelp", K::Item, "ActHelpShortCutList", nullptr },
    { "MenuHelp", K::Separator, nullptr, nullptr },
    { "MenuHelp", K::Item, "ActHelpAuthor", nullptr },
    { "MenuHelp", K::Item, "ActHelpRefweb", nullptr },
    { "MenuHelp", K::Separator, nullptr, nullptr },
    { "MenuHelp", K::Item, "ActHelpAbout", nullptr },

    // Menus that no bar shows: the drop-down menus of the bar buttons.
    { "*", K::Menu, "MenuCntTagH", "見出し" },
    { "MenuCntTagH", K::Item, "ActTagH1", nullptr },
    { "MenuCntTagH", K::Item, "ActTagH2", nullptr },
    { "MenuCntTagH", K::Item, "ActTagH3", nullptr },
    { "MenuCntTagH", K::Item, "ActTagH4", nullptr },
    { "MenuCntTagH", K::Item, "ActTagH5", nullptr },
    { "MenuCntTagH", K::Item, "ActTagH6", nullptr },
    { "*", K::Menu, "MenuCntP", "段落" },
    { "MenuCntP", K::Item, "ActTagPDouble", nullptr },
    { "MenuCntP", K::Item, "ActTagPDoubleL", nullptr },
    { "MenuCntP", K::Item, "ActTagPDoubleC", nullptr },
    { "MenuCntP", K::Item, "ActTagPDoubleR", nullptr },
    { "MenuCntP", K::Separator, nullptr, nullptr },
    { "MenuCntP", K::Item, "ActTagBR", nullptr },
    { "*", K::Menu, "MenuCntDiv", "ブロック要素" },
    { "MenuCntDiv", K::Item, "ActTagDivL", nullptr },
    { "MenuCntDiv", K::Item, "ActTagDivC", nullptr },
    { "MenuCntDiv", K::Item, "ActTagDivR", nullptr },
    { "MenuCntDiv", K::Separator, nullptr, nullptr },
    { "MenuCntDiv", K::Item, "ActTagSpan", nullptr },
    { "*", K::Menu, "MenuCntHR", "水平線" },
    { "MenuCntHR", K::Item, "ActTagHRSP", nullptr },
    { "*", K::Menu, "MenuCntTable", "テーブル" },
    { "MenuCntTable", K::Item, "ActTagTR", nullptr },
    { "MenuCntTable", K::Item, "ActTagTD", nullptr },
    { "MenuCntTable", K::Item, "ActTagCaption", nullptr },
    { "*", K::Menu, "MenuCntList", "箇条書き" },
    { "MenuCntList", K::Item, "ActTagListOL", nullptr },
    { "MenuCntList", K::Item, "ActTagListLI", nullptr },
    { "MenuCntList", K::Separator, nullptr, nullptr },
    { "MenuCntList", K::Item, "ActTagListDL", nullptr },
    { "MenuCntList", K::Item, "ActTagListDI", nullptr },
    { "*", K::Menu, "MenuCntForm", "フォーム" },
    { "MenuCntForm", K::Category, "15", nullptr },
    { "*", K::Menu, "MenuCntStyle", "スタイル シート" },
    { "MenuCntStyle", K::Item, "ActCSSLink", nullptr },
    { "MenuCntStyle", K::Item, "ActCSSInsert", nullptr },
    { "MenuCntStyle", K::Item, "ActCSSModify", nullptr },
    { "*", K::Menu, "MenuCntScript", "スクリプト" },
    { "MenuCntScript", K::Item, "ActTagJavaScript", nullptr },
    { "MenuCntScript", K::Item, "ActTagVBScript", nullptr },
    { "MenuCntScript", K::Item, "ActTagNoScript", nullptr },
    { "MenuCntScript", K::Separator, nullptr, nullptr },
    { "MenuCntScript", K::Item, "ActTagPHP", nullptr },
    { "MenuCntScript", K::Item, "ActTagASP", nullptr },
    { "*", K::Menu, "MenuCntMacroList", "マクロ" },
};

// The object names of the menus the rows make.
const QSet<QString>& treeMenus()
{
    // Collected on the first call and kept, since the rows are constant. Dynamic rows count as
    // well: BuildMainMenu asks this set which child menus it must not delete, and a Dynamic menu
    // has to survive a rebuild just like an ordinary one.
    static const QSet<QString> kNames = [] {
        QSet<QString> names;
        for (const MenuRow& row : kRows)
            if (row.kind == K::Menu || row.kind == K::Dynamic)
                names.insert(QString::fromLatin1(row.name));
        return names;
    }();
    return kNames;
}

// Whether a menu shows anything: an item, or a submenu that does.
bool showsSomething(QMenu* menu, const QSet<QMenu*>& dynamic)
{
    // A dynamic menu counts as showing something even with no actions in it, because its items
    // arrive only when it opens. Without this test it would be hidden while empty and could never
    // be opened to be filled.
    if (dynamic.contains(menu))
        return true;
    for (QAction* a : menu->actions()) {
        // Separators do not count, so a menu whose commands are all unregistered is empty even
        // though its separator rows were added.
        if (a->isSeparator())
            continue;
        // A submenu is judged by its content and not by the visibility of its own action. An
        // action that hideEmpty has not reached yet, or one still hidden from an earlier build,
        // therefore cannot falsify the answer. The search stops at the first thing that shows.
        if (QMenu* sub = a->menu()) {
            if (showsSomething(sub, dynamic))
                return true;
        } else if (a->isVisible()) {
            return true;
        }
    }
    return false;
}

// Walks down the whole tree below a menu and sets the visibility of each submenu's action. The
// menu passed in is not touched itself, so the caller has to set that one. Plain commands keep the
// visibility they have.
void hideEmpty(QMenu* menu, const QSet<QMenu*>& dynamic)
{
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu()) {
            hideEmpty(sub, dynamic);
            // Set both ways, not just to hidden: a submenu that was empty in one build and has
            // gained a command by the next must come back. With MenuTagFont, if category 9 has no
            // actions and MenuCntFontSize is empty, only a separator and an empty submenu remain,
            // so the action of MenuTagFont is hidden.
            a->setVisible(showsSomething(sub, dynamic));
        }
}

} // namespace

// Hands out the table itself, which lives as long as the program and must not be freed. It has no
// end marker, so the length written to count is the only bound; count must not be null.
const MenuRow* MainMenuRows(int* count)
{
    *count = static_cast<int>(std::size(kRows));
    return kRows;
}

// Can be called again to rebuild, for instance after more actions have been registered. Menus keep
// their identity across builds where they are found by name, so pointers to them held elsewhere
// stay good; what an ordinary menu contained does not.
void BuildMainMenu(TCommandCatalogue& catalogue, QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    // Takes the old top menus off the bar so that a second build does not list them twice. The
    // menus themselves are not deleted by this and are found again by name below.
    bar->clear();
    // Only menus whose row has already been handled are in here, which is why a parent row must
    // come first. The root parent "" and the detached parent "*" are never inserted, so both give
    // a null parent.
    QHash<QString, QMenu*> menus;
    // Filled anew in each build and used by the hiding pass at the end.
    QSet<QMenu*> dynamic;
    QList<QMenu*> top;
    QList<QMenu*> detached;  // parent "*": menus no bar shows
    // Skips a null action, which is how a command nobody registered drops out, and an action the
    // menu already holds. MenuEditConvert, for example, names ActToolRelpaceSp and then takes
    // category 21 whole: if that command is also in the category, it stays at its first place and
    // is not moved below the separator.
    auto add = [](QMenu* menu, QAction* action) {
        if (action && !menu->actions().contains(action))
            menu->addAction(action);
    };
    for (const MenuRow& row : kRows) {
        // Separator rows have a null name, which is read as an empty string here.
        const QString name = QString::fromLatin1(row.name ? row.name : "");
        QMenu* parent = menus.value(QString::fromLatin1(row.parent));
        switch (row.kind) {
        case K::Menu:
        case K::Dynamic: {
            // A menu the window made already (it fills it itself) is taken over.
            // (A menu its owner fills keeps what it holds.)
            QMenu* menu = catalogue.Menu(name);
            // The catalogue is asked first, then the window's children at any depth, and only then
            // is a menu made. Making one without looking would leave two menus under one name, and
            // the owner would go on filling the one that is not shown.
            if (!menu)
                menu = window.findChild<QMenu*>(name);
            if (!menu) {
                // The window owns the new menu, not the parent menu in the tree. Clearing or
                // refilling a parent therefore never destroys its submenus.
                menu = new QMenu(&window);
            } else if (row.kind == K::Menu) {
                // Built again: what a filler made goes with the old items.
                menu->clear();
                // Clearing a menu removes its actions but does not delete submenus that were
                // created as its children, so these would pile up with each build. Only direct
                // children are taken, as deeper ones go with them. A menu named in the rows is
                // spared even when it is a child here, since its own row will look for it again.
                for (QMenu* sub : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
                    if (!treeMenus().contains(sub->objectName()))
                        delete sub;
            }
            // The name is what the next build searches for with findChild, and what the test
            // against treeMenus compares, so it is set on menus taken over as well.
            menu->setObjectName(name);
            menu->setTitle(QString::fromUtf8(row.caption));
            menus.insert(name, menu);
            catalogue.RegisterMenu(menu);
            if (row.kind == K::Dynamic)
                dynamic.insert(menu);
            // Adding a submenu puts its action at the end of the parent, so row order becomes menu
            // order. With no parent, "*" keeps the menu off the bar, and whatever else is left,
            // normally "", goes to the bar.
            if (parent)
                parent->addMenu(menu);
            else if (QByteArrayView(row.parent) == "*")
                detached << menu;
            else
                top << menu;
            // The filler runs at the menu's own row, before the rows below it are read, so its
            // items stand above theirs. It also runs before the hiding pass, and what it adds
            // counts as content there. A Dynamic menu has not been cleared at this point, so its
            // filler meets whatever the menu already held.
            if (const TCommandCatalogue::MenuFiller fill = catalogue.Filler(name))
                fill(menu);
            break;
        }
        // The same action may sit in several menus: ActFileClose is listed under both MenuFile and
        // MenuWindow. QMenu does not take ownership of an action added this way, so clearing one
        // menu leaves the other intact.
        case K::Item:
            if (parent)
                add(parent, catalogue.Action(name));
            break;
        // Added even if the items around it were left out. QMenu by default folds neighbouring
        // separators into one and hides those at either end, so gaps in the registered commands
        // leave no stray lines. The last row of MenuWindow shows a line only once something is
        // added after it.
        case K::Separator:
            if (parent)
                parent->addSeparator();
            break;
        case K::Category: {
            // The name column holds a decimal number here, so "15" selects the commands whose
            // category is 15. Text that is not a number would convert to 0 and select category 0.
            const int category = name.toInt();
            // Commands appear in catalogue order, so moving an entry in the catalogue moves it in
            // the menu too. MenuTagForm and MenuCntForm both name category 15 and so offer the
            // same commands, one in the tag menu and one in a detached menu.
            for (const CatalogueCommand& c : CatalogueCommands())
                if (c.category == category && parent)
                    add(parent, catalogue.GetActionById(c.id));
            break;
        }
        }
    }
    for (QMenu* menu : top)
        bar->addMenu(menu);
    // Has to wait until all rows are read. Inside the loop a menu such as MenuFileTemplate would
    // be judged before its own items were added, and be hidden.
    for (QMenu* menu : top + detached) {
        hideEmpty(menu, dynamic);
        // hideEmpty stops short of the menu it is given, so the top one is set here. If category
        // 23 has no actions and nothing else fills MenuMacro, hideEmpty hides MenuMacroExtra and
        // this line then hides MenuMacro. MenuFile stays visible in any case, as it contains the
        // dynamic MenuFileOpenHist.
        menu->menuAction()->setVisible(showsSomething(menu, dynamic));
    }
}

} // namespace commands
