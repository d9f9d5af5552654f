#pragma once

class TFormVandrelMain;
class TTagCommands;

// Puts the parts of the main window that live outside its own unit in place,
// in the order of its creation: the editor options and highlighter colours
// (applied to every document editor), and the tag-insert commands with their
// menu. Answers the tag commands (owned by the window).
TTagCommands* InstallMainWindowParts(TFormVandrelMain& form);
