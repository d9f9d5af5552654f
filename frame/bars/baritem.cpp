/*
 * Turns numeric item ids into toolbar buttons and menu entries. CreateBarItem resolves an id
 * through three tables and then the catalogue into a TBarItem, which AddBarItem and AddMenuItem
 * each render in their own way. The two fill functions walk whole id lists, where a number below 1
 * stands for a separator. ClearBar and ClearBarMenu empty a bar or menu again and delete the
 * helper objects made while filling it.
 */
#include "frame/bars/baritem.h"

#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace bars {
namespace {

// Items that show a menu of the window under the menu's own caption.
struct MenuItem {
    int id;
    const char* menu;
};
const MenuItem kMenuItems[] = {
    { 182, "MenuFile" },          { 183, "MenuEdit" },        { 184, "MenuTool" },       { 185, "MenuFileOpenHist" },
    { 186, "MenuEditConvert" },   { 187, "MenuViewMarkSet" }, { 188, "MenuViewMarkGo" }, { 189, "MenuViewColor" },
    { 190, "MenuViewToolbar" },   { 191, "MenuToolTag" },     { 193, "MenuToolBrowse" }, { 194, "MenuToolOpen" },
    { 232, "MenuToolDate" },      { 237, "MenuEditIndent" },  { 241, "MenuFileTemplate" }, { 255, "MenuToolKeyMac" },
    { 263, "MenuTagExChar" },     { 270, "MenuMacroExtra" },
};

// Submenus with a caption, hint and image of their own.
struct OwnSubmenu {
    int id;
    const char* caption;
    // Two parts divided by "|", which setHint takes apart.
    const char* hint;
    int image;
    const char* menu;
};
const OwnSubmenu kOwnSubmenus[] = {
    { 8, "ブックマーク(&B)", "ブックマーク|よく編集するファイルやフォルダを登録して、いつでも呼び出すことができます。", 17,
      "MenuCntBookmark" },
    { 49, "ユーザー登録タグ(&U)", "ユーザー登録タグ|よく使う独自のタグ・文字列を登録し、いつでも挿入することができます。",
      105, "MenuCntUserTag" },
    { 192, "タグの挿入(&T)", "タグの挿入|", 118, "MenuTag" },
    { 269, "マクロ(&R)", "マクロ|", 239, "MenuCntMacroList" },
};

// A button of a command whose arrow opens a menu of related commands.
struct Combo {
    int id;
    const char* action;
    const char* menu;
};
// The two names fail differently in CreateBarItem: without the action the item is dropped, without
// the menu it shrinks to a plain button.
const Combo kCombos[] = {
    { 163, "ActTagH", "MenuCntTagH" },           { 170, "ActTagFONT", "MenuCntFontSize" },
    { 171, "ActToolInsertColor", "MenuCntColor" }, { 172, "ActTagDiv", "MenuCntDiv" },
    { 173, "ActTagP", "MenuCntP" },              { 174, "ActTagHR", "MenuCntHR" },
    { 175, "ActTagTable", "MenuCntTable" },      { 176, "ActFileExistOpen", "MenuFileOpenHist" },
    { 259, "ActTagListUL", "MenuCntList" },      { 260, "ActTagForm", "MenuCntForm" },
    { 261, "ActTagStyle", "MenuCntStyle" },      { 262, "ActTagScript", "MenuCntScript" },
};

// The short part of a hint ("short|long") is the tool tip, the long part the
// status-bar text.
template <typename T>
void setHint(T* target, const QString& hint)
{
    // A hint without a bar serves as both texts. "タグの挿入|" has its bar at index 5, so the tool tip
    // is "タグの挿入" and the status text is empty.
    const int bar = int(hint.indexOf(QLatin1Char('|')));
    target->setToolTip(bar < 0 ? hint : hint.left(bar));
    target->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

TBarItem plain(QAction* a)
{
    TBarItem item;
    item.kind = TBarItem::Plain;
    item.action = a;
    return item;
}

TBarItem group(QMenu* menu)
{
    TBarItem item;
    item.kind = TBarItem::Group;
    item.menu = menu;
    return item;
}

// A null menu counts as not shown, so callers may pass the result of a lookup directly.
bool shows(QMenu* menu)
{
    return menu && menu->menuAction()->isVisible();
}

} // namespace

// The first table that holds the id settles it: if its menu is missing or hidden, the item comes
// back unfilled and the id is not tried as a command. The item only borrows its action and menu
// pointers.
TBarItem CreateBarItem(TCommandCatalogue& catalogue, int id)
{
    TBarItem item;
    for (const MenuItem& m : kMenuItems) {
        if (m.id != id)
            continue;
        QMenu* menu = catalogue.Menu(QString::fromLatin1(m.menu));
        if (!shows(menu))
            return item;
        item.kind = TBarItem::Submenu;
        item.menu = menu;
        item.action = menu->menuAction();
        return item;
    }
    for (const OwnSubmenu& s : kOwnSubmenus) {
        if (s.id != id)
            continue;
        QMenu* menu = catalogue.Menu(QString::fromLatin1(s.menu));
        if (!shows(menu))
            return item;
        // The menu keeps its own item: QAction::setMenu would take it over.
        item.kind = TBarItem::OwnSubmenu;
        item.menu = menu;
        item.caption = QString::fromUtf8(s.caption);
        item.hint = QString::fromUtf8(s.hint);
        item.image = s.image;
        return item;
    }
    for (const Combo& c : kCombos) {
        if (c.id != id)
            continue;
        QAction* a = catalogue.Action(QString::fromLatin1(c.action));
        if (!a)
            return item;
        item.kind = TBarItem::Combo;
        item.action = a;
        item.menu = catalogue.Menu(QString::fromLatin1(c.menu));
        // Without a menu to open, the command stays usable as a plain button: 163 then shows just
        // ActTagH. This also means that an item of kind Combo has a menu that is not null.
        if (!shows(item.menu))
            item = plain(a);
        return item;
    }
    // 177 spreads the entries of this menu out one by one, while 49 in kOwnSubmenus shows the same
    // menu behind a single button.
    if (id == 177) {
        QMenu* menu = catalogue.Menu(QStringLiteral("MenuCntUserTag"));
        if (shows(menu))
            item = group(menu);
        return item;
    }
    if (QAction* a = catalogue.GetActionById(id))
        item = plain(a);
    return item;
}

bool AddBarItem(QToolBar* bar, TCommandCatalogue& catalogue, int id)
{
    const TBarItem item = CreateBarItem(catalogue, id);
    switch (item.kind) {
    case TBarItem::None:
        return false;
    case TBarItem::Plain:
        bar->addAction(item.action);
        return true;
    case TBarItem::Submenu:
    case TBarItem::OwnSubmenu:
    case TBarItem::Combo: {
        // A button whose arrow opens the menu: the whole button for a
        // submenu, the arrow beside the command for a combo.
        auto* button = new QToolButton(bar);
        // An own submenu carries no action, so text, icon and hint are set by hand; the other two
        // kinds take them from their default action.
        if (item.kind == TBarItem::OwnSubmenu) {
            button->setText(item.caption);
            button->setIcon(commands::ImageListIcon(commands::ImageIndex { item.image }));
            setHint(button, item.hint);
        } else {
            button->setDefaultAction(item.action);
        }
        // For a submenu the default action is the menu's own action and already brings the menu
        // with it.
        if (item.kind != TBarItem::Submenu)
            button->setMenu(item.menu);
        // Set after setDefaultAction, which can change the popup mode itself when the action
        // carries a menu.
        button->setPopupMode(item.kind == TBarItem::Combo ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        // Without an icon the button would be blank, so it shows its text.
        if (button->icon().isNull())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        bar->addWidget(button);
        return true;
    }
    case TBarItem::Group: {
        // The bar shares the menu's own actions. An empty menu answers false, so the caller does
        // not count it as shown.
        const QList<QAction*> actions = item.menu->actions();
        bar->addActions(actions);
        return !actions.isEmpty();
    }
    }
    return false;
}

bool AddMenuItem(QMenu* menu, TCommandCatalogue& catalogue, int id)
{
    const TBarItem item = CreateBarItem(catalogue, id);
    switch (item.kind) {
    case TBarItem::None:
        return false;
    case TBarItem::Plain:
    case TBarItem::Submenu:
        // For a submenu this is the action of the window's own menu, so the same menu opens here
        // and nothing is copied.
        menu->addAction(item.action);
        return true;
    case TBarItem::OwnSubmenu: {
        // A submenu of its own that shows the menu's items when it opens.
        auto* sub = new QMenu(item.caption, menu);
        sub->setIcon(commands::ImageListIcon(commands::ImageIndex { item.image }));
        setHint(sub->menuAction(), item.hint);
        QMenu* source = item.menu;
        // Refilled at each opening, so that entries changed in the source since the last time
        // appear. The source is held as a plain pointer and has to live as long as sub.
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, source] {
            sub->clear();
            sub->addActions(source->actions());
        });
        // Filled now as well, so that the submenu is not empty before its first opening.
        sub->addActions(source->actions());
        menu->addMenu(sub);
        return true;
    }
    case TBarItem::Combo: {
        // In a menu the command and its related commands form a submenu.
        auto* sub = new QMenu(item.action->text(), menu);
        sub->setIcon(item.action->icon());
        sub->addAction(item.action);
        sub->addSeparator();
        sub->addActions(item.menu->actions());
        menu->addMenu(sub);
        return true;
    }
    case TBarItem::Group:
        menu->addActions(item.menu->actions());
        return !item.menu->actions().isEmpty();
    }
    return false;
}

void ClearBar(QToolBar* bar)
{
    // The list is taken before clear(), which removes the actions but does not delete them.
    // Separators and widget actions have the bar as parent and are deleted below; command actions
    // belong to others and must survive.
    const QList<QAction*> items = bar->actions();
    bar->clear();
    for (QAction* a : items)
        if (a->parent() == bar)
            delete a;  // a widget action takes its button with it
}

void ClearBarMenu(QMenu* menu)
{
    menu->clear();
    // The submenus that AddMenuItem creates are children of this menu and outlive clear(), so
    // without this step each refill would leave the old ones behind. Menus with another parent are
    // not touched.
    for (QMenu* sub : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete sub;
}

// Separators go in unconditionally, since a QMenu by default hides those at its ends and merges
// repeated ones.
void FillMenuFromList(QMenu* menu, TCommandCatalogue& catalogue, const QList<int>& ids)
{
    for (int id : ids) {
        if (id < 1)
            menu->addSeparator();
        else
            AddMenuItem(menu, catalogue, id);
    }
}

// Separators are only noted and added later, with the next item. For 0, 5, 0, 0, 7, 0, with 5 and
// 7 both shown, the first 0 is ignored, the middle pair gives one separator before 7, the last 0
// gives none, and the result is 2. The result counts ids, so a group of several buttons adds 1.
int FillToolbarFromList(QToolBar* bar, TCommandCatalogue& catalogue, const QList<int>& ids)
{
    int shown = 0;
    bool separatorDue = false;
    for (int id : ids) {
        if (id < 1) {
            separatorDue = shown > 0;
            continue;
        }
        // Separators only between items that are shown (a bar never starts
        // or ends with one, nor shows two in a row).
        if (separatorDue) {
            // The separator has to go in before the item, as both are appended. If the item then
            // adds nothing, the separator is taken out again and separatorDue stays set for the
            // next item that is shown.
            QAction* separator = bar->addSeparator();
            if (!AddBarItem(bar, catalogue, id)) {
                bar->removeAction(separator);
                delete separator;
                continue;
            }
            separatorDue = false;
            ++shown;
            continue;
        }
        if (AddBarItem(bar, catalogue, id))
            ++shown;
    }
    return shown;
}

} // namespace bars
