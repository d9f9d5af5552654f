#include "tagdialogs/pickers/webpalette.h"

#include <QPainter>

#include <algorithm>

namespace webpalette {

namespace {

constexpr int kSteps[6] = { 0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00 };

} // namespace

TColor CellColor(int column, int row)
{
    column = std::clamp(column, 0, kColumns - 1);
    row = std::clamp(row, 0, kRows - 1);
    if (column == 0) {
        const int v = kSteps[row];
        return RGBToTColor(v, v, v);
    }
    if (column == kBandColumns) {
        static constexpr TColor primaries[6] = {
            RGBToTColor(0xFF, 0, 0), RGBToTColor(0, 0xFF, 0), RGBToTColor(0, 0, 0xFF),
            RGBToTColor(0xFF, 0xFF, 0), RGBToTColor(0xFF, 0, 0xFF), RGBToTColor(0, 0xFF, 0xFF),
        };
        return primaries[row];
    }
    // Columns 1-18 and 20-37: six groups of six, red by group, green by the
    // place in the group, blue by the row.
    const int k = column < kBandColumns ? column - 1 : column - 2;
    const int group = k / 6;
    const int place = k % 6;
    return RGBToTColor(kSteps[group], kSteps[place], kSteps[row]);
}

TColor IndexColor(int index)
{
    index = std::clamp(index, 0, kCount - 1);
    return CellColor(index / kRows, index % kRows);
}

QPoint ViewCellAt(QPoint p)
{
    const int column = std::clamp(p.x() / kCell, 0, kBandColumns - 1);
    const int row = std::clamp(p.y() / kCell, 0, 2 * kRows - 1);
    // Negative coordinates divide toward zero; keep them in the first cell.
    return QPoint(p.x() < 0 ? 0 : column, p.y() < 0 ? 0 : row);
}

int ViewCellIndex(int column, int row)
{
    if (row < kRows)
        return column * kRows + row;
    return (column + kBandColumns) * kRows + (row - kRows);
}

QImage PaintPalette()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int row = 0; row < 2 * kRows; ++row) {
        for (int column = 0; column < kBandColumns; ++column) {
            const QPoint o = ViewCellOrigin(column, row);
            // Pixels x+1 .. x+11: a black border around a 9 x 9 fill.
            p.setBrush(ColorToQColor(IndexColor(ViewCellIndex(column, row))));
            p.drawRect(o.x() + 1, o.y() + 1, 10, 10);
        }
    }
    return image;
}

void DrawCellFrame(QImage& image, int column, int row, bool hot)
{
    if (column < 0 || row < 0)
        return;
    QPainter p(&image);
    p.setPen(hot ? Qt::red : Qt::white);
    p.setBrush(Qt::NoBrush);
    const QPoint o = ViewCellOrigin(column, row);
    // 13 pixels: x .. x+12, the gaps around the cell.
    p.drawRect(o.x(), o.y(), 12, 12);
}

} // namespace webpalette
