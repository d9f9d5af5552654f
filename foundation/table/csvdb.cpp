/*
 * Reads comma-separated text into rows of cells and writes the rows back so that they can be read
 * again. Loading from a file goes through LoadFromFileEx to LoadFromText and ParseText, while
 * saving goes through SaveToText and QuoteField. Reading trims fields and skips empty lines, and
 * the writer quotes whatever that would change. Rows may differ in length or be unset, and the
 * cell access hides both from callers.
 */
#include "foundation/table/csvdb.h"

#include "foundation/codes/kanjicode.h"
#include "foundation/codes/textfile.h"
#include "foundation/tags/tagscan.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isBreak(char c) { return c == '\r' || c == '\n'; }

std::size_t skipBlanks(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    return pos;
}

// One field from pos; pos is left on the character after it: ",", CR, LF or
// the end of the text. The opening and closing quotes of a quoted field are
// kept in the raw text until it has been trimmed, so that the blanks inside
// them stay.
SjisString readField(std::string_view s, std::size_t& pos)
{
    // Traced example: the field "a ""b""" gives the raw text "a "b"", and taking off the outer
    // quotes leaves a "b".
    const std::size_t n = s.size();
    pos = skipBlanks(s, pos);
    const bool quoted = pos < n && s[pos] == '"';
    SjisString raw;
    if (quoted) {
        raw.append('"');
        ++pos;
    }
    while (pos < n) {
        const char c = s[pos];
        if (c == '"') {
            // A doubled quote stands for one quote and never closes the field.
            if (pos + 1 < n && s[pos + 1] == '"') {
                raw.append('"');
                pos += 2;
                continue;
            }
            const std::size_t next = skipBlanks(s, pos + 1);
            raw.append('"');
            // A quote closes the field only when a comma, a line break or the end follows, blanks
            // aside. Any other single quote is kept as text and reading goes on.
            if (next >= n || isBreak(s[next]) || s[next] == ',') {
                pos = next;
                break;
            }
            ++pos;
            continue;
        }
        // Inside quotes, commas and line breaks belong to the field. Without a closing quote the
        // field therefore runs to the end of the text.
        if (!quoted && (c == ',' || isBreak(c)))
            break;
        const std::size_t len = tagscan::charLen(s, pos);
        raw.append(s.substr(pos, len));
        pos += len;
    }
    SjisString field = tagscan::trim(raw);
    // A field that was never closed has no quote to pair with, so its opening quote stays in the
    // text.
    if (field.size() >= 2 && field[0] == '"' && field[field.size() - 1] == '"')
        field = field.substr(1, field.size() - 2);
    return field;
}

// Swallows a whole run of breaks, so empty lines make no record. A line holding only blanks still
// makes one, with a single empty cell.
std::size_t skipBreaks(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && isBreak(s[pos]))
        ++pos;
    return pos;
}

} // namespace

std::vector<TCsvCells> TCsvDbBase::ParseText(const SjisString& text)
{
    // This also reaches breaks inside quoted fields, so a cell saved with a bare LF comes back
    // with CR LF.
    const std::string normalised = NormalizeLineBreaks(text.bytes(), kanji::lbCrLf);
    const std::string_view s = normalised;
    std::vector<TCsvCells> records;
    std::size_t pos = skipBreaks(s, 0);
    while (pos < s.size()) {
        TCsvCells record;
        for (;;) {
            record.push_back(readField(s, pos));
            // A "," always introduces another field, also an empty last one.
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            break;
        }
        records.push_back(std::move(record));
        // readField stops only at a comma, a break or the end, and commas are used up above, so
        // each round moves forward.
        pos = skipBreaks(s, pos);
    }
    return records;
}

SjisString TCsvDbBase::QuoteField(const SjisString& field)
{
    // Some spreadsheet programs take a file that starts with a bare ID for a SYLK file; quotes
    // avoid that.
    bool quote = field == SjisString("ID");
    if (!field.empty()) {
        // Blanks and control characters at the ends would be trimmed away when read.
        if (field[0] <= 0x20 || field[field.size() - 1] <= 0x20)
            quote = true;
    }
    const std::string_view s = field.view();
    for (std::size_t i = 0; i < s.size() && !quote; i += tagscan::charLen(s, i)) {
        const char c = s[i];
        if (c == ',' || c == '"' || isBreak(c))
            quote = true;
    }
    if (!quote)
        return field;
    // For example a,"b" is written as "a,""b""".
    SjisString out("\"");
    out.append(tagscan::replaceAll(field, "\"", "\"\""));
    out.append('"');
    return out;
}

SjisString TCsvDbBase::SaveToText() const
{
    SjisString out;
    for (const std::optional<TCsvCells>& row : m_rows) {
        // An unset row, a row without cells and a row with one empty cell are all written alike,
        // and all come back as one empty cell. Two empty cells need no such care, as their comma
        // keeps the line from being empty.
        const bool blank = !row || row->empty() || (row->size() == 1 && row->front().empty());
        if (blank) {
            // An empty line would be skipped when read and the rows below
            // would move up: a row without text is written as one empty
            // quoted field.
            out.append("\"\"");
        } else {
            for (std::size_t i = 0; i < row->size(); ++i) {
                if (i > 0)
                    out.append(',');
                out.append(QuoteField((*row)[i]));
            }
        }
        out.append("\r\n");
    }
    return out;
}

void TCsvDbBase::LoadFromText(const SjisString& text, bool clear)
{
    // Parsed before the old rows are cleared. Without clear, the new records go below the existing
    // rows.
    std::vector<TCsvCells> records = ParseText(text);
    if (clear)
        m_rows.clear();
    m_rows.reserve(m_rows.size() + records.size());
    for (TCsvCells& r : records)
        m_rows.emplace_back(std::move(r));
}

void TCsvDbBase::LoadFromFile(const QString& fileName) { LoadFromFileEx(fileName, true); }

void TCsvDbBase::LoadFromFile(const QString& fileName, const TextCodeOptions& options)
{
    LoadFromFileEx(fileName, true, options);
}

void TCsvDbBase::LoadFromFileEx(const QString& fileName, bool clear)
{
    LoadFromFileEx(fileName, clear, CurrentTextCodeOptions());
}

void TCsvDbBase::LoadFromFileEx(const QString& fileName, bool clear, const TextCodeOptions& options)
{
    LoadedDocument doc = LoadDocumentFile(fileName, options);
    LoadFromText(doc.Text, clear);
    // The cells now hold the contents, so m_lastLoad keeps the other details of the load without a
    // second copy of the text.
    doc.Text.clear();
    m_lastLoad = std::move(doc);
}

void TCsvDbBase::SaveToFile(const QString& fileName) const
{
    // Writes the bytes of SaveToText; m_lastLoad has no influence on the result.
    TTextfileManager file;
    file.Text = SaveToText().bytes();
    file.SaveToFileRaw(fileName);
}

// A position outside the table, an unset row and a row too short all give an empty cell, the same
// as a stored empty one.
SjisString TCsvDbBase::GetCell(int col, int row) const
{
    if (col < 0 || row < 0 || row >= GetRowCount())
        return {};
    const std::optional<TCsvCells>& r = m_rows[static_cast<std::size_t>(row)];
    if (!r || col >= static_cast<int>(r->size()))
        return {};
    return (*r)[static_cast<std::size_t>(col)];
}

// Grows the table just far enough, even for an empty text. On an empty table, SetCell(2, 1, x)
// leaves row 0 unset and gives row 1 three cells, the first two empty. Negative positions are
// ignored.
void TCsvDbBase::SetCell(int col, int row, const SjisString& text)
{
    if (col < 0 || row < 0)
        return;
    if (row >= GetRowCount())
        m_rows.resize(static_cast<std::size_t>(row) + 1);
    std::optional<TCsvCells>& r = m_rows[static_cast<std::size_t>(row)];
    if (!r)
        r.emplace();
    if (col >= static_cast<int>(r->size()))
        r->resize(static_cast<std::size_t>(col) + 1);
    (*r)[static_cast<std::size_t>(col)] = text;
}

// Unset rows count as having no cells, so a table without any gives 0.
int TCsvDbBase::GetMaxColCount() const
{
    std::size_t most = 0;
    for (const std::optional<TCsvCells>& r : m_rows) {
        if (r)
            most = std::max(most, r->size());
    }
    return static_cast<int>(most);
}

// Drops the rows only; m_lastLoad still describes the last file loaded.
void TCsvDbBase::Clear() { m_rows.clear(); }
