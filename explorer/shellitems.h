#pragma once

// The shell items behind the nodes of the namespace tree, the rows of its
// combo box and the rows of the shell list.

#include "explorer/shellhelpers.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

enum TShItemIDType {
    itDeskTop,
    itMyComputer,
    itRootDrive,
    itFolder,
    itFile,
    itInterNet,
    itBitBucket,
    itNetWork,
    itVirtual,
    itUnknown,
};

// Which special items (itBitBucket .. itVirtual) are shown.
class TShVirtuaItems {
public:
    TShVirtuaItems() = default;
    TShVirtuaItems(std::initializer_list<TShItemIDType> items)
    {
        for (TShItemIDType t : items)
            m_bits |= 1u << t;
    }
    bool Contains(TShItemIDType t) const { return m_bits & (1u << t); }
    bool operator==(const TShVirtuaItems& o) const { return m_bits == o.m_bits; }
    bool operator!=(const TShVirtuaItems& o) const { return m_bits != o.m_bits; }

private:
    unsigned m_bits = 0;
};

class TShellDataItem {
public:
    // relative: the item inside its parent folder; absolute: from the desktop.
    TShellDataItem(const PItemIDList& relative, const PItemIDList& absolute);
    virtual ~TShellDataItem();

    // ---- in slot order ----
    virtual int IconIndex();
    virtual int Position() const { return -1; }
    // The number of items of the absolute list (0 for the desktop).
    virtual int Depth() const;
    virtual const PItemIDList& ParentList();
    virtual const PItemIDList& AbsoluteList() const { return m_absolute; }
    virtual int OpenIconIndex();
    virtual bool Valid() const { return !m_relative.IsNone() && !m_absolute.IsNone(); }

    const PItemIDList& RelativeList() const { return m_relative; }
    QString DisplayName();
    bool HasAttribute(unsigned mask);
    // 1 for a link, -1 otherwise (nothing is shared here).
    int OverlayIndex();
    const IShellFolder& ParentFolder();
    TShItemIDType ItemType();
    QString ItemPath() const;

    // Forgets the cached icons and name (the theme or the item changed).
    void ForgetIcons();
    void ForgetName() { m_name.reset(); }
    // A name given from outside (a volume's caption).
    void SetDisplayName(const QString& name) { m_name = name; }
    // The item got new lists (it was renamed).
    void SetLists(const PItemIDList& relative, const PItemIDList& absolute);

protected:
    // The absolute list of the parent: all items but the last.
    virtual PItemIDList MakeParentList() const { return m_absolute.Parent(); }

private:
    PItemIDList m_relative;
    PItemIDList m_absolute;
    std::optional<PItemIDList> m_parentList;
    std::optional<IShellFolder> m_parentFolder;
    int m_icon = -1;
    int m_openIcon = -1;
    std::optional<QString> m_name;
};

// A list of relative lists of items of one folder, with the folder's
// absolute list: a selection handed to the context menu or a drag.
class TShellIDList {
public:
    PItemIDList Folder;
    QList<PItemIDList> Items;
    // The file-system paths of the items ('' entries left out).
    QStringList Paths() const;
};

// Sorts items of one folder by the folder's comparison.
void SortByFolder(const IShellFolder& folder, std::vector<PItemIDList>& items);
// The folders of a folder for the namespace controls: the special items that
// are not wanted are left out (under the desktop the trash and the network
// unless asked for and every virtual item; under the computer virtual items
// unless asked for), sorted by the folder's comparison. A folder that cannot
// be read gives none and errorCode.
std::vector<PItemIDList> EnumFolderItems(const PItemIDList& folderAbsolute, bool includeHidden,
                                         const TShVirtuaItems& shown, bool withFiles, int* errorCode = nullptr);
