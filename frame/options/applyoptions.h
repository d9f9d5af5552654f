#pragma once

// Carrying the application options over to the main window, and the
// commands that open the options dialogs.

#include <QList>

class QAction;
class TFormVandrelMain;

// The text dialogs' filters and default extension, the bar theme, the
// document tabs, the recent-file count, the tab captions and the captions of
// the tool and browser commands, from LumoOption. Run when the main window is
// created and after the options dialog is confirmed.
void ApplyOptionsToMainForm(TFormVandrelMain& form);

// The options commands of the Tools menu, made once for a main window.
QList<QAction*> CreateOptionCommands(TFormVandrelMain& form);
