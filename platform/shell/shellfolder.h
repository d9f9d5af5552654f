#pragma once

#include "platform/shell/itemidlist.h"

#include <QString>

#include <optional>
#include <vector>

// The namespace over the Linux file system that stands where the shell's
// folders stand. The desktop is the virtual root; its items are the
// computer (holding "/" and the mounted volumes), the home folder, the
// desktop folder when it exists, and the trash. Below a volume, the home
// folder, the desktop folder or the trash every item is one component of a
// file-system path.
//
// One item's data is a kind byte followed by the kind's bytes: nothing for the
// fixed items, the mount point for a mounted volume, the raw name bytes for a
// file or folder (so a name that is not valid UTF-8 keeps every byte).
namespace shell {

enum class ItemKind : unsigned char {
    Computer = 1,
    Home = 2,
    DesktopDir = 3,
    Trash = 4,
    FsRoot = 5,
    Mount = 6,
    FsFile = 0x10,
    FsFolder = 0x11,
};

// The attribute bits (the shell's SFGAO values).
enum : unsigned {
    SFGAO_CANCOPY = 0x1,
    SFGAO_CANMOVE = 0x2,
    SFGAO_CANLINK = 0x4,
    SFGAO_CANRENAME = 0x10,
    SFGAO_CANDELETE = 0x20,
    SFGAO_HASPROPSHEET = 0x40,
    SFGAO_DROPTARGET = 0x100,
    SFGAO_LINK = 0x10000,
    SFGAO_SHARE = 0x20000,
    SFGAO_READONLY = 0x40000,
    SFGAO_HIDDEN = 0x80000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
    SFGAO_HASSUBFOLDER = 0x80000000,
};

// Enumeration flags.
enum : unsigned {
    SHCONTF_FOLDERS = 0x20,
    SHCONTF_NONFOLDERS = 0x40,
    SHCONTF_INCLUDEHIDDEN = 0x80,
};

// Display-name flags.
enum : unsigned {
    SHGDN_NORMAL = 0,
    SHGDN_INFOLDER = 1,
    SHGDN_FORPARSING = 0x8000,
};

// Special folders by their CSIDL value (the ones with a meaning here).
enum : int {
    CSIDL_DESKTOP = 0,
    CSIDL_PERSONAL = 5,
    CSIDL_BITBUCKET = 10,
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_DRIVES = 17,
    CSIDL_NETWORK = 18,
};

// The fixed one-item lists.
ItemIDList KindItem(ItemKind kind);
ItemIDList MountItem(const QString& root);
ItemIDList FsItem(const QByteArray& name, bool folder);
// The kind of a one-item list (its first item); nullopt when it has none.
std::optional<ItemKind> KindOf(const ItemIDList& item);
// The raw name (file items) or mount point (mount items) of the first item.
QByteArray ItemPayload(const ItemIDList& item);

// The trash folder of the user's home ($XDG_DATA_HOME/Trash).
QString HomeTrashFolder();

// The file-system path of an absolute list, '' when it has none.
QString PathOfIDList(const ItemIDList& absolute);
// The absolute list of a file-system path (an absolute path, "/" separated):
// the computer, the volume holding it, then one item per component; each
// existing component's folder mark is read from the file system. None when
// the path is not absolute.
ItemIDList IDListOfPath(const QString& path);
// The absolute list of a special folder; none when it has no meaning here.
ItemIDList SpecialFolderIDList(int csidl);

// One folder of the namespace, named by its absolute list.
class ShellFolder {
public:
    ShellFolder() = default;
    explicit ShellFolder(const ItemIDList& absolute);

    bool IsValid() const { return m_valid; }
    const ItemIDList& AbsoluteList() const { return m_absolute; }
    // The file-system folder whose entries are this folder's items, '' for the
    // desktop and the computer.
    const QString& ContentsPath() const { return m_contents; }

    // The items inside, as relative lists, in no particular order. A folder
    // that cannot be read answers false (errorCode the system's errno).
    bool EnumObjects(unsigned flags, std::vector<ItemIDList>& items, int* errorCode = nullptr) const;
    QString DisplayNameOf(const ItemIDList& item, unsigned flags) const;
    // The attributes of the item among mask.
    unsigned AttributesOf(const ItemIDList& item, unsigned mask) const;
    // Order of two items of this folder: < 0, 0, > 0; nullopt when either is
    // none or not an item of this kind of folder.
    std::optional<int> CompareIDs(const ItemIDList& a, const ItemIDList& b) const;
    // What CompareIDs compares, made once per item for sorting many items:
    // the kind's rank, then the name (or mount point).
    struct SortKey {
        int rank = 0;
        QString name;
        bool valid = false;
    };
    SortKey SortKeyOf(const ItemIDList& item) const;
    static int CompareKeys(const SortKey& a, const SortKey& b);
    // The item named name inside this folder (for the desktop: any absolute
    // path, answered as an absolute list). None when there is no such item.
    ItemIDList ParseDisplayName(const QString& name) const;
    // The file-system path of an item of this folder, '' when it has none.
    QString PathOf(const ItemIDList& item) const;
    // Renames the item; never replaces an existing name. Answers the item's
    // new relative list, or none with errorCode set (EEXIST for a clash).
    ItemIDList SetNameOf(const ItemIDList& item, const QString& newName, int* errorCode = nullptr) const;
    ShellFolder BindToObject(const ItemIDList& item) const;

private:
    ItemIDList m_absolute;
    std::optional<ItemKind> m_kind;  // of the folder's own last item; nullopt: the desktop
    QString m_contents;
    bool m_valid = false;
};

// Order of two names in a folder: letter case ignored, bytes decide a tie.
int CompareNames(const QString& a, const QString& b);

} // namespace shell
