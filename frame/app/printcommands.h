#pragma once

// The print and print-preview commands of the main window: the text printer
// of the window, its settings in Misc.ini, the active document's lines.

#include <QStringList>

class IMainForm;
class TStringsPrinter;

// The main window's text printer (created with the window's settings).
TStringsPrinter& MainStringsPrinter();
// The active document's lines as text.
QStringList ActiveDocumentLines(IMainForm& form);
// Loads the stored settings, sets the file name and title and shows the
// settings dialog; the settings are stored again when it ends with OK.
void PrintActiveDocument(IMainForm& form);
// Loads the stored settings and shows the preview.
void PreviewActiveDocument(IMainForm& form);
