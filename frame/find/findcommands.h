#pragma once

// The find commands of the main window: the find and replace windows' entry
// points, find next and previous, clearing the find mark, and the quick-search
// bar "クイック サーチ" with its two commands. They share the find window.

class QLineEdit;
class QToolBar;
class TCommandCatalogue;
class TFormVandrelMain;

// Registers the commands, the quick-search bar and their state rules.
void InstallFindCommands(TFormVandrelMain& form, TCommandCatalogue& catalogue);

// The quick-search bar and its edit box (none before the commands are installed).
QToolBar* QuickSearchBar(const TFormVandrelMain& form);
QLineEdit* QuickSearchEdit(const TFormVandrelMain& form);

// The options of the find and replace windows that exist, into the main ini
// (at the end of the program, before the main ini is written).
void SaveFindWindowSettings(TFormVandrelMain& form);

// Search again with the window last used for searching: down or up.
void FindAgain(TFormVandrelMain& form, bool down);
// The quick-search text searched down or up through the find window.
void QuickSearch(TFormVandrelMain& form, bool down);
