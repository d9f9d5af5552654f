/*
 * Holds the caret, anchor and editing logic of a CP932 text editor, turning keys, typed text and
 * clipboard text into changes to a text model. m_model keeps the lines and the undo history, and
 * m_layout maps positions in lines to display rows and columns. Apart from setText, undo and redo,
 * changes to the text go through edit(). The model's listener leads to linesChanged, which updates
 * the layout first, then the caret and anchor, and then tells the owner. Editing methods wrap
 * their edits in an undo group, close it, and only then place the caret, which reports through
 * caretChanged.
 */
#include "platform/editor/editorcore.h"

#include "platform/editor/regex/sjistext.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"

#include <algorithm>

namespace ed {

namespace {
void defaultBeep() { sys::Beep(); }
BeepFunction g_beep = &defaultBeep;

// Can be asked about a single byte without knowing the character bounds: CP932 trail bytes start
// at 0x40, so neither a space nor a tab can be the second half of a character.
bool isBlank(std::uint8_t b) { return b == ' ' || b == '\t'; }

// Start of the character that holds byte pos (past the end: of the last character).
std::size_t charStartOf(std::string_view s, std::size_t pos)
{
    if (s.empty())
        return 0;
    return rx::SjisCharStartAt(s, std::min(pos, s.size() - 1));
}

// Steps back one byte and then to the start of the character holding that byte. With a one-byte
// character followed by a two-byte one, position 3 goes to byte 2 and from there to byte 1.
std::size_t prevChar(std::string_view s, std::size_t pos)
{
    if (pos == 0)
        return 0;
    return charStartOf(s, pos - 1);
}
} // namespace

// A null function restores the default, so g_beep is never null and Beep can call it unchecked.
// The setting is shared by all editors in the process.
void SetBeepFunction(BeepFunction f) { g_beep = f ? f : &defaultBeep; }
void Beep() { g_beep(); }

// Returns 0 at or past the end of the text. rx::CharClass is handed a position counted from 1,
// hence the + 1 on the byte offset.
int WordCharClass(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    return rx::CharClass(text, static_cast<int>(pos) + 1);
}

// ---- construction and options ----

EditorCore::EditorCore() : m_layout(m_model)
{
    // Both hooks capture this, so the destructor has to take them out again. The model's modified
    // signal is passed on by looking up the owner's callback at call time, so the owner may set it
    // after construction.
    m_listenerId = m_model.addListener([this](const LineChange& c) { linesChanged(c); });
    m_model.onModifiedChanged = [this](bool on) {
        if (onModifiedChanged)
            onModifiedChanged(on);
    };
    // Pushes the initial options into the layout and the undo limit, which setProp would otherwise
    // do only at the first change of options.
    setProp(m_prop);
}

EditorCore::~EditorCore()
{
    m_model.removeListener(m_listenerId);
    m_model.onModifiedChanged = nullptr;
}

// Applies the options to the layout, the model and the caret. The caret and anchor keep their text
// positions, but their rows and columns may differ afterwards because the wrapping or tab size
// changed, so both callbacks fire.
void EditorCore::setProp(const TEditorProp& p)
{
    const TextPos caret = m_caret.pos;
    const TextPos anchor = m_anchor.pos;
    m_prop = p;
    // Starts from the current rules rather than fresh ones because word wrap itself is not set
    // here; setWordWrap owns that flag and it must survive a change of options.
    WrapRules r = m_layout.rules();
    r.wrapByte = std::max(1, p.WrapOption.WrapByte);
    // Held at 1 or more, like the wrap width above, so the layout is never given a zero or
    // negative tab stop.
    r.tabSize = std::max(1, p.Caret.TabSpaceCount);
    r.wordBreak = p.WrapOption.WordBreak;
    r.followRetMark = p.WrapOption.FollowRetMark;
    r.leading = p.WrapOption.Leading;
    r.followPunctuation = p.WrapOption.FollowPunctuation;
    r.punctuationStr = p.WrapOption.PunctuationStr.bytes();
    r.followStr = p.WrapOption.FollowStr.bytes();
    r.leadStr = p.WrapOption.LeadStr.bytes();
    m_layout.setRules(r);
    m_model.setUndoLimit(p.UndoListMax);
    // Without a free caret there may be no cells beyond a character start, so any leftover extra
    // cells are dropped.
    if (!p.Caret.FreeCaret) {
        m_caret.extra = 0;
        m_anchor.extra = 0;
    }
    m_caret.pos = caret;
    m_anchor.pos = anchor;
    caretChanged(true);
}

void EditorCore::setWordWrap(bool on)
{
    WrapRules r = m_layout.rules();
    if (r.wordWrap == on)
        return;
    r.wordWrap = on;
    m_layout.setRules(r);
    // rowEnd refers to the end of a wrapped row, and those ends have just moved or vanished.
    m_caret.rowEnd = m_anchor.rowEnd = false;
    caretChanged(true);
}

// Goes through setProp so that switching the option off also drops the extra cells of the caret
// and anchor.
void EditorCore::setFreeCaret(bool on)
{
    TEditorProp p = m_prop;
    p.Caret.FreeCaret = on;
    setProp(p);
}

// The anchor and caret stay as they are and are only read differently: as a run of text or as the
// corners of a box. That is why the selection callback fires but the caret one does not.
void EditorCore::setSelectionMode(TEditorSelectionMode m)
{
    if (m_selMode == m)
        return;
    m_selMode = m;
    if (onSelectionChanged)
        onSelectionChanged();
}

void EditorCore::setText(std::string_view text) { setText(std::string(text)); }

void EditorCore::setText(std::string&& text)
{
    m_model.setText(std::move(text));
    // Old positions mean nothing in the new text, so the caret, the anchor, the remembered column
    // and the hit mark all start over.
    m_caret = Spot();
    m_anchor = Spot();
    m_hitShown = false;
    m_wantCol = -1;
    caretChanged(true);
}

// ---- positions ----

TextPos EditorCore::charStart(TextPos p) const
{
    p = m_model.clamp(p);
    if (p.byte > 0) {
        const std::string_view l = m_model.line(p.line);
        // Only a position inside the text is moved. The end of the line is a valid caret place,
        // and charStartOf would pull it back onto the last character.
        if (static_cast<std::size_t>(p.byte) < l.size())
            p.byte = static_cast<int>(charStartOf(l, static_cast<std::size_t>(p.byte)));
    }
    return p;
}

void EditorCore::adjust(Spot& s, const LineChange& c) const
{
    if (s.pos.line >= c.first + c.removed)
        s.pos.line += c.inserted - c.removed;
    else if (s.pos.line >= c.first)
        s.pos.line = std::min(s.pos.line, c.first + std::max(0, c.inserted - 1));
    s.pos = charStart(s.pos);
}

// The order matters: the layout must know the new lines before any callback asks for rows, and the
// caret and anchor must be valid before the owner is told. The hit mark is dropped because its
// positions may no longer fit.
void EditorCore::linesChanged(const LineChange& c)
{
    m_layout.linesChanged(c);
    adjust(m_caret, c);
    adjust(m_anchor, c);
    m_hitShown = false;
    if (onLinesChanged)
        onLinesChanged(c);
    // Inside beginUpdate and endUpdate the text callback is held back and fired once at the end;
    // onLinesChanged is not held back.
    if (m_updateDepth > 0)
        m_pendingText = true;
    else if (onTextChanged)
        onTextChanged();
}

// The end of a wrapped row and the start of the next row are the same text position. rowEnd tells
// them apart and shows the caret at the end of the upper row, provided that row still wraps into
// this one. Extra cells are added last.
RowCol EditorCore::toRowCol(const Spot& s) const
{
    RowCol rc = m_layout.toRowCol(s.pos);
    if (s.rowEnd && rc.col == 0 && rc.row > 0) {
        const Layout::Row prev = m_layout.row(rc.row - 1);
        if (prev.line == s.pos.line && prev.attribute == 1)
            rc = RowCol(rc.row - 1, m_layout.rowWidth(rc.row - 1));
    }
    rc.col += s.extra;
    return rc;
}

// Turns any requested cell into one where the caret may stand: the row is clamped to the existing
// rows, and the column snaps back to the start of the character that covers it.
RowCol EditorCore::normalise(RowCol rc) const
{
    const int rows = m_layout.rowCount();
    rc.row = std::clamp(rc.row, 0, rows - 1);
    rc.col = std::max(0, rc.col);
    // A wrapped row is left out, since the cells beyond its end belong to no place of their own:
    // its text goes on in the next row.
    if (m_prop.Caret.FreeCaret && m_layout.row(rc.row).attribute != 1) {
        // Past the end is free; inside the text the caret still keeps to character starts.
        const int w = m_layout.rowWidth(rc.row);
        if (rc.col >= w)
            return rc;
    }
    int past = 0;
    const std::string_view t = m_layout.rowText(rc.row);
    const int b = ByteOfColumn(t, rc.col, tabSize(), 0, &past);
    int col = ColumnOfByte(t, b, tabSize());
    // With tab size 4 and a row starting with a tab, column 2 snaps to 0, but stays 2 when InTab
    // is on.
    if (m_prop.Caret.InTab && b < static_cast<int>(t.size()) && t[static_cast<std::size_t>(b)] == '\t')
        col = rc.col; // inside a tab
    rc.col = col;
    return rc;
}

// Inverse of toRowCol. A Spot is a text position plus the cells the caret stands to the right of
// it, either past the end of the line or inside a tab, plus the rowEnd flag.
EditorCore::Spot EditorCore::toSpot(RowCol rc) const
{
    rc = normalise(rc);
    Spot s;
    int past = 0;
    s.pos = m_layout.toTextPos(rc, &past);
    const RowCol base = m_layout.toRowCol(s.pos);
    const Layout::Row rw = m_layout.row(rc.row);
    // The layout puts this position on another row than the one asked for, so the caret must
    // remember that it belongs to the upper row.
    if (base.row != rc.row) {
        // The end of a wrapped row: the same text position as the next row's start.
        s.rowEnd = true;
        s.extra = 0;
        return s;
    }
    s.extra = std::max(0, rc.col - base.col);
    (void)rw;
    return s;
}

TextPos EditorCore::caretPos() const { return m_caret.pos; }

// Common exit of caret and selection changes. It ends the typed undo run unless m_typing is set,
// so moving the caret between two typed characters makes them separate undo steps.
void EditorCore::caretChanged(bool selectionToo)
{
    // A caret that moves for anything but typing ends the typed run.
    if (!m_typing)
        m_model.closeTypingRun();
    if (onCaretMoved)
        onCaretMoved();
    if (selectionToo && onSelectionChanged)
        onSelectionChanged();
}

void EditorCore::moveTo(RowCol rc, bool extend, bool keepWantCol)
{
    // Asked before the move: when a selection collapses, the selection callback must fire even
    // though nothing is selected afterwards.
    const bool hadSel = hasSelection();
    m_caret = toSpot(rc);
    if (!extend)
        m_anchor = m_caret;
    // The remembered column belongs to a series of vertical moves; any other move forgets it.
    if (!keepWantCol)
        m_wantCol = -1;
    m_hitShown = false;
    caretChanged(extend || hadSel);
}

// Like moveTo, but with a text position, so the caret gets no extra cells and sits at the start of
// the next row when the position is a wrap point.
void EditorCore::moveToPos(TextPos p, bool extend, bool keepWantCol)
{
    const bool hadSel = hasSelection();
    m_caret = Spot { charStart(p), 0, false };
    if (!extend)
        m_anchor = m_caret;
    if (!keepWantCol)
        m_wantCol = -1;
    m_hitShown = false;
    caretChanged(extend || hadSel);
}

void EditorCore::setCaret(RowCol rc, bool extendSelection) { moveTo(rc, extendSelection); }
void EditorCore::setCaretPos(TextPos p, bool extendSelection) { moveToPos(p, extendSelection); }

// ---- selection ----

bool EditorCore::hasSelection() const
{
    // A box is empty when it has no width, whatever its height: anchor at row 0 column 3 and caret
    // at row 5 column 3 select nothing. Extra cells count, so a box may lie beyond the text.
    if (m_selMode == smBox) {
        const RowCol a = toRowCol(m_anchor), c = toRowCol(m_caret);
        return a.col != c.col;
    }
    return m_anchor.pos != m_caret.pos;
}

void EditorCore::clearSelection()
{
    const bool had = hasSelection();
    m_anchor = m_caret;
    if (had && onSelectionChanged)
        onSelectionChanged();
}

void EditorCore::selectAll()
{
    m_anchor = Spot();
    m_caret = Spot { m_model.endPos(), 0, false };
    caretChanged(true);
}

// Positions are clamped and moved to character starts. The caret may lie before the anchor, which
// gives a backward selection.
void EditorCore::setSelection(TextPos anchor, TextPos caret)
{
    m_anchor = Spot { charStart(anchor), 0, false };
    m_caret = Spot { charStart(caret), 0, false };
    m_wantCol = -1;
    caretChanged(true);
}

// Grows in both directions from the character at the caret while the class stays the same. At the
// line end the last character counts: in "foo bar" with the caret at byte 7, the search starts at
// byte 6 and selects bytes 4 to 7.
void EditorCore::selectWordAtCaret()
{
    const TextPos p = m_caret.pos;
    const std::string_view l = m_model.line(p.line);
    if (l.empty())
        return;
    std::size_t at = static_cast<std::size_t>(p.byte);
    if (at >= l.size())
        at = prevChar(l, l.size());
    at = charStartOf(l, at);
    const int cls = WordCharClass(l, at);
    std::size_t from = at;
    while (from > 0) {
        const std::size_t k = prevChar(l, from);
        if (WordCharClass(l, k) != cls)
            break;
        from = k;
    }
    std::size_t to = at + SjisCharLength(l, at);
    while (to < l.size() && WordCharClass(l, to) == cls)
        to += SjisCharLength(l, to);
    setSelection(TextPos(p.line, static_cast<int>(from)), TextPos(p.line, static_cast<int>(to)));
}

// These two order the text positions only and ignore extra cells; box code takes its corners from
// boxTopLeft and boxBottomRight.
TextPos EditorCore::selStartPos() const { return std::min(m_anchor.pos, m_caret.pos); }
TextPos EditorCore::selEndPos() const { return std::max(m_anchor.pos, m_caret.pos); }

// The row and column minima are taken separately, so the corner may be a cell where neither the
// anchor nor the caret stands.
RowCol EditorCore::boxTopLeft() const
{
    const RowCol a = toRowCol(m_anchor), c = toRowCol(m_caret);
    return RowCol(std::min(a.row, c.row), std::min(a.col, c.col));
}

RowCol EditorCore::boxBottomRight() const
{
    const RowCol a = toRowCol(m_anchor), c = toRowCol(m_caret);
    return RowCol(std::max(a.row, c.row), std::max(a.col, c.col));
}

namespace {
// Bytes [b1, b2) of a row's text whose characters start inside cells [c1, c2).
void boxBytes(std::string_view t, int c1, int c2, int tab, int& b1, int& b2)
{
    int col = 0;
    b1 = b2 = -1;
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t len = SjisCharLength(t, i);
        const int w = t[i] == '\t' ? tab - col % tab : static_cast<int>(len);
        // A character belongs to the box by its first cell. For "a", tab, "b" with tab size 4 and
        // cells 1 to 5, the tab starts at cell 1 and "b" at cell 4, giving bytes 1 to 3. With
        // cells 2 to 5 the tab is left out and only "b" remains.
        if (col >= c1 && col < c2) {
            if (b1 < 0)
                b1 = static_cast<int>(i);
            b2 = static_cast<int>(i + len);
        }
        col += w;
        i += len;
        if (col >= c2)
            break;
    }
    // No character starts inside the box, for example on a short row. The result is an empty range
    // at the left column, so callers can use both ends without a check.
    if (b1 < 0) {
        b1 = b2 = ByteOfColumn(t, c1, tab);
    }
}
} // namespace

SjisString EditorCore::selectedText() const
{
    if (m_selMode != smBox)
        return m_model.textRange(selStartPos(), selEndPos());
    if (!hasSelection())
        return SjisString();
    const RowCol tl = boxTopLeft(), br = boxBottomRight();
    std::string out;
    // Each row of the box ends with a line break, the last one and empty pieces included, so the
    // number of rows survives a copy. pasteBox drops the empty part after the final break.
    for (int r = tl.row; r <= br.row; ++r) {
        const std::string_view t = m_layout.rowText(r);
        int b1, b2;
        boxBytes(t, tl.col, br.col, tabSize(), b1, b2);
        out.append(t.substr(static_cast<std::size_t>(b1), static_cast<std::size_t>(b2 - b1)));
        out.append("\r\n", 2);
    }
    return SjisString(std::move(out));
}

DocOffset EditorCore::selStart() const { return m_model.offsetOf(selStartPos()); }

// Counted in bytes of the document. For a box it is the size of the copied text, including two
// bytes of line break for each row.
std::int64_t EditorCore::selLength() const
{
    if (m_selMode == smBox)
        return static_cast<std::int64_t>(selectedText().size());
    return m_model.offsetOf(selEndPos()).value - m_model.offsetOf(selStartPos()).value;
}

void EditorCore::setSelStart(DocOffset off) { moveToPos(m_model.posOf(off), false); }

// Measures from the caret, not from the start of the present selection. Call setSelStart first: it
// puts the caret at the start, and this then leaves the caret at the far end. Zero or less clears
// the selection.
void EditorCore::setSelLength(std::int64_t n)
{
    if (n <= 0) {
        clearSelection();
        return;
    }
    const TextPos from = m_caret.pos;
    const TextPos to = m_model.posOf(DocOffset(m_model.offsetOf(from).value + n));
    setSelection(from, to);
}

// Shows a match of the given byte length that starts at the caret. With hsSelect it becomes the
// selection; with the other styles the caret stays put and the range is only remembered for
// hitRange, until the caret moves or the text changes.
void EditorCore::hit(int length)
{
    m_lastHit = std::max(0, length);
    const TextPos from = m_caret.pos;
    const TextPos to = m_model.posOf(DocOffset(m_model.offsetOf(from).value + m_lastHit));
    switch (m_prop.HitStyle) {
    case hsSelect:
        setSelection(from, to);
        break;
    case hsDraw:
    case hsCaret:
        clearSelection();
        m_hitFrom = from;
        m_hitTo = to;
        m_hitShown = m_lastHit > 0;
        // clearSelection has already reported a lost selection, so only the caret callback is
        // needed here.
        caretChanged(false);
        break;
    }
}

bool EditorCore::hitRange(TextPos* from, TextPos* to) const
{
    if (!m_hitShown)
        return false;
    if (from)
        *from = m_hitFrom;
    if (to)
        *to = m_hitTo;
    return true;
}

// ---- editing ----

TextPos EditorCore::edit(TextPos from, TextPos to, std::string_view text)
{
    return m_model.replace(from, to, text);
}

// Call it after endUndoGroup, so that the callbacks it fires see a finished edit.
void EditorCore::setCaretAfterEdit(TextPos p)
{
    m_caret = Spot { charStart(p), 0, false };
    m_anchor = m_caret;
    m_wantCol = -1;
    caretChanged(true);
}

// Makes the caret's place real before text goes in there. With line "ab" and the caret at column
// 5, extra is 3, so three spaces are added and the returned position is byte 5. The caller must
// have opened the undo group, so that the padding is undone with the edit.
TextPos EditorCore::padToCaret()
{
    if (m_caret.extra <= 0)
        return m_caret.pos;
    const TextPos at = m_caret.pos;
    const std::string_view l = m_model.line(at.line);
    if (at.byte < static_cast<int>(l.size()) && l[static_cast<std::size_t>(at.byte)] == '\t') {
        m_caret.extra = 0; // inside a tab: typed before it
        return at;
    }
    const std::string pad(static_cast<std::size_t>(m_caret.extra), ' ');
    const TextPos end = edit(at, at, pad);
    m_caret = Spot { end, 0, false };
    return end;
}

bool EditorCore::deleteBox()
{
    const RowCol tl = boxTopLeft(), br = boxBottomRight();
    if (tl.col == br.col)
        return false;
    // Goes from the bottom row up, because removing text higher in a wrapped line would shift the
    // rows below it that are still to be handled.
    for (int r = br.row; r >= tl.row; --r) {
        const Layout::Row rw = m_layout.row(r);
        const std::string_view t = m_layout.rowText(r);
        int b1, b2;
        boxBytes(t, tl.col, br.col, tabSize(), b1, b2);
        // Byte offsets from boxBytes count from the start of the row, so rw.start is added to get
        // offsets in the line.
        if (b2 > b1)
            edit(TextPos(rw.line, rw.start + b1), TextPos(rw.line, rw.start + b2), {});
    }
    return true;
}

// Returns false, with nothing changed, when the text is read-only or nothing is selected.
bool EditorCore::deleteSelection()
{
    if (m_readOnly || !hasSelection())
        return false;
    m_model.beginUndoGroup(m_caret.pos);
    if (m_selMode == smBox) {
        // The corner is taken before the deletion, which moves the caret and anchor, and turned
        // into a Spot only afterwards, against the new layout.
        const RowCol tl = boxTopLeft();
        deleteBox();
        m_model.endUndoGroup();
        m_caret = m_anchor = toSpot(tl);
        caretChanged(true);
        return true;
    }
    const TextPos from = selStartPos(), to = selEndPos();
    const TextPos end = edit(from, to, {});
    m_model.endUndoGroup();
    setCaretAfterEdit(end);
    return true;
}

bool EditorCore::replaceSelection(std::string_view text) { return replaceSelectionAs(text, false); }

// Deletion, padding and insertion share one undo group. The typing flag lets the model join the
// group to a run of typed characters. Over a box, the text goes in once at the top-left corner and
// is not repeated on each row.
bool EditorCore::replaceSelectionAs(std::string_view text, bool typing)
{
    if (m_readOnly)
        return false;
    m_model.beginUndoGroup(m_caret.pos, typing);
    TextPos at;
    if (m_selMode == smBox && hasSelection()) {
        const RowCol tl = boxTopLeft();
        deleteBox();
        m_caret = m_anchor = toSpot(tl);
        at = padToCaret();
        const TextPos end = edit(at, at, text);
        m_model.endUndoGroup();
        setCaretAfterEdit(end);
        return true;
    }
    if (hasSelection()) {
        const TextPos from = selStartPos(), to = selEndPos();
        at = edit(from, to, {});
    } else {
        // Padding is needed only here: an ordinary selection ends at text positions, and its
        // deletion leaves a position inside real text.
        at = padToCaret();
    }
    const TextPos end = edit(at, at, text);
    m_model.endUndoGroup();
    setCaretAfterEdit(end);
    return true;
}

bool EditorCore::insertText(std::string_view text) { return replaceSelection(text); }

std::string EditorCore::indentOf(int line, int uptoByte) const
{
    const std::string_view l = m_model.line(line);
    std::size_t n = 0;
    // Stops at uptoByte, so a new line made in the middle of the indent takes over only the blanks
    // before the caret: four leading blanks with the caret at byte 2 give two.
    while (n < l.size() && n < static_cast<std::size_t>(uptoByte) && isBlank(static_cast<std::uint8_t>(l[n])))
        ++n;
    return std::string(l.substr(0, n));
}

bool EditorCore::newLine()
{
    if (m_readOnly)
        return false;
    m_model.beginUndoGroup(m_caret.pos);
    TextPos at;
    if (hasSelection() && m_selMode != smBox)
        at = edit(selStartPos(), selEndPos(), {});
    else {
        if (hasSelection()) {
            // The break goes where the box was: its top-left corner.
            const RowCol tl = boxTopLeft();
            deleteBox();
            m_caret = m_anchor = toSpot(tl);
        }
        at = m_caret.pos; // no padding for a line break
    }
    std::string ins = "\r\n";
    // Read after the selection is gone, so the indent comes from the line as it is now.
    if (m_prop.Caret.AutoIndent)
        ins += indentOf(at.line, at.byte);
    const TextPos end = edit(at, at, ins);
    m_model.endUndoGroup();
    setCaretAfterEdit(end);
    return true;
}

// Takes one unit of input, a character or a line break, and sends it to newLine, indentSelection
// or typeChar. Read-only text beeps here, whereas the editing methods below just return false.
bool EditorCore::inputChar(std::string_view ch)
{
    if (ch.empty())
        return false;
    if (m_readOnly) {
        Beep();
        return false;
    }
    if (ch == "\r" || ch == "\n" || ch == "\r\n")
        return newLine();
    if (ch == "\t") {
        // Tab on a selection of several lines indents it.
        if (m_prop.Caret.TabIndent && hasSelection() && m_selMode != smBox && selStartPos().line != selEndPos().line)
            return indentSelection(!m_prop.Caret.SoftTab);
    }
    // A typed character joins the run typed before it (one undo step) while
    // the caret stays where the typing left it.
    const bool wasTyping = m_typing;
    // Saved and restored instead of simply cleared, because inputText may already have set it for
    // a whole run of units.
    m_typing = true;
    const bool done = typeChar(ch);
    m_typing = wasTyping;
    return done;
}

bool EditorCore::typeChar(std::string_view ch)
{
    if (ch == "\t" && m_prop.Caret.SoftTab) {
        const RowCol rc = caret();
        // Fills up to the next tab stop, not by a fixed count: at column 5 with tab size 4 it is 4
        // - 1 = 3 spaces.
        const int n = tabSize() - rc.col % tabSize();
        return replaceSelectionAs(std::string(static_cast<std::size_t>(n), ' '), true);
    }
    // Overwriting needs a character under the caret. With a selection, with extra cells or at the
    // line end, the character is inserted instead.
    if (m_overWrite && !hasSelection() && m_caret.extra == 0) {
        const TextPos p = m_caret.pos;
        const std::string_view l = m_model.line(p.line);
        if (p.byte < static_cast<int>(l.size())) {
            // Replaces as many characters as the typed one covers (at least one).
            const int cells = DisplayWidth(ch, tabSize());
            std::size_t e = static_cast<std::size_t>(p.byte);
            int covered = 0;
            // Counts display cells so that the text to the right keeps its columns where it can. A
            // two-cell character replaces two one-cell ones; a one-cell character typed over a
            // two-cell one removes it whole, as half a character cannot stay.
            while (e < l.size() && covered < cells) {
                covered += CharCells(l, e);
                e += SjisCharLength(l, e);
            }
            m_model.beginUndoGroup(p, true);
            const TextPos end = edit(p, TextPos(p.line, static_cast<int>(e)), ch);
            m_model.endUndoGroup();
            setCaretAfterEdit(end);
            return true;
        }
    }
    return replaceSelectionAs(ch, true);
}

// Hands the refused text to the owner and returns false, so that callers can return its result
// directly.
bool EditorCore::refuse(const QString& text)
{
    Beep();
    if (onInputRefused)
        onInputRefused(text);
    return false;
}

bool EditorCore::inputText(QStringView text, const InputFilter& filter)
{
    if (text.isEmpty())
        return false;
    int lost = 0;
    const SjisString s = cp932::fromUnicode(text, &lost);
    // The text is refused as a whole, before anything is inserted, if even one character has no
    // CP932 form.
    if (lost > 0)
        return refuse(text.toString());
    if (m_readOnly) {
        Beep();
        return false;
    }
    const std::string_view v = s.view();
    // Text without a line break (a key, an input method's commit) is typing.
    const bool typing = v.find_first_of("\r\n") == std::string_view::npos;
    const bool wasTyping = m_typing;
    m_typing = typing;
    // This outer group encloses the groups that inputChar opens for each unit, so the begin and
    // end calls nest.
    m_model.beginUndoGroup(m_caret.pos, typing);
    for (std::size_t i = 0; i < v.size();) {
        const std::size_t len = InputUnitLength(v, i);
        std::string unit(v.substr(i, len));
        // The filter may change the unit or empty it; an emptied unit is skipped.
        if (filter)
            filter(unit);
        if (!unit.empty())
            inputChar(unit);
        // Moves on by the length in the source, not by the size of the unit, which the filter may
        // have changed.
        i += len;
    }
    m_model.endUndoGroup();
    m_typing = wasTyping;
    return true;
}

bool EditorCore::backspace()
{
    if (m_readOnly)
        return false;
    if (hasSelection())
        return deleteSelection();
    if (m_caret.extra > 0) {
        // Free caret past the end: just moves left.
        RowCol rc = caret();
        moveTo(RowCol(rc.row, rc.col - 1), false);
        return true;
    }
    const TextPos p = m_caret.pos;
    if (p.byte == 0) {
        if (p.line == 0)
            return false;
        // At a line start, the range from the end of the line above to the caret is just the line
        // break, so removing it joins the two lines.
        const TextPos prev(p.line - 1, m_model.lineLength(p.line - 1));
        m_model.beginUndoGroup(p);
        const TextPos end = edit(prev, p, {});
        m_model.endUndoGroup();
        setCaretAfterEdit(end);
        return true;
    }
    const std::string_view l = m_model.line(p.line);
    if (m_prop.Caret.BackSpaceUnIndent) {
        // Only blanks before the caret: back to the indent of an earlier, shallower line.
        bool allBlank = true;
        for (int i = 0; i < p.byte; ++i)
            allBlank = allBlank && isBlank(static_cast<std::uint8_t>(l[static_cast<std::size_t>(i)]));
        if (allBlank) {
            const int col = ColumnOfByte(l, p.byte, tabSize());
            int target = 0;
            // Looks upward for the nearest line indented less than the caret's column. If there is
            // none, the target stays 0 and all the blanks go.
            for (int k = p.line - 1; k >= 0; --k) {
                const std::string ind = indentOf(k, m_model.lineLength(k));
                if (ind.size() == static_cast<std::size_t>(m_model.lineLength(k)))
                    continue; // blank lines do not count
                const int w = DisplayWidth(ind, tabSize());
                if (w < col) {
                    target = w;
                    break;
                }
            }
            // With tab size 4, a line holding one tab and a target of 2, column 2 lies inside the
            // tab, so from is 0 and the whole tab is removed. The step below then adds two spaces.
            const int from = ByteOfColumn(l, target, tabSize());
            m_model.beginUndoGroup(p);
            TextPos end = edit(TextPos(p.line, from), p, {});
            // Fill up to the target column when a tab was removed past it.
            const int now = ColumnOfByte(m_model.line(p.line), end.byte, tabSize());
            if (now < target)
                end = edit(end, end, std::string(static_cast<std::size_t>(target - now), ' '));
            m_model.endUndoGroup();
            setCaretAfterEdit(end);
            return true;
        }
    }
    // Goes back by a character, not a byte, so a double-byte character disappears whole.
    const std::size_t k = prevChar(l, static_cast<std::size_t>(p.byte));
    m_model.beginUndoGroup(p);
    const TextPos end = edit(TextPos(p.line, static_cast<int>(k)), p, {});
    m_model.endUndoGroup();
    setCaretAfterEdit(end);
    return true;
}

bool EditorCore::deleteForward()
{
    if (m_readOnly)
        return false;
    if (hasSelection())
        return deleteSelection();
    m_model.beginUndoGroup(m_caret.pos);
    // Past the end of a line the gap is filled first, so that the next line is joined at the
    // caret's column and not at the end of the text.
    const TextPos p = padToCaret();
    const std::string_view l = m_model.line(p.line);
    TextPos to;
    if (p.byte >= static_cast<int>(l.size())) {
        if (p.line + 1 >= m_model.lineCount()) {
            m_model.endUndoGroup();
            return false;
        }
        to = TextPos(p.line + 1, 0);
    } else {
        to = TextPos(p.line, p.byte + static_cast<int>(SjisCharLength(l, static_cast<std::size_t>(p.byte))));
    }
    const TextPos end = edit(p, to, {});
    m_model.endUndoGroup();
    setCaretAfterEdit(end);
    return true;
}

// box tells the caller whether the text is made of box rows; it is the value to hand back to paste
// as asBox.
SjisString EditorCore::copyText(bool* box) const
{
    if (box)
        *box = m_selMode == smBox;
    return selectedText();
}

// Inserts each piece at the same column of successive display rows, starting at the caret. The
// caller must have removed the selection and opened the undo group.
bool EditorCore::pasteBox(std::string_view text)
{
    // A copied box ends with a break, so "ab", break, "cd", break splits into three parts, the
    // last one empty. That one is dropped, or it would count as a further row.
    std::vector<std::string_view> parts = SplitLines(text);
    if (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    // Taken once before the loop, because the edits move the caret.
    const RowCol at = caret();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const int r = at.row + static_cast<int>(k);
        if (r >= m_layout.rowCount()) {
            // Rows run out: a new line at the end.
            const TextPos e = m_model.endPos();
            edit(e, e, "\r\n");
        } else if (m_model.endsWithBreak() && m_layout.lineOfRow(r) == m_model.lineCount() - 1) {
            // The empty line after the final break: the piece goes on a line of
            // its own before it, so that the text still ends with a break.
            const TextPos e = m_model.endPos();
            edit(e, e, "\r\n");
        }
        const Layout::Row rw = m_layout.row(r);
        const std::string_view t = m_layout.rowText(r);
        int past = 0;
        int b = ByteOfColumn(t, at.col, tabSize(), 0, &past);
        // Never inside a double-byte character or a tab: insert before it and pad.
        const int colOfB = ColumnOfByte(t, b, tabSize());
        std::string ins;
        // The row is shorter than the column: for "ab" and column 5, three spaces go in before the
        // piece so that it starts in column 5.
        if (past > 0)
            ins.assign(static_cast<std::size_t>(past), ' ');
        else if (colOfB < at.col && b < static_cast<int>(t.size())) {
            // The column falls inside a character: the piece goes after it.
            const int w = DisplayWidth(t.substr(static_cast<std::size_t>(b), SjisCharLength(t, static_cast<std::size_t>(b))), tabSize(), colOfB);
            // For a two-cell character on cells 4 and 5 and a wanted column of 5, the piece lands
            // at column 6.
            b += static_cast<int>(SjisCharLength(t, static_cast<std::size_t>(b)));
            (void)w;
        }
        ins.append(parts[k]);
        edit(TextPos(rw.line, rw.start + b), TextPos(rw.line, rw.start + b), ins);
    }
    return true;
}

bool EditorCore::paste(std::string_view text, bool asBox)
{
    if (m_readOnly || text.empty())
        return false;
    if (!asBox)
        return replaceSelection(text);
    m_model.beginUndoGroup(m_caret.pos);
    if (hasSelection()) {
        if (m_selMode == smBox) {
            const RowCol tl = boxTopLeft();
            deleteBox();
            m_caret = m_anchor = toSpot(tl);
        } else {
            const TextPos e = edit(selStartPos(), selEndPos(), {});
            m_caret = m_anchor = Spot { e, 0, false };
        }
    }
    // Remembered as a cell, since the caret's text position shifts as pasteBox inserts at it.
    const RowCol at = caret();
    pasteBox(text);
    m_model.endUndoGroup();
    // The caret goes to the top-left of the pasted box.
    const bool free = m_prop.Caret.FreeCaret;
    // Switched on for this one call, so that toSpot keeps the column even if the row ends before
    // it, which happens when the first piece is empty.
    m_prop.Caret.FreeCaret = true;
    m_caret = m_anchor = toSpot(at);
    m_prop.Caret.FreeCaret = free;
    caretChanged(true);
    return true;
}

// Moves the selected text by drag and drop or the like, and selects it at its new place. A drop
// inside or at the edge of the selection changes nothing and returns false.
bool EditorCore::moveSelection(TextPos at)
{
    if (m_readOnly || !hasSelection() || m_selMode == smBox)
        return false;
    at = charStart(at);
    const TextPos s1 = selStartPos(), s2 = selEndPos();
    if (at >= s1 && at <= s2)
        return false;
    // Copied out before the edits, since the range is deleted and inserted again elsewhere.
    const std::string moved = m_model.textRange(s1, s2).bytes();
    const std::int64_t len = static_cast<std::int64_t>(moved.size());
    m_model.beginUndoGroup(m_caret.pos);
    DocOffset dropOff;
    if (at > s2) {
        // Insert first so that the offsets before the drop point stay right.
        const std::int64_t a0 = m_model.offsetOf(at).value;
        const std::int64_t removed = m_model.offsetOf(s2).value - m_model.offsetOf(s1).value;
        edit(at, at, moved);
        edit(s1, s2, {});
        // In "abcdef" with "bc" selected and a drop at offset 5, inserting gives "abcdebcf" and
        // deleting gives "adebcf". The moved text starts at 5 - 2 = 3, which is a0 less the
        // removed bytes.
        dropOff = DocOffset(a0 - removed);
    } else {
        edit(s1, s2, {});
        edit(at, at, moved);
        dropOff = m_model.offsetOf(at);
    }
    m_model.endUndoGroup();
    setSelection(m_model.posOf(dropOff), m_model.posOf(DocOffset(dropOff.value + len)));
    return true;
}

bool EditorCore::indentSelection(bool withTab)
{
    if (m_readOnly)
        return false;
    int first = selStartPos().line, last = selEndPos().line;
    if (hasSelection() && m_selMode != smBox && selEndPos().byte == 0 && last > first)
        --last; // a selection ending at a line start leaves that line alone
    // Rows are mapped to lines, so a line wrapped over several rows of the box is indented once.
    if (m_selMode == smBox) {
        const RowCol tl = boxTopLeft(), br = boxBottomRight();
        first = m_layout.lineOfRow(tl.row);
        last = m_layout.lineOfRow(br.row);
    }
    const std::string unit = withTab ? std::string("\t") : std::string(static_cast<std::size_t>(tabSize()), ' ');
    const bool had = hasSelection();
    // The direction and the caret are noted before the edits, because the insertions make the
    // model's listener adjust both spots.
    const bool forward = m_anchor.pos <= m_caret.pos;
    const TextPos caretWas = m_caret.pos;
    m_model.beginUndoGroup(m_caret.pos);
    // Empty lines get no indent, so no trailing blanks appear on them. The unit holds no line
    // break, so the line numbers stay valid throughout the loop.
    for (int i = first; i <= last; ++i)
        if (m_model.lineLength(i) > 0)
            edit(TextPos(i, 0), TextPos(i, 0), unit);
    m_model.endUndoGroup();
    reselectLines(had, forward, first, last, caretWas, static_cast<int>(unit.size()));
    return true;
}

void EditorCore::reselectLines(bool had, bool forward, int first, int last, TextPos caretWas, int shift)
{
    if (had) {
        // The selection covers the same lines, from the start of the first to the end of the last.
        const TextPos s(first, 0), e(last, m_model.lineLength(last));
        m_anchor = Spot { forward ? s : e, 0, false };
        m_caret = Spot { forward ? e : s, 0, false };
    } else {
        // The shift may be negative and may exceed the caret's offset, so the result is held at 0;
        // charStart limits it at the other end, for example on an empty line that got no indent.
        const TextPos p = charStart(TextPos(caretWas.line, std::max(0, caretWas.byte + shift)));
        m_anchor = m_caret = Spot { p, 0, false };
    }
    caretChanged(true);
}

// Takes one level of indent off each line: a leading tab, or up to tabSize spaces. Returns true
// only if some line changed, but the lines are reselected either way.
bool EditorCore::unindentSelection(bool withTab)
{
    if (m_readOnly)
        return false;
    int first = selStartPos().line, last = selEndPos().line;
    if (hasSelection() && m_selMode != smBox && selEndPos().byte == 0 && last > first)
        --last;
    if (m_selMode == smBox) {
        first = m_layout.lineOfRow(boxTopLeft().row);
        last = m_layout.lineOfRow(boxBottomRight().row);
    }
    const bool had = hasSelection();
    const bool forward = m_anchor.pos <= m_caret.pos;
    const TextPos caretWas = m_caret.pos;
    int removedOnCaretLine = 0;
    bool changed = false;
    m_model.beginUndoGroup(m_caret.pos);
    for (int i = first; i <= last; ++i) {
        const std::string_view l = m_model.line(i);
        int n = 0;
        if (!l.empty() && l[0] == '\t')
            n = 1;
        else {
            // Up to one tab stop of blanks (a tab among them ends the run).
            while (n < static_cast<int>(l.size()) && n < tabSize() && l[static_cast<std::size_t>(n)] == ' ')
                ++n;
            // A tab after fewer spaces than a tab stop ends at that same stop, so it belongs to
            // the level. With tab size 4, two spaces and a tab remove three bytes; without withTab
            // only the two spaces go.
            if (withTab && n < static_cast<int>(l.size()) && n < tabSize() && l[static_cast<std::size_t>(n)] == '\t')
                ++n;
        }
        if (n > 0) {
            // Only the caret's own line matters for putting the caret back when there was no
            // selection.
            if (i == caretWas.line)
                removedOnCaretLine = n;
            edit(TextPos(i, 0), TextPos(i, n), {});
            changed = true;
        }
    }
    m_model.endUndoGroup();
    reselectLines(had, forward, first, last, caretWas, -removedOnCaretLine);
    return changed;
}

// The read-only test comes first, so the history is not touched then. The caret goes to the
// position the model reports, without a selection.
bool EditorCore::undo()
{
    TextPos p;
    if (m_readOnly || !m_model.undo(&p))
        return false;
    setCaretAfterEdit(p);
    return true;
}

bool EditorCore::redo()
{
    TextPos p;
    if (m_readOnly || !m_model.redo(&p))
        return false;
    setCaretAfterEdit(p);
    return true;
}

void EditorCore::beginUpdate() { ++m_updateDepth; }

// Calls nest, and only the outermost one fires the callback, if the text changed meanwhile. A call
// without a matching beginUpdate is ignored.
void EditorCore::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_pendingText) {
        // Cleared before the callback, so that a change made by the handler is recorded anew.
        m_pendingText = false;
        if (onTextChanged)
            onTextChanged();
    }
}

// ---- row marks ----

void EditorCore::putRowMark(int n, int row) { m_model.setMark(n, m_layout.lineOfRow(row)); }
void EditorCore::deleteRowMark(int n) { m_model.clearMark(n); }

// Marks are kept by line, so the row is worked out at each call and follows changes in wrapping.
// Returns -1 when the mark is not set.
int EditorCore::rowMarkRow(int n) const
{
    const int line = m_model.markLine(n);
    return line < 0 ? -1 : m_layout.firstRowOfLine(line);
}

bool EditorCore::gotoRowMark(int n)
{
    const int line = m_model.markLine(n);
    if (line < 0)
        return false;
    moveToPos(TextPos(line, 0), false);
    return true;
}

// offset counts bytes from the start of the row. Rows out of range and negative offsets are
// clamped here, and an offset past the line is limited by moveToPos.
void EditorCore::setCaretFromRow(int row, int offset)
{
    const Layout::Row rw = m_layout.row(std::clamp(row, 0, m_layout.rowCount() - 1));
    moveToPos(TextPos(rw.line, rw.start + std::max(0, offset)), false);
}

// The result counts from the start of the line, not of the row, so on a continuation row it
// includes the rows above.
int EditorCore::lineOffsetOf(RowCol rc) const
{
    const TextPos p = m_layout.toTextPos(rc);
    return p.byte;
}

// ---- keys ----

TextPos EditorCore::wordLeft(TextPos p) const
{
    if (p.byte == 0)
        return p.line > 0 ? TextPos(p.line - 1, m_model.lineLength(p.line - 1)) : p;
    const std::string_view l = m_model.line(p.line);
    std::size_t i = prevChar(l, static_cast<std::size_t>(p.byte));
    // Skip blanks, then the run of one class.
    while (i > 0 && isBlank(static_cast<std::uint8_t>(l[i])))
        i = prevChar(l, i);
    const int cls = WordCharClass(l, i);
    while (i > 0) {
        const std::size_t k = prevChar(l, i);
        if (WordCharClass(l, k) != cls || isBlank(static_cast<std::uint8_t>(l[k])))
            break;
        i = k;
    }
    return TextPos(p.line, static_cast<int>(i));
}

// Goes over the run of one class and then the blanks after it, so in "foo  bar" byte 0 goes to 5.
// At the end of a line it goes to the start of the next one.
TextPos EditorCore::wordRight(TextPos p) const
{
    const std::string_view l = m_model.line(p.line);
    if (p.byte >= static_cast<int>(l.size()))
        return p.line + 1 < m_model.lineCount() ? TextPos(p.line + 1, 0) : p;
    std::size_t i = static_cast<std::size_t>(p.byte);
    const int cls = WordCharClass(l, i);
    while (i < l.size() && WordCharClass(l, i) == cls && !isBlank(static_cast<std::uint8_t>(l[i])))
        i += SjisCharLength(l, i);
    while (i < l.size() && isBlank(static_cast<std::uint8_t>(l[i])))
        ++i;
    return TextPos(p.line, static_cast<int>(i));
}

// Returns true when the key is used up, even if nothing changed, and false when the caller should
// handle it, for example as typed text.
bool EditorCore::keyDown(int key, Qt::KeyboardModifiers mods)
{
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool box = m_selMode == smBox;
    RowCol rc = caret();
    const int rows = m_layout.rowCount();
    // Keeps the column of the first vertical move: going from column 10 over a row of width 4 to a
    // longer one returns to column 10. rc.col alone would have become 4.
    auto vertical = [&](int dr) {
        if (m_wantCol < 0)
            m_wantCol = rc.col;
        const int want = m_wantCol;
        moveTo(RowCol(std::clamp(rc.row + dr, 0, rows - 1), want), shift, true);
        m_wantCol = want;
    };
    switch (key) {
    case Qt::Key_Left:
        if (ctrl) {
            moveToPos(wordLeft(m_caret.pos), shift);
        } else if (!shift && hasSelection() && !box) {
            moveToPos(selStartPos(), false);
        } else if (rc.col > 0) {
            const std::string_view t = m_layout.rowText(rc.row);
            int target;
            // Beyond the text, and inside a tab with InTab on, there are no characters to step
            // over, so the caret moves by a single cell.
            if (m_prop.Caret.FreeCaret && rc.col > m_layout.rowWidth(rc.row))
                target = rc.col - 1;
            else if (m_prop.Caret.InTab && rc.col > ColumnOfByte(t, ByteOfColumn(t, rc.col, tabSize()), tabSize()))
                target = rc.col - 1;
            else {
                const int b = ByteOfColumn(t, rc.col, tabSize());
                const std::size_t pb = prevChar(t, static_cast<std::size_t>(b));
                target = ColumnOfByte(t, static_cast<int>(pb), tabSize());
                // Right after a tab the caret enters it from the right: with tab size 4 it goes
                // from column 4 to 3 rather than to 0.
                if (m_prop.Caret.InTab && t[pb] == '\t')
                    target = rc.col - 1;
            }
            moveTo(RowCol(rc.row, target), shift);
        } else if (rc.row > 0) {
            const Layout::Row prev = m_layout.row(rc.row - 1);
            if (prev.attribute == 1) {
                // The start of a continuation row: before the last character of the row above.
                const std::string_view l = m_model.line(prev.line);
                // The end of the row above is the same text position as this one, so stopping
                // there would not move the caret in the text.
                const std::size_t k = prevChar(l, static_cast<std::size_t>(prev.end));
                moveToPos(TextPos(prev.line, static_cast<int>(k)), shift);
            } else {
                moveTo(RowCol(rc.row - 1, m_layout.rowWidth(rc.row - 1)), shift);
            }
        }
        return true;
    case Qt::Key_Right:
        if (ctrl) {
            moveToPos(wordRight(m_caret.pos), shift);
        } else if (!shift && hasSelection() && !box) {
            moveToPos(selEndPos(), false);
        } else {
            const std::string_view t = m_layout.rowText(rc.row);
            const int w = m_layout.rowWidth(rc.row);
            if (rc.col < w) {
                const int b = ByteOfColumn(t, rc.col, tabSize());
                int target = ColumnOfByte(t, b + static_cast<int>(SjisCharLength(t, static_cast<std::size_t>(b))), tabSize());
                if (m_prop.Caret.InTab && t[static_cast<std::size_t>(b)] == '\t')
                    target = rc.col + 1;
                // A target at the full width of a wrapped row keeps the caret on this row, because
                // toSpot sets rowEnd.
                moveTo(RowCol(rc.row, target), shift);
            } else if (m_prop.Caret.FreeCaret && m_layout.row(rc.row).attribute != 1) {
                moveTo(RowCol(rc.row, rc.col + 1), shift);
            } else if (rc.row + 1 < rows) {
                if (m_layout.row(rc.row).attribute == 1) {
                    // The end of a wrapped row: after the first character of the next row.
                    const std::string_view next = m_layout.rowText(rc.row + 1);
                    // The next row's start is where the caret already is in the text, so it goes
                    // one character further.
                    const int w1 = next.empty() ? 0 : ColumnOfByte(next, static_cast<int>(SjisCharLength(next, 0)), tabSize());
                    moveTo(RowCol(rc.row + 1, w1), shift);
                } else {
                    moveTo(RowCol(rc.row + 1, 0), shift);
                }
            }
        }
        return true;
    case Qt::Key_Up:
        if (ctrl)
            return false;
        vertical(-1);
        return true;
    case Qt::Key_Down:
        if (ctrl)
            return false;
        vertical(1);
        return true;
    case Qt::Key_PageUp:
        vertical(-m_pageRows);
        return true;
    case Qt::Key_PageDown:
        vertical(m_pageRows);
        return true;
    case Qt::Key_Home:
        if (ctrl)
            moveTo(RowCol(0, 0), shift);
        else {
            // First to the first non-blank, then to column 0.
            const std::string_view t = m_layout.rowText(rc.row);
            std::size_t n = 0;
            while (n < t.size() && isBlank(static_cast<std::uint8_t>(t[n])))
                ++n;
            const int ind = ColumnOfByte(t, static_cast<int>(n), tabSize());
            // With four leading blanks, column 7 goes to 4, then to 0, then to 4 again. A row of
            // blanks only goes straight to 0.
            moveTo(RowCol(rc.row, rc.col == ind || n == t.size() ? 0 : ind), shift);
        }
        return true;
    case Qt::Key_End:
        if (ctrl)
            moveToPos(m_model.endPos(), shift);
        else {
            const Spot before = m_caret;
            moveTo(RowCol(rc.row, m_layout.rowWidth(rc.row)), shift);
            (void)before;
        }
        return true;
    case Qt::Key_Backspace:
        backspace();
        return true;
    case Qt::Key_Delete:
        if (shift || ctrl)
            return false; // the widget's clipboard keys
        deleteForward();
        return true;
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier) {
            m_overWrite = !m_overWrite;
            // The caret has not moved, but the owner learns of the new mode through the caret
            // callback, and the typed run ends.
            caretChanged(false);
            return true;
        }
        return false;
    case Qt::Key_Tab:
        // A plain Tab is left to arrive as text, where inputChar decides between indenting and
        // inserting; with shift it is handled like Backtab.
        if (!shift)
            return false; // typed as a character
        [[fallthrough]];
    case Qt::Key_Backtab:
        if (m_prop.Caret.TabIndent && hasSelection()) {
            unindentSelection(!m_prop.Caret.SoftTab);
            return true;
        }
        return false;
    case Qt::Key_A:
        if (ctrl) {
            selectAll();
            return true;
        }
        return false;
    case Qt::Key_Z:
        if (ctrl) {
            shift ? redo() : undo();
            return true;
        }
        return false;
    case Qt::Key_Y:
        if (ctrl) {
            redo();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace ed
