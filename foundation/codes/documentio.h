#pragma once

// The open and save roads of a document file: what the open, reload, template
// and insert commands and the save command call, in the order they call it.
// Reading and writing failures raise TextFileError; the callers report them.

#include "foundation/codes/codeoptions.h"
#include "platform/text/sjisstring.h"

#include <QString>

class QWidget;
#include <string>

// A document file read for the editor.
struct LoadedDocument {
    SjisString Text;       // Shift-JIS text for the editor
    int Flags = 0;         // Document flags: character code and line end
    int LoadResult = 0;    // what TTextfileManager::LoadFromFile answered
    int Lost = 0;          // characters that did not survive the load
    int FirstLostLine = 0; // 1-based line of the first of them, 0 when none
    bool lossy() const { return Lost > 0; }
};

// Opening a file (also reload and open-as-new): load, flags from the load
// result and the text, the text converted unless the load gave no-conversion.
LoadedDocument LoadDocumentFile(const QString& fileName, const TextCodeOptions& options);

// Inserting a file at the caret: the converted text only; flags unchanged.
LoadedDocument LoadFileForInsert(const QString& fileName, const TextCodeOptions& options);

// The message for a load that replaced characters; empty when nothing was lost.
QString LossyLoadMessage(const QString& fileName, const LoadedDocument& doc);

// The bytes a document is saved as: the editor text (lines joined by CRLF)
// with its line ends and character code converted by the flags, and the
// write kind of TTextfileManager::SaveToFile.
struct SaveBytes {
    std::string Text;
    int WriteKind = 0;
};
SaveBytes PrepareSave(const SjisString& editorText, int flags);

// Characters of the editor text that the flags' character code cannot carry:
// for JIS and EUC the user-defined and IBM extension rows (leads F0-FC) and
// bytes that are no Shift-JIS character, for JIS also half-width kana; for the Unicode codes what does not
// decode. Shift-JIS carries everything.
int CountUncarriable(const SjisString& editorText, int flags);

// Whether saving must ask first, and what: a document loaded lossy that is
// saved over an existing file, or a text with characters the chosen code
// cannot carry.
struct SaveQuestion {
    bool Ask = false;
    int Uncarriable = 0;
    QString Message;
};
SaveQuestion CheckBeforeSave(const SjisString& editorText, int flags, bool lossyDocument, bool overExistingFile,
    const QString& fileName);

// Writes the document (atomically); *lost (when given) gets the characters
// that could not be written.
void SaveDocumentFile(const QString& fileName, const SjisString& editorText, int flags, int* lost = nullptr);

// The message the open, insert and save roads show when a file cannot be
// read or written (after a warning beep).
QString FileOpenErrorMessage(const QString& fileName);

// Shown through the program's message helper (owner: the main window):
// the lossy-load message once, when the load lost anything.
void ShowLossyLoadMessage(QWidget* owner, const QString& fileName, const LoadedDocument& doc);
// The save question when it has to be asked; true when the save may go on
// (nothing to ask, or Yes).
bool ConfirmSave(QWidget* owner, const SaveQuestion& question);

// The caption of a character code and of a line end as the dialog lists them.
QString CharCodeName(int code);
QString LineEndName(int lineEnd);
