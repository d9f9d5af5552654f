/*
 * Keeps the cell and row records of a table and writes them as HTML, from GetRowsHTML through
 * GetRowTag and GetCellHTML down to small helpers that append one attribute each. Both vectors get
 * their full size in the constructor and no method resizes them, so a range check is all that an
 * index needs. Cells and Rows raise an exception outside the range, while the clearing and writing
 * methods test the position first and do nothing or return empty text. The writers without a
 * settings argument use CurrentTagTextSettings.
 */
#include "foundation/table/htmltabletag.h"

#include "foundation/tags/tagscan.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// A null result makes appendKeyword leave the attribute out, so 0 and values above 3 write
// nothing.
const char* alignName(std::uint8_t align)
{
    switch (align) {
    case 1:
        return "LEFT";
    case 2:
        return "CENTER";
    case 3:
        return "RIGHT";
    default:
        return nullptr;
    }
}

// The codes do not share their words with alignName: 2 is MIDDLE here but CENTER there.
const char* vAlignName(std::uint8_t vAlign)
{
    switch (vAlign) {
    case 1:
        return "TOP";
    case 2:
        return "MIDDLE";
    case 3:
        return "BOTTOM";
    default:
        return nullptr;
    }
}

SjisString number(std::int32_t n) { return SjisString(std::to_string(n)); }

// A keyword attribute (name and value in their configured case); nothing for
// a value without a keyword.
void appendKeyword(SjisString& out, const TTagTextSettings& s, const char* name, const char* value)
{
    if (value)
        out.append(AttributeText(s, SjisString(name), SjisString(value), true, true));
}

// WIDTH or HEIGHT: the number, with "%" unless the unit is pixels.
void appendLength(SjisString& out, const TTagTextSettings& s, const char* name, std::int32_t value,
                  std::uint8_t unit)
{
    // A value of 100 becomes "100%" with unit 1 and "100" with unit 2. With unit 0 the stored
    // number stays in the cell but is not written.
    if (unit == 0)
        return;
    SjisString v = number(value);
    if (unit != 2)
        v.append('%');
    out.append(AttributeText(s, SjisString(name), v, false, true));
}

void appendText(SjisString& out, const TTagTextSettings& s, const char* name, const SjisString& value,
                bool caseValue = false)
{
    // BGCOLOR is the one attribute that passes caseValue as true. Class names, ids and file names
    // can depend on case, so they go through with false.
    out.append(AttributeText(s, SjisString(name), value, caseValue, true));
}

int clampCount(int n, int max) { return std::clamp(n, 0, max); }

} // namespace

THTMLTableTag::THTMLTableTag()
    : m_cells(static_cast<std::size_t>(MaxCols) * MaxRows)
    , m_rows(MaxRows)
{
}

std::size_t THTMLTableTag::cellIndex(int col, int row)
{
    // The check must come before the arithmetic, because a column or row of 0 would turn into a
    // huge unsigned index.
    if (!IsValidCell(col, row))
        throw std::out_of_range("table cell outside 1..99");
    // Column 2, row 3 gives 1 * 99 + 2 = 101, and the last cell (99, 99) gives 98 * 99 + 98 =
    // 9800, the end of the 9801 elements.
    return static_cast<std::size_t>(col - 1) * MaxRows + static_cast<std::size_t>(row - 1);
}

std::size_t THTMLTableTag::rowIndex(int row)
{
    if (!IsValidRow(row))
        throw std::out_of_range("table row outside 1..99");
    return static_cast<std::size_t>(row - 1);
}

TTableCell& THTMLTableTag::Cells(int col, int row) { return m_cells[cellIndex(col, row)]; }
const TTableCell& THTMLTableTag::Cells(int col, int row) const { return m_cells[cellIndex(col, row)]; }
TTableRow& THTMLTableTag::Rows(int row) { return m_rows[rowIndex(row)]; }
const TTableRow& THTMLTableTag::Rows(int row) const { return m_rows[rowIndex(row)]; }

void THTMLTableTag::ClearCell(int col, int row)
{
    // Tested here because Cells would raise for the same position.
    if (!IsValidCell(col, row))
        return;
    TTableCell& c = Cells(col, row);
    c = TTableCell();
    // Set after the reset, which leaves both at 0. A cleared cell therefore differs from one in a
    // new model, though neither writes a size while its unit is 0.
    c.Width = 100;
    c.Height = 100;
}

void THTMLTableTag::ClearRow(int row)
{
    if (!IsValidRow(row))
        return;
    Rows(row) = TTableRow();
}

void THTMLTableTag::ClearAll()
{
    // Runs over the whole room and not just RowCount by ColCount, so cells hidden by smaller
    // counts do not come back when the table grows.
    for (int col = 1; col <= MaxCols; ++col) {
        for (int row = 1; row <= MaxRows; ++row)
            ClearCell(col, row);
    }
    for (int row = 1; row <= MaxRows; ++row)
        ClearRow(row);
    DefaultAlign = 0;
    DefaultVAlign = 0;
    UseDefaultBgColor = false;
    DefaultBgColor.clear();
}

SjisString THTMLTableTag::GetCellHTML(const TTagTextSettings& s, int col, int row) const
{
    if (!IsValidCell(col, row))
        return {};
    const TTableCell& c = Cells(col, row);
    // Must come before the span attributes: in a covered cell ColSpan and RowSpan hold the
    // position of the owner, not a size.
    if (c.Covered)
        return {};
    const SjisString element = ApplyTagCase(s, 1, SjisString(c.IsHeader ? "TH" : "TD"));
    SjisString out("<");
    out.append(element);
    appendKeyword(out, s, "ALIGN", alignName(c.Align));
    appendKeyword(out, s, "VALIGN", vAlignName(c.VAlign));
    appendLength(out, s, "WIDTH", c.Width, c.WidthUnit);
    appendLength(out, s, "HEIGHT", c.Height, c.HeightUnit);
    if (c.UseBackground)
        appendText(out, s, "BACKGROUND", c.Background);
    if (c.UseBgColor)
        appendText(out, s, "BGCOLOR", c.BgColor, true);
    // A block one column wide and three rows high writes ROWSPAN with 3 and no COLSPAN.
    if (c.Spanning && c.ColSpan > 1)
        appendText(out, s, "COLSPAN", number(c.ColSpan));
    if (c.Spanning && c.RowSpan > 1)
        appendText(out, s, "ROWSPAN", number(c.RowSpan));
    if (c.NoWrap)
        out.append(BooleanAttributeText(s, SjisString("NOWRAP")));
    if (c.UseStyle) {
        // Declarations may quote font names; in a double-quoted value they
        // are written with "'".
        appendText(out, s, "STYLE", s.SingleQuote ? c.Style : tagscan::replaceAll(c.Style, "\"", "'"));
    }
    if (c.UseClass)
        appendText(out, s, "CLASS", c.ClassAttr);
    if (c.UseId)
        appendText(out, s, "ID", c.Id);
    // Nothing is put in front of this text, so it has to begin with its own blank; otherwise it
    // would run into the element name or the attribute before it.
    out.append(c.Extra);
    out.append('>');
    out.append(c.Content);
    out.append("</");
    out.append(element);
    out.append('>');
    return out;
}

SjisString THTMLTableTag::GetCellHTML(int col, int row) const
{
    return GetCellHTML(CurrentTagTextSettings(), col, row);
}

SjisString THTMLTableTag::GetRowTag(const TTagTextSettings& s, int row) const
{
    if (!IsValidRow(row))
        return {};
    const TTableRow& r = Rows(row);
    SjisString out("<");
    out.append(ApplyTagCase(s, 1, SjisString("TR")));
    // With DefaultAlign 2, a row with Align 0 is written as CENTER and a row with Align 1 as LEFT.
    // A row cannot use 0 to switch the default off.
    appendKeyword(out, s, "ALIGN", alignName(r.Align != 0 ? r.Align : DefaultAlign));
    appendKeyword(out, s, "VALIGN", vAlignName(r.VAlign != 0 ? r.VAlign : DefaultVAlign));
    if (r.UseBgColor)
        appendText(out, s, "BGCOLOR", r.BgColor, true);
    else if (UseDefaultBgColor)
        appendText(out, s, "BGCOLOR", DefaultBgColor, true);
    if (r.UseStyle)
        appendText(out, s, "STYLE", r.Style);
    if (r.UseClass)
        appendText(out, s, "CLASS", r.ClassAttr);
    if (r.UseId)
        appendText(out, s, "ID", r.Id);
    out.append(r.Extra);
    out.append(">\r\n");
    // The indent stands before the first cell; the other cells of the row follow on the same line.
    out.append(GetTagIndent(s));
    return out;
}

SjisString THTMLTableTag::GetRowTag(int row) const { return GetRowTag(CurrentTagTextSettings(), row); }

SjisString THTMLTableTag::GetRowsHTML(const TTagTextSettings& s) const
{
    // Without the limit, row 100 would get an end tag but no start tag, since GetRowTag returns
    // nothing there.
    const int rows = clampCount(RowCount, MaxRows);
    const int cols = clampCount(ColCount, MaxCols);
    SjisString endTag("</");
    endTag.append(ApplyTagCase(s, 1, SjisString("TR")));
    endTag.append(">\r\n");
    SjisString out;
    // A row of two plain cells comes out as three lines: the row tag, the indent with both cells,
    // and the end tag.
    for (int row = 1; row <= rows; ++row) {
        out.append(GetRowTag(s, row));
        for (int col = 1; col <= cols; ++col)
            out.append(GetCellHTML(s, col, row));
        out.append("\r\n");
        out.append(endTag);
    }
    return out;
}

SjisString THTMLTableTag::GetRowsHTML() const { return GetRowsHTML(CurrentTagTextSettings()); }
