#pragma once

#include "frame/startup/lifecycle.h"

class TFormVandrelMain;
class TTagCommands;

// The parts of the main window that live outside its own unit, each put into
// its place of the creation order: the tag-insert commands with their menus
// (InstallMainWindowParts) where the bars are built, the font lists, the
// editor options (applied to every document editor), the window layout and the highlighter
// colours.
void AddMainWindowParts(TFormVandrelMain& form, startup::CreationSteps& creation,
                        startup::DestructionSteps& destruction);

// The menus of the parts: the tag-insert commands with their menu, the tag
// operations, the conversion and edit menus. Answers the tag commands (owned
// by the window).
TTagCommands* InstallMainWindowParts(TFormVandrelMain& form);
