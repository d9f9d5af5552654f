#pragma once

// User tags: snippets registered under a name, with an optional shortcut,
// kept as encoded lines in UserTag.ini of the profile folder. They appear as
// the Tag menu's user-tag submenu and the side bar's user-tag list; a "|" in
// a snippet splits it into the text before and after the selection.

#include "platform/text/sjisstring.h"

#include <QList>
#include <QString>

#include <cstddef>

class TCommandCatalogue;
class TFormVandrelMain;

// The caption of a separator line (its name item).
extern const char* const kUserTagSeparator;

// The byte offset of the caret mark: the first single-byte "|" (not the
// second byte of a double-byte character); -1 when there is none.
std::ptrdiff_t UserTagCaretMark(const SjisString& text);

// The lines of a UserTag.ini text: one per text line, empty lines left out.
QList<SjisString> ReadUserTagLines(const SjisString& fileText);
// Whether a line is a separator.
bool IsUserTagSeparator(const SjisString& line);

// The user tags of a main window.
QList<SjisString>& UserTagLines(TFormVandrelMain& form);
// Inserts user tag number index into the active document.
void InsertUserTag(TFormVandrelMain& form, int index);
// The menu group and the side-bar list from the lines, with their shortcuts.
void BuildUserTagMenu(TFormVandrelMain& form);

// Loads UserTag.ini, fills the side-bar page and registers the commands.
void InstallUserTags(TFormVandrelMain& form, TCommandCatalogue& catalogue);
