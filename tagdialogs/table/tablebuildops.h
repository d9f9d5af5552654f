#pragma once

// What the table builder does to its table model, without a window: joining
// and splitting cells, inserting and deleting rows and columns, resetting
// cells, and the cell texts to and from a CSV table. Positions are 1-based
// (column, row); a refused operation changes nothing and answers false.

#include "foundation/table/htmltabletag.h"

#include <QString>

class TCsvDbBase;

struct TCellRect {
    int left = 1, top = 1, right = 1, bottom = 1;
};

// The grid text of a cell: its content, or "(%d, %d) と連結" for a covered one.
QString TableCellText(const THTMLTableTag& table, int col, int row);

bool JoinCells(THTMLTableTag& table, const TCellRect& rect);
// Splits the block at (col, row); a covered cell moves col and row to its owner first.
bool SplitCells(THTMLTableTag& table, int& col, int& row);
// Room for 99 rows and columns; a row or column through a joined block is refused.
bool InsertTableRow(THTMLTableTag& table, int row);
bool DeleteTableRow(THTMLTableTag& table, int row);
bool InsertTableColumn(THTMLTableTag& table, int col);
bool DeleteTableColumn(THTMLTableTag& table, int col);
// Resets every cell of the rectangle that is neither spanning nor covered.
void DeleteCells(THTMLTableTag& table, const TCellRect& rect);

// The contents of the table's cells, one record per row.
void TableToCsv(const THTMLTableTag& table, TCsvDbBase& csv);
// The CSV texts into the cells (at most 99 by 99); the counts follow the CSV.
void CsvToTable(const TCsvDbBase& csv, THTMLTableTag& table);
