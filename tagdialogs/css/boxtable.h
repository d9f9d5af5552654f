#pragma once

// The margin, border and padding of an element as the style-sheet editor's
// box page holds them: one row for all four sides, or a row per side (top,
// left, right, bottom), each with a cell per property. A cell holds the value
// as written, or nothing.

#include "platform/text/sjisstring.h"

#include <array>
#include <optional>
#include <vector>

class TStyleSheet;

enum BoxColumn { BoxMargin = 0, BoxBorderWidth = 1, BoxBorderColor = 2, BoxBorderStyle = 3, BoxPadding = 4 };
inline constexpr int BoxColumnCount = 5;
// The order in which the columns are read and written.
inline constexpr std::array<BoxColumn, BoxColumnCount> BoxColumnOrder = { BoxMargin, BoxBorderWidth, BoxBorderStyle,
    BoxBorderColor, BoxPadding };

// The value split over the sides, in row order (top, left, right, bottom),
// by the one-to-four-value rule of the box shorthands; a trailing "!important"
// goes with every side. Nothing when the value does not have one to four items.
std::optional<std::array<SjisString, 4>> SplitBoxSides(const SjisString& value);

class TBoxTable {
public:
    using Cell = std::optional<SjisString>;
    using Row = std::array<Cell, BoxColumnCount>;

    TBoxTable();

    bool AllSides() const { return m_rows.size() == 1; }
    // To all sides the top row stays and the others go; to per side the
    // all-sides values are spread over the four sides.
    void SetAllSides(bool on);
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const Cell& At(int row, int column) const { return m_rows[static_cast<std::size_t>(row)][column]; }
    void Set(int row, int column, const Cell& value) { m_rows[static_cast<std::size_t>(row)][column] = value; }

    // The property of a column with the side suffix of CSSSideSuffixes
    // (0 all sides, 1 top, 2 left, 3 right, 4 bottom).
    static SjisString PropertyName(int column, int suffix);
    // Takes a declaration (name in lower case) when it is a box property; a
    // side's declaration switches to per-side rows first.
    bool Load(const SjisString& name, const SjisString& value);
    // Appends the declarations of every cell with a value; in per-side rows a
    // column whose four sides agree is written once, without a side.
    void Save(TStyleSheet& sheet) const;

private:
    void setColumn(int column, const SjisString& value);

    std::vector<Row> m_rows;
};
