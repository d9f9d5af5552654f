#pragma once

// The main menu tree, authored once as data: every menu with its rows
// (commands by action name, separators, whole catalogue categories, and
// submenus whose content a subsystem fills). A command row whose action is
// not registered is left out, and a menu left empty is not shown, so a
// subsystem that arrives later only registers its actions.

#include <QString>

class QMainWindow;
class TCommandCatalogue;

namespace commands {

enum class MenuRowKind {
    Menu,       // name = menu object name, caption; parent "" = the menu bar
    Item,       // name = action
    Separator,
    Category,   // name = the catalogue category index, in decimal: its commands
    Dynamic,    // a Menu whose items its owner puts in when it opens (kept when empty)
};

struct MenuRow {
    const char* parent;
    MenuRowKind kind;
    const char* name;
    const char* caption;
};

const MenuRow* MainMenuRows(int* count);

// Builds the menu bar of the window from the rows (menus the window already
// made under the same names are taken over and refilled).
void BuildMainMenu(TCommandCatalogue& catalogue, QMainWindow& window);

} // namespace commands
