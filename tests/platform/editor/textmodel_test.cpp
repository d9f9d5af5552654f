#include "platform/editor/textmodel.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using ed::DocOffset;
using ed::TextModel;
using ed::TextPos;

namespace {

std::vector<std::string> linesOf(const TextModel& m)
{
    std::vector<std::string> out;
    for (int i = 0; i < m.lineCount(); ++i)
        out.emplace_back(m.line(i));
    return out;
}

struct LoadCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::string saved; // the text as the model gives it back
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class TextModelLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TextModelLoad, SplitsLinesAndJoinsThemWithCrLf)
{
    const LoadCase& c = GetParam();
    TextModel m;
    m.setText(c.text);
    EXPECT_EQ(linesOf(m), c.lines);
    EXPECT_EQ(m.text().bytes(), c.saved);
    EXPECT_EQ(m.length().value, static_cast<std::int64_t>(c.saved.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextModelLoad,
    ::testing::Values(LoadCase { "empty", "", { "" }, "" },
        LoadCase { "noFinalBreak", "ab\r\ncd", { "ab", "cd" }, "ab\r\ncd" },
        LoadCase { "finalBreak", "ab\r\ncd\r\n", { "ab", "cd", "" }, "ab\r\ncd\r\n" },
        LoadCase { "mixedBreaksBecomeCrLf", "a\nb\rc\r\nd", { "a", "b", "c", "d" }, "a\r\nb\r\nc\r\nd" },
        LoadCase { "crAtEnd", "a\r", { "a", "" }, "a\r\n" },
        LoadCase { "blankLines", "\r\n\r\n", { "", "", "" }, "\r\n\r\n" },
        // 0x0A / 0x0D never occur as trail bytes, but 0x5C (backslash) does: 表 is 95 5C.
        LoadCase { "trailBytesStayInLine", "\x95\x5C\r\n\x83\x41", { "\x95\x5C", "\x83\x41" }, "\x95\x5C\r\n\x83\x41" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextModel, ReplaceAcrossLinesAndOffsets)
{
    TextModel m;
    m.setText(std::string("ab\r\n\x8A\xBF\x8E\x9A\r\nc"));
    // Offsets count CR LF as two bytes.
    EXPECT_EQ(m.offsetOf(TextPos(1, 0)).value, 4);
    EXPECT_EQ(m.offsetOf(TextPos(2, 1)).value, 11);
    EXPECT_EQ(m.posOf(DocOffset(10)), TextPos(2, 0));
    EXPECT_EQ(m.posOf(DocOffset(3)), TextPos(0, 2)); // inside a break: the line end
    EXPECT_EQ(m.posOf(DocOffset(999)), TextPos(2, 1));

    const TextPos end = m.replace(TextPos(0, 1), TextPos(1, 2), "X\r\nY\nZ");
    EXPECT_EQ(end, TextPos(2, 1));
    EXPECT_EQ(m.text().bytes(), std::string("aX\r\nY\r\nZ\x8E\x9A\r\nc"));
    EXPECT_EQ(m.offsetOf(TextPos(3, 0)).value, 12);
    EXPECT_EQ(m.posOf(DocOffset(12)), TextPos(3, 0));

    // An edit inside one line keeps the offsets of the lines after it right.
    m.replace(TextPos(1, 0), TextPos(1, 1), "long");
    EXPECT_EQ(m.offsetOf(TextPos(3, 0)).value, 15);
    EXPECT_EQ(m.textRange(TextPos(1, 2), TextPos(3, 1)).bytes(), std::string("ng\r\nZ\x8E\x9A\r\nc"));
}

TEST(TextModel, UndoRedoRestoresTextAndCaret)
{
    TextModel m;
    m.setText(std::string("one\r\ntwo"));
    m.setModified(false);
    m.replace(TextPos(0, 3), TextPos(0, 3), "!");
    m.beginUndoGroup(TextPos(1, 0));
    m.replace(TextPos(1, 0), TextPos(1, 3), "2");
    m.replace(TextPos(1, 1), TextPos(1, 1), "\r\nthree");
    m.endUndoGroup();
    EXPECT_TRUE(m.modified());
    EXPECT_EQ(m.text().bytes(), "one!\r\n2\r\nthree");
    EXPECT_EQ(m.undoGroupCount(), 2);

    TextPos caret;
    ASSERT_TRUE(m.undo(&caret)); // the group goes back whole
    EXPECT_EQ(m.text().bytes(), "one!\r\ntwo");
    EXPECT_EQ(caret, TextPos(1, 0));
    EXPECT_TRUE(m.canRedo());
    ASSERT_TRUE(m.undo(&caret));
    EXPECT_EQ(m.text().bytes(), "one\r\ntwo");
    EXPECT_FALSE(m.canUndo());
    ASSERT_TRUE(m.redo(&caret));
    ASSERT_TRUE(m.redo(&caret));
    EXPECT_EQ(m.text().bytes(), "one!\r\n2\r\nthree");
    EXPECT_EQ(caret, TextPos(2, 5));
    // A new edit drops what could be redone.
    m.undo();
    m.replace(TextPos(0, 0), TextPos(0, 0), "#");
    EXPECT_FALSE(m.canRedo());
}

// What an undo step takes back may lie in the loaded text (an unedited line),
// in an edited line, or across lines; a typed run gathers several groups into
// one step. Each undo and redo must give the exact bytes of its state.
TEST(TextModel, GroupsAndTypedRunsOverLoadedAndEditedLinesUndoToTheExactBytes)
{
    const std::string loaded = "cat \x95\x5C cat\r\n\r\ncat\r\nno hit\r\ncat";
    TextModel m;
    m.setText(loaded);
    std::vector<std::string> states { m.text().bytes() };

    // One group over the loaded lines, as a replace-all makes it: every hit
    // replaced by the same text, the last by a longer one.
    m.beginUndoGroup(TextPos(0, 0));
    m.replace(TextPos(0, 0), TextPos(0, 3), "dog");
    m.replace(TextPos(0, 7), TextPos(0, 10), "dog");
    m.replace(TextPos(2, 0), TextPos(2, 3), "dog");
    m.replace(TextPos(4, 0), TextPos(4, 3), "\x8C\xA2\x8C\xA2!");
    m.endUndoGroup();
    states.push_back(m.text().bytes());
    EXPECT_EQ(states.back(), "dog \x95\x5C dog\r\n\r\ndog\r\nno hit\r\n\x8C\xA2\x8C\xA2!");

    // A typed run: it overwrites bytes of edited lines, joins two lines,
    // breaks one and grows another key by key.
    const auto typed = [&m](TextPos from, TextPos to, const std::string& text) {
        m.beginUndoGroup(from, true);
        m.replace(from, to, text);
        m.endUndoGroup();
    };
    typed(TextPos(0, 1), TextPos(0, 2), "i");
    typed(TextPos(1, 0), TextPos(2, 1), "D");
    typed(TextPos(2, 2), TextPos(2, 3), "\r\n");
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
        typed(m.endPos(), m.endPos(), std::string(1, c));
    states.push_back(m.text().bytes());
    EXPECT_EQ(m.undoGroupCount(), 2);
    EXPECT_EQ(states.back(),
        "dig \x95\x5C dog\r\nDog\r\nno\r\nhit\r\n\x8C\xA2\x8C\xA2!abcdefghijklmnopqrstuvwxyz0123456789");

    for (int k = 2; k > 0; --k) {
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(m.text().bytes(), states[static_cast<std::size_t>(k - 1)]) << "undo to state " << k - 1;
    }
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(m.redo());
        EXPECT_EQ(m.text().bytes(), states[static_cast<std::size_t>(k)]) << "redo to state " << k;
    }
    // Edits after a redo, then back to the loaded bytes.
    m.replace(TextPos(0, 0), TextPos(2, 0), "");
    while (m.undo()) {
    }
    EXPECT_EQ(m.text().bytes(), loaded);
}

TEST(TextModel, UndoKeepsOnlyTheNewestGroupsUpToTheLimit)
{
    TextModel m;
    m.setUndoLimit(3);
    for (char c : std::string("abcde"))
        m.replace(m.endPos(), m.endPos(), std::string(1, c));
    EXPECT_EQ(m.undoGroupCount(), 3);
    while (m.undo()) {
    }
    EXPECT_EQ(m.text().bytes(), "ab"); // the two oldest edits can no longer be undone
    m.setUndoLimit(0);                 // no undo at all
    m.replace(m.endPos(), m.endPos(), "x");
    EXPECT_FALSE(m.canUndo());
}

TEST(TextModel, MarksMoveWithTheirLines)
{
    TextModel m;
    m.setText(std::string("0\r\n1\r\n2\r\n3\r\n4"));
    m.setMark(1, 3);
    m.setMark(2, 1);
    m.setMark(3, 2);
    m.replace(TextPos(0, 0), TextPos(0, 0), "new\r\n"); // a line inserted above
    EXPECT_EQ(m.markLine(1), 4);
    EXPECT_EQ(m.markLine(2), 2);
    m.replace(TextPos(2, 1), TextPos(3, 1), {}); // lines 2 and 3 joined
    EXPECT_EQ(m.markLine(2), 2);
    EXPECT_EQ(m.markLine(3), 2); // a mark on the joined line stays on the result
    EXPECT_EQ(m.markLine(1), 3);
    m.clearMark(1);
    EXPECT_EQ(m.markLine(1), -1);
    EXPECT_EQ(m.markLine(11), -1); // out of range
}

TEST(TextModel, NotifiesChangedLines)
{
    TextModel m;
    m.setText(std::string("a\r\nb\r\nc"));
    std::vector<ed::LineChange> seen;
    m.addListener([&](const ed::LineChange& c) { seen.push_back(c); });
    m.replace(TextPos(1, 0), TextPos(2, 1), "x\r\ny\r\nz");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[0].removed, 2);
    EXPECT_EQ(seen[0].inserted, 3);
}

TEST(TextModel, MemoryStaysCloseToTheTextSize)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "\x82\xA0\x82\xA2\x82\xA4 line of some length with ascii text, as long as an average line of markup " + std::to_string(i) + "\r\n";
    const std::size_t size = text.size();
    TextModel m;
    m.setText(std::move(text));
    m.length(); // builds the offsets
    EXPECT_LE(m.memoryUsage(), size * 3 / 2);
}

} // namespace

namespace {

// Random edits against a plain string holding the same text: the model, its
// offsets and undo/redo must agree with it after every step.
TEST(TextModelRandomEdits, AgreeWithAPlainString)
{
    std::uint32_t seed = 7;
    auto rnd = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const std::string pieces[] = { "a", "bc", "\r\n", "\n", "\r", "\x8A\xBF", "\x95\x5C", "  ", "\r\n\r\n", "" };
    TextModel m;
    m.setUndoLimit(1000);
    std::string ref = "start\r\nof the\r\ntext";
    m.setText(ref);
    std::vector<std::string> history { ref };
    auto normalise = [](std::string s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                out += "\r\n";
                ++i;
            } else if (s[i] == '\r' || s[i] == '\n')
                out += "\r\n";
            else
                out += s[i];
        }
        return out;
    };
    for (int step = 0; step < 400; ++step) {
        // Offsets at line boundaries or inside lines (never inside a CR LF).
        auto pick = [&]() {
            const TextPos p(static_cast<int>(rnd(static_cast<std::uint32_t>(m.lineCount()))), 0);
            return TextPos(p.line, static_cast<int>(rnd(static_cast<std::uint32_t>(m.lineLength(p.line) + 1))));
        };
        TextPos a = pick(), b = pick();
        if (b < a)
            std::swap(a, b);
        const std::string ins = pieces[rnd(10)] + pieces[rnd(10)];
        const auto oa = static_cast<std::size_t>(m.offsetOf(a).value), ob = static_cast<std::size_t>(m.offsetOf(b).value);
        ref = ref.substr(0, oa) + normalise(ins) + ref.substr(ob);
        const TextPos end = m.replace(a, b, ins);
        ASSERT_EQ(m.text().bytes(), ref) << "step " << step;
        ASSERT_EQ(m.offsetOf(end).value, static_cast<std::int64_t>(oa + normalise(ins).size()));
        ASSERT_EQ(m.length().value, static_cast<std::int64_t>(ref.size()));
        const TextPos q = pick();
        ASSERT_EQ(m.posOf(m.offsetOf(q)), q);
        if (!(a == b && ins.empty()))
            history.push_back(ref);
    }
    for (std::size_t k = history.size() - 1; k > 0; --k) {
        ASSERT_TRUE(m.undo());
        ASSERT_EQ(m.text().bytes(), history[k - 1]);
    }
    EXPECT_FALSE(m.canUndo());
    while (m.redo()) {
    }
    EXPECT_EQ(m.text().bytes(), history.back());
}

} // namespace

namespace {

// The model against a plain string and a plain undo history, over a text
// loaded as a file is (the buffer moved in, breaks of all three kinds, double
// bytes): single edits, groups as a replace-all and a box edit make them,
// typed runs, nested groups, undo, redo, edits after undo, a small and a
// changing undo limit, a new text loaded into the same model. After every
// step the bytes, the line count and what can be undone must agree; undoing
// everything must give the bytes the history starts from. The number of seeds
// comes from QC_TEXTMODEL_SEEDS (a few by default).
class ModelAgainstPlainHistory {
public:
    explicit ModelAgainstPlainHistory(std::uint32_t seed) : m_seed(seed) {}

    std::uint32_t rnd(std::uint32_t n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return (m_seed >> 8) % n;
    }

    static std::string normalise(std::string_view s)
    {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                out += "\r\n";
                ++i;
            } else if (s[i] == '\r' || s[i] == '\n') {
                out += "\r\n";
            } else {
                out += s[i];
            }
        }
        return out;
    }

    std::string piece()
    {
        static const char* const pieces[] = { "a", "bc", "cat", "\r\n", "\n", "\r", "\x8A\xBF", "\x95\x5C", "\x83\x41\x83\x5C",
            "  ", "\r\n\r\n", "", "\t<p>", "x\ry\nz" };
        return pieces[rnd(sizeof pieces / sizeof pieces[0])];
    }

    // A file's bytes: lines of pieces, each ended by CR LF, LF or CR, the
    // last one sometimes without a break.
    std::string fileBytes()
    {
        std::string s;
        const std::uint32_t lines = rnd(40);
        static const char* const breaks[] = { "\r\n", "\n", "\r" };
        for (std::uint32_t i = 0; i < lines; ++i) {
            for (std::uint32_t k = rnd(6); k > 0; --k) {
                const std::string p = piece();
                if (p.find_first_of("\r\n") == std::string::npos)
                    s += p;
            }
            if (i + 1 < lines || rnd(2))
                s += breaks[rnd(3)];
        }
        return s;
    }

    void load()
    {
        std::string bytes = fileBytes();
        m_ref = normalise(bytes);
        m_loaded = m_ref;
        m.setText(std::move(bytes));
        m_undo.clear();
        m_redo.clear();
        m_typingRun = false;
        m_trimmed = false;
        // A group open meanwhile goes on over the new text.
        m_groupBefore = m_ref;
        m_groupEdits = 0;
    }

    TextPos pick()
    {
        const int line = static_cast<int>(rnd(static_cast<std::uint32_t>(m.lineCount())));
        return TextPos(line, static_cast<int>(rnd(static_cast<std::uint32_t>(m.lineLength(line) + 1))));
    }

    // Mostly inside one line (the loaded buffer's records), sometimes across lines.
    std::pair<TextPos, TextPos> range()
    {
        TextPos a = pick();
        TextPos b = a;
        if (rnd(4) == 0)
            b = pick();
        else
            b.byte = static_cast<int>(rnd(static_cast<std::uint32_t>(m.lineLength(a.line) + 1)));
        if (b < a)
            std::swap(a, b);
        return { a, b };
    }

    void pushGroup(const std::string& before)
    {
        m_typingRun = false;
        if (m_limit <= 0) {
            m_trimmed = true;
            return;
        }
        m_undo.push_back(before);
        while (static_cast<int>(m_undo.size()) > m_limit) {
            m_undo.erase(m_undo.begin());
            m_trimmed = true;
        }
    }

    // One replace, as the reference sees it; false if it was no edit at all.
    bool replace(TextPos a, TextPos b, const std::string& ins)
    {
        const auto oa = static_cast<std::size_t>(m.offsetOf(a).value), ob = static_cast<std::size_t>(m.offsetOf(b).value);
        const std::string before = m_ref;
        m_ref = m_ref.substr(0, oa) + normalise(ins) + m_ref.substr(ob);
        const TextPos end = m.replace(a, b, ins);
        EXPECT_EQ(m.offsetOf(end).value, static_cast<std::int64_t>(oa + normalise(ins).size()));
        if (a == b && ins.empty())
            return false;
        m_redo.clear();
        if (m_depth == 0)
            pushGroup(before);
        return true;
    }

    void begin(bool typing)
    {
        if (m_depth++ == 0) {
            m_groupBefore = m_ref;
            m_groupTyping = typing;
            m_groupEdits = 0;
        }
        m.beginUndoGroup(TextPos(-1, -1), typing);
    }

    void end()
    {
        m.endUndoGroup();
        if (--m_depth > 0 || m_groupEdits == 0)
            return;
        if (!(m_groupTyping && m_typingRun && !m_undo.empty()))
            pushGroup(m_groupBefore);
        m_typingRun = m_groupTyping && !m_undo.empty();
    }

    void groupedReplace(TextPos a, TextPos b, const std::string& ins)
    {
        if (replace(a, b, ins))
            ++m_groupEdits;
    }

    // An undo or a redo: the text moves from one stack of the history to the other.
    void takeBack(bool redo)
    {
        std::vector<std::string>& from = redo ? m_redo : m_undo;
        std::vector<std::string>& to = redo ? m_undo : m_redo;
        ASSERT_EQ(redo ? m.redo() : m.undo(), !from.empty());
        if (from.empty())
            return;
        to.push_back(m_ref);
        m_ref = from.back();
        from.pop_back();
        m_typingRun = false;
    }
    void undo() { takeBack(false); }
    void redo() { takeBack(true); }

    void setLimit(int n)
    {
        m_limit = n;
        m.setUndoLimit(n);
        if (n <= 0) {
            m_trimmed = m_trimmed || !m_undo.empty();
            m_undo.clear();
            m_redo.clear();
        }
        while (n > 0 && static_cast<int>(m_undo.size()) > n) {
            m_undo.erase(m_undo.begin());
            m_trimmed = true;
        }
    }

    void check(const std::string& what)
    {
        ASSERT_EQ(m.text().bytes(), m_ref) << what;
        std::size_t breaks = 0;
        for (std::size_t at = m_ref.find("\r\n"); at != std::string::npos; at = m_ref.find("\r\n", at + 2))
            ++breaks;
        ASSERT_EQ(m.lineCount(), static_cast<int>(breaks + 1)) << what;
        ASSERT_EQ(m.length().value, static_cast<std::int64_t>(m_ref.size())) << what;
        ASSERT_EQ(m.undoGroupCount(), static_cast<int>(m_undo.size())) << what;
        ASSERT_EQ(m.canRedo(), !m_redo.empty()) << what;
        for (int n = 0; n < TextModel::kMarkCount; ++n)
            ASSERT_LT(m.markLine(n), m.lineCount()) << what;
    }

    // Every step undone and redone again, each state checked on the way.
    void roundTrip(const std::string& what)
    {
        const std::size_t n = m_undo.size();
        for (std::size_t k = 0; k < n; ++k) {
            undo();
            check(what + " undo " + std::to_string(k));
        }
        if (!m_trimmed) {
            ASSERT_EQ(m.text().bytes(), m_loaded) << what << ": undoing everything gives the loaded text";
        }
        for (std::size_t k = 0; k < n; ++k) {
            redo();
            check(what + " redo " + std::to_string(k));
        }
    }

    void step(int i)
    {
        const std::string what = "step " + std::to_string(i);
        switch (rnd(20)) {
        case 0:
        case 1:
        case 2:
        case 3: { // one edit
            const auto [a, b] = range();
            replace(a, b, piece() + piece());
            break;
        }
        case 4:
        case 5: { // a replace-all: hits in text order, mostly the same text
            begin(false);
            const std::string ins = piece();
            TextPos at = pick();
            for (std::uint32_t k = rnd(12); k > 0; --k) {
                const int len = m.lineLength(at.line);
                const TextPos to(at.line, std::min(len, at.byte + static_cast<int>(rnd(4))));
                const TextPos end = m.endPos();
                groupedReplace(at, to, rnd(5) ? ins : piece());
                if (rnd(40) == 0) {
                    load();
                    at = pick();
                    continue;
                }
                // On to a later point of the text, when there is one.
                const TextPos next = pick();
                at = next < end ? next : m.endPos();
            }
            end();
            break;
        }
        case 6: { // a box edit: the same columns of consecutive lines
            begin(false);
            const int first = static_cast<int>(rnd(static_cast<std::uint32_t>(m.lineCount())));
            const int col = static_cast<int>(rnd(6)), width = static_cast<int>(rnd(4));
            const std::string ins = rnd(2) ? std::string() : std::string("\x81\x40");
            for (int l = first; l < std::min(m.lineCount(), first + 1 + static_cast<int>(rnd(6))); ++l) {
                const int len = m.lineLength(l);
                groupedReplace(TextPos(l, std::min(col, len)), TextPos(l, std::min(col + width, len)), ins);
            }
            end();
            break;
        }
        case 7:
        case 8:
        case 9: { // typing: a key, a back space, an overwrite, a line break
            static const char* const keys[] = { "k", "\x82\xA0", "\r\n", "" };
            const std::string key = keys[rnd(4)];
            TextPos a = rnd(3) ? m_typed : pick();
            a = m.clamp(a);
            TextPos b = a;
            if (key.empty() || rnd(4) == 0)
                b = m.clamp(TextPos(a.line, a.byte + 1 + static_cast<int>(rnd(2))));
            const bool typing = key.find_first_of("\r\n") == std::string::npos;
            begin(typing);
            if (rnd(4) == 0) { // the input of several keys as one unit
                begin(true);
                groupedReplace(a, b, key);
                end();
                groupedReplace(m.clamp(a), m.clamp(a), "z");
            } else {
                groupedReplace(a, b, key);
            }
            end();
            m_typed = m.clamp(TextPos(a.line, a.byte + static_cast<int>(key.size())));
            break;
        }
        case 10:
            m.closeTypingRun();
            m_typingRun = false;
            break;
        case 11:
        case 12:
        case 13:
            undo();
            break;
        case 14:
        case 15:
            redo();
            break;
        case 16:
            if (rnd(4) == 0)
                setLimit(static_cast<int>(rnd(8)));
            else
                m.setMark(static_cast<int>(rnd(TextModel::kMarkCount)), pick().line);
            break;
        case 17:
            if (rnd(10) == 0) {
                load();
                ASSERT_FALSE(m.canUndo());
            } else {
                roundTrip(what);
            }
            break;
        default: { // an edit that empties or fills many lines at once
            const TextPos a = pick(), b = pick();
            replace(std::min(a, b), std::max(a, b), rnd(2) ? std::string() : piece() + "\r\n" + piece());
            break;
        }
        }
        check(what);
    }

    void run(int steps)
    {
        setLimit(3 + static_cast<int>(rnd(6)));
        load();
        check("loaded");
        for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i)
            step(i);
        if (!::testing::Test::HasFatalFailure())
            roundTrip("end");
    }

private:
    std::uint32_t m_seed;
    TextModel m;
    std::string m_ref, m_loaded, m_groupBefore;
    std::vector<std::string> m_undo, m_redo; // the texts before each group, oldest first; the texts to redo
    int m_limit = 64;
    int m_depth = 0;
    int m_groupEdits = 0;
    bool m_groupTyping = false;
    bool m_typingRun = false;
    bool m_trimmed = false;
    TextPos m_typed;
};

struct SeedCase {
    const char* name;
    std::uint32_t firstSeed;
    int seeds; // 0: QC_TEXTMODEL_SEEDS, or a few
    int steps;
};
void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class TextModelSeeds : public ::testing::TestWithParam<SeedCase> {};

TEST_P(TextModelSeeds, LoadedTextGroupsTypingUndoAndRedoAgreeWithAPlainHistory)
{
    const SeedCase& c = GetParam();
    int seeds = c.seeds;
    if (seeds == 0) {
        const char* env = std::getenv("QC_TEXTMODEL_SEEDS");
        seeds = env ? std::max(1, std::atoi(env)) : 16;
    }
    for (int k = 0; k < seeds && !HasFatalFailure(); ++k) {
        const std::uint32_t seed = c.firstSeed + static_cast<std::uint32_t>(k);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ModelAgainstPlainHistory(seed).run(c.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, TextModelSeeds,
    ::testing::Values(
        // A new text loaded while a replace-all's group was open: undoing the
        // group put the old text's edits onto the new one.
        SeedCase { "newTextWhileAGroupIsOpen", 1, 1, 90 },
        SeedCase { "manySeeds", 1, 0, 400 }),
    [](const auto& info) { return std::string(info.param.name); });

// The same with a new text shorter than the old one: what the open group took
// down from the old buffer lies past the end of the new one.
TEST(TextModel, ANewTextWhileAGroupIsOpenLeavesOnlyTheEditsMadeAfterIt)
{
    TextModel m;
    m.setText(std::string(4000, 'a') + "\r\n" + std::string(4000, 'b'));
    m.beginUndoGroup(TextPos(0, 0));
    m.replace(TextPos(0, 10), TextPos(0, 3000), "x");
    m.replace(TextPos(1, 0), TextPos(1, 2000), "y");
    m.setText(std::string("short\nnew text"));
    EXPECT_FALSE(m.canUndo());
    m.replace(TextPos(1, 0), TextPos(1, 3), "NEW");
    m.endUndoGroup();
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.text().bytes(), "short\r\nnew text");
    EXPECT_FALSE(m.canUndo());
}

} // namespace
