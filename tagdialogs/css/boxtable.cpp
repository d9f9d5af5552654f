/*
 * Holds the box properties in one row for all sides or four rows for top, left, right and bottom;
 * the row count itself is the mode. Load turns a declaration into cells: one without a side goes
 * through setColumn, and one for a side first makes the table per-side. Whenever four rows are
 * filled from one value, SplitBoxSides gives each row its share. Save reverses this and folds four
 * equal cells into one declaration. Later loads overwrite earlier ones, so declarations must come
 * in sheet order.
 */
#include "tagdialogs/css/boxtable.h"

#include "foundation/lumocnst.h"
#include "tagdialogs/css/stylesheet.h"

namespace {

// The blank-separated items of a value; blanks inside parentheses or quotes
// belong to their item.
std::vector<SjisString> valueItems(const SjisString& value)
{
    const std::string_view s = value.view();
    std::vector<SjisString> items;
    std::string current;
    char quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = SjisCharLength(s, i);
        const char c = s[i];
        // The cast matters where char is signed: single-byte katakana would be negative there and
        // pass for blanks.
        if (len == 1 && !quote && depth == 0 && static_cast<std::uint8_t>(c) <= 0x20) {
            if (!current.empty())
                items.emplace_back(current);
            current.clear();
            ++i;
            continue;
        }
        if (len == 1) {
            // Inside quotes only the same quote counts, so parentheses there do not change the
            // depth. "1px rgb(0, 0, 0)" gives two items.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '(') {
                // An unclosed parenthesis keeps the rest of the value in one item; a stray closing
                // one is ignored.
                ++depth;
            } else if (c == ')' && depth > 0) {
                --depth;
            }
        }
        current.append(s.substr(i, len));
        i += len;
    }
    if (!current.empty())
        items.emplace_back(current);
    return items;
}

} // namespace

std::optional<std::array<SjisString, 4>> SplitBoxSides(const SjisString& value)
{
    std::vector<SjisString> items = valueItems(value);
    SjisString priority;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].empty() && items[i][0] == '!') {
            // Everything from the "!" on is kept with its blanks, so "1px ! important" has one
            // item and the priority " ! important".
            for (std::size_t j = i; j < items.size(); ++j) {
                priority.append(' ');
                priority += items[j];
            }
            items.resize(i);
            break;
        }
    }
    // A value of nothing but "!important" has no items left and is refused like one with five.
    if (items.empty() || items.size() > 4)
        return std::nullopt;
    // CSS order top, right, bottom, left; missing ones copy their opposite.
    const SjisString& top = items[0];
    const SjisString& right = items.size() > 1 ? items[1] : top;
    const SjisString& bottom = items.size() > 2 ? items[2] : top;
    const SjisString& left = items.size() > 3 ? items[3] : right;
    // Row order differs from CSS order: "1px 2px 3px 4px" becomes 1px, 4px, 2px, 3px.
    return std::array<SjisString, 4>{ top + priority, left + priority, right + priority, bottom + priority };
}

TBoxTable::TBoxTable()
    : m_rows(1)
{
}

void TBoxTable::SetAllSides(bool on)
{
    if (on) {
        m_rows.resize(1);
        return;
    }
    // Already per side: spreading again would overwrite the other rows with the top one.
    if (!AllSides())
        return;
    // A copy, because assign replaces the row it is read from.
    const Row all = m_rows[0];
    m_rows.assign(4, all);
    for (int column = 0; column < BoxColumnCount; ++column) {
        // The rows must exist by now, since setColumn splits only when the table is per-side.
        if (all[column])
            setColumn(column, *all[column]);
    }
}

SjisString TBoxTable::PropertyName(int column, int suffix)
{
    const SjisString side(CSSSideSuffixes[static_cast<std::size_t>(suffix)]);
    switch (column) {
    case BoxMargin:
        return SjisString("margin") + side;
    case BoxBorderWidth:
        return SjisString("border") + side + SjisString("-width");
    case BoxBorderColor:
        return SjisString("border") + side + SjisString("-color");
    case BoxBorderStyle:
        return SjisString("border") + side + SjisString("-style");
    default:
        return SjisString("padding") + side;
    }
}

// A value for every side: in per-side rows a shorthand of several items is
// spread by its sides (a single item, or one that cannot be split, is copied).
void TBoxTable::setColumn(int column, const SjisString& value)
{
    if (AllSides()) {
        m_rows[0][column] = value;
        return;
    }
    const auto sides = SplitBoxSides(value);
    // The sides come in row order, so the row number picks its own.
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r][column] = sides ? (*sides)[r] : value;
}

bool TBoxTable::Load(const SjisString& name, const SjisString& value)
{
    for (int suffix = 0; suffix < static_cast<int>(CSSSideSuffixes.size()); ++suffix) {
        for (BoxColumn column : BoxColumnOrder) {
            if (PropertyName(column, suffix) != name)
                continue;
            if (suffix == 0) {
                // A declaration without a side does not bring back the single row; in per-side
                // rows it overwrites all four.
                setColumn(column, value);
            } else {
                SetAllSides(false);
                // Suffix 0 stands for all sides, so rows lag by one: "margin-left" is suffix 2 and
                // row 1.
                m_rows[static_cast<std::size_t>(suffix - 1)][column] = value;
            }
            return true;
        }
    }
    return false;
}

void TBoxTable::Save(TStyleSheet& sheet) const
{
    std::array<bool, BoxColumnCount> written{};
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (BoxColumn column : BoxColumnOrder) {
            const Cell& cell = m_rows[r][column];
            if (!cell || written[column])
                continue;
            if (AllSides()) {
                sheet.Add(PropertyName(column, 0), *cell);
                continue;
            }
            // Comparing at the top row is enough, as four equal cells include a filled top one.
            if (r == 0) {
                bool same = true;
                for (const Row& row : m_rows)
                    same = same && row[column] == cell;
                if (same) {
                    sheet.Add(PropertyName(column, 0), *cell);
                    written[column] = true;
                    continue;
                }
            }
            // A column with three filled sides, or with differing ones, gets a declaration per
            // filled side.
            sheet.Add(PropertyName(column, static_cast<int>(r) + 1), *cell);
        }
    }
}
