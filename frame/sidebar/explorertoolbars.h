#pragma once

// The two toolbars of the file-explorer page: the folder bar above the root
// box (history, one folder up, the folder jumps, refresh) and the file bar
// above the file-type box (open, insert, browsers, the one-time filter,
// delete). Their buttons are the page's own commands, so that a button is
// enabled, shown and captioned exactly as the command is.

#include <QString>

#include <span>

class QToolBar;
class QWidget;
class TExplorerPage;

// One button: the command, its image in the main image list (below 0: one
// of the bar's own), the icon theme's name that takes its place where the
// theme has it, and the commands of its drop-down menu (none: a plain button).
struct TExplorerToolButton {
    const char* command;  // nullptr: a separator
    int image;
    const char* theme;
    const char* const* menu;
};

// The buttons of the folder bar (barIndex 0) and of the file bar (1).
std::span<const TExplorerToolButton> ExplorerToolButtons(int barIndex);

// The tool tip of a command's caption: without its accelerator ("(&B)") and
// the dots that announce a dialog.
QString ExplorerToolTip(const QString& caption);

// Builds a bar (named objectName) on parent from the page's commands.
QToolBar* BuildExplorerToolbar(TExplorerPage& page, int barIndex, const QString& objectName, QWidget* parent);
