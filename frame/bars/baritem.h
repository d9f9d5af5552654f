#pragma once

// One item of a bar or of a menu built from an item list: what a command id
// becomes (a plain command, a submenu, a button with a drop-down menu, or a
// group of items shown inline).

#include <QList>
#include <QString>

class QAction;
class QObject;
class QMenu;
class QToolBar;
class TCommandCatalogue;

namespace bars {

struct TBarItem {
    enum Kind { None, Plain, Submenu, OwnSubmenu, Combo, Group };
    Kind kind = None;
    QAction* action = nullptr;  // Plain, Combo: the command; Submenu: the menu's own item
    QMenu* menu = nullptr;      // Submenu, OwnSubmenu, Combo, Group: the menu shown
    // OwnSubmenu: the caption, hint ("short|long") and image it shows the menu under.
    QString caption;
    QString hint;
    int image = -1;
};

// The item for a command id. An id whose command has not arrived gives None
// (nothing is shown for it, never an empty button).
TBarItem CreateBarItem(TCommandCatalogue& catalogue, int id);

// Puts the item of an id on a toolbar or into a menu; false when the id gave
// nothing to show.
bool AddBarItem(QToolBar* bar, TCommandCatalogue& catalogue, int id);
bool AddMenuItem(QMenu* menu, TCommandCatalogue& catalogue, int id);

// Empties a bar or a menu built from a list, freeing what the items made
// for it (buttons, submenus, items with captions of their own).
void ClearBar(QToolBar* bar);
void ClearBarMenu(QMenu* menu);

// Fills a menu from an item list (ids below 1 are separators).
void FillMenuFromList(QMenu* menu, TCommandCatalogue& catalogue, const QList<int>& ids);
// The same for a toolbar; answers how many items it shows.
int FillToolbarFromList(QToolBar* bar, TCommandCatalogue& catalogue, const QList<int>& ids);

} // namespace bars
