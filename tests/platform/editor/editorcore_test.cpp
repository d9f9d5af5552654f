/*
 * Drives the editor core without a window: a test loads text, puts the caret or a selection
 * somewhere, sends keys, typed characters or pasted text, and compares the resulting bytes, caret
 * and selection. Text is held as CP932, so a TextPos counts bytes in a line, while a RowCol counts
 * display cells in a row. The CoreTest fixture supplies a fresh core and catches its beeps and
 * refusals; the parameterised suites build their own core for each case. The last test goes round
 * the fixture to reach the default beep.
 */
#include "platform/editor/editorcore.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using ed::EditorCore;
using ed::RowCol;
using ed::TextPos;

namespace {

// Turns a readable UTF-16 literal into the CP932 bytes that the core stores, so expected texts can
// be compared byte for byte.
std::string sj(const char16_t* s) { return Sjis(QStringView(s)).bytes(); }

// A global, because the beep hook is a plain function pointer and can't carry the fixture with it.
// SetUp sets it back to 0, so a count covers one test.
int g_beeps = 0;
void countBeep() { ++g_beeps; }

class CoreTest : public ::testing::Test {
protected:
    EditorCore core;
    // The last text handed to onInputRefused. A later refusal overwrites an earlier one.
    QString refused;
    void SetUp() override
    {
        g_beeps = 0;
        ed::SetBeepFunction(&countBeep);
        core.onInputRefused = [this](const QString& t) { refused = t; };
    }
    // The hook outlives the fixture's core, so it is taken out again; otherwise later tests would
    // go on counting here instead of using the default beep.
    void TearDown() override { ed::SetBeepFunction(nullptr); }
    void load(const std::u16string& text) { core.setText(sj(text.c_str())); }
    std::string text() const { return core.text().bytes(); }
    // Sends the text through inputChar one character at a time, as a keyboard would.
    // SjisCharLength gives the step, so both bytes of 漢 arrive in one call and a lone lead byte is
    // not typed.
    void type(const std::string& s)
    {
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t n = SjisCharLength(s, i);
            core.inputChar(std::string_view(s).substr(i, n));
            i += n;
        }
    }
};

TEST_F(CoreTest, InputMethodCommitIsEncodedOrRefusedWhole)
{
    load(u"ab");
    core.setCaretPos(TextPos(0, 1));
    EXPECT_TRUE(core.inputText(u"漢字"));
    // The literal is split before "b" because b is a hex digit: unsplit, \x9Ab would be read as
    // one escape. 漢 is 8A BF and 字 is 8E 9A, so the caret moves from byte 1 to byte 5.
    EXPECT_EQ(text(), std::string("a\x8A\xBF\x8E\x9A" "b"));
    EXPECT_EQ(core.caretPos(), TextPos(0, 5));
    EXPECT_EQ(g_beeps, 0);

    // CP932 has no code for €. Each refused call beeps once and leaves the text alone, and the
    // callback gets the whole input, with the x and y that could have been encoded.
    EXPECT_FALSE(core.inputText(u"€"));
    EXPECT_FALSE(core.inputText(u"x€y")); // nothing of it is typed
    EXPECT_EQ(text(), std::string("a\x8A\xBF\x8E\x9A" "b"));
    EXPECT_EQ(g_beeps, 2);
    EXPECT_EQ(refused, QString::fromUtf16(u"x€y"));
    // One undo step takes the whole commit back.
    EXPECT_TRUE(core.undo());
    EXPECT_EQ(text(), "ab");
}

// Committed or replayed text with CR LF types one line break, not two.
TEST_F(CoreTest, CrLfInTypedTextIsOneLineBreak)
{
    load(u"");
    // The input mixes CR LF with a lone LF; both are stored as CR LF. A single undo must take back
    // the whole text, breaks included.
    EXPECT_TRUE(core.inputText(u"<p>\r\n漢字\n</p>"));
    EXPECT_EQ(text(), sj(u"<p>\r\n漢字\r\n</p>"));
    EXPECT_TRUE(core.undo());
    EXPECT_EQ(text(), "");
}

TEST_F(CoreTest, CaretNeverStandsInsideADoubleByteCharacter)
{
    // With tab stops four cells apart, a is cell 0, the tab fills cells 1 to 3, 漢 cells 4 and 5,
    // and b cell 6. A column inside a character falls back to that character's first cell, and the
    // row ends at 7. In bytes 漢 starts at 2, which is what caretPos reports.
    load(u"a\t漢b");
    core.setCaret(RowCol(0, 5)); // the right half of 漢
    EXPECT_EQ(core.caret(), RowCol(0, 4));
    core.setCaret(RowCol(0, 2)); // inside the tab
    EXPECT_EQ(core.caret(), RowCol(0, 1));
    core.keyDown(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(core.caret(), RowCol(0, 4));
    core.keyDown(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(core.caret(), RowCol(0, 6));
    core.keyDown(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(core.caretPos(), TextPos(0, 2));
    core.setCaret(RowCol(0, 40)); // without the free caret: the end of the row
    EXPECT_EQ(core.caret(), RowCol(0, 7));
}

// Offsets and lengths from outside (scripts, find, line replacement) may point
// at a trail byte: the caret and the selection ends go to the character's start.
TEST_F(CoreTest, PositionsFromOutsideKeepToCharacterStarts)
{
    // 漢 takes bytes 0 and 1, 字 bytes 2 and 3. Offset 3 therefore goes back to 2, and a length of 3
    // from the start selects two bytes, 漢 alone.
    load(u"漢字ab");
    core.setSelStart(ed::DocOffset(3));
    EXPECT_EQ(core.caretPos(), TextPos(0, 2));
    core.setSelStart(ed::DocOffset(0));
    core.setSelLength(3);
    EXPECT_EQ(core.selectedText().bytes(), sj(u"漢"));
    core.setCaretPos(TextPos(0, 1));
    EXPECT_EQ(core.caretPos(), TextPos(0, 0));
    core.setSelection(TextPos(0, 1), TextPos(0, 3));
    EXPECT_EQ(core.selectedText().bytes(), sj(u"漢"));
    // The caret's line replaced under it: byte 4 is now the trail of 字.
    core.setCaretPos(TextPos(0, 4));
    // The edit goes to the model directly, not through a caret command, so the core has to correct
    // its own caret. In the new line 漢 is at bytes 1 and 2 and 字 at 3 and 4, so 4 becomes 3 and
    // the x lands between the two.
    core.model().replace(TextPos(0, 0), TextPos(0, 6), sj(u"a漢字b"));
    EXPECT_EQ(core.caretPos(), TextPos(0, 3));
    type("x");
    EXPECT_EQ(text(), sj(u"a漢x字b"));
}

TEST_F(CoreTest, FreeCaretPadsWithBlanksWhenTyping)
{
    load(u"ab\r\nc");
    core.setFreeCaret(true);
    core.setCaret(RowCol(0, 5));
    EXPECT_EQ(core.caret(), RowCol(0, 5));
    // Moving down keeps column 5 although this row has one character. The blanks come with the
    // typing: four of them fill cells 1 to 4 before x. The first row, where the caret merely
    // stood, gets none.
    core.keyDown(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(core.caret(), RowCol(1, 5));
    type("x");
    EXPECT_EQ(text(), "ab\r\nc    x");
    EXPECT_EQ(core.caret(), RowCol(1, 6));
}

TEST_F(CoreTest, InTabLetsTheCaretStandInsideATab)
{
    load(u"\tx");
    TEditorProp p = core.prop();
    // The tab covers cells 0 to 3. With this option Right moves one cell, not over the whole tab,
    // and column 3 is accepted as it is.
    p.Caret.InTab = true;
    core.setProp(p);
    core.keyDown(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(core.caret(), RowCol(0, 1));
    core.setCaret(RowCol(0, 3));
    EXPECT_EQ(core.caret(), RowCol(0, 3));
}

TEST_F(CoreTest, BoxSelectionCopiesColumnsRowByRow)
{
    load(u"abcdef\r\n漢字かな\r\nxy");
    core.setSelectionMode(smBox);
    core.setFreeCaret(true); // box selection runs with the free caret
    core.setCaret(RowCol(0, 1));
    // Passing true extends the selection from the earlier caret. The box covers rows 0 to 2 and
    // columns 1 up to, but not including, 4.
    core.setCaret(RowCol(2, 4), true);
    bool box = false;
    // Characters that start inside columns 1..3: 字 starts at 2, 漢 at 0 does not.
    EXPECT_EQ(core.copyText(&box).bytes(), "bcd\r\n" + sj(u"字") + "\r\ny\r\n");
    EXPECT_TRUE(box);
    core.deleteSelection();
    EXPECT_EQ(text(), "aef\r\n" + sj(u"漢かな") + "\r\nx");
}

TEST_F(CoreTest, BoxPastePutsLinesUnderEachOtherPaddingShortRows)
{
    load(u"abcd\r\ne\r\nfgh");
    core.setCaret(RowCol(0, 2));
    // The break after 78 ends the fourth row and does not start a fifth. Row "e" is padded to
    // column 2, and the fourth line is created, as the text has just three. The caret stays at the
    // box's top-left corner, and one undo takes back the rows, padding and new line together.
    core.paste("12\r\n34\r\n56\r\n78\r\n", true);
    EXPECT_EQ(text(), "ab12cd\r\ne 34\r\nfg56h\r\n  78");
    EXPECT_EQ(core.caret(), RowCol(0, 2));
    EXPECT_TRUE(core.undo());
    EXPECT_EQ(text(), "abcd\r\ne\r\nfgh");
}

// A box pasted down to the end keeps the text's final line break (and the
// lack of one).
TEST_F(CoreTest, BoxPasteAtTheEndKeepsTheFinalBreakAsItWas)
{
    load(u"ab\r\n");
    core.setCaret(RowCol(0, 1));
    // The empty line after the final break takes the 2, a new line takes the 3, and the break is
    // still last. The second half starts without a final break and must not gain one.
    core.paste("1\r\n2\r\n3", true);
    EXPECT_EQ(text(), "a1b\r\n 2\r\n 3\r\n");
    load(u"ab");
    core.setCaret(RowCol(0, 1));
    core.paste("1\r\n2", true);
    EXPECT_EQ(text(), "a1b\r\n 2");
}

TEST_F(CoreTest, BoxPasteNeverSplitsADoubleByteCharacter)
{
    load(u"漢字\r\n漢字");
    core.setFreeCaret(true);
    core.setCaret(RowCol(0, 2));
    core.setCaret(RowCol(0, 2));
    // In both rows column 2 is the border between 漢 (cells 0 and 1) and 字, so each pasted letter
    // goes between whole characters.
    core.paste("a\r\nb", true);
    EXPECT_EQ(text(), sj(u"漢a字\r\n漢b字"));
}

TEST_F(CoreTest, StreamCopyPasteAndOffsets)
{
    load(u"one\r\ntwo\r\nthree");
    core.setSelStart(ed::DocOffset(2));
    // Offsets and lengths count a line break as two. From e at offset 2, six bytes are e, CR, LF,
    // t, w and o.
    core.setSelLength(6); // "e\r\ntwo" -> through the break
    EXPECT_EQ(core.selectedText().bytes(), "e\r\ntwo");
    EXPECT_EQ(core.selLength(), 6);
    const SjisString s = core.copyText();
    core.setCaretPos(core.model().endPos());
    core.paste(s.view(), false);
    EXPECT_EQ(text(), "one\r\ntwo\r\nthreee\r\ntwo");
    EXPECT_EQ(core.caretPos(), TextPos(3, 3));
}

TEST_F(CoreTest, ReturnIndentsAndBackspaceUnindents)
{
    load(u"\tif\r\n\t\tx");
    // The caret is at the end of the second line, so Return copies that line's two tabs. Backspace
    // then passes over this equal indent and takes the one tab of the first line. With both
    // options off, Return adds a bare break.
    core.setCaretPos(TextPos(1, 3));
    type("\r");
    EXPECT_EQ(text(), "\tif\r\n\t\tx\r\n\t\t");
    // Backspace in the indent goes back to the indent of an earlier, shallower line.
    core.keyDown(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(text(), "\tif\r\n\t\tx\r\n\t");
    TEditorProp p = core.prop();
    p.Caret.AutoIndent = false;
    p.Caret.BackSpaceUnIndent = false;
    core.setProp(p);
    type("\r");
    EXPECT_EQ(text(), "\tif\r\n\t\tx\r\n\t\r\n");
}

TEST_F(CoreTest, SoftTabOverwriteAndReadOnly)
{
    load(u"ab");
    TEditorProp p = core.prop();
    p.Caret.SoftTab = true;
    core.setProp(p);
    core.setCaretPos(TextPos(0, 1));
    // A soft tab fills with blanks up to the next stop: from column 1 to column 4 that is three.
    type("\t");
    EXPECT_EQ(text(), "a   b");
    core.setOverWrite(true);
    core.setCaretPos(TextPos(0, 0));
    type(sj(u"漢")); // two cells replace two characters
    EXPECT_EQ(text(), sj(u"漢") + "  b");
    core.setReadOnly(true);
    type("z");
    EXPECT_EQ(text(), sj(u"漢") + "  b");
    // The one beep comes from the refused z; the soft tab and the overwriting before it were
    // silent.
    EXPECT_EQ(g_beeps, 1);
}

TEST_F(CoreTest, IndentAndUnindentSelectedLines)
{
    load(u"a\r\n  b\r\nc");
    // The last line holds no selected character, so it keeps its text. The two unindents take off
    // the added tab and the two blanks b had before; a has nothing more to lose and stays.
    core.setSelection(TextPos(0, 0), TextPos(2, 0)); // ends at the start of line 2
    core.indentSelection(true);
    EXPECT_EQ(text(), "\ta\r\n\t  b\r\nc");
    core.unindentSelection(true);
    core.unindentSelection(true);
    EXPECT_EQ(text(), "a\r\nb\r\nc");
    EXPECT_TRUE(core.hasSelection());
}

struct WordCase {
    const char* name;
    std::u16string text;
    // A byte offset, which may be a trail byte. In これは漢字です, 7 is the second byte of 漢, and the
    // word found is still 漢字.
    int caretByte;
    std::u16string word;
};
// GoogleTest finds this overload through the type's namespace and shows the case name in failures
// instead of the struct's raw bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }
class WordSelect : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordSelect, SelectsTheRunOfOneCharacterClass)
{
    const WordCase& c = GetParam();
    EditorCore core;
    core.setText(sj(c.text.c_str()));
    core.setCaretPos(TextPos(0, c.caretByte));
    core.selectWordAtCaret();
    EXPECT_EQ(core.selectedText().bytes(), sj(c.word.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Classes, WordSelect,
    ::testing::Values(WordCase { "asciiWithHyphen", u"see abc-def here", 5, u"abc-def" },
        WordCase { "kanjiRun", u"これは漢字です", 7, u"漢字" },
        WordCase { "hiraganaRun", u"これは漢字です", 0, u"これは" },
        WordCase { "katakanaRun", u"カタカナ語", 2, u"カタカナ" },
        WordCase { "longVowelMarkIsASymbol", u"データ", 0, u"デ" },
        WordCase { "fullWidthLatin", u"ＡＢＣ漢", 2, u"ＡＢＣ" },
        WordCase { "trailByteMeansItsCharacter", u"表示abc", 1, u"表示" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordCharClass, FollowsTheTable)
{
    // Byte offsets: a 0, - 1, _ 2, ｱ 3 (half-width, one byte), then two bytes each for 、 4, 。 6, Ａ
    // 8, あ 10, ア 12, 漢 14 and ー 16. Offset 99 is past the end and gives 0, the class of symbols.
    const std::string s = sj(u"a-_ｱ、。Ａあア漢ー");
    EXPECT_EQ(ed::WordCharClass(s, 0), 1);
    EXPECT_EQ(ed::WordCharClass(s, 1), 1); // hyphen-minus is a word character
    EXPECT_EQ(ed::WordCharClass(s, 2), 0); // underscore is punctuation
    EXPECT_EQ(ed::WordCharClass(s, 3), 2);
    EXPECT_EQ(ed::WordCharClass(s, 4), 0); // 、
    EXPECT_EQ(ed::WordCharClass(s, 6), 0);
    EXPECT_EQ(ed::WordCharClass(s, 8), 3);
    EXPECT_EQ(ed::WordCharClass(s, 11), 5); // trail byte of あ
    EXPECT_EQ(ed::WordCharClass(s, 12), 4);
    EXPECT_EQ(ed::WordCharClass(s, 14), 6);
    EXPECT_EQ(ed::WordCharClass(s, 16), 0);
    EXPECT_EQ(ed::WordCharClass(s, 99), 0);
}

TEST_F(CoreTest, HitStylesSelectDrawOrWidenTheCaret)
{
    load(u"find the word");
    core.setCaretPos(TextPos(0, 5));
    core.hit(3);
    EXPECT_EQ(core.selectedText().bytes(), "the");
    EXPECT_EQ(core.lastHitLength(), 3);
    TEditorProp p = core.prop();
    // In this style a hit leaves no selection; the range has to be asked for with hitRange. From
    // byte 9, four bytes end at 13.
    p.HitStyle = hsCaret;
    core.setProp(p);
    core.setCaretPos(TextPos(0, 9));
    core.hit(4);
    EXPECT_FALSE(core.hasSelection());
    TextPos a, b;
    ASSERT_TRUE(core.hitRange(&a, &b));
    EXPECT_EQ(b, TextPos(0, 13));
    core.keyDown(Qt::Key_Left, Qt::NoModifier); // moving ends the hit
    EXPECT_FALSE(core.hitRange(nullptr, nullptr));
}

TEST_F(CoreTest, RowMarksAndCaretByRowOffset)
{
    TEditorProp p = core.prop();
    p.WrapOption.WrapByte = 4;
    core.setProp(p);
    core.setWordWrap(true);
    // Wrapped at 4 bytes the first line makes the rows abcd, efgh and ij, and xyz is row 3. Offset
    // 6 from row 0 is thus row 1, column 2, and row 2, column 1 is byte 9 of the line.
    load(u"abcdefghij\r\nxyz");
    EXPECT_EQ(core.layout().rowCount(), 4);
    core.setCaretFromRow(0, 6); // over the continuation row
    EXPECT_EQ(core.caret(), RowCol(1, 2));
    EXPECT_EQ(core.lineOffsetOf(RowCol(2, 1)), 9);
    core.putRowMark(3, 3);
    core.setCaretPos(TextPos(0, 0));
    type("\r");
    EXPECT_EQ(core.rowMarkRow(3), 4);
    EXPECT_TRUE(core.gotoRowMark(3));
    EXPECT_EQ(core.caretPos(), TextPos(2, 0));
    EXPECT_FALSE(core.gotoRowMark(4));
}

TEST_F(CoreTest, EndOfAWrappedRowStaysOnThatRow)
{
    TEditorProp p = core.prop();
    p.WrapOption.WrapByte = 4;
    p.WrapOption.FollowRetMark = true;
    core.setProp(p);
    core.setWordWrap(true);
    load(u"abcdefgh");
    // Byte 4 can be shown in two places, after d on row 0 or before e on row 1. End chooses the
    // first; coming back with Left shows the same byte as row 1, column 0.
    core.keyDown(Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(core.caret(), RowCol(0, 4));
    // Right goes over the first character of the next row, Left back over the
    // last one of the row above: each step moves through the text.
    core.keyDown(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(core.caretPos(), TextPos(0, 5));
    EXPECT_EQ(core.caret(), RowCol(1, 1));
    core.keyDown(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(core.caret(), RowCol(1, 0));
    core.keyDown(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(core.caretPos(), TextPos(0, 3));
    EXPECT_EQ(core.caret(), RowCol(0, 3));
    core.keyDown(Qt::Key_End, Qt::NoModifier);
    type("X");
    EXPECT_EQ(text(), "abcdXefgh");
}

// ---- typing over a box selection ----

struct BoxTypingCase {
    const char* name;
    // The two corners of the box, in either order: kanjiOnOneRow drags from right to left.
    RowCol anchor, caret;
    std::u16string input; // typed character by character
    std::u16string result;
    RowCol caretAfter;
};
void PrintTo(const BoxTypingCase& c, std::ostream* os) { *os << c.name; }
class BoxTyping : public ::testing::TestWithParam<BoxTypingCase> {};

// The box is deleted first and what is typed goes to its top-left corner; no
// double-byte character is ever split.
TEST_P(BoxTyping, ReplacesTheBoxAtItsTopLeftCorner)
{
    const BoxTypingCase& c = GetParam();
    EditorCore core;
    // In cells the first row is a 0, 」 1, 「 3, b 5; in the other two the first kanji starts at 2
    // and 字 at 4. A box over columns 2 and 3 of rows 1 and 2 loses 漢 twice, but the typed x goes
    // to the upper row alone.
    core.setText(sj(u"a」「b\r\nab漢字\r\ncd漢字"));
    core.setSelectionMode(smBox);
    core.setCaret(c.anchor);
    core.setCaret(c.caret, true);
    ASSERT_TRUE(core.hasSelection());
    const std::string in = sj(c.input.c_str());
    for (std::size_t i = 0; i < in.size();) {
        const std::size_t n = SjisCharLength(in, i);
        core.inputChar(std::string_view(in).substr(i, n));
        i += n;
    }
    EXPECT_EQ(core.text().bytes(), sj(c.result.c_str()));
    EXPECT_EQ(core.caret(), c.caretAfter);
}

INSTANTIATE_TEST_SUITE_P(Box, BoxTyping,
    ::testing::Values(
        BoxTypingCase { "returnOnOneRow", RowCol(0, 1), RowCol(0, 3), u"\r", u"a\r\n「b\r\nab漢字\r\ncd漢字", RowCol(1, 0) },
        BoxTypingCase { "returnOverTwoRows", RowCol(1, 2), RowCol(2, 4), u"\r", u"a」「b\r\nab\r\n字\r\ncd字", RowCol(2, 0) },
        BoxTypingCase { "charOverTwoRows", RowCol(1, 2), RowCol(2, 4), u"x", u"a」「b\r\nabx字\r\ncd字", RowCol(1, 3) },
        BoxTypingCase { "kanjiOnOneRow", RowCol(0, 3), RowCol(0, 1), u"漢", u"a漢「b\r\nab漢字\r\ncd漢字", RowCol(0, 3) }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct MoveCase {
    const char* name;
    TextPos from, to, at;
    std::string result;
    std::string selected;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
class MoveSelection : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveSelection, MovesTheTextAndKeepsItSelected)
{
    const MoveCase& c = GetParam();
    EditorCore core;
    core.setText(std::string("one two\r\nthree four"));
    core.setSelection(c.from, c.to);
    const bool moved = core.moveSelection(c.at);
    EXPECT_EQ(core.text().bytes(), c.result);
    // The call must report a move exactly when the text changes; a drop inside the selection
    // returns false and leaves the selection standing.
    EXPECT_EQ(moved, c.result != "one two\r\nthree four");
    EXPECT_EQ(core.selectedText().bytes(), c.selected);
    if (moved) {
        EXPECT_TRUE(core.undo()); // one step back
        EXPECT_EQ(core.text().bytes(), "one two\r\nthree four");
    }
}

INSTANTIATE_TEST_SUITE_P(DragMove, MoveSelection,
    ::testing::Values(MoveCase { "forwardOnAnotherLine", TextPos(0, 0), TextPos(0, 4), TextPos(1, 6), "two\r\nthree one four", "one " },
        MoveCase { "backward", TextPos(1, 6), TextPos(1, 10), TextPos(0, 0), "fourone two\r\nthree ", "four" },
        MoveCase { "acrossTheBreak", TextPos(0, 4), TextPos(1, 5), TextPos(1, 10), "one  fourtwo\r\nthree", "two\r\nthree" },
        MoveCase { "intoItselfIsRefused", TextPos(0, 0), TextPos(0, 7), TextPos(0, 3), "one two\r\nthree four", "one two" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(EditorBeep, RefusedInputUsesTheProgramBeepByDefault)
{
    ed::SetBeepFunction(nullptr);
    // Muted beeps are still counted, so the test can check the default beep without a sound. The
    // counter is shared by the whole program, hence the comparison with its value before.
    sys::SetBeepMuted(true);
    const int before = sys::BeepCount();
    EditorCore core;
    EXPECT_FALSE(core.inputText(u"€"));
    EXPECT_EQ(sys::BeepCount(), before + 1);
    sys::SetBeepMuted(false);
}

} // namespace
