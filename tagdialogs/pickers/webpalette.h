#pragma once

// The web palette of the colour gallery: 228 colours in 38 columns of 6
// cells, drawn as two bands of 19 columns, 12 x 12 pixels a cell.

#include "platform/ui/colors.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace webpalette {

inline constexpr int kColumns = 38;
inline constexpr int kRows = 6;
inline constexpr int kCount = kColumns * kRows; // 228
inline constexpr int kCell = 12;
inline constexpr int kBandColumns = 19;
inline constexpr int kWidth = kBandColumns * kCell; // 228
inline constexpr int kHeight = 2 * kRows * kCell;   // 144

// The colour of palette column 0..37, row 0..5 (top to bottom).
TColor CellColor(int column, int row);
// The colour of palette index column * 6 + row.
TColor IndexColor(int index);

// The view cell (column 0..18, row 0..11) under a point of the image, both
// limited to the palette; rows 6..11 are the lower band.
QPoint ViewCellAt(QPoint p);
// The palette index of a view cell.
int ViewCellIndex(int column, int row);
// The top-left pixel of a view cell.
inline QPoint ViewCellOrigin(int column, int row) { return QPoint(column * kCell, row * kCell); }

// The palette image: white ground, every cell a rectangle from (x+1, y+1) to
// (x+12, y+12) (right and bottom exclusive) with a black border.
QImage PaintPalette();

// Draws the 13-pixel frame around a view cell (hot: red, else white).
void DrawCellFrame(QImage& image, int column, int row, bool hot);

} // namespace webpalette
