#pragma once

// The main image list: one icon for each image index the catalogue uses.
// Standard commands take the desktop's icon theme where it has the icon and
// our own drawn one where it has not; tag commands always have our own
// drawing (a glyph in a coloured shape).

#include "frame/commands/actioncatalogue.h"

#include <QFont>
#include <QIcon>
#include <QList>

namespace commands {

// The icon of an image index; a null icon for -1 or an index the list lacks.
QIcon ImageListIcon(ImageIndex image);
// Our own drawing of the index (what the icon shows without an icon theme).
QIcon DrawnImageListIcon(ImageIndex image);
// The glyph our drawing of an index shows, and the font it is drawn in.
QString ImageGlyph(ImageIndex image);
QFont ImageGlyphFont();
// Every index the list has.
QList<int> ImageListIndexes();

// The program's own icon (windows, splash, the desktop entry).
QIcon ProgramIcon();

} // namespace commands
