#pragma once

#include <QString>
#include <QStringList>

// What the start-up option BootAction reopens, and what is kept for it at exit.
namespace startup {

// The title of an untitled document in the Document path list.
inline const QString kUntitledDocument = QStringLiteral("(無題)");

// BootAction -1: the documents of [General] QuitState (a comma text), in
// order, without untitled and empty entries; N > 0: the first N recent files
// (fewer when the list is shorter); 0 (or another value): nothing.
QStringList DocumentsToReopen(int bootAction, const QString& quitState, const QStringList& recentFiles);

// The QuitState written at exit: the Document path list as a comma text when
// BootAction is -1, else empty.
QString QuitStateText(int bootAction, const QStringList& documentPaths);

} // namespace startup
