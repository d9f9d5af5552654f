/*
 * Edits a THTMLTableTag in place: joins and splits blocks, shifts rows and columns, clears cells
 * and exchanges cell texts with CSV data. A joined block lives in the cells themselves: its
 * top-left owner is Spanning, with the block's size in ColSpan and RowSpan, while the others are
 * Covered and use the same two fields for the owner's column and row. Joining, inserting and
 * deleting rows or columns check for a refusal before the first write. Inserts and deletes then go
 * through moveCell, which keeps those owner positions right.
 */
#include "tagdialogs/table/tablebuildops.h"

#include "foundation/table/csvdb.h"
#include "platform/text/cp932codec.h"

#include <algorithm>

namespace {

// Moves a cell, keeping what a covered cell says of its owner right when the
// owner moves along in the same direction.
void moveCell(THTMLTableTag& t, int fromCol, int fromRow, int toCol, int toRow, int ownerColShift, int ownerRowShift)
{
    TTableCell cell = t.Cells(fromCol, fromRow);
    // In a covered cell the two fields are a position, not a size: one covered by (2, 5) says (2,
    // 6) once a row is inserted above the block. Owners and plain cells move unchanged.
    if (cell.Covered) {
        cell.ColSpan += ownerColShift;
        cell.RowSpan += ownerRowShift;
    }
    t.Cells(toCol, toRow) = cell;
}

} // namespace

QString TableCellText(const THTMLTableTag& t, int col, int row)
{
    const TTableCell& c = t.Cells(col, row);
    if (c.Covered)
        return QStringLiteral("(%1, %2) と連結").arg(c.ColSpan).arg(c.RowSpan);
    return FromSjis(c.Content);
}

bool JoinCells(THTMLTableTag& t, const TCellRect& r)
{
    if (r.left == r.right && r.top == r.bottom)
        return false;
    // Blocks may not overlap or nest, so one spanning or covered cell anywhere in the rectangle
    // refuses the join.
    for (int c = r.left; c <= r.right; ++c)
        for (int w = r.top; w <= r.bottom; ++w)
            if (t.Cells(c, w).Spanning || t.Cells(c, w).Covered)
                return false;
    for (int c = r.left; c <= r.right; ++c) {
        for (int w = r.top; w <= r.bottom; ++w) {
            if (c == r.left && w == r.top)
                continue;
            // Clear first, then mark: the reset would wipe the owner position. The content of
            // every cell but the owner is lost.
            t.ClearCell(c, w);
            TTableCell& cell = t.Cells(c, w);
            cell.Covered = true;
            cell.ColSpan = r.left;
            cell.RowSpan = r.top;
        }
    }
    TTableCell& owner = t.Cells(r.left, r.top);
    owner.Spanning = true;
    // Columns 2 to 4 and rows 3 to 4 make (2, 3) the owner, with ColSpan 3 and RowSpan 2.
    owner.ColSpan = r.right - r.left + 1;
    owner.RowSpan = r.bottom - r.top + 1;
    return true;
}

bool SplitCells(THTMLTableTag& t, int& col, int& row)
{
    if (t.Cells(col, row).Covered) {
        const TTableCell& covered = t.Cells(col, row);
        const int ownerCol = covered.ColSpan;
        const int ownerRow = covered.RowSpan;
        col = ownerCol;
        row = ownerRow;
    }
    // A copy, because the first pass of the loop zeroes the owner's spans, which the loop bounds
    // still need.
    const TTableCell owner = t.Cells(col, row);
    if (!owner.Spanning)
        return false;
    for (int c = col; c < col + owner.ColSpan && c <= THTMLTableTag::MaxCols; ++c) {
        for (int w = row; w < row + owner.RowSpan && w <= THTMLTableTag::MaxRows; ++w) {
            TTableCell& cell = t.Cells(c, w);
            cell.Spanning = cell.Covered = false;
            cell.ColSpan = cell.RowSpan = 0;
        }
    }
    return true;
}

bool InsertTableRow(THTMLTableTag& t, int row)
{
    if (t.RowCount >= THTMLTableTag::MaxRows || row < 1 || row > t.RowCount)
        return false;
    for (int c = 1; c <= t.ColCount; ++c) {
        const TTableCell& cell = t.Cells(c, row);
        if (cell.Covered && cell.RowSpan != row)
            return false; // the new row would cut through a joined block
    }
    // From the bottom up, so that no row is overwritten before it has moved.
    for (int w = t.RowCount; w >= row; --w) {
        for (int c = 1; c <= t.ColCount; ++c)
            moveCell(t, c, w, c, w + 1, 0, 1);
        t.Rows(w + 1) = t.Rows(w);
    }
    // The shift only copied the old row down; its cells and row properties still stand here and
    // must be emptied.
    for (int c = 1; c <= t.ColCount; ++c)
        t.ClearCell(c, row);
    t.ClearRow(row);
    ++t.RowCount;
    return true;
}

bool DeleteTableRow(THTMLTableTag& t, int row)
{
    // The last row stays: a table keeps at least one row.
    if (t.RowCount <= 1 || row < 1 || row > t.RowCount)
        return false;
    // With no block touching this row, the covered cells below have their owners below too, so
    // shifting both by -1 keeps them matched.
    for (int c = 1; c <= t.ColCount; ++c)
        if (t.Cells(c, row).Spanning || t.Cells(c, row).Covered)
            return false;
    for (int w = row; w < t.RowCount; ++w) {
        for (int c = 1; c <= t.ColCount; ++c)
            moveCell(t, c, w + 1, c, w, 0, -1);
        t.Rows(w) = t.Rows(w + 1);
    }
    for (int c = 1; c <= t.ColCount; ++c)
        t.ClearCell(c, t.RowCount);
    t.ClearRow(t.RowCount);
    --t.RowCount;
    return true;
}

bool InsertTableColumn(THTMLTableTag& t, int col)
{
    if (t.ColCount >= THTMLTableTag::MaxCols || col < 1 || col > t.ColCount)
        return false;
    for (int w = 1; w <= t.RowCount; ++w) {
        const TTableCell& cell = t.Cells(col, w);
        // A block that starts in this column moves right as a whole; one that starts further left
        // would be cut.
        if (cell.Covered && cell.ColSpan != col)
            return false;
    }
    for (int c = t.ColCount; c >= col; --c)
        for (int w = 1; w <= t.RowCount; ++w)
            moveCell(t, c, w, c + 1, w, 1, 0);
    for (int w = 1; w <= t.RowCount; ++w)
        t.ClearCell(col, w);
    ++t.ColCount;
    return true;
}

bool DeleteTableColumn(THTMLTableTag& t, int col)
{
    if (t.ColCount <= 1 || col < 1 || col > t.ColCount)
        return false;
    for (int w = 1; w <= t.RowCount; ++w)
        if (t.Cells(col, w).Spanning || t.Cells(col, w).Covered)
            return false;
    for (int c = col; c < t.ColCount; ++c)
        for (int w = 1; w <= t.RowCount; ++w)
            moveCell(t, c + 1, w, c, w, -1, 0);
    for (int w = 1; w <= t.RowCount; ++w)
        t.ClearCell(t.ColCount, w);
    --t.ColCount;
    return true;
}

void DeleteCells(THTMLTableTag& t, const TCellRect& r)
{
    for (int c = r.left; c <= r.right; ++c)
        for (int w = r.top; w <= r.bottom; ++w)
            if (!t.Cells(c, w).Spanning && !t.Cells(c, w).Covered)
                t.ClearCell(c, w);
}

void TableToCsv(const THTMLTableTag& t, TCsvDbBase& csv)
{
    // Table positions count from 1, CSV positions from 0.
    for (int c = 1; c <= t.ColCount; ++c)
        for (int w = 1; w <= t.RowCount; ++w)
            csv.SetCell(c - 1, w - 1, t.Cells(c, w).Content);
}

void CsvToTable(const TCsvDbBase& csv, THTMLTableTag& t)
{
    const int cols = std::min(csv.GetMaxColCount(), THTMLTableTag::MaxCols);
    const int rows = std::min(csv.GetRowCount(), THTMLTableTag::MaxRows);
    for (int c = 0; c < cols; ++c)
        for (int w = 0; w < rows; ++w)
            t.Cells(c + 1, w + 1).Content = csv.GetCell(c, w);
    // An empty file leaves the table as large as it was.
    if (cols > 0 && rows > 0) {
        t.ColCount = cols;
        t.RowCount = rows;
    }
}
