#pragma once

// The model of a table being built: up to 99 columns by 99 rows of cells with
// their TD/TH attributes and contents, one record of TR attributes per row,
// and the row defaults of the table. It writes its rows as HTML.
//
// Joined cells: the top-left cell of a joined block is Spanning and holds the
// block's width and height in ColSpan and RowSpan; every other cell of the
// block is Covered, is written as nothing and holds in the same two fields the
// column and the row of its owning cell.
//
// RowCount and ColCount only say how much is written: cells and rows beyond
// them keep their contents, so shrinking the table and growing it again shows
// the old cells.

#include "foundation/tags/tagtext.h"
#include "platform/text/sjisstring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TTableCell {
    bool IsHeader = false;          // TH instead of TD
    SjisString Content;             // written unchanged between the tags
    SjisString Style;
    bool UseStyle = false;
    SjisString ClassAttr;
    bool UseClass = false;
    SjisString Id;
    bool UseId = false;
    SjisString Extra;               // further attributes, written raw before ">"
    std::uint8_t Align = 0;         // 0 none, 1 LEFT, 2 CENTER, 3 RIGHT
    std::uint8_t VAlign = 0;        // 0 none, 1 TOP, 2 MIDDLE, 3 BOTTOM
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint8_t WidthUnit = 0;     // 0 not written, 1 percent, 2 pixels
    std::uint8_t HeightUnit = 0;
    SjisString Background;
    bool UseBackground = false;
    SjisString BgColor;
    bool UseBgColor = false;
    bool NoWrap = false;
    bool Spanning = false;          // the top-left cell of a joined block
    bool Covered = false;           // lies under another cell's span; not written
    // Spanning: the columns and rows of the block. Covered: the column and the
    // row of the cell that covers it.
    std::int32_t ColSpan = 0;
    std::int32_t RowSpan = 0;
};

struct TTableRow {
    SjisString Style;
    bool UseStyle = false;
    SjisString ClassAttr;
    bool UseClass = false;
    SjisString Id;
    bool UseId = false;
    SjisString Extra;               // raw attribute text
    std::uint8_t Align = 0;         // as for cells; 0 = the table's default
    std::uint8_t VAlign = 0;
    SjisString BgColor;
    bool UseBgColor = false;
};

class THTMLTableTag {
public:
    static constexpr int MaxCols = 99;
    static constexpr int MaxRows = 99;

    // The rows and the cells per row that are written (0..99).
    int RowCount = 0;
    int ColCount = 0;

    // Row defaults: a row whose own ALIGN / VALIGN is 0 takes these; a row
    // without its own BGCOLOR takes DefaultBgColor when UseDefaultBgColor.
    std::uint8_t DefaultAlign = 0;
    std::uint8_t DefaultVAlign = 0;
    bool UseDefaultBgColor = false;
    SjisString DefaultBgColor;

    // A new model is all zero and empty.
    THTMLTableTag();

    // The cell at column col (1..99) and row row (1..99): the column comes
    // first. Raises std::out_of_range outside the table's room.
    TTableCell& Cells(int col, int row);
    const TTableCell& Cells(int col, int row) const;
    // The row record (1..99). Raises std::out_of_range outside.
    TTableRow& Rows(int row);
    const TTableRow& Rows(int row) const;

    static bool IsValidCell(int col, int row) { return col >= 1 && col <= MaxCols && row >= 1 && row <= MaxRows; }
    static bool IsValidRow(int row) { return row >= 1 && row <= MaxRows; }

    // The cell becomes a TD without content or attributes, Width and Height
    // 100 without unit, no span. Nothing outside the table's room.
    void ClearCell(int col, int row);
    // No STYLE, CLASS, ID, extra text, ALIGN, VALIGN or BGCOLOR.
    void ClearRow(int row);
    // Every cell and row record cleared, row defaults off, counts kept.
    void ClearAll();

    // One cell as "<TD ...>content</TD>"; empty for a covered cell and for a
    // position outside the table's room.
    SjisString GetCellHTML(const TTagTextSettings& s, int col, int row) const;
    SjisString GetCellHTML(int col, int row) const;

    // "<TR ...>", CRLF and one indent unit; empty outside the table's room.
    SjisString GetRowTag(const TTagTextSettings& s, int row) const;
    SjisString GetRowTag(int row) const;

    // Every row 1..RowCount: its row tag, the cells 1..ColCount, CRLF, the TR
    // end tag and CRLF. Counts outside 0..99 are taken as the nearest bound.
    SjisString GetRowsHTML(const TTagTextSettings& s) const;
    SjisString GetRowsHTML() const;

private:
    static std::size_t cellIndex(int col, int row);
    static std::size_t rowIndex(int row);

    std::vector<TTableCell> m_cells; // column-major: (col - 1) * MaxRows + (row - 1)
    std::vector<TTableRow> m_rows;
};
