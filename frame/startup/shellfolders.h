#pragma once

#include <QString>

// The user's folders by the program's old kind numbers: 1 settings (AppData),
// 2 cache, 4 desktop, 6 fonts, 9 documents, 15 templates, 16 the temporary
// folder. Kinds that name no folder on this system (0 the system folder, 3
// cookies, 5 favourites, 7 history, 8 network places, 10 programs, 11 recent,
// 12 send-to, 13 start menu, 14 start-up) and unknown kinds give an empty
// path. No trailing slash.
QString GetShellFolderPath(int kind);

// The login name of the user; empty when it cannot be found.
QString GetWindowsUserName();
