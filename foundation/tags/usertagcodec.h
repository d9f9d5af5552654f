#pragma once

// The one-line form in which a user tag is stored: three double-quoted fields
// separated by "," (name, shortcut text, tag text). In the name "\" is written
// "\y", a line break "\n" and a double quote "\q"; in the text "\" is "\y", a
// line break "\n", a tab "\t" and a double quote "\q"; the shortcut text is
// plain comma text (a
// double quote in it written twice). Both directions step over double-byte
// characters (the trail byte of 表 is a backslash).

#include "platform/text/sjisstring.h"

#include <QKeySequence>
#include <QString>

struct TUserTagLine {
    SjisString Name;
    SjisString Text;
    QKeySequence Shortcut; // empty when the tag has none
};

struct TUserTagHead {
    SjisString Name;
    QString ShortcutText; // as stored, not converted
};

// The shortcut as stored text ("Ctrl+Shift+F1"); empty for no shortcut.
QString ShortcutToText(const QKeySequence& shortcut);
// The shortcut a stored text names; empty when the text is empty or names
// none. "Enter" names the Return key.
QKeySequence TextToShortcut(const QString& text);

SjisString EncodeUserTagLine(const SjisString& name, const SjisString& text, const QKeySequence& shortcut);
TUserTagLine DecodeUserTagLine(const SjisString& line);
TUserTagHead DecodeUserTagHead(const SjisString& line);
// The line with its shortcut field emptied, the other fields as stored (a key
// taken from a user tag for another use).
SjisString RemoveUserTagShortcut(const SjisString& line);
