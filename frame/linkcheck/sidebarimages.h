#pragma once

// The side bar's image list (ImageListSideBar) for the link checker's rows
// and the quick jump's lines:
//   0 link, 1 web link, 2 mail, 3 broken link, 4 folder,
//   5 picture, 6 web picture, 7 missing picture,
//   10 comment, 11-16 headings of level 1-6,
//   17 picture by absolute path, 18 link by absolute path.
// Our own drawings; an index the list lacks gives a null icon.

#include <QIcon>

QIcon SideBarImage(int index);
