#pragma once

// The small helpers of the namespace browser: paths and times, the item-ID
// lists, and the clipboard formats of drag and drop. Every list here is a
// shell::ItemIDList value; "none" is a list without bytes.

#include "platform/shell/itemidlist.h"
#include "platform/shell/shellfolder.h"

#include <QDateTime>
#include <QString>

#include <ctime>

using PItemIDList = shell::ItemIDList;
using IShellFolder = shell::ShellFolder;

// ---- paths and times -------------------------------------------------------
// The volume label of a mounted volume's root, '' when it has none. The label
// is lower-cased as a file name and its first letter a to z upper-cased.
QString GetVolumeName(const QString& rootPath);
// The path with a trailing "/" unless it already ends in one.
QString AddBackslash(const QString& path);
// Local date and time of a file time; a null date-time for the time 0.
QDateTime FileTimeToDateTime(const timespec& fileTime);

// ---- item-ID lists ---------------------------------------------------------
// Special folders by their index in the 30-entry table of CSIDL values.
enum : int {
    SpecialDesktop = 0,
    SpecialBitBucket = 10,
    SpecialDesktopDirectory = 12,
    SpecialDrives = 13,
    SpecialNetwork = 14,
};
// The CSIDL value of a table index (-1 outside the table).
int SpecialFolderCSIDL(int tableIndex);

void FreePIDL(PItemIDList& list);
// The file-system path of an absolute list; false (and '') when it has none.
bool PIDLToPath(const PItemIDList& list, QString& path);
bool GetSpecialFolderPIDL(int tableIndex, PItemIDList& list);
bool PathToPIDL(const QString& path, PItemIDList& list);
int GetSysIconIndex(const PItemIDList& list, bool large, bool open);
// A zero-filled block of size bytes (at least the terminator).
PItemIDList AllocPIDL(int size);
int GetPIDLSize(const PItemIDList& list);
// The list after its first item; none at the terminator.
PItemIDList GetNextID(const PItemIDList& list);
PItemIDList CopyFirstID(const PItemIDList& list);
PItemIDList CopyLastID(const PItemIDList& list);
PItemIDList CopyPIDL(const PItemIDList& list);
PItemIDList CombinePIDLs(const PItemIDList& a, const PItemIDList& b);
PItemIDList GetParentPIDL(const PItemIDList& list);
// Number of items (0 for the desktop); -1 for none.
int GetIDCount(const PItemIDList& list);
bool IsDesktopPIDL(const PItemIDList& list);
// 0 equal, 1 a sorts after b, 2 a sorts before b, 3 failure or a missing list.
int ComparePIDLs(const IShellFolder& folder, const PItemIDList& a, const PItemIDList& b);
// The desktop folder.
IShellFolder DesktopFolder();

// ---- clipboard formats -----------------------------------------------------
// Drag and drop and the clipboard carry files as text/uri-list; the item-ID
// lists themselves travel in the namespace's own format beside it, and a cut
// is told to other file managers in the desktop's copied-files convention.
extern const char* const CF_SHELLIDLIST;        // the lists of the items (recognises our own data)
extern const char* const CF_URILIST;            // text/uri-list
extern const char* const CF_COPIEDFILES;        // x-special/gnome-copied-files
extern const char* const CF_PERFORMEDDROPEFFECT; // what the drop did (copy or move)
