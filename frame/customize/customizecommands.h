#pragma once

// The commands that open the customisation dialogs: the toolbar and menu
// dialog (View menu) and the key dialog.

class TCommandCatalogue;
class TFormVandrelMain;

void InstallCustomizeCommands(TFormVandrelMain& form, TCommandCatalogue& catalogue);
