#include "platform/editor/textmodel.h"

#include <algorithm>
#include <cstring>

namespace ed {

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
    m_lines.push_back(LineRec { 0, 0 });
}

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
    setText(std::string(text));
}

void TextModel::setText(std::string&& text)
{
    const bool wasEmpty = length().value == 0;
    const int oldCount = lineCount();
    m_base = std::move(text);
    if (m_base.capacity() > m_base.size() + m_base.size() / 8 + 64)
        m_base.shrink_to_fit();
    m_owned.clear();
    m_freeOwned.clear();
    std::vector<LineRec> lines;
    lines.reserve(m_base.size() / 32 + 1);
    splitInto(m_base, lines, 0);
    lines.shrink_to_fit();
    m_lines = std::move(lines);
    m_offsets.invalidate();
    m_marks.fill(-1);
    clearUndo();
    notify(LineChange { 0, oldCount, lineCount() });
    if (!(wasEmpty && m_base.empty()))
        setModified(true);
}

std::string_view TextModel::line(int i) const
{
    const LineRec& r = m_lines[static_cast<std::size_t>(i)];
    if (r.ref & kOwned)
        return m_owned[r.ref & ~kOwned];
    return std::string_view(m_base.data() + r.ref, r.len);
}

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
    m_offsets.rebuild(m_lines.size(), [this](std::size_t i) { return static_cast<std::int64_t>(m_lines[i].len) + 2; });
}

DocOffset TextModel::length() const
{
    ensureOffsets();
    return DocOffset(m_offsets.prefix(m_lines.size()) - 2);
}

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
    if (from.line == to.line) {
        out.assign(line(from.line).substr(static_cast<std::size_t>(from.byte), static_cast<std::size_t>(to.byte - from.byte)));
        return SjisString(std::move(out));
    }
    out.append(line(from.line).substr(static_cast<std::size_t>(from.byte)));
    for (int i = from.line + 1; i <= to.line; ++i) {
        out.append("\r\n", 2);
        if (i == to.line)
            out.append(line(i).substr(0, static_cast<std::size_t>(to.byte)));
        else
            out.append(line(i));
    }
    return SjisString(std::move(out));
}

TextModel::LineRec TextModel::makeOwned(std::string_view s)
{
    std::uint32_t idx;
    if (!m_freeOwned.empty()) {
        idx = m_freeOwned.back();
        m_freeOwned.pop_back();
        m_owned[idx].assign(s);
    } else {
        idx = static_cast<std::uint32_t>(m_owned.size());
        m_owned.emplace_back(s);
    }
    return LineRec { kOwned | idx, static_cast<std::uint32_t>(s.size()) };
}

void TextModel::freeLine(const LineRec& r)
{
    if (r.ref & kOwned) {
        const auto idx = static_cast<std::uint32_t>(r.ref & ~kOwned);
        std::string().swap(m_owned[idx]);
        m_freeOwned.push_back(idx);
    }
}

void TextModel::setLineText(std::size_t i, std::string_view s)
{
    LineRec& r = m_lines[i];
    if (r.ref & kOwned) {
        m_owned[r.ref & ~kOwned].assign(s);
        r.len = static_cast<std::uint32_t>(s.size());
    } else {
        r = makeOwned(s);
    }
}

TextPos TextModel::rawReplace(TextPos from, TextPos to, std::string_view text, std::string* removed, std::string* inserted)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    if (removed)
        *removed = textRange(from, to).bytes();

    const std::vector<std::string_view> parts = SplitLines(text);
    if (inserted) {
        inserted->clear();
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (k)
                inserted->append("\r\n", 2);
            inserted->append(parts[k]);
        }
    }
    // Keep what `text` points at alive in case it refers to our own lines.
    const std::string prefix(line(from.line).substr(0, static_cast<std::size_t>(from.byte)));
    const std::string suffix(line(to.line).substr(static_cast<std::size_t>(to.byte)));

    const int oldCount = to.line - from.line + 1;
    const int newCount = static_cast<int>(parts.size());
    TextPos end;
    if (oldCount == 1 && newCount == 1) {
        std::string s;
        s.reserve(prefix.size() + parts[0].size() + suffix.size());
        s.append(prefix).append(parts[0]).append(suffix);
        const int oldLen = lineLength(from.line);
        setLineText(static_cast<std::size_t>(from.line), s);
        if (m_offsets.valid())
            m_offsets.add(static_cast<std::size_t>(from.line), static_cast<std::int64_t>(s.size()) - oldLen);
        end = TextPos(from.line, static_cast<int>(prefix.size() + parts[0].size()));
    } else {
        std::vector<std::string> newLines(static_cast<std::size_t>(newCount));
        for (int k = 0; k < newCount; ++k)
            newLines[static_cast<std::size_t>(k)] = std::string(parts[static_cast<std::size_t>(k)]);
        newLines.front().insert(0, prefix);
        end = TextPos(from.line + newCount - 1, static_cast<int>(newLines.back().size()));
        newLines.back().append(suffix);
        for (int k = from.line; k <= to.line; ++k)
            freeLine(m_lines[static_cast<std::size_t>(k)]);
        const auto first = m_lines.begin() + from.line;
        if (newCount > oldCount)
            m_lines.insert(first + oldCount, static_cast<std::size_t>(newCount - oldCount), LineRec { 0, 0 });
        else if (newCount < oldCount)
            m_lines.erase(first + newCount, first + oldCount);
        for (int k = 0; k < newCount; ++k)
            m_lines[static_cast<std::size_t>(from.line + k)] = makeOwned(newLines[static_cast<std::size_t>(k)]);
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

TextPos TextModel::replace(TextPos from, TextPos to, std::string_view text)
{
    Edit e;
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    if (from == to && text.empty())
        return from;
    const TextPos end = rawReplace(from, to, text, m_recording ? &e.removed : nullptr, m_recording ? &e.inserted : nullptr);
    if (m_recording) {
        e.from = from;
        m_redo.clear();
        if (m_groupDepth > 0) {
            m_openGroup.edits.push_back(std::move(e));
        } else {
            Group g;
            g.caretBefore = from;
            g.edits.push_back(std::move(e));
            pushGroup(std::move(g));
        }
    }
    return end;
}

void TextModel::pushGroup(Group&& g)
{
    m_typingRun = false;
    if (m_undoLimit <= 0)
        return;
    m_undo.push_back(std::move(g));
    if (static_cast<int>(m_undo.size()) > m_undoLimit)
        m_undo.erase(m_undo.begin(), m_undo.begin() + (static_cast<int>(m_undo.size()) - m_undoLimit));
}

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
        if (m_openGroup.caretBefore.line < 0)
            m_openGroup.caretBefore = m_openGroup.edits.front().from;
        const bool typing = m_openGroup.typing;
        if (typing && m_typingRun && !m_undo.empty() && m_undo.back().typing) {
            std::vector<Edit>& run = m_undo.back().edits;
            run.insert(run.end(), std::make_move_iterator(m_openGroup.edits.begin()),
                       std::make_move_iterator(m_openGroup.edits.end()));
        } else {
            pushGroup(std::move(m_openGroup));
        }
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
    m_recording = false;
    for (auto it = g.edits.rbegin(); it != g.edits.rend(); ++it)
        rawReplace(it->from, endOfInserted(it->from, it->inserted), it->removed, nullptr, nullptr);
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
    for (const Edit& e : g.edits)
        end = rawReplace(e.from, endOfInserted(e.from, e.removed), e.inserted, nullptr, nullptr);
    m_recording = true;
    if (caret)
        *caret = end;
    m_undo.push_back(std::move(g));
    return true;
}

void TextModel::clearUndo()
{
    m_typingRun = false;
    m_undo.clear();
    m_redo.clear();
}

void TextModel::setModified(bool on)
{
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
    for (auto& l : m_listeners)
        l.second(c);
}

std::size_t TextModel::memoryUsage() const
{
    std::size_t n = m_base.capacity() + m_lines.capacity() * sizeof(LineRec) + m_owned.capacity() * sizeof(std::string)
        + m_freeOwned.capacity() * sizeof(std::uint32_t) + (m_offsets.size() + 1) * sizeof(std::int64_t);
    for (const auto& s : m_owned)
        n += s.capacity() > 15 ? s.capacity() + 1 : 0;
    for (const auto& g : m_undo)
        for (const auto& e : g.edits)
            n += sizeof(Edit) + e.removed.capacity() + e.inserted.capacity();
    return n;
}

} // namespace ed
