/*
 * Translates between text positions (line and byte) and display positions (row and cell) when long
 * lines are wrapped. Each line is cut into rows by one routine, which yields the byte offsets
 * where rows start; the number of rows per line and their running sums then tell which row a line
 * begins on. All of this is computed on the first query that needs it and kept until the rules
 * change. After an edit, linesChanged must be called once the model holds the new text, because it
 * measures the new lines from there. Without word wrap a row is simply a line and the tables stay
 * unused.
 */
#include "platform/editor/layout.h"

#include "platform/editor/editorcore.h"
#include "platform/editor/textmodel.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <thread>
#include <memory>

namespace ed {

// The width of a tab depends on the column it starts in, hence startCol: with a tab size of 4, a
// tab at column 3 is one cell wide and at column 4 it is four.
int DisplayWidth(std::string_view text, int tabSize, int startCol)
{
    int col = startCol;
    // A tab size of zero or less counts as 1, which also keeps the modulo below from dividing by
    // zero.
    const int ts = tabSize > 0 ? tabSize : 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b == '\t') {
            col += ts - col % ts;
            ++i;
        } else if (IsSjisLead(b) && i + 1 < text.size()) {
            col += 2;
            i += 2;
        } else {
            col += 1;
            ++i;
        }
    }
    return col - startCol;
}

// The byte is clamped to the text, so an offset past the end gives the full width.
int ColumnOfByte(std::string_view text, int byte, int tabSize, int startCol)
{
    const auto n = static_cast<std::size_t>(std::clamp(byte, 0, static_cast<int>(text.size())));
    return DisplayWidth(text.substr(0, n), tabSize, startCol);
}

// A column inside a tab or a double-byte character gives the start of that character. For "a\tb"
// with tabs of 4, column 2 gives byte 1 and column 4 gives byte 2; column 7 gives byte 3, the end,
// with 2 cells past. The column counts from the same origin as startCol.
int ByteOfColumn(std::string_view text, int col, int tabSize, int startCol, int* cellsPast)
{
    int c = startCol;
    const int ts = tabSize > 0 ? tabSize : 1;
    if (cellsPast)
        *cellsPast = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        int w;
        std::size_t len = 1;
        if (b == '\t')
            w = ts - c % ts;
        else if (IsSjisLead(b) && i + 1 < text.size()) {
            w = 2;
            len = 2;
        } else
            w = 1;
        if (col < c + w)
            return static_cast<int>(i);
        c += w;
        i += len;
    }
    if (cellsPast && col > c)
        *cellsPast = col - c;
    return static_cast<int>(text.size());
}

namespace {

// The character sets of the line-break rules, as bit sets over character codes
// (single byte b or lead * 256 + trail).
struct RuleSets {
    // Characters in follow may not start a row, those in lead may not end one, and those in punct
    // may hang past the edge.
    std::bitset<65536> follow, lead, punct;
    static void fill(std::bitset<65536>& set, std::string_view s)
    {
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t len = SjisCharLength(s, i);
            set.set(code(s, i, len));
            i += len;
        }
    }
    // The bytes 0x81 0x42 become 0x8142. Filling and testing both go through this function, so the
    // two cannot disagree.
    static unsigned code(std::string_view s, std::size_t i, std::size_t len)
    {
        const auto b = static_cast<std::uint8_t>(s[i]);
        return len == 2 ? (b << 8) | static_cast<std::uint8_t>(s[i + 1]) : b;
    }
    explicit RuleSets(const WrapRules& r)
    {
        fill(follow, r.followStr);
        fill(lead, r.leadStr);
        fill(punct, r.punctuationStr);
    }
};

bool isAsciiWord(std::string_view s, std::size_t i)
{
    const auto b = static_cast<std::uint8_t>(s[i]);
    // Double-byte characters are never part of a word here, so wordBreak leaves breaks between
    // them alone.
    return b < 0x80 && WordCharClass(s, i) == 1;
}

// Shift-JIS cannot be read backwards, as a trail byte may look like a lead byte or ASCII. The row
// start must therefore be a character start; when pos equals it, the result is rowStart itself.
std::size_t prevCharStart(std::string_view s, std::size_t rowStart, std::size_t pos)
{
    // Walk from the row start (a character start) up to pos.
    std::size_t i = rowStart, last = rowStart;
    while (i < pos) {
        last = i;
        i += SjisCharLength(s, i);
    }
    return last;
}

// Fills starts with ascending offsets, the first always 0, so even an empty line has one row. The
// last entry can equal the line length: "abcd" at a limit of 4 without followRetMark gives {0, 4},
// with an empty second row.
void wrapWith(std::string_view line, const WrapRules& r, const RuleSets& sets, std::vector<int>& starts)
{
    starts.clear();
    starts.push_back(0);
    const std::size_t n = line.size();
    if (!r.wordWrap || r.wrapByte <= 0)
        return;
    const int limit = std::max(1, r.wrapByte);
    const int ts = r.tabSize > 0 ? r.tabSize : 1;
    std::size_t rowStart = 0;
    int col = 0;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t len = SjisCharLength(line, i);
        const auto b = static_cast<std::uint8_t>(line[i]);
        // Tab stops count from the start of the row, not of the line, because col restarts at 0
        // with each row.
        const int w = b == '\t' ? ts - col % ts : static_cast<int>(len);
        // A row takes at least one character even if that is wider than the limit; otherwise a
        // double-byte character at a limit of 1 would never be placed.
        if (col + w > limit && i > rowStart) {
            std::size_t brk = i;
            const unsigned c = RuleSets::code(line, i, len);
            if (r.followPunctuation && sets.punct.test(c)) {
                brk = i + len; // hangs past the edge
            } else if (sets.follow.test(c)) {
                if (r.leading) {
                    // Push the character before it down with it.
                    std::size_t k = prevCharStart(line, rowStart, i);
                    while (k > rowStart && sets.follow.test(RuleSets::code(line, k, SjisCharLength(line, k))))
                        k = prevCharStart(line, rowStart, k);
                    // With '.' in follow and a limit of 4, "abcd." breaks into "abc" and "d.". If
                    // stepping back reaches the row start there is nothing to push down, and the
                    // character is pulled up instead.
                    brk = k > rowStart ? k : i + len;
                } else {
                    brk = i + len; // pulled up onto this row
                }
            }
            // What follows a hanging or pulled-up character may not start a row
            // either (。」, ー」): up to two more go with it.
            if (brk > i && !r.leading) {
                for (int extra = 0; extra < 2 && brk < n; ++extra) {
                    const std::size_t l2 = SjisCharLength(line, brk);
                    if (!sets.follow.test(RuleSets::code(line, brk, l2)))
                        break;
                    brk += l2;
                }
            }
            // A character that must not end a row goes down.
            while (brk > rowStart && brk < n) {
                const std::size_t k = prevCharStart(line, rowStart, brk);
                // With '(' in lead and a limit of 4, "abc(de" first breaks before d and then moves
                // back to give "abc" and "(de". The walk stops before it would empty the row.
                if (k <= rowStart || !sets.lead.test(RuleSets::code(line, k, SjisCharLength(line, k))))
                    break;
                brk = k;
            }
            // An ASCII word stays whole when it fits on a row of its own.
            if (r.wordBreak && brk < n && brk > rowStart && isAsciiWord(line, brk)) {
                std::size_t k = prevCharStart(line, rowStart, brk);
                if (isAsciiWord(line, k)) {
                    while (k > rowStart && isAsciiWord(line, prevCharStart(line, rowStart, k)))
                        k = prevCharStart(line, rowStart, k);
                    // At a limit of 6, "ab cdefg" breaks before c rather than before f. A word
                    // that already starts the row cannot move, so it is cut at the edge.
                    if (k > rowStart)
                        brk = k;
                }
            }
            if (brk >= n)
                break;
            starts.push_back(static_cast<int>(brk));
            rowStart = brk;
            col = 0;
            // The scan goes back to the break, because characters moved down must be measured
            // again from column 0. The break always lies past the old row start, so the loop
            // advances.
            i = brk;
            continue;
        }
        col += w;
        i += len;
    }
    // Without FollowRetMark the line-break mark needs a cell of its own.
    if (!r.followRetMark && n > rowStart && col >= limit)
        starts.push_back(static_cast<int>(n));
}

} // namespace

// Builds the character sets anew for each call; Layout calls wrapWith with cached sets instead.
void WrapLine(std::string_view line, const WrapRules& rules, std::vector<int>& rowStarts)
{
    const RuleSets sets(rules);
    wrapWith(line, rules, sets, rowStarts);
}

// ---- Layout ----

namespace {
struct SetsCache {
    WrapRules rules;
    std::unique_ptr<RuleSets> sets;
};
// Each thread keeps one entry, so no lock is needed. Only the three strings shape the sets, so a
// change of width or tab size reuses them. The reference is good until this thread asks with
// different strings.
const RuleSets& setsFor(const WrapRules& r)
{
    thread_local SetsCache cache;
    if (!cache.sets || cache.rules.followStr != r.followStr || cache.rules.leadStr != r.leadStr
        || cache.rules.punctuationStr != r.punctuationStr) {
        cache.rules = r;
        cache.sets = std::make_unique<RuleSets>(r);
    }
    return *cache.sets;
}
} // namespace

Layout::Layout(const TextModel& model) : m_model(model) {}

void Layout::setRules(const WrapRules& rules)
{
    if (rules == m_rules)
        return; // applying the same options again keeps the rows
    m_rules = rules;
    reset();
}

// Only drops what was computed; the next query rebuilds it.
void Layout::reset()
{
    m_countsValid = false;
    m_rowCounts.clear();
    m_rowSums.invalidate();
    m_cache.clear();
}

void Layout::computeAll() const
{
    if (m_countsValid)
        return;
    const int n = m_model.lineCount();
    // Every line starts with one row, so the counting below can skip lines that surely fit.
    m_rowCounts.assign(static_cast<std::size_t>(n), 1);
    if (m_rules.wordWrap) {
        const RuleSets& sets = setsFor(m_rules);
        // Counts lines [from, to); the model is only read meanwhile.
        auto count = [this, &sets](int from, int to) {
            std::vector<int> tmp;
            for (int i = from; i < to; ++i) {
                // The shortcut needs the line to be strictly narrower: one that fills the row
                // exactly may still need a further row for the line-break mark.
                const std::string_view l = m_model.line(i);
                // Without tabs a cell is a byte: a line narrower than a row needs no work.
                if (static_cast<int>(l.size()) < m_rules.wrapByte && std::memchr(l.data(), '\t', l.size()) == nullptr)
                    continue;
                wrapWith(l, m_rules, sets, tmp);
                m_rowCounts[static_cast<std::size_t>(i)] = static_cast<int>(tmp.size());
            }
        };
        // A large text is counted in slices on several threads.
        const int threads = n < 200000 ? 1 : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        // The processor count may be reported as 0 when unknown; the clamp turns that into one
        // thread and allows eight at most.
        if (threads <= 1) {
            count(0, n);
        } else {
            std::vector<std::thread> pool;
            // Rounded up so that the slices cover every line: 200001 lines on 4 threads give
            // slices of 50001, the last one cut short. The slices do not overlap, so each thread
            // writes its own counts.
            const int slice = (n + threads - 1) / threads;
            for (int t = 1; t < threads; ++t)
                pool.emplace_back(count, std::min(n, t * slice), std::min(n, (t + 1) * slice));
            count(0, std::min(n, slice));
            // The workers use sets and m_rowCounts by reference, so they must finish before the
            // sums are built from the counts.
            for (std::thread& th : pool)
                th.join();
        }
    }
    m_rowSums.rebuild(m_rowCounts.size(), [this](std::size_t i) { return m_rowCounts[i]; });
    m_countsValid = true;
}

void Layout::linesChanged(const LineChange& c)
{
    // The cache is keyed by line number, and an edit can shift the numbers of later lines, so all
    // of it goes.
    m_cache.clear();
    if (!m_rules.wordWrap || !m_countsValid) {
        m_countsValid = false;
        return;
    }
    // Only the difference in line count is inserted or erased. If one line at 5 becomes three, two
    // entries are inserted at 6 and the loop below measures all three lines.
    const auto first = m_rowCounts.begin() + c.first;
    if (c.inserted > c.removed)
        m_rowCounts.insert(first + c.removed, static_cast<std::size_t>(c.inserted - c.removed), 1);
    else if (c.inserted < c.removed)
        m_rowCounts.erase(first + c.inserted, first + c.removed);
    const RuleSets& sets = setsFor(m_rules);
    std::vector<int> tmp;
    // With an equal number of lines the sums keep their positions and can be corrected by the
    // change in each count; otherwise later entries have moved and the sums are rebuilt.
    const bool sameShape = c.inserted == c.removed;
    for (int k = 0; k < c.inserted; ++k) {
        const int line = c.first + k;
        wrapWith(m_model.line(line), m_rules, sets, tmp);
        const int old = m_rowCounts[static_cast<std::size_t>(line)];
        m_rowCounts[static_cast<std::size_t>(line)] = static_cast<int>(tmp.size());
        if (sameShape && m_rowSums.valid())
            m_rowSums.add(static_cast<std::size_t>(line), static_cast<int>(tmp.size()) - old);
    }
    if (!sameShape)
        m_rowSums.rebuild(m_rowCounts.size(), [this](std::size_t i) { return m_rowCounts[i]; });
}

// The reference points into the cache, which is emptied once it holds more than 512 lines. Use it
// before asking for another line.
const std::vector<int>& Layout::starts(int line) const
{
    auto it = m_cache.find(line);
    if (it != m_cache.end())
        return it->second;
    if (m_cache.size() > 512)
        m_cache.clear();
    std::vector<int>& v = m_cache[line];
    wrapWith(m_model.line(line), m_rules, setsFor(m_rules), v);
    return v;
}

int Layout::rowCount() const
{
    if (!m_rules.wordWrap)
        return m_model.lineCount();
    computeAll();
    return static_cast<int>(m_rowSums.prefix(m_rowCounts.size()));
}

// The line may equal the line count, which gives the total number of rows.
int Layout::firstRowOfLine(int line) const
{
    if (!m_rules.wordWrap)
        return line;
    computeAll();
    line = std::clamp(line, 0, m_model.lineCount());
    return static_cast<int>(m_rowSums.prefix(static_cast<std::size_t>(line)));
}

// The line is not clamped here and must exist.
int Layout::rowsOfLine(int line) const
{
    if (!m_rules.wordWrap)
        return 1;
    computeAll();
    return m_rowCounts[static_cast<std::size_t>(line)];
}

int Layout::lineOfRow(int row) const
{
    const int n = m_model.lineCount();
    if (!m_rules.wordWrap)
        return std::clamp(row, 0, n - 1);
    computeAll();
    if (row < 0)
        return 0;
    const std::size_t k = m_rowSums.upperIndex(row); // the last line starting at or before `row`
    return std::clamp(static_cast<int>(k), 0, n - 1);
}

// The attribute is 1 when the line continues on the next row, 2 on the last row of the text and 0
// where a line ends before another one.
Layout::Row Layout::row(int r) const
{
    Row out;
    const int n = m_model.lineCount();
    if (!m_rules.wordWrap) {
        out.line = std::clamp(r, 0, n - 1);
        out.start = 0;
        out.end = m_model.lineLength(out.line);
        out.attribute = out.line == n - 1 ? 2 : 0;
        return out;
    }
    out.line = lineOfRow(r);
    const int first = firstRowOfLine(out.line);
    const std::vector<int>& s = starts(out.line);
    // A row out of range is clamped to the nearest row of the line found.
    const int k = std::clamp(r - first, 0, static_cast<int>(s.size()) - 1);
    out.start = s[static_cast<std::size_t>(k)];
    const bool last = k + 1 == static_cast<int>(s.size());
    out.end = last ? m_model.lineLength(out.line) : s[static_cast<std::size_t>(k) + 1];
    out.attribute = !last ? 1 : (out.line == n - 1 ? 2 : 0);
    return out;
}

std::string_view Layout::rowText(int r) const
{
    const Row rw = row(r);
    return m_model.line(rw.line).substr(static_cast<std::size_t>(rw.start), static_cast<std::size_t>(rw.end - rw.start));
}

int Layout::rowWidth(int r) const
{
    return DisplayWidth(rowText(r), m_rules.tabSize);
}

// A position exactly on a break belongs to the row that starts there: with starts {0, 4}, byte 3
// is in the first row and byte 4 in the second.
int Layout::rowOf(TextPos p) const
{
    p = m_model.clamp(p);
    if (!m_rules.wordWrap)
        return p.line;
    const std::vector<int>& s = starts(p.line);
    const auto it = std::upper_bound(s.begin(), s.end(), p.byte);
    return firstRowOfLine(p.line) + static_cast<int>(it - s.begin()) - 1;
}

RowCol Layout::toRowCol(TextPos p) const
{
    p = m_model.clamp(p);
    const int r = rowOf(p);
    const Row rw = row(r);
    const std::string_view l = m_model.line(p.line);
    // Measured from the start of the row with tab stops counted from there, as in the wrapping.
    return RowCol(r, DisplayWidth(l.substr(static_cast<std::size_t>(rw.start), static_cast<std::size_t>(p.byte - rw.start)), m_rules.tabSize));
}

// Rows above the text give its start and rows below give its end, both with no cells past. In a
// wrapped row, a column beyond its end gives the byte where the next row starts, which rowOf then
// places on that next row.
TextPos Layout::toTextPos(RowCol rc, int* cellsPast) const
{
    const int total = rowCount();
    if (cellsPast)
        *cellsPast = 0;
    if (rc.row < 0)
        return TextPos(0, 0);
    if (rc.row >= total) {
        const TextPos e = m_model.endPos();
        return e;
    }
    const Row rw = row(rc.row);
    const std::string_view t = rowText(rc.row);
    const int b = ByteOfColumn(t, std::max(0, rc.col), m_rules.tabSize, 0, cellsPast);
    return TextPos(rw.line, rw.start + b);
}

} // namespace ed
