#pragma once

#include "platform/text/sjisstring.h"
#include "platform/ui/colors.h"

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// String, comma-list and path helpers. Functions on document text (SjisString)
// step over double-byte characters, so that a trail byte is never taken for an
// ASCII character; positions are 1-based byte positions, 0 meaning "none".

using SjisStringList = std::vector<SjisString>;

// ---- lists -------------------------------------------------------------

// Splits at every separator and at every line break (CR LF, CR, LF); an empty
// last line is not an item, so "a,b," gives two items and "" none.
QStringList SplitToStringList(const QString& text, const QString& separator);
SjisStringList SplitToStringList(const SjisString& text, const SjisString& separator);

// The items joined with the separator; empty for an empty list.
QString JoinStringList(const QStringList& list, const QString& separator);
SjisString JoinStringList(const SjisStringList& list, const SjisString& separator);

// ---- comma texts ---------------------------------------------------------
// Items are separated by commas or blanks (control characters count as
// blanks); double quotes group, a doubled quote inside quotes is one quote; a
// comma at the very end adds an empty item.

QStringList CommaTextToList(const QString& commaText);
SjisStringList CommaTextToList(const SjisString& commaText);
// An item holding blanks, control characters, commas or double quotes is
// written quoted with inner quotes doubled; a list of one empty item is "\"\"".
QString ListToCommaText(const QStringList& list);
SjisString ListToCommaText(const SjisStringList& list);

int CommaListCount(const QString& commaText);
int CommaListCount(const SjisString& commaText);
// The item with the 0-based index; empty outside the list.
QString CommaListItem(int index, const QString& commaText);
SjisString CommaListItem(int index, const SjisString& commaText);
// The 0-based index of word among the items (compared in lower case); -1 when
// absent or when word is empty.
int CommaListIndexOf(const QString& word, const QString& commaText);
int CommaListIndexOf(const SjisString& word, const SjisString& commaText);

// Whether the extension (one leading "." dropped; an empty one counts as
// "なし") equals an item of the comma list, compared in lower case.
bool ExtensionInList(const QString& extension, const QString& commaList);

// ---- paths ---------------------------------------------------------------

// Relative path starting with ".": each leading ".." drops the last remaining
// item of base, then one leading "." is dropped, and the rest is appended to
// base. Any other relative text is returned unchanged.
QString ExpandRelativePath(const QString& base, const QString& relative, const QString& separator);

// The target relative to the base folder (items compared with cs; Linux paths
// are case-sensitive, so that is the default). Without a common first item
// the target is returned (re-joined). Equal paths give ".".
QString MakeRelativePath(const QString& base, const QString& target, const QString& separator,
                         Qt::CaseSensitivity cs = Qt::CaseSensitive);

// ---- searching document text --------------------------------------------

// The position of c at or after from (positions below 1 count as 1); only
// character starts are tried. 0 when absent or from lies beyond the text.
int FindCharForward(char c, const SjisString& text, int from);
// The position of c at or before from (-1: from the end); 0 when absent.
int FindCharBackward(char c, const SjisString& text, int from = -1);
// The position of pattern at or after from, trying only character starts;
// exact comparison. 0 when absent, when the text is shorter than from, or
// when pattern or text is empty.
int FindTextDbcs(const SjisString& pattern, const SjisString& text, int from = 1);
// Replaces the first occurrence (and with all every following one, searching
// on behind each replacement) in text. Answers the position just behind the
// replacement when all is false, else 0; 0 and text unchanged when there is
// no occurrence.
int ReplaceTextDbcs(SjisString& text, const SjisString& pattern, const SjisString& replacement, bool all);

// ASCII letters folded, double-byte characters left as they are.
SjisString SjisLowerCase(const SjisString& text);
SjisString SjisUpperCase(const SjisString& text);

// ---- tags ----------------------------------------------------------------

// The text with every "<" ... ">" removed; from a "<" without a later ">" on,
// the rest stays.
SjisString StripTags(const SjisString& text);
QString StripTags(const QString& text);
// Removes the first tag (first "<" to the next ">") and then the last tag
// (last ">" back to the "<" before it).
SjisString StripOuterTags(const SjisString& text);
QString StripOuterTags(const QString& text);

// ---- addresses -----------------------------------------------------------

// A file name as a browser address: with plus a blank becomes "+"; with slash
// "\" becomes "/" and "/" stays, and the result is a file URL; otherwise a
// character outside A-Z a-z 0-9 * - . @ _ becomes %XX for each of its UTF-8
// bytes when percent is on, and stays when it is off.
QString EncodeURL(const QString& fileName, bool percent, bool slash, bool plus);

// ---- system --------------------------------------------------------------

// Lines scrolled per mouse-wheel notch.
int GetWheelScrollLines();
// clWindow for an enabled input control, clBtnFace for a disabled one.
TColor EnabledColor(bool enabled);
// Paints an edit or combo box with the background of its enabled state.
void ApplyEnabledColor(QWidget* widget, bool enabled);
