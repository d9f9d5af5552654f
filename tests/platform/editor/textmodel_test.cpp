#include "platform/editor/textmodel.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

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
