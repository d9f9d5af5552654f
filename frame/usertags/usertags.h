#pragma once

// User tags: snippets registered under a name, with an optional shortcut,
// kept as encoded lines in UserTag.ini of the profile folder. They appear as
// the Tag menu's user-tag submenu and the side bar's user-tag list; a "|" in
// a snippet splits it into the text before and after the selection.

#include "frame/commands/separatoritems.h"
#include "platform/text/sjisstring.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

class QAbstractItemDelegate;
class QObject;
class QWidget;
class TCommandCatalogue;
class TFormVandrelMain;


// The byte offset of the caret mark: the first single-byte "|" (not the
// second byte of a double-byte character); -1 when there is none.
std::ptrdiff_t UserTagCaretMark(const SjisString& text);

// Profile folder + "UserTag.ini".
QString UserTagFileName();
// The lines of UserTag.ini as read: empty lines left out.
QList<SjisString> ReadUserTagLines(const QStringList& fileLines);
// Whether a line is a separator.
bool IsUserTagSeparator(const SjisString& line);
// The line of a separator.
SjisString UserTagSeparatorLine();
// A name as it is stored: "-" becomes the full-width "－" and the separator's
// caption takes full-width parentheses, so that no tag is taken for a
// separator.
SjisString ApplyUserTagNameRules(const SjisString& name);
// A name as the menus and lists show it (on one line).
QString UserTagDisplayName(const SjisString& name);
// A stored key text as the lists show it (the commands' spelling when it
// names a key).
QString UserTagKeyText(const QString& storedText);

// The row drawing of the user-tag lists (18-pixel rows, the user-tag image and
// the name); a separator row (the item's data kUserTagSeparatorRole) is a
// line across the row, or with separatorAsLine false its caption.
constexpr int kUserTagSeparatorRole = 0x0101; // Qt::UserRole + 1
QAbstractItemDelegate* CreateUserTagDelegate(QObject* parent, bool separatorAsLine);

// The user tags of a main window.
QList<SjisString>& UserTagLines(TFormVandrelMain& form);
// Inserts user tag number index into the active document.
void InsertUserTag(TFormVandrelMain& form, int index);
// The menu group and the side-bar list from the lines, with their shortcuts.
void BuildUserTagMenu(TFormVandrelMain& form);
// Writes the lines to UserTag.ini (UTF-8, CRLF after each line); false when
// the file could not be written (the old one stays).
bool SaveUserTagLines(TFormVandrelMain& form);
// The same, telling the user (over owner) when the file could not be written.
void SaveUserTagFile(TFormVandrelMain& form, QWidget* owner);

// Loads UserTag.ini, fills the side-bar page and registers the commands.
void InstallUserTags(TFormVandrelMain& form, TCommandCatalogue& catalogue);
