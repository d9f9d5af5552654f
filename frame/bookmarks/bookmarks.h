#pragma once

// The bookmarks of the main window: the table read from Bookmark.ini at
// start, shown as the File menu's bookmark submenu (and wherever a bar
// links that group) and as the tree on the side bar's bookmark page, opened
// by their kind, added with the properties dialog and organised in the
// organiser.

#include "frame/startup/lifecycle.h"

class QTreeWidget;
class QWidget;
class TBookmarkTable;
class TCommandCatalogue;
class TFormVandrelMain;

// The table of a main window.
TBookmarkTable& BookmarkTable(TFormVandrelMain& form);

// Rebuilds the bookmark menu group and the tree from the table.
void BuildBookmarkMenu(TFormVandrelMain& form);
// Opens the item a tag names: a folder in the window's folder view, a
// template as a new document, a component at the caret, a file as a document.
void OpenBookmark(TFormVandrelMain& form, int tag);
// Writes Bookmark.ini; false when it could not be written.
bool SaveBookmarks(TFormVandrelMain& form);
// The properties dialog for a new bookmark, owned by owner, in category
// (the root when the main window asks). True when one was added.
bool AddBookmark(TFormVandrelMain& form, QWidget* owner, int category);

// The tree on the side bar's page (none without a side bar).
QTreeWidget* BookmarkTree(const TFormVandrelMain& form);

// The table created empty and then read at their places of the creation order.
void AddBookmarkSteps(TFormVandrelMain& form, startup::CreationSteps& creation);
// The commands, the menu group's filler, the side-bar page and the state rule.
void InstallBookmarks(TFormVandrelMain& form, TCommandCatalogue& catalogue);
