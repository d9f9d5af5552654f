#pragma once

// The program-wide utility object around item-ID lists: allocation, copying,
// joining, parsing paths, binding folders and display names. Its failures
// are EShellError with the texts the user sees.

#include "explorer/shellerror.h"
#include "explorer/shellhelpers.h"

#include <QString>

#include <vector>

class TPIDLManager {
public:
    TPIDLManager();
    virtual ~TPIDLManager();

    virtual IShellFolder GetDesktopFolder() const;
    // The folder's comparison (column 0): negative, 0 or positive.
    virtual int CompareIDs(const IShellFolder& folder, const PItemIDList& a, const PItemIDList& b) const;
    virtual PItemIDList ConcatIDLists(const PItemIDList& a, const PItemIDList& b) const;
    virtual PItemIDList CopyIDList(const PItemIDList& list) const;
    // The first item alone.
    virtual PItemIDList CopyItemID(const PItemIDList& list) const;
    virtual PItemIDList AllocIDList(int size) const;
    virtual void FreeIDList(PItemIDList& list) const;
    virtual unsigned GetAttributes(const IShellFolder& folder, const PItemIDList& item, unsigned mask) const;
    // The data of the first item, after its count.
    virtual QByteArray ItemData(const PItemIDList& item) const;
    // The absolute list of a path; a path that does not parse may still be
    // the name of the desktop or of one of its items.
    virtual PItemIDList PathToIDList(const QString& path) const;
    virtual PItemIDList SpecialFolderIDList(int csidl) const;
    virtual int FileInfoIcon(const QString& path) const;
    virtual std::vector<PItemIDList> EnumObjects(const IShellFolder* folder, unsigned flags) const;
    virtual IShellFolder BindToFolder(const IShellFolder& folder, const PItemIDList& list) const;
    virtual int CountItemIDs(const PItemIDList& list) const;
    virtual PItemIDList LastItemID(const PItemIDList& list) const;
    virtual QString GetDisplayNameOf(const IShellFolder& folder, const PItemIDList& item, unsigned flags) const;
    virtual PItemIDList NextItemID(const PItemIDList& list) const;
    // 1 for a link, -1 otherwise.
    virtual int GetOverlayIndex(const IShellFolder& folder, const PItemIDList& item) const;
    virtual QString IDListToPath(const PItemIDList& list) const;
    virtual PItemIDList ParseName(const IShellFolder* folder, const QString& name) const;
    virtual int IDListSize(const PItemIDList& list) const;
    // The first child whose normal display name is name (folders, files and
    // hidden items), or none.
    virtual PItemIDList FindChildByName(const IShellFolder& folder, const QString& name) const;
    // Renames an item of the folder; true with item set to its new list.
    virtual bool SetNameOf(const IShellFolder& folder, PItemIDList& item, const QString& newName) const;
};

// The one instance for the whole run.
TPIDLManager& PIDLManager();
