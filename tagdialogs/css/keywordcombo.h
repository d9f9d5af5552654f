#pragma once

// The keyword lists of the style-sheet dialogs: a drop-down list whose empty
// captions are separator rows, drawn as a line and never left selected, so
// that the item indexes stay parallel to a keyword comma list.

#include <QStringList>

class QComboBox;

// Appends the captions; an empty caption becomes a separator row.
void AddKeywordItems(QComboBox* combo, const QStringList& captions);
// A drop-down list of the captions with the first item selected.
QComboBox* NewKeywordList(const char* objectName, const QStringList& captions);
// The keyword of the selected item in the comma list of values.
QString SelectedKeyword(const QComboBox* combo, const QString& values);
// Selects the item of value (any letter case); false and nothing changed when
// the list does not hold it.
bool SelectKeyword(QComboBox* combo, const QString& value, const QString& values);
