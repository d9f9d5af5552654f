#pragma once

// The editing and view commands of the main window that the window's own unit
// does not hold: the four indent commands, the nine date and time insertions,
// the row marks ("しおり" 1 to 10) with their two submenus, and the handlers
// the window puts on every document editor: keys (Insert, Tab and Shift+Tab on
// a selection, Alt+Left/Right, the completion keys), the double click and the
// mouse wheel.

#include "platform/text/sjisstring.h"

class QMenu;
class TCommandCatalogue;
class TEditor;
class TFormVandrelMain;

void InstallEditCommands(TFormVandrelMain& form, TCommandCatalogue& catalogue);

// The key, double-click and wheel handlers on a document editor.
void AttachEditorHandlers(TFormVandrelMain& form, TEditor& editor);

// The text between the braces around the caret ("{" ... "}"), or between
// the attribute quotes around it (the apostrophe with the option SingleQuote,
// else the double quote), selected. A beep and false when either end is
// missing; the selection is left as it was.
bool SelectBraceBlock(TEditor& editor);
bool SelectQuotedValue(TEditor& editor);

// The mark submenus as the document's marks are: item n of both checked when
// mark n exists, the go-to items enabled only then.
void UpdateMarkMenus(TEditor* editor, QMenu* setMenu, QMenu* goMenu);
