#pragma once

#include "platform/editor/fenwick.h"
#include "platform/editor/positions.h"
#include "platform/text/sjisstring.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ed {

class TextModel;
struct LineChange;

// How lines are cut into rows.
struct WrapRules {
    bool wordWrap = false;
    int wrapByte = 80;       // cells per row
    int tabSize = 4;         // cells per tab stop
    bool wordBreak = false;  // keep an ASCII word whole
    bool followRetMark = false; // the line-break mark may hang past the wrap edge
    bool leading = false;    // a line-start-forbidden character pushes the character before it down (else it is pulled up)
    bool followPunctuation = false; // punctuation of punctuationStr may hang past the wrap edge
    std::string punctuationStr; // CP932
    std::string followStr;      // characters that must not start a row
    std::string leadStr;        // characters that must not end a row
    friend bool operator==(const WrapRules&, const WrapRules&) = default;
};

// Cells of the character at pos of s (1, or 2 for a double-byte character); a
// tab is handled by the callers.
inline int CharCells(std::string_view s, std::size_t pos)
{
    return SjisCharLength(s, pos) == 2 ? 2 : 1;
}
// Display width in cells of text starting at column startCol (tabs expanded).
int DisplayWidth(std::string_view text, int tabSize, int startCol = 0);
// Cell column of byte `byte` of text (text starting at column startCol).
int ColumnOfByte(std::string_view text, int byte, int tabSize, int startCol = 0);
// Byte of the character that covers cell column col (or text.size() past the end);
// *cellsPast gets how far col lies beyond the end of the text.
int ByteOfColumn(std::string_view text, int col, int tabSize, int startCol = 0, int* cellsPast = nullptr);

// Cuts one line into rows; fills the start byte of each row (the first is 0).
void WrapLine(std::string_view line, const WrapRules& rules, std::vector<int>& rowStarts);

// Rows of a whole text: with word wrap off one row per line; with it on the row
// counts of all lines are kept (computed once, then only for changed lines) and a
// few lines' row starts are cached.
class Layout {
public:
    struct Row {
        int line = 0;
        int start = 0;     // first byte of the row in its line
        int end = 0;       // one past its last byte
        int startCol = 0;  // cell column of `start` within the line (tab stops continue across rows)
        int attribute = 0; // 1 continues on the next row, 2 ends the file without a break, else 0
    };

    explicit Layout(const TextModel& model);

    void setRules(const WrapRules& rules);
    const WrapRules& rules() const { return m_rules; }

    // The model changed (Layout does not listen by itself so that its owner decides the order).
    void linesChanged(const LineChange& c);
    void reset();

    int rowCount() const;
    int firstRowOfLine(int line) const;
    int rowsOfLine(int line) const;
    int lineOfRow(int row) const;
    Row row(int r) const;
    std::string_view rowText(int r) const;
    int rowWidth(int r) const; // cells

    int rowOf(TextPos p) const;
    RowCol toRowCol(TextPos p) const;
    // The character start at or before the cell column on that row; *cellsPast
    // gets the cells beyond the row's end (for the free caret).
    TextPos toTextPos(RowCol rc, int* cellsPast = nullptr) const;

private:
    const std::vector<int>& starts(int line) const;
    void computeAll() const;

    const TextModel& m_model;
    WrapRules m_rules;
    mutable bool m_countsValid = false;
    mutable std::vector<int> m_rowCounts;
    mutable PrefixSums m_rowSums;
    mutable std::unordered_map<int, std::vector<int>> m_cache;
};

} // namespace ed
