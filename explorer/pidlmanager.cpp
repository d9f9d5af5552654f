/*
 * Wraps the free item-list functions and the folder calls in one shared object whose methods are
 * virtual. Many methods just pass their arguments on; the others translate result codes and empty
 * lists into return values or into EShellError. How a failure is reported differs by method, so
 * callers must know which ones throw and which ones answer with an empty list, false or -1. The
 * object holds no state of its own in the code here.
 */
#include "explorer/pidlmanager.h"

#include <algorithm>

TPIDLManager::TPIDLManager() = default;
TPIDLManager::~TPIDLManager() = default;

TPIDLManager& PIDLManager()
{
    // Built on the first call and then shared; C++ makes this initialization thread-safe.
    static TPIDLManager manager;
    return manager;
}

IShellFolder TPIDLManager::GetDesktopFolder() const
{
    return DesktopFolder();
}

// ComparePIDLs answers with a code, not a sign: 0 is equal, 1 is greater, 3 is a failed
// comparison, and the remaining codes count as less. A failure throws, because no sign could
// express it.
int TPIDLManager::CompareIDs(const IShellFolder& folder, const PItemIDList& a, const PItemIDList& b) const
{
    const int c = ComparePIDLs(folder, a, b);
    if (c == 3)
        throw EShellError(QStringLiteral("ItemIDListの比較に失敗しました"));
    return c == 0 ? 0 : c == 1 ? 1 : -1;
}

PItemIDList TPIDLManager::ConcatIDLists(const PItemIDList& a, const PItemIDList& b) const
{
    return CombinePIDLs(a, b);
}

PItemIDList TPIDLManager::CopyIDList(const PItemIDList& list) const
{
    return list;
}

PItemIDList TPIDLManager::CopyItemID(const PItemIDList& list) const
{
    return list.IsNone() ? PItemIDList() : list.First();
}

PItemIDList TPIDLManager::AllocIDList(int size) const
{
    return AllocPIDL(size);
}

void TPIDLManager::FreeIDList(PItemIDList& list) const
{
    FreePIDL(list);
}

unsigned TPIDLManager::GetAttributes(const IShellFolder& folder, const PItemIDList& item, unsigned mask) const
{
    return folder.AttributesOf(item, mask);
}

QByteArray TPIDLManager::ItemData(const PItemIDList& item) const
{
    return item.ItemData(0);
}

// Tries three readings in turn: a parseable path, the desktop's own display name, then the display
// name of one of the desktop's children. It throws when none fits, so the returned list is not an
// empty one from a failed lookup.
PItemIDList TPIDLManager::PathToIDList(const QString& path) const
{
    if (path.isEmpty())
        throw EShellError(QStringLiteral("FullPathName が不正です"));
    const IShellFolder desktop = GetDesktopFolder();
    if (!desktop.IsValid())
        throw EShellError(QStringLiteral("Desktop インターフェイスが取得できていません"));
    PItemIDList list = desktop.ParseDisplayName(path);
    if (!list.IsNone())
        return list;
    // Not a path: the desktop's own name, or the name of one of its items.
    PItemIDList desktopDir;
    GetSpecialFolderPIDL(SpecialDesktopDirectory, desktopDir);
    if (desktop.DisplayNameOf(desktopDir, shell::SHGDN_NORMAL) == path)
        return PItemIDList::Desktop();
    const PItemIDList child = FindChildByName(desktop, path);
    if (child.IsNone())
        throw EShellError(QStringLiteral("Fully-qualified PIDLs の取得に失敗しました"));
    // FindChildByName gives the item relative to the desktop, so it is joined to the desktop's
    // list to become absolute.
    return CombinePIDLs(PItemIDList::Desktop(), child);
}

// An empty list from the shell function becomes an exception, so callers need not test the result.
PItemIDList TPIDLManager::SpecialFolderIDList(int csidl) const
{
    const PItemIDList list = shell::SpecialFolderIDList(csidl);
    if (list.IsNone())
        throw EShellError(QStringLiteral("Fully-qualified PIDLs の取得に失敗しました"));
    return list;
}

// Unlike PathToIDList, this does not throw for an empty or unconvertible path but answers -1.
int TPIDLManager::FileInfoIcon(const QString& path) const
{
    if (path.isEmpty())
        return -1;
    PItemIDList list;
    return PathToPIDL(path, list) ? GetSysIconIndex(list, false, false) : -1;
}

std::vector<PItemIDList> TPIDLManager::EnumObjects(const IShellFolder* folder, unsigned flags) const
{
    // A null folder and a failed listing both throw; an empty vector therefore means that the
    // folder has nothing matching the flags.
    if (!folder)
        throw EShellError(QStringLiteral("IShlFldr が nil です"));
    std::vector<PItemIDList> items;
    if (!folder->EnumObjects(flags, items))
        throw EShellError(QStringLiteral("フォルダの列挙に失敗しました"));
    return items;
}

IShellFolder TPIDLManager::BindToFolder(const IShellFolder& folder, const PItemIDList& list) const
{
    // Unusable input gives an invalid folder without an error, while a binding that fails throws.
    // Callers that may pass an empty list have to check IsValid.
    if (!folder.IsValid() || list.IsNone())
        return IShellFolder();
    const IShellFolder bound = folder.BindToObject(list);
    if (!bound.IsValid())
        throw EShellError(QStringLiteral("フォルダの取得に失敗しました"));
    return bound;
}

int TPIDLManager::CountItemIDs(const PItemIDList& list) const
{
    // A negative count is raised to 0, so the result can serve as a loop limit.
    return std::max(0, GetIDCount(list));
}

PItemIDList TPIDLManager::LastItemID(const PItemIDList& list) const
{
    return CopyLastID(list);
}

QString TPIDLManager::GetDisplayNameOf(const IShellFolder& folder, const PItemIDList& item, unsigned flags) const
{
    return folder.DisplayNameOf(item, flags);
}

PItemIDList TPIDLManager::NextItemID(const PItemIDList& list) const
{
    return GetNextID(list);
}

int TPIDLManager::GetOverlayIndex(const IShellFolder& folder, const PItemIDList& item) const
{
    return folder.AttributesOf(item, shell::SFGAO_LINK) ? 1 : -1;
}

// Throws both for an empty list and for an item that has no path, so it does not suit virtual
// items unless the caller catches EShellError.
QString TPIDLManager::IDListToPath(const PItemIDList& list) const
{
    if (list.IsNone())
        throw EShellError(QStringLiteral("不正な PItemIDList が渡されました( GetPath )"));
    QString path;
    if (!PIDLToPath(list, path))
        throw EShellError(QStringLiteral("SHGetPathFromIDList に失敗しました"));
    return path;
}

PItemIDList TPIDLManager::ParseName(const IShellFolder* folder, const QString& name) const
{
    if (!folder)
        throw EShellError(QStringLiteral("IShlFldr が nil です"));
    if (name.isEmpty())
        throw EShellError(QStringLiteral("DisplayName が与えられていません"));
    const PItemIDList item = folder->ParseDisplayName(name);
    // The name is put into the message, so the user sees which one was not found.
    if (item.IsNone())
        throw EShellError(QStringLiteral("'%1' が見つかりません").arg(name));
    return item;
}

int TPIDLManager::IDListSize(const PItemIDList& list) const
{
    return GetPIDLSize(list);
}

PItemIDList TPIDLManager::FindChildByName(const IShellFolder& folder, const QString& name) const
{
    std::vector<PItemIDList> items;
    // A folder that cannot be listed gives the same empty result as a name that is not there;
    // PathToIDList turns both into its own error.
    if (!folder.EnumObjects(shell::SHCONTF_FOLDERS | shell::SHCONTF_NONFOLDERS | shell::SHCONTF_INCLUDEHIDDEN, items))
        return PItemIDList();
    for (const PItemIDList& item : items) {
        if (folder.DisplayNameOf(item, shell::SHGDN_NORMAL) == name)
            return item;
    }
    return PItemIDList();
}

// A rename can change the item's list, so the new one replaces the caller's. On failure item is
// left untouched and still names the old entry.
bool TPIDLManager::SetNameOf(const IShellFolder& folder, PItemIDList& item, const QString& newName) const
{
    const PItemIDList renamed = folder.SetNameOf(item, newName);
    if (renamed.IsNone())
        return false;
    item = renamed;
    return true;
}
