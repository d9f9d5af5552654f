#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

// The file operation of the namespace: copy, move, rename or delete a list
// of files and folders, with a progress window and the usual questions.
//
// Every path is taken literally (a "*" in a name is a letter). Folders are
// walked without following symbolic links: a link is copied, moved or
// deleted as a link, never the folder it points to. A rename never replaces
// an existing name. Deleting with undo moves the items to the trash.
namespace shell {

enum FileFunction : unsigned { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };

enum : unsigned {
    FOF_MULTIDESTFILES = 0x1,
    FOF_SILENT = 0x4,
    FOF_RENAMEONCOLLISION = 0x8,
    FOF_NOCONFIRMATION = 0x10,
    FOF_WANTMAPPINGHANDLE = 0x20,
    FOF_ALLOWUNDO = 0x40,
    FOF_FILESONLY = 0x80,
    FOF_SIMPLEPROGRESS = 0x100,
    FOF_NOCONFIRMMKDIR = 0x200,
    FOF_NOERRORUI = 0x400,
    FOF_NOCOPYSECURITYATTRIBS = 0x800,
    FOF_NORECURSION = 0x1000,
    FOF_NO_CONNECTED_ELEMENTS = 0x2000,
    FOF_WANTNUKEWARNING = 0x4000,
};

struct FileOperationRequest {
    QWidget* owner = nullptr;
    FileFunction function = FO_COPY;
    QStringList from;
    // The target folder (copy, move), the new name or path (rename), or with
    // FOF_MULTIDESTFILES one target path per source.
    QStringList to;
    unsigned flags = FOF_ALLOWUNDO;
    QString progressTitle;
    // Out: the user cancelled a question or the progress.
    bool anyOperationsAborted = false;
};

// Runs the operation; answers 0 on success (also when the user cancelled:
// see anyOperationsAborted), else the system error of the first failure.
int FileOperation(FileOperationRequest& request);

// Renames from to to unless to exists; answers 0 or the system error
// (EEXIST when the name is taken).
int RenameNoReplace(const QByteArray& from, const QByteArray& to);

// Every file of a tree (path itself when it is no folder), in walk order;
// folders are entered only through real folders, never through links.
QStringList FilesOfTree(const QString& path);

} // namespace shell
