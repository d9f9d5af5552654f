/*
 * Describes one item of the shell namespace, held as a relative and an absolute ID list, and
 * answers for its name, icons, attributes, type and path. The parent folder, name and icons are
 * looked up on first use and kept until SetLists() or a Forget call drops them. The free functions
 * at the end prepare a folder's contents for display: the enumeration builds a temporary item per
 * entry where special items have to be told apart, then hands what is left to the sort.
 */
#include "explorer/shellitems.h"

#include "platform/shell/shellicons.h"

#include <algorithm>

TShellDataItem::TShellDataItem(const PItemIDList& relative, const PItemIDList& absolute)
    : m_relative(relative), m_absolute(absolute)
{
}

TShellDataItem::~TShellDataItem() = default;

int TShellDataItem::Depth() const
{
    return std::max(0, GetIDCount(m_absolute));
}

const PItemIDList& TShellDataItem::ParentList()
{
    // Made on demand and not in the constructor, where a subclass's MakeParentList() could not be
    // reached yet. The returned reference holds until SetLists() resets the cache.
    if (!m_parentList)
        m_parentList = MakeParentList();
    return *m_parentList;
}

const IShellFolder& TShellDataItem::ParentFolder()
{
    if (!m_parentFolder) {
        // With at most one ID in the list the parent is the desktop, so no folder is opened from a
        // parent list.
        if (m_absolute.IsDesktop() || Depth() <= 1)
            m_parentFolder = DesktopFolder();
        else
            m_parentFolder = IShellFolder(ParentList());
    }
    return *m_parentFolder;
}

int TShellDataItem::IconIndex()
{
    // A negative value stands for "not asked yet", so a negative answer is not remembered and the
    // next call asks again.
    if (m_icon < 0) {
        // The desktop's node shows the icon of its relative list, the
        // desktop folder.
        m_icon = GetSysIconIndex(m_absolute.IsDesktop() ? m_relative : m_absolute, false, false);
    }
    return m_icon;
}

int TShellDataItem::OpenIconIndex()
{
    if (m_openIcon < 0)
        m_openIcon = GetSysIconIndex(m_absolute.IsDesktop() ? m_relative : m_absolute, false, true);
    return m_openIcon;
}

QString TShellDataItem::DisplayName()
{
    if (!m_name) {
        if (m_absolute.IsDesktop())
            m_name = DesktopFolder().DisplayNameOf(m_relative, shell::SHGDN_INFOLDER);
        else
            m_name = ParentFolder().DisplayNameOf(m_relative, shell::SHGDN_INFOLDER);
    }
    return *m_name;
}

bool TShellDataItem::HasAttribute(unsigned mask)
{
    if (m_absolute.IsDesktop())
        return (mask & ~(shell::SFGAO_FOLDER | shell::SFGAO_HASSUBFOLDER | shell::SFGAO_DROPTARGET)) == 0;
    // All bits of the mask must be set: with two attributes asked for and one present the answer
    // is false.
    return mask != 0 && ParentFolder().AttributesOf(m_relative, mask) == mask;
}

int TShellDataItem::OverlayIndex()
{
    return HasAttribute(shell::SFGAO_LINK) ? 1 : -1;
}

TShItemIDType TShellDataItem::ItemType()
{
    const int depth = Depth();
    // Depth() is clamped to 0, so a list that is none has to be caught before the desktop test
    // below.
    if (m_absolute.IsNone())
        return itUnknown;
    if (depth == 0)
        return itDeskTop;
    const IShellFolder desktop = DesktopFolder();
    // The special folders are matched before the attributes are asked, or they would end as plain
    // virtual items or folders. A special folder that cannot be found just skips its test.
    if (depth == 1) {
        PItemIDList special;
        if (GetSpecialFolderPIDL(SpecialDrives, special) && ComparePIDLs(desktop, m_absolute, special) == 0)
            return itMyComputer;
        if (GetSpecialFolderPIDL(SpecialNetwork, special) && ComparePIDLs(desktop, m_absolute, special) == 0)
            return itNetWork;
        if (GetSpecialFolderPIDL(SpecialBitBucket, special) && ComparePIDLs(desktop, m_absolute, special) == 0)
            return itBitBucket;
        if (!HasAttribute(shell::SFGAO_FILESYSTEM))
            return itVirtual;
        return HasAttribute(shell::SFGAO_FOLDER) ? itFolder : itFile;
    }
    if (!HasAttribute(shell::SFGAO_FILESYSTEM))
        return itVirtual;
    if (depth == 2 && HasAttribute(shell::SFGAO_FILESYSANCESTOR))
        return itRootDrive;
    return HasAttribute(shell::SFGAO_FOLDER) ? itFolder : itFile;
}

QString TShellDataItem::ItemPath() const
{
    QString path;
    PIDLToPath(m_absolute, path);
    return path;
}

void TShellDataItem::ForgetIcons()
{
    m_icon = -1;
    m_openIcon = -1;
}

void TShellDataItem::SetLists(const PItemIDList& relative, const PItemIDList& absolute)
{
    m_relative = relative;
    m_absolute = absolute;
    // These were all derived from the old lists. A name set through SetDisplayName() is dropped
    // too.
    m_name.reset();
    m_parentList.reset();
    m_parentFolder.reset();
    ForgetIcons();
}

QStringList TShellIDList::Paths() const
{
    QStringList out;
    for (const PItemIDList& item : Items) {
        QString path;
        // Items without a path are skipped, so the result can be shorter than Items and must not
        // be matched to it by position.
        if (PIDLToPath(CombinePIDLs(Folder, item), path))
            out.push_back(path);
    }
    return out;
}

void SortByFolder(const IShellFolder& folder, std::vector<PItemIDList>& items)
{
    // The keys are made once per item: a large folder is sorted quickly.
    std::vector<std::pair<IShellFolder::SortKey, PItemIDList>> keyed;
    keyed.reserve(items.size());
    for (PItemIDList& item : items)
        keyed.emplace_back(folder.SortKeyOf(item), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return IShellFolder::CompareKeys(a.first, b.first) < 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        items[i] = std::move(keyed[i].second);
}

std::vector<PItemIDList> EnumFolderItems(const PItemIDList& folderAbsolute, bool includeHidden,
                                         const TShVirtuaItems& shown, bool withFiles, int* errorCode)
{
    const IShellFolder folder(folderAbsolute);
    std::vector<PItemIDList> items;
    unsigned flags = shell::SHCONTF_FOLDERS;
    if (withFiles)
        flags |= shell::SHCONTF_NONFOLDERS;
    if (includeHidden)
        flags |= shell::SHCONTF_INCLUDEHIDDEN;
    if (!folder.EnumObjects(flags, items, errorCode))
        return {};
    const int depth = GetIDCount(folderAbsolute);
    const bool underDesktop = depth == 0;
    const bool underComputer = depth == 1 && shell::KindOf(folderAbsolute) == shell::ItemKind::Computer;
    // Items are classified at these two levels alone; in any other folder they go straight to the
    // sort, without the attribute lookups of ItemType().
    if (underDesktop || underComputer) {
        std::vector<PItemIDList> kept;
        for (const PItemIDList& rel : items) {
            TShellDataItem item(rel, CombinePIDLs(folderAbsolute, rel));
            const TShItemIDType type = item.ItemType();
            if (underDesktop) {
                if (type == itBitBucket && !shown.Contains(itBitBucket))
                    continue;
                if (type == itNetWork && !shown.Contains(itNetWork))
                    continue;
                if (type == itVirtual)
                    continue;
            } else if (type == itVirtual && !shown.Contains(itVirtual)) {
                continue;
            }
            kept.push_back(rel);
        }
        items.swap(kept);
    }
    SortByFolder(folder, items);
    return items;
}
