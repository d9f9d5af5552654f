#pragma once

// The shared file picker: a caller names the kind of file it wants to link to
// and gets back whether a file was chosen, its full path and its link text
// relative to the active document.

#include <QString>
#include <QStringList>

#include <functional>

class TCoolOpenDialog;
class TCoolOpenPictureDialog;

struct TGetFilePath {
    int Kind = 0;              // filter set 0-7 (see FilePickerFilter)
    bool Executed = false;     // the user confirmed the dialog
    QString FileName;          // full path of the chosen file
    QString LinkPath;          // link text of that file
    TCoolOpenDialog* Dialog = nullptr;  // the dialog that was run (not owned)
    int FilterIndex = 0;       // entry to select first, from 1; 0 or less: the first
};

// What the picker needs from the main window. The main window fills it at
// creation; until then the picker has no dialog and answers "not executed".
struct TFilePickerHost {
    TCoolOpenDialog* OpenDialogPublic = nullptr;
    TCoolOpenPictureDialog* OpenPictureDialogPublic = nullptr;
    std::function<QString()> ActiveDocumentPath;            // Document path list entry of the active tab
    std::function<bool()> PictureDialog;                    // the option: pictures through the preview dialog
    std::function<QString(const QString&)> MakeLinkPath;    // link text of a file for the active document
};

void SetFilePickerHost(const TFilePickerHost& host);
const TFilePickerHost& FilePickerHost();

void InitGetFilePath(TGetFilePath& request);
void ExecuteGetFilePath(TGetFilePath& request);

// The filter of a kind in the component's form ("desc|patterns|..."); kinds
// outside 0-7 give the kind-0 filter.
QString FilePickerFilter(int kind);

// Link text of file for a document at documentPath: relative to the document's
// folder when autoRelative is on and the document has a folder, else the bare
// file name; lower-cased when autoLower is on. "/" separates folders.
QString RelativeLinkPath(const QString& file, const QString& documentPath, bool autoRelative, bool autoLower);
