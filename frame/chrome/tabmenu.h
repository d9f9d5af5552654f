#pragma once

// The document commands of the tab context menu after the code command: the
// edit-mode submenu (which highlighter the document uses), XHTML mode and word
// wrap. The edit-mode and wrap commands are made here; XHTML mode is the tag
// operations' command, put in when it exists.

class TFormVandrelMain;

void InstallTabMenuGroups(TFormVandrelMain& form);
