/*
 * Holds a text as a table of line records, each pointing either into the loaded buffer or to a
 * heap block of its own once edited. Loading only splits the buffer, and later edits leave that
 * buffer unchanged, so undo can refer to it instead of copying. A recorded edit is first noted in
 * an undo group and then made by the raw replace, which also updates offsets and marks and tells
 * the listeners. Undo and redo replay groups through that same raw replace. Line start offsets are
 * kept apart and rebuilt when next needed.
 */
#include "platform/editor/textmodel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace ed {

// Gives at least one part, and a break at the end adds an empty last one: "a\r\nb\r" gives a, b
// and an empty part. The parts are views into text.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    out.push_back(text.substr(start));
    return out;
}

TextModel::TextModel()
{
    m_marks.fill(-1);
    // There is at least one line even in an empty text; clamping and marks rely on that. This
    // record owns no block and has length 0.
    m_lines.push_back(LineRec { 0, 0 });
}

TextModel::~TextModel()
{
    freeLines();
}

// Leaves the records in the table with dead pointers, so the caller must replace or drop the table
// straight after.
void TextModel::freeLines()
{
    for (const LineRec& r : m_lines)
        freeLine(r);
}

// Fills out with offsets rather than pointers. For "a\rb\r\nc" the records are (0,1), (2,1) and
// (5,1): the lone CR is caught by the inner loop, the CR LF by the outer one, and the rest is
// added at the end.
void TextModel::splitInto(std::string_view text, std::vector<LineRec>& out, std::uint64_t baseOffset)
{
    const char* p = text.data();
    const char* end = p + text.size();
    const char* start = p;
    // The common case is CR LF or LF: look for LF with memchr and check for lone CRs per line.
    while (p < end) {
        const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* lf = hit ? static_cast<const char*>(hit) : end;
        // A lone CR inside [p, lf) ends a line too.
        const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(lf - p));
        while (cr) {
            const char* c = static_cast<const char*>(cr);
            // A CR just before the LF belongs to that break. One that ends the whole text has no
            // LF after it and counts as a break of its own.
            if (c + 1 == lf && lf != end)
                break; // CR LF
            out.push_back(LineRec { baseOffset + static_cast<std::uint64_t>(start - text.data()),
                static_cast<std::uint32_t>(c - start) });
            start = c + 1;
            cr = std::memchr(start, '\r', static_cast<std::size_t>(lf - start));
        }
        if (lf == end) {
            p = end;
            break;
        }
        // The test against start keeps lf[-1] from reading a byte of the line before, or one in
        // front of the text.
        const char* lineEnd = (lf > start && lf[-1] == '\r') ? lf - 1 : lf;
        out.push_back(LineRec { baseOffset + static_cast<std::uint64_t>(start - text.data()),
            static_cast<std::uint32_t>(lineEnd - start) });
        p = lf + 1;
        start = p;
    }
    out.push_back(LineRec { baseOffset + static_cast<std::uint64_t>(start - text.data()),
        static_cast<std::uint32_t>(end - start) });
}

void TextModel::setText(std::string_view text)
{
    // The copy is made before anything is freed, so text may point into this model.
    setText(std::string(text));
}

void TextModel::setText(std::string&& text)
{
    // Both values describe the old text and must be read before the table is replaced.
    const bool wasEmpty = length().value == 0;
    const int oldCount = lineCount();
    // The line table holds offsets, so it can be made before the text moves in.
    std::vector<LineRec> lines;
    lines.reserve(text.size() / 32 + 1);
    splitInto(text, lines, 0);
    lines.shrink_to_fit();
    // The old blocks go only after the new table is complete; if memory runs out while it is
    // built, the old text is still whole.
    freeLines();
    m_lines = std::move(lines);
    m_base = std::move(text);
    if (m_base.capacity() > m_base.size() + m_base.size() / 8 + 64)
        m_base.shrink_to_fit();
    m_offsets.invalidate();
    m_marks.fill(-1);
    // Recorded edits may point into the old buffer, so the history cannot outlive it.
    clearUndo();
    // A group open meanwhile goes on over the new text: what it took down so
    // far belongs to the old one (its stretches of the loaded buffer would
    // be read from the new buffer).
    dropOpenGroupEdits();
    // The listeners are called once lines, marks and history all fit the new text, so they can
    // read the model.
    notify(LineChange { 0, oldCount, lineCount() });
    if (!(wasEmpty && m_base.empty()))
        setModified(true);
}

// The index is not checked. The view holds only until that line is changed or a new text is set.
std::string_view TextModel::line(int i) const
{
    const LineRec& r = m_lines[static_cast<std::size_t>(i)];
    if (r.ref & kOwned)
        return std::string_view(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(r.ref & ~kOwned)), r.len);
    return std::string_view(m_base.data() + r.ref, r.len);
}

// Lines are joined with CR LF whatever breaks the loaded text had, so the result can differ from
// what was loaded.
SjisString TextModel::text() const
{
    std::string out;
    const auto len = length().value;
    out.reserve(static_cast<std::size_t>(len));
    for (int i = 0; i < lineCount(); ++i) {
        if (i)
            out.append("\r\n", 2);
        out.append(line(i));
    }
    return SjisString(std::move(out));
}

void TextModel::ensureOffsets() const
{
    if (m_offsets.valid())
        return;
    // Each line counts its bytes plus 2 for CR LF, even where the loaded buffer had a single LF.
    // Document offsets are therefore not indexes into m_base.
    m_offsets.rebuild(m_lines.size(), [this](std::size_t i) { return static_cast<std::int64_t>(m_lines[i].len) + 2; });
}

DocOffset TextModel::length() const
{
    ensureOffsets();
    // The last line has no break, so its 2 is taken off again: lines of 3 and 2 bytes give 5 + 4 -
    // 2 = 7.
    return DocOffset(m_offsets.prefix(m_lines.size()) - 2);
}

// Brings any position into the text: a line past the last gives the end, and a byte past the line
// gives the line's end. Character borders are not looked at, so a byte on a trail byte stays
// there.
TextPos TextModel::clamp(TextPos p) const
{
    if (p.line < 0)
        return TextPos(0, 0);
    if (p.line >= lineCount())
        return endPos();
    const int len = lineLength(p.line);
    p.byte = std::clamp(p.byte, 0, len);
    return p;
}

DocOffset TextModel::offsetOf(TextPos p) const
{
    p = clamp(p);
    ensureOffsets();
    return DocOffset(m_offsets.prefix(static_cast<std::size_t>(p.line)) + p.byte);
}

TextPos TextModel::posOf(DocOffset off) const
{
    if (off.value <= 0)
        return TextPos(0, 0);
    ensureOffsets();
    // The last line that starts at or before off.
    const std::size_t line = m_offsets.upperIndex(off.value);
    if (line >= m_lines.size())
        return endPos();
    const std::int64_t start = m_offsets.prefix(line);
    std::int64_t b = off.value - start;
    const int len = lineLength(static_cast<int>(line));
    if (b > len)
        b = len; // inside the line break: its start
    return TextPos(static_cast<int>(line), static_cast<int>(b));
}

SjisString TextModel::textRange(TextPos from, TextPos to) const
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    std::string out;
    appendRange(from, to, out);
    return SjisString(std::move(out));
}

// Expects clamped positions in order, as its callers provide, and adds to out without clearing it,
// which lets record collect removed text in a group's bytes.
void TextModel::appendRange(TextPos from, TextPos to, std::string& out) const
{
    if (from.line == to.line) {
        out.append(line(from.line).substr(static_cast<std::size_t>(from.byte), static_cast<std::size_t>(to.byte - from.byte)));
        return;
    }
    out.append(line(from.line).substr(static_cast<std::size_t>(from.byte)));
    for (int i = from.line + 1; i <= to.line; ++i) {
        out.append("\r\n", 2);
        if (i == to.line)
            out.append(line(i).substr(0, static_cast<std::size_t>(to.byte)));
        else
            out.append(line(i));
    }
}

// An empty line with no room asked for gets no block at all. Otherwise the block's address is
// stored with the kOwned bit set, which must be masked off before use, and cap remembers the room
// for later edits.
TextModel::LineRec TextModel::makeOwned(std::string_view s, std::size_t room)
{
    room = std::max(room, s.size());
    if (room == 0)
        return LineRec { 0, 0 };
    void* block = std::malloc(room);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, s.data(), s.size());
    return LineRec { kOwned | static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block)),
        static_cast<std::uint32_t>(s.size()), static_cast<std::uint32_t>(room) };
}

// Does not change the record, so the caller must overwrite or drop it to avoid freeing the block
// twice.
void TextModel::freeLine(const LineRec& r)
{
    if (r.ref & kOwned)
        std::free(reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.ref & ~kOwned)));
}

void TextModel::setLineText(std::size_t i, std::string_view s)
{
    // s never refers to the line itself (rawReplace builds it apart).
    LineRec& r = m_lines[i];
    if ((r.ref & kOwned) && r.cap >= s.size()) {
        std::memcpy(reinterpret_cast<char*>(static_cast<std::uintptr_t>(r.ref & ~kOwned)), s.data(), s.size());
        r.len = static_cast<std::uint32_t>(s.size());
        return;
    }
    // A line edited once gets a block of its exact size; one that grows
    // again (typing) gets room for more, so that each key does not move it.
    std::size_t room = s.size();
    // A line with cap 10 that grows to 11 bytes gets 10 + 5 + 16 = 31, so the next 20 typed bytes
    // fit in place. The upper bound keeps room within the 32-bit cap.
    if (r.ref & kOwned)
        room = std::min<std::size_t>(std::max<std::size_t>(room, std::size_t(r.cap) + r.cap / 2 + 16),
            std::numeric_limits<std::uint32_t>::max());
    // The new block is made before the old one is freed, so a failed allocation leaves the line as
    // it was.
    const LineRec grown = makeOwned(s, room);
    freeLine(r);
    r = grown;
}

// Makes the edit without recording it and returns the position after the inserted text. One line
// replaced by one line changes a single record; every other case exchanges a range of records.
TextPos TextModel::rawReplace(TextPos from, TextPos to, std::string_view text)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);

    const std::vector<std::string_view> parts = SplitLines(text);
    // Keep what `text` points at alive in case it refers to our own lines.
    const std::string prefix(line(from.line).substr(0, static_cast<std::size_t>(from.byte)));
    const std::string suffix(line(to.line).substr(static_cast<std::size_t>(to.byte)));

    const int oldCount = to.line - from.line + 1;
    const int newCount = static_cast<int>(parts.size());
    TextPos end;
    if (oldCount == 1 && newCount == 1) {
        // The line is built apart because parts[0] may point into the block that setLineText
        // overwrites or frees.
        std::string s;
        s.reserve(prefix.size() + parts[0].size() + suffix.size());
        s.append(prefix).append(parts[0]).append(suffix);
        const int oldLen = lineLength(from.line);
        setLineText(static_cast<std::size_t>(from.line), s);
        // The old length is read before the change so that only the difference is added. Offsets
        // that are not valid need nothing, as they will be rebuilt whole.
        if (m_offsets.valid())
            m_offsets.add(static_cast<std::size_t>(from.line), static_cast<std::int64_t>(s.size()) - oldLen);
        end = TextPos(from.line, static_cast<int>(prefix.size() + parts[0].size()));
    } else {
        std::vector<std::string> newLines(static_cast<std::size_t>(newCount));
        for (int k = 0; k < newCount; ++k)
            newLines[static_cast<std::size_t>(k)] = std::string(parts[static_cast<std::size_t>(k)]);
        newLines.front().insert(0, prefix);
        // Taken before the suffix is added, so it marks the end of the insertion. Replacing cd in
        // abcdef with "X\r\nY" gives abX and Yef, with end at byte 1 of the second line.
        end = TextPos(from.line + newCount - 1, static_cast<int>(newLines.back().size()));
        newLines.back().append(suffix);
        // The new lines' blocks and the table's room come first: when memory
        // runs out the text is still the old one, and no block is lost.
        std::vector<LineRec> made;
        try {
            made.reserve(newLines.size());
            for (const std::string& l : newLines)
                made.push_back(makeOwned(l));
            if (newCount > oldCount)
                m_lines.insert(m_lines.begin() + to.line + 1, static_cast<std::size_t>(newCount - oldCount), LineRec { 0, 0 });
        } catch (...) {
            for (const LineRec& r : made)
                freeLine(r);
            throw;
        }
        // Frees just the replaced lines; rows added above lie after to.line and own nothing yet.
        // From the copy below on, the table owns the blocks in made.
        for (int k = from.line; k <= to.line; ++k)
            freeLine(m_lines[static_cast<std::size_t>(k)]);
        if (newCount < oldCount)
            m_lines.erase(m_lines.begin() + from.line + newCount, m_lines.begin() + from.line + oldCount);
        std::copy(made.begin(), made.end(), m_lines.begin() + from.line);
        m_offsets.invalidate();
        // Marks move with their lines; marks on joined lines go to the first.
        for (int& m : m_marks) {
            if (m < 0)
                continue;
            if (m > to.line)
                m += newCount - oldCount;
            else if (m > from.line)
                m = std::min(m, from.line + newCount - 1);
        }
    }
    notify(LineChange { from.line, oldCount, newCount });
    setModified(true);
    return end;
}

std::string_view TextModel::removedText(const Group& g, const Edit& e) const
{
    // Text with kInBase set is read from the loaded buffer, the rest from the group's own bytes.
    if (e.removedAt & kInBase)
        return std::string_view(m_base).substr(static_cast<std::size_t>(e.removedAt & ~kInBase), e.removedLen);
    return std::string_view(g.bytes).substr(static_cast<std::size_t>(e.removedAt), e.removedLen);
}

std::string_view TextModel::insertedText(const Group& g, const Edit& e)
{
    const Stretch& t = g.texts[e.inserted];
    return std::string_view(g.bytes).substr(static_cast<std::size_t>(t.at), static_cast<std::size_t>(t.len));
}

// Must run before the edit, while the removed text is still there, with from and to clamped and in
// order. On false the group is unchanged.
bool TextModel::record(Group& g, TextPos from, TextPos to, std::string_view text)
{
    static_assert(sizeof(Edit) == 24, "one edit of a replace-all over a large text is kept small");
    constexpr std::size_t kMaxLen = std::numeric_limits<std::uint32_t>::max();
    Edit e;
    e.from = from;
    const LineRec& r = m_lines[static_cast<std::size_t>(from.line)];
    // A removal within one unedited line is kept as an offset into m_base and costs no copy.
    if (from.line == to.line && !(r.ref & kOwned)) {
        e.removedAt = kInBase | (r.ref + static_cast<std::uint64_t>(from.byte));
        e.removedLen = static_cast<std::uint32_t>(to.byte - from.byte);
    } else {
        // Its size first: a removal too large to record is not copied at all.
        std::int64_t size = to.byte - from.byte;
        // Counts each crossed line with its break. From byte 1 of a 3-byte line to byte 2 of the
        // next: 2 - 1 + 3 + 2 = 6, which is 2 bytes, CR LF and 2 bytes.
        for (int k = from.line; k < to.line; ++k)
            size += static_cast<std::int64_t>(lineLength(k)) + 2;
        if (size > static_cast<std::int64_t>(kMaxLen))
            return false;
        e.removedAt = g.bytes.size();
        e.removedLen = static_cast<std::uint32_t>(size);
        appendRange(from, to, g.bytes);
    }
    // The inserted text as the lines will hold it: its breaks as CR LF.
    std::string joined;
    std::string_view inserted = text;
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        const std::vector<std::string_view> parts = SplitLines(text);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (k)
                joined.append("\r\n", 2);
            joined.append(parts[k]);
        }
        inserted = joined;
    }
    // An edit that inserts the same text as the one before shares its stretch, so a replace-all
    // stores the new text once.
    if (g.edits.empty() || insertedText(g, g.edits.back()) != inserted) {
        g.texts.push_back(Stretch { g.bytes.size(), inserted.size() });
        g.bytes.append(inserted);
    }
    e.inserted = static_cast<std::uint32_t>(g.texts.size() - 1);
    g.edits.push_back(e);
    return true;
}

TextPos TextModel::replace(TextPos from, TextPos to, std::string_view text)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    // An edit that changes nothing leaves history, listeners and the modified flag alone.
    if (from == to && text.empty())
        return from;
    if (!m_recording)
        return rawReplace(from, to, text);
    // What the edit removes is taken down before it is made.
    Group single;
    // Outside a group the edit becomes a group of its own, which is pushed below.
    Group& g = m_groupDepth > 0 ? m_openGroup : single;
    if (!record(g, from, to, text)) {
        // An edit of 4 GB or more cannot be taken back: the history before
        // it would undo onto the wrong text, so it goes too.
        clearUndo();
        dropOpenGroupEdits();
        return rawReplace(from, to, text);
    }
    const TextPos end = rawReplace(from, to, text);
    // The undone edits hold positions in the text as it was before this change, so they can no
    // longer be redone.
    m_redo.clear();
    if (m_groupDepth == 0) {
        single.caretBefore = from;
        pushGroup(std::move(single));
    }
    return end;
}

void TextModel::pushGroup(Group&& g)
{
    // Any pushed group ends the typing run; endUndoGroup sets the flag again afterwards if the
    // group was typing.
    m_typingRun = false;
    if (m_undoLimit <= 0)
        return;
    m_undo.push_back(std::move(g));
    if (static_cast<int>(m_undo.size()) > m_undoLimit)
        m_undo.erase(m_undo.begin(), m_undo.begin() + (static_cast<int>(m_undo.size()) - m_undoLimit));
}

// Calls may nest, each with its own endUndoGroup. Only the outermost sets the caret and the typing
// flag, and all edits inside go into one group.
void TextModel::beginUndoGroup(TextPos caretBefore, bool typing)
{
    if (m_groupDepth++ == 0) {
        m_openGroup = Group();
        m_openGroup.caretBefore = caretBefore;
        m_openGroup.typing = typing;
    }
}

void TextModel::endUndoGroup()
{
    if (m_groupDepth == 0)
        return;
    if (--m_groupDepth == 0 && !m_openGroup.edits.empty()) {
        // A caret with a negative line means none was given, so undo will go to the start of the
        // first edit.
        if (m_openGroup.caretBefore.line < 0)
            m_openGroup.caretBefore = m_openGroup.edits.front().from;
        const bool typing = m_openGroup.typing;
        // Joins this typing to the last group, so one undo takes back the whole run and returns to
        // the caret from before its first key.
        if (typing && m_typingRun && !m_undo.empty() && m_undo.back().typing) {
            Group& run = m_undo.back();
            const std::uint64_t shift = run.bytes.size();
            const auto firstText = static_cast<std::uint32_t>(run.texts.size());
            run.bytes += m_openGroup.bytes;
            for (Stretch t : m_openGroup.texts) {
                t.at += shift;
                run.texts.push_back(t);
            }
            for (Edit e : m_openGroup.edits) {
                // Offsets into the group's bytes move by the length already there, as do the
                // stretches; offsets into m_base stay. With 5 bytes in run, offset 0 becomes 5.
                if (!(e.removedAt & kInBase))
                    e.removedAt += shift;
                e.inserted += firstText;
                run.edits.push_back(e);
            }
        } else {
            pushGroup(std::move(m_openGroup));
        }
        // Set after pushGroup, which clears it. The history can still be empty here when the limit
        // is 0.
        m_typingRun = typing && !m_undo.empty();
        m_openGroup = Group();
    }
}

void TextModel::setUndoLimit(int groups)
{
    m_undoLimit = groups;
    if (groups <= 0) {
        m_undo.clear();
        m_redo.clear();
    } else if (static_cast<int>(m_undo.size()) > groups) {
        m_undo.erase(m_undo.begin(), m_undo.begin() + (static_cast<int>(m_undo.size()) - groups));
    }
}

namespace {
// Gives the position after ins when it stands at from. It splits as rawReplace does: from (3,4),
// "ab" ends at (3,6) and "ab\r\nc" at (4,1).
TextPos endOfInserted(TextPos from, std::string_view ins)
{
    const auto parts = SplitLines(ins);
    if (parts.size() == 1)
        return TextPos(from.line, from.byte + static_cast<int>(parts[0].size()));
    return TextPos(from.line + static_cast<int>(parts.size()) - 1, static_cast<int>(parts.back().size()));
}
} // namespace

bool TextModel::undo(TextPos* caret)
{
    if (m_undo.empty())
        return false;
    Group g = std::move(m_undo.back());
    m_undo.pop_back();
    m_typingRun = false;
    // rawReplace records nothing anyway; the flag also keeps a replace called by a listener during
    // the replay out of the history.
    m_recording = false;
    // Goes backwards because each edit's positions belong to the text as the earlier edits of the
    // group left it.
    for (auto it = g.edits.rbegin(); it != g.edits.rend(); ++it)
        rawReplace(it->from, endOfInserted(it->from, insertedText(g, *it)), removedText(g, *it));
    m_recording = true;
    if (caret)
        *caret = g.caretBefore;
    m_redo.push_back(std::move(g));
    return true;
}

bool TextModel::redo(TextPos* caret)
{
    if (m_redo.empty())
        return false;
    Group g = std::move(m_redo.back());
    m_redo.pop_back();
    m_typingRun = false;
    m_recording = false;
    TextPos end;
    // Goes forwards, as the edits were first made, and leaves the caret after the last one.
    for (const Edit& e : g.edits)
        end = rawReplace(e.from, endOfInserted(e.from, removedText(g, e)), insertedText(g, e));
    m_recording = true;
    if (caret)
        *caret = end;
    m_undo.push_back(std::move(g));
    return true;
}

// Clears the three together, since edits hold indexes and offsets into the other two. The depth,
// caret and typing flag stay, so the group remains open.
void TextModel::dropOpenGroupEdits()
{
    m_openGroup.edits.clear();
    m_openGroup.texts.clear();
    m_openGroup.bytes.clear();
}

// Does not touch an open group; callers that make its edits stale also call dropOpenGroupEdits.
void TextModel::clearUndo()
{
    m_typingRun = false;
    m_undo.clear();
    m_redo.clear();
}

void TextModel::setModified(bool on)
{
    // The callback runs only when the state changes, not for each edit.
    if (m_modified == on)
        return;
    m_modified = on;
    if (onModifiedChanged)
        onModifiedChanged(on);
}

void TextModel::setMark(int n, int line)
{
    if (n < 0 || n >= kMarkCount)
        return;
    // The line is brought into the text, so a set mark names an existing line.
    m_marks[static_cast<std::size_t>(n)] = std::clamp(line, 0, lineCount() - 1);
}

void TextModel::clearMark(int n)
{
    if (n >= 0 && n < kMarkCount)
        m_marks[static_cast<std::size_t>(n)] = -1;
}

int TextModel::markLine(int n) const
{
    if (n < 0 || n >= kMarkCount)
        return -1;
    return m_marks[static_cast<std::size_t>(n)];
}

int TextModel::addListener(Listener l)
{
    // Ids are counted up and not reused after a removal, so an old id cannot remove a newer
    // listener.
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(l));
    return id;
}

void TextModel::removeListener(int id)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [id](const auto& p) { return p.first == id; }),
        m_listeners.end());
}

void TextModel::notify(const LineChange& c)
{
    // Calls the listeners in the order they were added. They must not add or remove listeners from
    // within the call, as that would change the list being walked.
    for (auto& l : m_listeners)
        l.second(c);
}

std::size_t TextModel::memoryUsage() const
{
    // Counts capacities rather than sizes, so spare room is included; for edited lines that is the
    // cap of each block.
    std::size_t n = m_base.capacity() + m_lines.capacity() * sizeof(LineRec) + (m_offsets.size() + 1) * sizeof(std::int64_t);
    for (const LineRec& r : m_lines)
        if (r.ref & kOwned)
            n += r.cap;
    for (const auto* groups : { &m_undo, &m_redo })
        for (const Group& g : *groups)
            n += g.edits.capacity() * sizeof(Edit) + g.texts.capacity() * sizeof(Stretch) + g.bytes.capacity();
    return n;
}

} // namespace ed
