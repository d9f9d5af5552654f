#pragma once

#include "platform/shell/itemidlist.h"

#include <QIcon>

// The program's image list of namespace icons, standing where the system
// image list stands: an item's icon is found once by its theme name and
// answered as an index into the list. Icons come from the desktop's icon
// theme (the MIME icon of a file), with Qt's standard icons as a fallback.
namespace shell {

// The index of an absolute list's icon (open: the open-folder form).
// Never opens the item: a file's icon is found by its name and kind alone.
int SystemIconIndex(const ItemIDList& absolute, bool open);
// The index of the icon of a file-system item known to be a folder or not,
// found without looking at the volumes (as the icon of its absolute list).
int FileIconIndex(const QString& path, bool folder);
// The icon at index, a null icon outside the list.
QIcon SystemIcon(int index);
// The icon at index with an overlay drawn over its lower left corner (1: a
// link); the icon itself for any other overlay.
QIcon SystemIconWithOverlay(int index, int overlay);
// Forgets the icons (the theme changed); indexes given out before stay valid.
void ReloadSystemIcons();

} // namespace shell
