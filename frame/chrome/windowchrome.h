#pragma once

// The main window's surroundings: the status bar with its command, the
// command states, the idle work, the tab menu's document commands and the
// theme of the bars. Put in place by the main window while it is created.

class TFormVandrelMain;

// Early in the window's creation, before the commands are catalogued.
void InstallWindowChrome(TFormVandrelMain& form);
// After the options are loaded: the theme of the bars.
void ApplyWindowChromeOptions(TFormVandrelMain& form);
