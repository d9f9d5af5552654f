#pragma once

// Carrying the application options over to the main window, and the
// commands that open the options dialogs.

#include <QList>

class QAction;
class TFormVandrelMain;

// The text dialogs' filters and default extension, the newest-dialog switch,
// the explorer's filter box, the bar theme, the side-bar toolbars' wrapping,
// the document tabs, the tag palette's and the side bar's tab strips, the
// recent-file count, the tab captions and the captions of the tool and
// browser commands, from LumoOption. Run when the main window is created and
// after the options dialog is confirmed.
void ApplyOptionsToMainForm(TFormVandrelMain& form);

// Whether the desktop's own file dialogs may be used: every desktop this
// program runs on has them (Qt shows its own where one has none).
bool IsNewStyleWindows();

// The options commands of the Tools menu, made once for a main window.
QList<QAction*> CreateOptionCommands(TFormVandrelMain& form);
