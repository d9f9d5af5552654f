#pragma once

#include <QString>

// The freedesktop trash. A file on the home folder's file system goes to the
// home trash ($XDG_DATA_HOME/Trash); a file elsewhere to the trash at the top
// of its own volume ($topdir/.Trash-$uid). Each trashed item gets an info
// file with its original path and the time of deletion, so that any file
// manager can put it back. Nothing is ever copied and deleted instead: when
// no trash can take the file, it stays where it is.
namespace shell {

// Moves path (a file, a folder or a link, which is moved as a link) into the
// trash. Answers the path it has in the trash's files folder, or '' with
// errorCode set.
QString MoveToTrash(const QString& path, int* errorCode = nullptr);

} // namespace shell
