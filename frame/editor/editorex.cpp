/*
 * Adds search and extra drawing to the base editor: marks for blanks and tabs, lines under search
 * hits, and vertical column lines. Marks and lines report changes to their collections, whose
 * OnChange leads to a repaint; the blank marks are also kept equal to the editor's property set,
 * in both directions. FindMatches fills m_matches with the hits of one logical line, and the
 * forward search, the backward search and the painting read that list, so it must be filled for
 * the right line first. Paint resets the state that row drawing relies on and bounds the cost of a
 * search.
 */
#include "frame/editor/editorex.h"

#include "foundation/editoropts/editoroptions.h"
#include "platform/editor/layout.h"
#include "platform/editor/regex/sjistext.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// While painting, one search call of the find marks may not backtrack more
// than this, so that no pattern can hang the window.
constexpr unsigned long kPaintSearchRetryLimit = 2000000;

// This comparison decides whether a change is reported or copied at all, which keeps the marks and
// the property set from answering each other without end.
bool sameMark(const TEditorMark& a, const TEditorMark& b) { return a.Visible == b.Visible && a.Color == b.Color; }

// A one-pixel frame with both corners inside.
void frame(QPainter& p, int x1, int y1, int x2, int y2)
{
    p.drawLine(x1, y1, x2, y1);
    p.drawLine(x2, y1, x2, y2);
    p.drawLine(x1, y2, x2, y2);
    p.drawLine(x1, y1, x1, y2);
}

} // namespace

// ---- TEditorExMark / TEditorExMarks ------------------------------------------

void TEditorExMark::SetColor(const QColor& c)
{
    if (m_mark.Color == c)
        return;
    m_mark.Color = c;
    changed();
}

void TEditorExMark::SetVisible(bool on)
{
    if (m_mark.Visible == on)
        return;
    m_mark.Visible = on;
    changed();
}

// Colour and visibility change together, with one report at most.
void TEditorExMark::SetMark(const TEditorMark& m)
{
    if (sameMark(m_mark, m))
        return;
    m_mark = m;
    changed();
}

// A mark without an owner changes silently.
void TEditorExMark::changed()
{
    if (m_owner)
        m_owner->Changed();
}

TEditorExMarks::TEditorExMarks()
    : m_dbSpace(this, TEditorMark { QColor(192, 192, 192), false }),
      m_space(this, TEditorMark { QColor(192, 192, 192), false }),
      m_tab(this, TEditorMark { QColor(192, 192, 192), false }),
      m_find(this, TEditorMark { QColor(255, 0, 0), false })
{
}

void TEditorExMarks::Assign(const TEditorExMarks& other)
{
    if (&other == this)
        return;
    // The four copies are bracketed so that the listener hears of them once, after the last, and
    // does not see a half-copied set.
    BeginUpdate();
    m_dbSpace.Assign(other.m_dbSpace);
    m_space.Assign(other.m_space);
    m_tab.Assign(other.m_tab);
    m_find.Assign(other.m_find);
    EndUpdate();
}

void TEditorExMarks::EndUpdate()
{
    // Brackets may nest. With m_updating at 2 the first call only lowers it to 1, and the second
    // reaches 0 and reports. A call at 0 does nothing. m_pending is cleared before OnChange, so a
    // change made inside the callback is not lost.
    if (m_updating > 0 && --m_updating == 0 && m_pending) {
        m_pending = false;
        if (OnChange)
            OnChange();
    }
}

void TEditorExMarks::Changed()
{
    // Inside a bracket the change is only noted; EndUpdate reports it.
    if (m_updating > 0) {
        m_pending = true;
        return;
    }
    if (OnChange)
        OnChange();
}

// ---- TVerticalLine / TVerticalLines ------------------------------------------

void TVerticalLine::SetPosition(int column)
{
    // A negative column is ignored, not clamped: the line stays where it was.
    if (column < 0 || column == m_position)
        return;
    m_position = column;
    changed();
}

void TVerticalLine::SetColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    changed();
}

void TVerticalLine::SetVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    changed();
}

void TVerticalLine::Assign(const TVerticalLine& other)
{
    if (&other == this)
        return;
    // The values are copied but not the owner, so the line goes on reporting to its own
    // collection. Equal values are reported too.
    m_position = other.m_position;
    m_color = other.m_color;
    m_visible = other.m_visible;
    changed();
}

void TVerticalLine::changed()
{
    if (m_owner)
        m_owner->Changed();
}

// The collection owns the line. The reference stays valid while others are added, because the
// vector holds pointers, and ends with Delete, Clear or Assign. The listener is called before the
// caller can set anything on the new line.
TVerticalLine& TVerticalLines::Add()
{
    m_items.push_back(std::unique_ptr<TVerticalLine>(new TVerticalLine(this)));
    Changed();
    return *m_items.back();
}

void TVerticalLines::Delete(int i)
{
    if (i < 0 || i >= Count())
        return;
    m_items.erase(m_items.begin() + i);
    Changed();
}

void TVerticalLines::Clear()
{
    if (m_items.empty())
        return;
    m_items.clear();
    Changed();
}

void TVerticalLines::Assign(const TVerticalLines& other)
{
    if (&other == this)
        return;
    // Add and the Assign of each line both report through Changed. The flag holds these reports
    // back, and one follows when the list is complete.
    m_assigning = true;
    m_items.clear();
    for (const auto& item : other.m_items)
        Add().Assign(*item);
    m_assigning = false;
    Changed();
}

void TVerticalLines::Changed()
{
    if (!m_assigning && OnChange)
        OnChange();
}

// ---- TEditorEx ----------------------------------------------------------------

TEditorEx::TEditorEx(QWidget* parent) : TEditor(parent)
{
    CreateExMarks();
    TEditorProp p = Prop();
    p.Caret.SelDragMode = dmManual;
    SetProp(p);
    m_matcher = std::make_unique<rx::TAWKStrEx>();
    // A vertical line crosses all the rows, so the whole viewport is repainted.
    m_verticalLines.OnChange = [this] { viewport()->update(); };
}

TEditorEx::~TEditorEx()
{
    // Both callbacks capture this, so they are cut before the members and the base class are
    // destroyed.
    m_verticalLines.OnChange = nullptr;
    if (m_exMarks)
        m_exMarks->OnChange = nullptr;
}

void TEditorEx::CreateExMarks()
{
    m_exMarks = std::make_unique<TEditorExMarks>();
    // The first values are taken over before OnChange is set, so this copy is not reported.
    pullMarksFromProp();
    m_exMarks->OnChange = [this] { marksChanged(); };
}

// The blank marks live in the property set, where the editor options put them.
void TEditorEx::pullMarksFromProp()
{
    const TEditorMarks& pm = Prop().Marks;
    TEditorExMarks& m = *m_exMarks;
    // This runs at each paint and each ExMarks call, so equal marks must cost no more than the
    // comparison.
    if (sameMark(m.DBSpaceMark().Mark(), pm.DBSpaceMark) && sameMark(m.SpaceMark().Mark(), pm.SpaceMark)
        && sameMark(m.TabMark().Mark(), pm.TabMark))
        return;
    // The values come from the property set and must not be written back to it. The report comes
    // out of EndUpdate, so the flag may be cleared only after that call.
    m_pullingMarks = true;
    m.BeginUpdate();
    m.DBSpaceMark().SetMark(pm.DBSpaceMark);
    m.SpaceMark().SetMark(pm.SpaceMark);
    m.TabMark().SetMark(pm.TabMark);
    m.EndUpdate();
    m_pullingMarks = false;
}

void TEditorEx::marksChanged()
{
    if (m_pullingMarks)
        return;
    const TEditorExMarks& m = *m_exMarks;
    const TEditorMarks& pm = Prop().Marks;
    // The opposite direction of pullMarksFromProp: a blank mark changed by a caller goes into the
    // property set, or the next pull would overwrite it.
    if (!sameMark(m.DBSpaceMark().Mark(), pm.DBSpaceMark) || !sameMark(m.SpaceMark().Mark(), pm.SpaceMark)
        || !sameMark(m.TabMark().Mark(), pm.TabMark)) {
        TEditorProp p = Prop();
        p.Marks.DBSpaceMark = m.DBSpaceMark().Mark();
        p.Marks.SpaceMark = m.SpaceMark().Mark();
        p.Marks.TabMark = m.TabMark().Mark();
        SetProp(p); // repaints
        return;
    }
    // Here the blank marks agree, so the change was in the find mark, which the property set does
    // not take part in.
    viewport()->update();
}

TEditorExMarks& TEditorEx::ExMarks()
{
    // The marks are brought up to date before a caller edits them. marksChanged writes all three
    // blank marks back, so an outdated one would undo a newer option.
    pullMarksFromProp();
    return *m_exMarks;
}

void TEditorEx::SetFindString(const SjisString& s)
{
    if (s == m_findString)
        return;
    m_findString = s;
    if (m_exMarks->FindMark().Visible())
        viewport()->update();
}

void TEditorEx::SetExSearchOptions(TExSearchOptions options)
{
    if (options == m_searchOptions)
        return;
    // The stored options are the normalized ones, while the matcher's dictionary switch below
    // follows the options as passed and is touched only with soRegexp.
    m_searchOptions = rx::NormalizeSearchOptions(options);
    if (options & soRegexp)
        m_matcher->UseFuzzyCharDic = (options & soFuzzy) != 0;
    if (m_exMarks->FindMark().Visible())
        viewport()->update();
}

int TEditorEx::CharClass(std::string_view text, int index) { return rx::CharClass(text, index); }

bool TEditorEx::IsWholeWord(std::string_view text, int pos, int len) { return rx::IsWholeWord(text, pos, len); }

SjisString TEditorEx::LogicalLineText(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    // Every row of one line shows a part of it: the line is the joined rows.
    return SjisString(Core().model().line(RowLine(row)));
}

// Finds the hits of the whole logical line that the row belongs to, not just of the row. Position
// is a 1-based byte in that line. A row out of range empties the list. An invalid pattern raises
// RegexError, which the painting catches and the search functions let through.
int TEditorEx::FindMatches(int row)
{
    if (row < 0 || row >= RowCount()) {
        m_matches.clear();
        return 0;
    }
    const int line = RowLine(row);
    const ed::TextModel& model = Core().model();
    // The last row of the last line ends the file: no line break follows it.
    const bool endsFile = line == model.lineCount() - 1;
    rx::FindMatchesInLine(model.line(line), endsFile, m_findString.view(), m_searchOptions, *m_matcher, m_matches);
    const int spans = (m_searchOptions & soRegexp) && !endsFile ? lineBreaksInPattern(m_findString.view()) : 0;
    if (spans == 0)
        return static_cast<int>(m_matches.size());
    // A pattern with line breaks in it also finds what runs on into the next
    // lines: the line is searched again with as many lines after it as the
    // pattern names breaks, for the hits that begin in it and end past its
    // own line break.
    std::string joined(model.line(line));
    const int last = std::min(model.lineCount() - 1, line + spans);
    for (int next = line + 1; next <= last; ++next) {
        joined += "\r\n";
        joined.append(model.line(next));
    }
    const int length = model.lineLength(line);
    std::vector<rx::TMatchRecord> across;
    rx::FindMatchesInLine(joined, last == model.lineCount() - 1, m_findString.view(), m_searchOptions, *m_matcher,
                          across);
    for (const rx::TMatchRecord& m : across) {
        // Keeps hits that begin in this line and reach past its break. For "abc" the break takes
        // bytes 3 and 4: a hit from byte 2 with length 4 ends at 6 and stays, while one with
        // length 3 ends at 5 and was the business of the first search. Later starts belong to the
        // next line.
        if (m.Position - 1 > length || m.Position - 1 + m.Length <= length + 2)
            continue;
        const bool overlaps = std::any_of(m_matches.begin(), m_matches.end(), [&m](const rx::TMatchRecord& h) {
            return h.Position < m.Position + m.Length && m.Position < h.Position + h.Length;
        });
        // Where two hits share bytes, the one found in the line alone is kept.
        if (!overlaps)
            m_matches.push_back(m);
    }
    // The readers of m_matches stop at the first hit that is too far on, so the added ones must be
    // put in order.
    std::sort(m_matches.begin(), m_matches.end(),
              [](const rx::TMatchRecord& a, const rx::TMatchRecord& b) { return a.Position < b.Position; });
    return static_cast<int>(m_matches.size());
}

int TEditorEx::lineBreaksInPattern(std::string_view pattern)
{
    // \n as the find window writes a line break of a pattern (\r\n), an
    // escaped backslash not counting; at most a screenful of lines.
    int n = 0;
    for (std::size_t i = 0; i + 1 < pattern.size();) {
        const std::size_t len = SjisCharLength(pattern, i);
        if (len == 1 && pattern[i] == '\\') {
            if (pattern[i + 1] == 'n')
                ++n;
            i += 2;
            continue;
        }
        i += len;
    }
    return std::min(n, 64);
}

// from is a 0-based byte and Position is 1-based: with from 4 a hit at Position 5 is taken, with
// from 5 it is not. Without word wrap a hit beyond kMaxColumn ends the search of the line, since
// those after it lie further right still.
int TEditorEx::firstMatchFrom(int from) const
{
    const bool limited = !WordWrap();
    for (std::size_t k = 0; k < m_matches.size(); ++k) {
        const rx::TMatchRecord& m = m_matches[k];
        if (m.Position - 1 < from)
            continue;
        if (limited && m.Position > kMaxColumn)
            return -1;
        return static_cast<int>(k);
    }
    return -1;
}

int TEditorEx::lastMatchBefore(int limit) const
{
    // Comparing the 1-based Position with a 0-based caret byte means "starts before the caret".
    // With the caret at byte 4, Position 4 (byte 3) fits and Position 5, at the caret itself, does
    // not.
    for (std::size_t k = m_matches.size(); k-- > 0;)
        if (m_matches[k].Position <= limit)
            return static_cast<int>(k);
    return -1;
}

bool TEditorEx::FindForward(ed::TextPos from, ed::TextPos* at, int* length)
{
    const int lines = Core().model().lineCount();
    // Only the first line is searched from the given byte, the later ones from their start. The
    // search ends at the last line without wrapping round, and at and length are written only on
    // success.
    for (int line = std::max(0, from.line); line < lines; ++line) {
        FindMatches(LineRow(line));
        const int k = firstMatchFrom(line == from.line ? from.byte : 0);
        if (k < 0)
            continue;
        const rx::TMatchRecord& m = m_matches[static_cast<std::size_t>(k)];
        *at = ed::TextPos(line, m.Position - 1);
        *length = m.Length;
        return true;
    }
    return false;
}

bool TEditorEx::FindNext()
{
    ed::TextPos from = CaretPos();
    // The drawn hit and the wide caret leave the caret at the start of the hit:
    // skip it while it is the current one (a caret moved since is searched from).
    if ((HitStyle() == hsCaret || HitStyle() == hsDraw) && Core().hitRange(nullptr, nullptr))
        from.byte += LastHitLength();
    ed::TextPos at;
    int length = 0;
    if (!FindForward(from, &at, &length))
        return false;
    // The order matters: the old selection goes first, then the caret moves to the start of the
    // hit, from where Hit marks the given length.
    CleanSelection();
    SetCaretPos(at);
    Hit(length);
    ScrollCaret();
    return true;
}

bool TEditorEx::FindPrev()
{
    // A selected hit is not found again: the search starts before it.
    const ed::TextPos caret = Selected() && SelectionMode() != smBox ? Core().selStartPos() : CaretPos();
    const bool limited = !WordWrap();
    for (int line = caret.line; line >= 0; --line) {
        FindMatches(LineRow(line));
        // On the caret's line a match must start before the caret.
        int limit = line == caret.line ? caret.byte : std::numeric_limits<int>::max();
        // Without word wrap, hits that start beyond the last column are passed over, as in the
        // forward search, but here an earlier hit in the same line can still be taken.
        if (limited)
            limit = std::min(limit, kMaxColumn);
        const int k = lastMatchBefore(limit);
        if (k < 0)
            continue;
        const rx::TMatchRecord m = m_matches[static_cast<std::size_t>(k)];
        const ed::TextPos from(line, m.Position - 1);
        CleanSelection();
        SetCaretPos(from);
        Hit(m.Length);
        // The caret goes back to the start of the hit, so that the next search
        // backwards begins before it (the wide caret already stands there).
        if (HitStyle() == hsSelect && Selected()) {
            const ed::TextPos to = Core().selEndPos();
            Core().setSelection(to, from);
        }
        ScrollCaret();
        return true;
    }
    return false;
}

bool TEditorEx::ReplaceHit(const SjisString& text)
{
    // In these two styles the hit is shown but not selected, so it is made the selection first.
    // With no hit, an existing selection is replaced instead.
    if (HitStyle() == hsCaret || HitStyle() == hsDraw) {
        ed::TextPos from, to;
        if (Core().hitRange(&from, &to))
            Core().setSelection(from, to);
    }
    if (!Selected())
        return false;
    if (!Core().replaceSelection(text.view()))
        return false;
    ScrollCaret();
    return true;
}

// ---- drawing ----------------------------------------------------------------

void TEditorEx::Paint(QPainter& p)
{
    // Options may have changed the property set since the last paint, so the marks are fetched
    // first. The remembered line and the failure flag are reset because the text or the pattern
    // may differ now.
    pullMarksFromProp();
    m_paintMatchLine = -1;
    m_paintFindFailed = false;
    // The same matcher serves the searches of the user, so its own limit is put back on both ways
    // out, also when the painting throws.
    const unsigned long searchLimit = m_matcher->SearchRetryLimit;
    m_matcher->SearchRetryLimit = kPaintSearchRetryLimit;
    try {
        TEditor::Paint(p);
    } catch (...) {
        m_matcher->SearchRetryLimit = searchLimit;
        throw;
    }
    m_matcher->SearchRetryLimit = searchLimit;
    // The rows draw the lines only within their own area; this call also covers the space below
    // the last row.
    DrawVerticalLines(p);
}

void TEditorEx::DrawUnderline(QPainter& p, int row, int y)
{
    TEditor::DrawUnderline(p, row, y);
    // Drawn again so that the underline does not cut through the vertical lines.
    DrawVerticalLines(p);
}

void TEditorEx::DrawRow(QPainter& p, int row, const QRect& rowRect)
{
    TEditor::DrawRow(p, row, rowRect);
    if (m_verticalLines.Count() > 0) {
        p.save();
        // The lines run the full height, so they are clipped to this row; save and restore keep
        // the clip and the pen from reaching later drawing.
        p.setClipRect(rowRect, Qt::IntersectClip);
        DrawVerticalLines(p);
        p.restore();
    }
    drawRowMarks(p, row, rowRect);
}

void TEditorEx::drawRowMarks(QPainter& p, int row, const QRect& rowRect)
{
    const TEditorExMarks& mk = *m_exMarks;
    const bool dbSpace = mk.DBSpaceMark().Visible(), space = mk.SpaceMark().Visible(), tabMark = mk.TabMark().Visible();
    const bool find = mk.FindMark().Visible() && !m_findString.empty() && !m_paintFindFailed;
    if (!dbSpace && !space && !tabMark && !find)
        return;
    const ed::Layout::Row rw = Core().layout().row(row);
    const std::string_view line = Core().model().line(rw.line);
    // With word wrap a row is only a part of its line; byte positions in t count from rw.start.
    const std::string_view t = line.substr(static_cast<std::size_t>(rw.start), static_cast<std::size_t>(rw.end - rw.start));
    const int cell = CellWidth();
    // At least 1, because the tab arithmetic below divides by it.
    const int tab = std::max(1, TabSpaceCount());
    const int x0 = ColX(0);
    const int left = rowRect.left();
    const int right = std::min(rowRect.right(), x0 + kMaxColumn * cell - 1);

    if (dbSpace || space || tabMark) {
        int col = 0;
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t len = SjisCharLength(t, i);
            const auto b0 = static_cast<std::uint8_t>(t[i]);
            const int x = x0 + col * cell;
            if (x > right)
                break;
            // The text is walked from column 0 even when scrolled sideways, since tab stops depend
            // on the columns before them; marks left of the visible area are just not drawn.
            const bool inside = x >= left;
            if (len == 2) {
                // 0x81 0x40 is the full-width blank in code page 932. If its first cell is
                // scrolled out, only the right half is drawn.
                if (dbSpace && b0 == 0x81 && static_cast<std::uint8_t>(t[i + 1]) == 0x40) {
                    if (inside)
                        DrawDBSpaceMark(p, rowRect, x, false);
                    else if (x + cell >= left)
                        DrawDBSpaceMark(p, rowRect, x, true);
                }
                col += 2;
            } else if (b0 == '\t') {
                if (tabMark && inside)
                    DrawTabMark(p, rowRect, x);
                // On to the next tab stop: with a width of 8, column 5 goes to 8 and column 8 to
                // 16.
                col += tab - col % tab;
            } else {
                if (space && b0 == ' ' && inside)
                    DrawSpaceMark(p, rowRect, x);
                col += 1;
            }
            i += len;
        }
    }

    if (!find || t.empty())
        return;
    // The rows of a wrapped line share one search. After a failure m_paintFindFailed keeps the
    // remaining rows of this paint from trying again.
    if (m_paintMatchLine != rw.line) {
        try {
            FindMatches(row);
        } catch (const rx::RegexError&) {
            // An invalid pattern (or one that runs over its bound) shows no marks.
            m_paintFindFailed = true;
            m_matches.clear();
            return;
        }
        m_paintMatchLine = rw.line;
    }
    // A hit is cut to the row. With rw.start 10 and five bytes, s is 11 and e is 15, so a hit over
    // bytes 14 to 17 is marked here at 14 and 15, and the next row marks the rest.
    const int s = rw.start + 1;                     // first byte of the row, 1-based in its line
    const int e = rw.start + static_cast<int>(t.size()); // last byte
    const int limitX = x0 + kMaxColumn * cell;
    for (const rx::TMatchRecord& m : m_matches) {
        if (m.Position > e)
            break;
        const int a = std::max(m.Position, s);
        const int b = std::min(m.Position + m.Length - 1, e);
        // Skips hits that ended in an earlier row, and empty ones, whose last byte lies before
        // their first.
        if (a > b)
            continue;
        int x1 = x0 + ed::ColumnOfByte(t, a - s, tab) * cell;
        // The column after the last byte, so x2 is the first pixel no longer marked.
        int x2 = x0 + ed::ColumnOfByte(t, b - s + 1, tab) * cell;
        x1 = std::max(x1, left);
        x2 = std::min(x2, limitX);
        if (x1 < x2)
            DrawFindMark(p, rowRect, x1, x2);
    }
}

void TEditorEx::DrawDBSpaceMark(QPainter& p, const QRect& rowRect, int x, bool rightHalfOnly)
{
    const int cell = CellWidth();
    // Leaves one pixel free above and below: a row of height 20 at 0 is framed from 1 to 18, clear
    // of the find mark at 19.
    const int top = rowRect.top() + 1, bottom = rowRect.top() + RowHeight() - 2;
    const int x2 = x + 2 * cell - 1;
    p.setPen(m_exMarks->DBSpaceMark().Color());
    if (!rightHalfOnly) {
        frame(p, x, top, x2, bottom);
        return;
    }
    // The left edge is left out, since it belongs to the hidden half.
    const int x1 = x + cell;
    p.drawLine(x1, top, x2, top);
    p.drawLine(x2, top, x2, bottom);
    p.drawLine(x1, bottom, x2, bottom);
}

void TEditorEx::DrawSpaceMark(QPainter& p, const QRect& rowRect, int x)
{
    p.setPen(m_exMarks->SpaceMark().Color());
    frame(p, x, rowRect.top() + 1, x + CellWidth() - 1, rowRect.top() + RowHeight() - 2);
}

void TEditorEx::DrawTabMark(QPainter& p, const QRect& rowRect, int x)
{
    p.setPen(m_exMarks->TabMark().Color());
    const int y = rowRect.top() + RowHeight() / 2;
    const int tip = x + CellWidth() - 1;
    // The arrow fills one cell however wide the tab is. Its head grows with the row but never
    // drops below 3 pixels: height 16 gives 3, height 32 gives 4.
    const int d = std::max(3, RowHeight() / 8);
    p.drawLine(x + 1, y, tip, y);
    p.drawLine(tip, y, tip - d, y - d);
    p.drawLine(tip, y, tip - d, y + d);
}

void TEditorEx::DrawFindMark(QPainter& p, const QRect& rowRect, int x1, int x2)
{
    p.setPen(m_exMarks->FindMark().Color());
    const int y = rowRect.top() + RowHeight() - 1;
    // drawLine includes its end point, so the exclusive x2 is reduced by one.
    p.drawLine(x1, y, x2 - 1, y);
}

void TEditorEx::DrawVerticalLine(QPainter& p, int index)
{
    if (index < 0 || index >= m_verticalLines.Count())
        return;
    const TVerticalLine& v = m_verticalLines.Items(index);
    if (!v.Visible())
        return;
    // Position 80 with cells of 8 pixels and a scroll offset of 40 lies 600 pixels right of the
    // text area's edge. A line scrolled past that edge is not drawn, or it would run through the
    // margin.
    const int x = TextAreaLeft() + v.Position() * CellWidth() - HorzScrollOffset();
    if (x < TextAreaLeft())
        return;
    p.setPen(v.Color());
    p.drawLine(x, TextRect().top(), x, viewport()->height() - 1);
}

void TEditorEx::DrawVerticalLines(QPainter& p)
{
    for (int i = 0; i < m_verticalLines.Count(); ++i)
        DrawVerticalLine(p, i);
}

// ---- events -----------------------------------------------------------------

void TEditorEx::DropFiles(const QStringList& files)
{
    // Stored before the base class handles the drop, so the list is already there for whatever
    // that call sets off.
    m_droppedFiles = files;
    TEditor::DropFiles(files);
}

void TEditorEx::DblClick()
{
    if (m_dblClickSelect) {
        TEditor::DblClick();
        return;
    }
    // The events without the word selection.
    if (OnDblClick)
        OnDblClick(this);
    emit doubleClicked();
}

void ApplyEditorOptions(const TEditorOption& option, TEditorEx* editor)
{
    if (!editor)
        return;
    // The cast selects the overload for the base editor; without it this function would call
    // itself without end. The find mark's colour is set separately because it is not among the
    // marks copied from the property set.
    ApplyEditorOptions(option, static_cast<TEditor*>(editor));
    editor->ExMarks().FindMark().SetColor(ColorToQColor(option.Colors[8].Color));
}
