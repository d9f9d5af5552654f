/*
 * Presents the file system as a tree of folders and items, each item encoded as a kind byte plus
 * optional raw bytes. A ShellFolder is built from an absolute list, which resolve turns into the
 * directory to read; enumeration, naming, attributes, parsing and renaming then work on relative
 * items inside that folder. BindToObject joins an item to the folder's list to go further down.
 * Validity is settled in the constructor and says nothing about whether the directory exists, so
 * disk errors show up in the later calls.
 */
#include "platform/shell/shellfolder.h"

#include "platform/shell/fileoperation.h"
#include "platform/shell/mounts.h"
#include "platform/shell/pathbytes.h"
#include "platform/sys/sysenv.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

constexpr qsizetype kSubfolderScanLimit = 4096;

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// A desktop that is the home folder itself counts as none, because the home folder already has its
// own item on the virtual desktop. stat follows links, so a link to a directory is accepted.
QString desktopDirectory()
{
    const QString desk = sys::SpecialFolderPath(sys::SpecialFolder::Desktop);
    if (desk.isEmpty() || desk == sys::HomeFolder())
        return QString();
    struct stat st {};
    if (::stat(PathToBytes(desk).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    return desk;
}

// The path of the first item of an absolute list and how many items it takes
// (a volume takes two: the computer and the volume).
struct Resolved {
    bool ok = false;
    QString path;      // the file-system path ('' for a virtual item)
    QString contents;  // the folder whose entries are the item's children
};

// Turns an absolute list into a path from its items alone, without checking that the path exists.
// For computer, mount /media/usb, folder a, file b, next is 2 and the loop builds /media/usb/a/b.
// An empty list is the virtual desktop, which is ok with both strings empty.
Resolved resolve(const ItemIDList& absolute)
{
    Resolved r;
    if (absolute.IsNone())
        return r;
    const int count = absolute.Count();
    if (count == 0) {
        r.ok = true;
        return r;
    }
    int next = 1;
    const auto first = KindOf(absolute.First());
    if (!first)
        return r;
    switch (*first) {
    case ItemKind::Computer:
        if (count == 1) {
            r.ok = true;
            return r;
        }
        {
            const ItemIDList volume = absolute.Mid(1, 1);
            const auto kind = KindOf(volume);
            if (kind == ItemKind::FsRoot)
                r.path = QStringLiteral("/");
            else if (kind == ItemKind::Mount)
                r.path = PathFromBytes(ItemPayload(volume));
            else
                return r;
        }
        next = 2;
        break;
    case ItemKind::Home:
        r.path = sys::HomeFolder();
        break;
    case ItemKind::DesktopDir:
        r.path = sys::SpecialFolderPath(sys::SpecialFolder::Desktop);
        break;
    case ItemKind::Trash:
        // The trash alone has contents but no path, so it can be enumerated while PathOfIDList
        // still answers ''.
        if (count == 1) {
            r.ok = true;
            r.contents = HomeTrashFolder() + QStringLiteral("/files");
            return r;
        }
        r.path = HomeTrashFolder() + QStringLiteral("/files");
        break;
    default:
        return r;
    }
    for (int i = next; i < count; ++i) {
        const ItemIDList item = absolute.Mid(i, 1);
        const auto kind = KindOf(item);
        if (kind != ItemKind::FsFile && kind != ItemKind::FsFolder)
            return Resolved();
        r.path = joinPath(r.path, PathFromBytes(ItemPayload(item)));
    }
    r.ok = true;
    r.contents = r.path;
    return r;
}

bool isFolderAt(int dirfd, const char* name, unsigned char type)
{
    if (type == DT_DIR)
        return true;
    // Links and entries whose type is not reported need a stat. It follows links, so a link to a
    // directory is a folder and a broken link is not.
    if (type != DT_LNK && type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(dirfd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Whether a folder holds at least one folder. A folder too large to scan
// quickly is taken to have some: the mark only decides whether the node
// offers to open.
bool hasSubfolder(const QString& path, bool includeHidden)
{
    DIR* dir = ::opendir(PathToBytes(path).constData());
    if (!dir)
        return false;
    bool found = false;
    qsizetype seen = 0;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (IsDotEntry(n))
            continue;
        if (++seen > kSubfolderScanLimit) {
            found = true;
            break;
        }
        if (n[0] == '.' && !includeHidden)
            continue;
        if (isFolderAt(::dirfd(dir), n, e->d_type)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Needed because the stored values run the other way: FsFile is 0x10 and FsFolder 0x11. The fixed
// kinds, 1 to 6, stay ahead of both.
int kindRank(ItemKind k)
{
    // Folders sort before files; the fixed items keep the order of their values.
    if (k == ItemKind::FsFolder)
        return 0x10;
    if (k == ItemKind::FsFile)
        return 0x11;
    return int(k);
}

} // namespace

ItemIDList KindItem(ItemKind kind)
{
    return ItemIDList::FromItemData(QByteArray(1, char(kind)));
}

ItemIDList MountItem(const QString& root)
{
    return ItemIDList::FromItemData(QByteArray(1, char(ItemKind::Mount)) + PathToBytes(root));
}

ItemIDList FsItem(const QByteArray& name, bool folder)
{
    return ItemIDList::FromItemData(QByteArray(1, char(folder ? ItemKind::FsFolder : ItemKind::FsFile)) + name);
}

// Checks the length along with the kind byte: fixed kinds must be exactly one byte, the others
// must carry at least one more. A lone 0x10 is a file with no name and gives nullopt, as does a
// byte that matches no kind.
std::optional<ItemKind> KindOf(const ItemIDList& item)
{
    const QByteArray data = item.ItemData(0);
    if (data.isEmpty())
        return std::nullopt;
    const auto k = static_cast<ItemKind>(static_cast<unsigned char>(data.at(0)));
    switch (k) {
    case ItemKind::Computer:
    case ItemKind::Home:
    case ItemKind::DesktopDir:
    case ItemKind::Trash:
    case ItemKind::FsRoot:
        return data.size() == 1 ? std::optional<ItemKind>(k) : std::nullopt;
    case ItemKind::Mount:
    case ItemKind::FsFile:
    case ItemKind::FsFolder:
        return data.size() > 1 ? std::optional<ItemKind>(k) : std::nullopt;
    }
    return std::nullopt;
}

QByteArray ItemPayload(const ItemIDList& item)
{
    return item.ItemData(0).mid(1);
}

QString HomeTrashFolder()
{
    return sys::SpecialFolderPath(sys::SpecialFolder::LocalAppData) + QStringLiteral("/Trash");
}

QString PathOfIDList(const ItemIDList& absolute)
{
    return resolve(absolute).path;
}

ItemIDList IDListOfPath(const QString& input)
{
    if (!input.startsWith(QLatin1Char('/')))
        return ItemIDList();
    // MountOf compares plain text, so doubled slashes, dots and a trailing slash have to be gone
    // first. The cleaning is textual too and resolves .. without consulting links.
    const QString path = QDir::cleanPath(input);
    const MountEntry mount = MountOf(path);
    ItemIDList list = KindItem(ItemKind::Computer);
    QString rest;
    if (mount.root == QLatin1String("/")) {
        list = list.Combined(KindItem(ItemKind::FsRoot));
        rest = path.mid(1);
    } else {
        list = list.Combined(MountItem(mount.root));
        // Skips the root and the slash after it: with root /media/usb (10 characters),
        // /media/usb/a/b leaves a/b. For the mount point itself the index lies past the end and
        // rest is empty, so the list stops at the volume.
        rest = path.mid(mount.root.size() + 1);
    }
    QString sofar = mount.root;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        sofar = joinPath(sofar, part);
        struct stat st {};
        // A component that does not exist is taken as a folder: the walk that
        // looks for it then stops among the folders.
        const bool folder = ::stat(PathToBytes(sofar).constData(), &st) != 0 || S_ISDIR(st.st_mode);
        list = list.Combined(FsItem(PathToBytes(part), folder));
    }
    return list;
}

ItemIDList SpecialFolderIDList(int csidl)
{
    switch (csidl) {
    case CSIDL_DESKTOP:
        return ItemIDList::Desktop();
    case CSIDL_BITBUCKET:
        return KindItem(ItemKind::Trash);
    case CSIDL_DESKTOPDIRECTORY:
        return KindItem(ItemKind::DesktopDir);
    case CSIDL_DRIVES:
        return KindItem(ItemKind::Computer);
    case CSIDL_PERSONAL: {
        const QString docs = sys::SpecialFolderPath(sys::SpecialFolder::Documents);
        return docs.isEmpty() ? ItemIDList() : IDListOfPath(docs);
    }
    default:
        return ItemIDList();
    }
}

// The second comparison keeps names such as a and A apart, which can be two files in one folder;
// without it they would compare as equal. Here A comes first, as 0x41 is below 0x61.
int CompareNames(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0)
        return c;
    return a.compare(b, Qt::CaseSensitive);
}

// Leaves the folder invalid when the list is none, ends in a file or an unknown item, or cannot be
// resolved. m_kind stays empty for the desktop, but also for some invalid folders, so EnumObjects
// and ParseDisplayName test m_valid before they take an empty kind to mean the desktop.
ShellFolder::ShellFolder(const ItemIDList& absolute) : m_absolute(absolute)
{
    if (absolute.IsNone())
        return;
    if (!absolute.IsDesktop()) {
        m_kind = KindOf(absolute.Last());
        if (!m_kind)
            return;
        if (*m_kind == ItemKind::FsFile)
            return;
    }
    const Resolved r = resolve(absolute);
    if (!r.ok)
        return;
    m_contents = r.contents;
    m_valid = true;
}

// The desktop and the computer have no directory behind them, so their items are made here and are
// all folders; a request without SHCONTF_FOLDERS succeeds with an empty list. Other folders are
// read from m_contents. An invalid folder answers false without setting errorCode.
bool ShellFolder::EnumObjects(unsigned flags, std::vector<ItemIDList>& items, int* errorCode) const
{
    items.clear();
    if (!m_valid)
        return false;
    const bool folders = flags & SHCONTF_FOLDERS;
    const bool files = flags & SHCONTF_NONFOLDERS;
    const bool hidden = flags & SHCONTF_INCLUDEHIDDEN;
    if (!m_kind) {
        if (!folders)
            return true;
        items.push_back(KindItem(ItemKind::Computer));
        items.push_back(KindItem(ItemKind::Home));
        if (!desktopDirectory().isEmpty())
            items.push_back(KindItem(ItemKind::DesktopDir));
        items.push_back(KindItem(ItemKind::Trash));
        return true;
    }
    if (*m_kind == ItemKind::Computer) {
        if (!folders)
            return true;
        for (const MountEntry& m : UserMounts())
            items.push_back(m.root == QLatin1String("/") ? KindItem(ItemKind::FsRoot) : MountItem(m.root));
        return true;
    }
    DIR* dir = ::opendir(PathToBytes(m_contents).constData());
    if (!dir) {
        if (errorCode)
            *errorCode = errno;
        return false;
    }
    const int fd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (IsDotEntry(n))
            continue;
        if (n[0] == '.' && !hidden)
            continue;
        const bool isFolder = isFolderAt(fd, n, e->d_type);
        if (isFolder ? !folders : !files)
            continue;
        items.push_back(FsItem(QByteArray(n), isFolder));
    }
    ::closedir(dir);
    return true;
}

// Files and folders are joined straight to m_contents, which saves resolving the whole list again.
// Other items go through the full list, and the computer and the trash come out as ''.
QString ShellFolder::PathOf(const ItemIDList& item) const
{
    const auto kind = KindOf(item);
    if (!m_valid || !kind)
        return QString();
    if ((*kind == ItemKind::FsFile || *kind == ItemKind::FsFolder) && !m_contents.isEmpty())
        return joinPath(m_contents, PathFromBytes(ItemPayload(item)));
    return PathOfIDList(m_absolute.Combined(item.First()));
}

QString ShellFolder::DisplayNameOf(const ItemIDList& item, unsigned flags) const
{
    const auto kind = KindOf(item);
    if (!kind)
        return QString();
    if (flags & SHGDN_FORPARSING) {
        // The name stays raw instead of going through ShowableName, so that ParseDisplayName can
        // find the same file from it.
        if ((flags & SHGDN_INFOLDER) && (*kind == ItemKind::FsFile || *kind == ItemKind::FsFolder))
            return PathFromBytes(ItemPayload(item));
        return PathOf(item);
    }
    switch (*kind) {
    case ItemKind::Computer:
        return QStringLiteral("コンピュータ");
    case ItemKind::Home:
        return QStringLiteral("ホーム");
    case ItemKind::DesktopDir:
        return QStringLiteral("デスクトップ");
    case ItemKind::Trash:
        return QStringLiteral("ごみ箱");
    case ItemKind::FsRoot: {
        const QString label = MountOf(QStringLiteral("/")).label;
        return (label.isEmpty() ? QStringLiteral("ファイル システム") : label) + QStringLiteral(" (/)");
    }
    case ItemKind::Mount: {
        const QString root = PathFromBytes(ItemPayload(item));
        QString label;
        for (const MountEntry& m : UserMounts()) {
            if (m.root == root)
                label = m.label;
        }
        // A volume without a label, or one no longer mounted, is named after the last component of
        // its mount point: /media/usb is shown as usb (/media/usb).
        if (label.isEmpty())
            label = ShowableName(root.section(QLatin1Char('/'), -1));
        return label + QStringLiteral(" (") + ShowableName(root) + QLatin1Char(')');
    }
    case ItemKind::FsFile:
    case ItemKind::FsFolder:
        return ShowableName(PathFromBytes(ItemPayload(item)));
    }
    return QString();
}

// Bits are gathered in a and cut down to mask at the end. Finding subfolders means reading a
// directory, so it is done only when the mask asks for it; the computer and the volumes claim the
// bit without a scan.
unsigned ShellFolder::AttributesOf(const ItemIDList& item, unsigned mask) const
{
    const auto kind = KindOf(item);
    if (!m_valid || !kind)
        return 0;
    unsigned a = 0;
    switch (*kind) {
    case ItemKind::Computer:
        a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
        break;
    case ItemKind::Trash:
        a = SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET;
        if ((mask & SFGAO_HASSUBFOLDER) && hasSubfolder(HomeTrashFolder() + QStringLiteral("/files"), true))
            a |= SFGAO_HASSUBFOLDER;
        break;
    case ItemKind::FsRoot:
    case ItemKind::Mount:
        a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET
            | SFGAO_HASPROPSHEET | SFGAO_CANCOPY | SFGAO_CANLINK;
        break;
    case ItemKind::Home:
    case ItemKind::DesktopDir: {
        a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET | SFGAO_CANCOPY | SFGAO_CANLINK;
        if ((mask & SFGAO_HASSUBFOLDER) && hasSubfolder(PathOf(item), true))
            a |= SFGAO_HASSUBFOLDER;
        break;
    }
    case ItemKind::FsFile:
    case ItemKind::FsFolder: {
        const QString path = PathOf(item);
        const QByteArray bytes = PathToBytes(path);
        struct stat lst {};
        if (::lstat(bytes.constData(), &lst) != 0)
            return 0;
        // st describes the target and lst the entry itself. For a broken link st falls back to the
        // link, so the item is no folder but still gets the attributes of a file.
        struct stat st = lst;
        if (S_ISLNK(lst.st_mode)) {
            a |= SFGAO_LINK;
            if (::stat(bytes.constData(), &st) != 0)
                st = lst;
        }
        a |= SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK | SFGAO_HASPROPSHEET;
        const QByteArray name = ItemPayload(item);
        if (name.startsWith('.'))
            a |= SFGAO_HIDDEN;
        // Moving, renaming and deleting change the folder that holds the item.
        if (::access(PathToBytes(m_contents).constData(), W_OK) == 0)
            a |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
        if (::access(bytes.constData(), W_OK) != 0)
            a |= SFGAO_READONLY;
        if (S_ISDIR(st.st_mode)) {
            a |= SFGAO_FOLDER;
            if (!(a & SFGAO_READONLY))
                a |= SFGAO_DROPTARGET;
            if ((mask & SFGAO_HASSUBFOLDER) && hasSubfolder(path, true))
                a |= SFGAO_HASSUBFOLDER;
        }
        break;
    }
    }
    return a & mask;
}

// Fixed items leave name empty because their rank already identifies them. An item without a kind
// keeps valid false, and CompareKeys does not check that, so its callers must.
ShellFolder::SortKey ShellFolder::SortKeyOf(const ItemIDList& item) const
{
    SortKey key;
    const auto kind = KindOf(item);
    if (!kind)
        return key;
    key.valid = true;
    // A file and a folder of the same name are still two items: the rank
    // tells them apart.
    key.rank = kindRank(*kind);
    if (*kind == ItemKind::Mount || *kind == ItemKind::FsFile || *kind == ItemKind::FsFolder)
        key.name = PathFromBytes(ItemPayload(item));
    return key;
}

int ShellFolder::CompareKeys(const SortKey& a, const SortKey& b)
{
    if (a.rank != b.rank)
        return a.rank - b.rank;
    // Mount points are ordered by exact text, the same order UserMounts uses; "/" is ranked ahead
    // as FsRoot, 5 against 6.
    if (a.rank == int(ItemKind::Mount))
        return a.name.compare(b.name);
    return CompareNames(a.name, b.name);
}

std::optional<int> ShellFolder::CompareIDs(const ItemIDList& a, const ItemIDList& b) const
{
    const SortKey ka = SortKeyOf(a);
    const SortKey kb = SortKeyOf(b);
    if (!ka.valid || !kb.valid)
        return std::nullopt;
    return CompareKeys(ka, kb);
}

// The desktop accepts any absolute path, even one that does not exist; the computer accepts the
// exact text of a mount point; a directory accepts a single name that must be there.
ItemIDList ShellFolder::ParseDisplayName(const QString& name) const
{
    if (!m_valid || name.isEmpty())
        return ItemIDList();
    if (!m_kind)
        return name.startsWith(QLatin1Char('/')) ? IDListOfPath(name) : ItemIDList();
    if (*m_kind == ItemKind::Computer) {
        for (const MountEntry& m : UserMounts()) {
            if (m.root == name)
                return m.root == QLatin1String("/") ? KindItem(ItemKind::FsRoot) : MountItem(m.root);
        }
        return ItemIDList();
    }
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return ItemIDList();
    const QByteArray full = PathToBytes(joinPath(m_contents, name));
    struct stat lst {};
    // lstat decides whether the name exists, so a broken link is still found; stat then decides
    // the folder mark, by the same rule as isFolderAt.
    if (::lstat(full.constData(), &lst) != 0)
        return ItemIDList();
    struct stat st {};
    const bool folder = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    return FsItem(PathToBytes(name), folder);
}

ItemIDList ShellFolder::SetNameOf(const ItemIDList& item, const QString& newName, int* errorCode) const
{
    int dummy = 0;
    int* err = errorCode ? errorCode : &dummy;
    const auto kind = KindOf(item);
    if (!m_valid || !kind || (*kind != ItemKind::FsFile && *kind != ItemKind::FsFolder)) {
        *err = EINVAL;
        return ItemIDList();
    }
    // A slash would move the item to another folder, and a zero character would cut the path short
    // in a C call.
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')) || newName.contains(QChar(0))
        || newName == QLatin1String(".") || newName == QLatin1String("..")) {
        *err = EINVAL;
        return ItemIDList();
    }
    const QByteArray oldName = ItemPayload(item);
    const QByteArray newBytes = PathToBytes(newName);
    if (newBytes == oldName)
        return item.First();
    const QByteArray from = PathToBytes(m_contents) + '/' + oldName;
    const QByteArray to = PathToBytes(m_contents) + '/' + newBytes;
    *err = RenameNoReplace(from, to);
    if (*err != 0)
        return ItemIDList();
    return FsItem(newBytes, *kind == ItemKind::FsFolder);
}

// The item is appended whole, so it may span several levels. A file or an unresolvable item gives
// a ShellFolder whose IsValid is false.
ShellFolder ShellFolder::BindToObject(const ItemIDList& item) const
{
    if (!m_valid || item.IsNone())
        return ShellFolder();
    return ShellFolder(m_absolute.Combined(item));
}

} // namespace shell
