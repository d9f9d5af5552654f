/*
 * Supplies the namespace browser with its path, time and item-ID list helpers and the names of its
 * clipboard formats. Most list functions are thin wrappers over shell::ItemIDList and leave their
 * arguments unchanged; the lookups that fill a reference parameter return whether a result was
 * found, and leave an empty value there if not. ComparePIDLs does the most work, walking two lists
 * in step through the folders they lead to.
 */
#include "explorer/shellhelpers.h"

#include "platform/shell/mounts.h"
#include "platform/shell/shellicons.h"

#include <QDir>

#include <algorithm>

const char* const CF_SHELLIDLIST = "application/x-quorvane-shell-idlist";
const char* const CF_URILIST = "text/uri-list";
const char* const CF_COPIEDFILES = "x-special/gnome-copied-files";
const char* const CF_PERFORMEDDROPEFFECT = "application/x-quorvane-performed-dropeffect";

QString GetVolumeName(const QString& rootPath)
{
    QString root = rootPath;
    // Trailing slashes are removed to match the mount table, but a lone "/" is kept.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    QString label;
    for (const shell::MountEntry& m : shell::UserMounts()) {
        if (m.root == root)
            label = m.label;
    }
    label = label.toLower();
    // "MY DISK" becomes "My disk". A label starting with a letter outside a to z stays in lower
    // case.
    if (!label.isEmpty() && label.at(0) >= QLatin1Char('a') && label.at(0) <= QLatin1Char('z'))
        label[0] = label.at(0).toUpper();
    return label;
}

QString AddBackslash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QDateTime FileTimeToDateTime(const timespec& fileTime)
{
    if (fileTime.tv_sec == 0 && fileTime.tv_nsec == 0)
        return QDateTime();
    // Nanoseconds are cut to whole milliseconds, not rounded: 2 s and 345678901 ns give 2345 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(fileTime.tv_sec) * 1000 + fileTime.tv_nsec / 1000000);
}

// The table skips some CSIDL values, so each run of indexes has its own shift: 0 to 11 map to
// themselves, 12 to 23 become 16 to 27, and 24 to 29 become 29 to 34. SpecialDrives, index 13,
// gives 17.
int SpecialFolderCSIDL(int tableIndex)
{
    if (tableIndex >= 0 && tableIndex <= 11)
        return tableIndex;
    if (tableIndex >= 12 && tableIndex <= 23)
        return tableIndex + 4;
    if (tableIndex >= 24 && tableIndex <= 29)
        return tableIndex + 5;
    return -1;
}

void FreePIDL(PItemIDList& list)
{
    list = PItemIDList();
}

bool PIDLToPath(const PItemIDList& list, QString& path)
{
    path = shell::PathOfIDList(list);
    return !path.isEmpty();
}

bool GetSpecialFolderPIDL(int tableIndex, PItemIDList& list)
{
    list = shell::SpecialFolderIDList(SpecialFolderCSIDL(tableIndex));
    return !list.IsNone();
}

bool PathToPIDL(const QString& path, PItemIDList& list)
{
    list = DesktopFolder().ParseDisplayName(path);
    return !list.IsNone();
}

int GetSysIconIndex(const PItemIDList& list, bool large, bool open)
{
    (void)large;  // one scalable icon serves both sizes
    return shell::SystemIconIndex(list, open);
}

PItemIDList AllocPIDL(int size)
{
    // Sizes below 2, negative ones included, are raised to the two bytes of the terminator.
    return PItemIDList::FromBytes(QByteArray(size < 2 ? 2 : size, '\0'));
}

int GetPIDLSize(const PItemIDList& list)
{
    return list.Size();
}

PItemIDList GetNextID(const PItemIDList& list)
{
    if (list.Count() == 0)
        return PItemIDList();
    return list.Mid(1);
}

PItemIDList CopyFirstID(const PItemIDList& list)
{
    return list.First();
}

PItemIDList CopyLastID(const PItemIDList& list)
{
    return list.Last();
}

PItemIDList CopyPIDL(const PItemIDList& list)
{
    return list;
}

PItemIDList CombinePIDLs(const PItemIDList& a, const PItemIDList& b)
{
    return a.Combined(b);
}

PItemIDList GetParentPIDL(const PItemIDList& list)
{
    return list.Parent();
}

int GetIDCount(const PItemIDList& list)
{
    return list.IsNone() ? -1 : list.Count();
}

bool IsDesktopPIDL(const PItemIDList& list)
{
    return list.IsDesktop();
}

int ComparePIDLs(const IShellFolder& folder, const PItemIDList& a, const PItemIDList& b)
{
    if (!folder.IsValid() || a.IsNone() || b.IsNone())
        return 3;
    // Relative lists of several items compare item by item, each in the
    // folder the items before it lead to.
    IShellFolder current = folder;
    const int n = std::min(a.Count(), b.Count());
    for (int i = 0; i < n; ++i) {
        const PItemIDList ia = a.Mid(i, 1);
        const PItemIDList ib = b.Mid(i, 1);
        // An empty result means that the folder could not compare the items, which is a failure
        // and not equality. Otherwise only the sign counts: positive gives 1, negative gives 2.
        const auto c = current.CompareIDs(ia, ib);
        if (!c)
            return 3;
        if (*c != 0)
            return *c > 0 ? 1 : 2;
        // The items are equal here, so binding through a's item serves both lists.
        current = current.BindToObject(ia);
    }
    if (a.Count() == b.Count())
        return 0;
    // When one list is the beginning of the other, the shorter sorts first, so a folder comes
    // before its contents: two items against three, the first two equal, gives 2.
    return a.Count() > b.Count() ? 1 : 2;
}

IShellFolder DesktopFolder()
{
    return IShellFolder(PItemIDList::Desktop());
}
