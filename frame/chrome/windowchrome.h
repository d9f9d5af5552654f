#pragma once

// The main window's surroundings: the status bar with its command, the
// command states, the idle work, the tab menu's document commands and the
// theme of the bars. Put in place by the main window while it is created.

class TFormVandrelMain;

void InstallWindowChrome(TFormVandrelMain& form);
