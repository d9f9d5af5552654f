/*
 * Checks that a user tag's name, text and shortcut survive being written as one line of three
 * quoted, comma-separated fields and read back. Table cases fix the exact stored form, then run
 * both readers over the same line: the full decoder, and the head decoder that yields the name and
 * the shortcut as text. A seeded random test repeats the trip with mixtures of escape letters and
 * double-byte characters. The other tests mostly feed hand-written lines to the readers, to the
 * shortcut parser and to the function that empties the shortcut field.
 */
#include "foundation/tags/usertagcodec.h"
#include "tests/foundation/tags/tagtestutil.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Text and decoded are separate because line breaks are normalised on the way: "a\nb\rc" comes
// back as "a\r\nb\r\nc". The name has no such second value, so a name put in this table must
// survive the trip unchanged.
struct RoundTripCase {
    const char* name;
    SjisString tagName;
    SjisString text;
    QKeySequence shortcut;
    const char* line;     // the stored form
    SjisString decoded;   // the text as read back
};

// GoogleTest finds this overload by argument lookup and prints the case's name for a failing row
// instead of a dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class UserTagRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(UserTagRoundTrip, EncodesAndDecodes)
{
    const RoundTripCase& c = GetParam();
    const SjisString line = EncodeUserTagLine(c.tagName, c.text, c.shortcut);
    EXPECT_EQ(line, S(c.line));
    // Never a line break inside the stored line.
    EXPECT_EQ(line.view().find_first_of("\r\n"), std::string_view::npos);

    const TUserTagLine back = DecodeUserTagLine(line);
    EXPECT_EQ(back.Name, c.tagName);
    EXPECT_EQ(back.Text, c.decoded);
    EXPECT_EQ(back.Shortcut, c.shortcut);

    // The head reader has to agree with the full decoder on the name, but it hands out the
    // shortcut as text, so it is compared with ShortcutToText and not with the key sequence.
    const TUserTagHead head = DecodeUserTagHead(line);
    EXPECT_EQ(head.Name, c.tagName);
    EXPECT_EQ(head.ShortcutText, ShortcutToText(c.shortcut));
}

const QKeySequence kCtrlShiftF1(Qt::CTRL | Qt::SHIFT | Qt::Key_F1);

// The rows pin the escapes: backslash is stored as \y, a quote as \q, a line break as \n and a tab
// as \t. So the two characters backslash and n in "x\ny" are stored as "x\yny" and cannot be read
// back as a line break. A comma stays as it is, since the quotes already hold the field together.
INSTANTIATE_TEST_SUITE_P(Table, UserTagRoundTrip,
    ::testing::Values(
        RoundTripCase { "plain", S("bold"), S("<b></b>"), QKeySequence(), "\"bold\",\"\",\"<b></b>\"", S("<b></b>") },
        RoundTripCase { "shortcut", S("x"), S("y"), kCtrlShiftF1, "\"x\",\"Ctrl+Shift+F1\",\"y\"", S("y") },
        RoundTripCase { "backslash_n_two_characters_stay", S("a\\b"), S("x\\ny"), QKeySequence(),
                        "\"a\\yb\",\"\",\"x\\yny\"", S("x\\ny") },
        RoundTripCase { "line_break_tab_and_quote", S("q\"n"), S("<p>\r\n\t\"x\"</p>"), QKeySequence(),
                        "\"q\\qn\",\"\",\"<p>\\n\\t\\qx\\q</p>\"", S("<p>\r\n\t\"x\"</p>") },
        RoundTripCase { "line_break_in_the_name", S("二\r\n行"), S("x"), QKeySequence(),
                        "\"二\\n行\",\"\",\"x\"", S("x") },
        RoundTripCase { "lone_lf_and_cr_become_line_breaks", S("t"), S("a\nb\rc"), QKeySequence(),
                        "\"t\",\"\",\"a\\nb\\nc\"", S("a\r\nb\r\nc") },
        // 表 is 0x95 0x5C: its trail byte must not be taken for the backslash of "\n".
        RoundTripCase { "double_byte_before_n", S("表n"), S("表n表\\"), QKeySequence(), "\"表n\",\"\",\"表n表\\y\"",
                        S("表n表\\") },
        RoundTripCase { "double_byte_before_quote_escape", S("ソ"), S("ソ\"十\r\n"), QKeySequence(),
                        "\"ソ\",\"\",\"ソ\\q十\\n\"", S("ソ\"十\r\n") },
        // A double quote in the shortcut is written twice, as comma text does.
        RoundTripCase { "double_quote_key_in_the_shortcut", S("q"), S("<q>"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_QuoteDbl), "\"q\",\"Ctrl+Shift+\"\"\",\"<q>\"",
                        S("<q>") },
        RoundTripCase { "comma_in_name", S("a,b"), S("c,d"), QKeySequence(), "\"a,b\",\"\",\"c,d\"", S("c,d") },
        RoundTripCase { "empty", SjisString(), SjisString(), QKeySequence(), "\"\",\"\",\"\"", SjisString() }));

TEST(UserTagCodec, RandomFieldsComeBackUnchanged)
{
    // Shortcuts whose texts hold the comma-text and escape characters.
    const std::vector<QKeySequence> shortcuts = {
        QKeySequence(), QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_QuoteDbl),
        QKeySequence(Qt::CTRL | Qt::Key_Apostrophe), QKeySequence(Qt::CTRL | Qt::Key_Comma),
        QKeySequence(Qt::ALT | Qt::Key_Backslash), QKeySequence(Qt::CTRL | Qt::Key_Plus),
        QKeySequence(Qt::SHIFT | Qt::Key_Space), QKeySequence(Qt::CTRL | Qt::Key_Return),
    };
    // Escape letters, backslashes, and double-byte characters whose trail byte
    // is a backslash or a letter of an escape.
    const std::vector<std::string> parts = { "\\", "n", "t", "q", "y", "c", "\r\n", "\t", "\"", ",", " ",
                                             S("表").bytes(), S("ソ").bytes(), S("ア").bytes() };
    // The standard fixes the output of mt19937 for a given seed, and taking the remainder directly
    // avoids library-dependent distributions, so a failing round comes up again on the next run.
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        std::string name;
        std::string text;
        // The count is drawn once, from 0 to 9 pieces, so empty fields are covered too. Name and
        // text get the same pieces, and the one line break among them is CR LF, which normalising
        // leaves alone; that is why plain equality can be expected below.
        for (int k = int(random() % 10); k > 0; --k) {
            const std::string& p = parts[random() % parts.size()];
            text += p;
            name += p;
        }
        const QKeySequence& shortcut = shortcuts[random() % shortcuts.size()];
        const SjisString line = EncodeUserTagLine(SjisString(name), SjisString(text), shortcut);
        ASSERT_EQ(line.view().find_first_of("\r\n"), std::string_view::npos);
        const TUserTagLine back = DecodeUserTagLine(line);
        EXPECT_EQ(back.Name.bytes(), name);
        EXPECT_EQ(DecodeUserTagHead(line).Name.bytes(), name);
        EXPECT_EQ(back.Text.bytes(), text);
        EXPECT_EQ(back.Shortcut, shortcut) << line.bytes();
        EXPECT_EQ(DecodeUserTagHead(line).ShortcutText, ShortcutToText(shortcut)) << line.bytes();
    }
}

TEST(UserTagCodec, DecodesMissingFieldsAsEmpty)
{
    // The line ends after its first field; the text and the shortcut then come back empty while
    // the name is still read.
    const TUserTagLine r = DecodeUserTagLine(SjisString("\"only\""));
    EXPECT_EQ(r.Name, SjisString("only"));
    EXPECT_TRUE(r.Text.empty());
    EXPECT_TRUE(r.Shortcut.isEmpty());
}

TEST(UserTagCodec, AnUnknownShortcutTextGivesNoShortcut)
{
    // A shortcut that cannot be parsed costs only itself: the field after it is still read as the
    // text.
    const TUserTagLine r = DecodeUserTagLine(SjisString("\"n\",\"Ctrl+Bogus\",\"t\""));
    EXPECT_TRUE(r.Shortcut.isEmpty());
    EXPECT_EQ(r.Text, SjisString("t"));
    // The head keeps the text as stored.
    EXPECT_EQ(DecodeUserTagHead(SjisString("\"n\",\"Ctrl+Bogus\",\"t\"")).ShortcutText, QStringLiteral("Ctrl+Bogus"));
}

TEST(UserTagCodec, ShortcutTextsInOtherSpellings)
{
    // Modifier order, short key names such as PgDn and BkSp, and the case of a key name make no
    // difference to the parsed shortcut.
    EXPECT_EQ(TextToShortcut(QStringLiteral("Shift+Ctrl+F1")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    EXPECT_EQ(TextToShortcut(QStringLiteral("Ctrl+PgDn")), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(TextToShortcut(QStringLiteral("Alt+BkSp")), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    // The first plus joins, the second is the key itself.
    EXPECT_EQ(TextToShortcut(QStringLiteral("Ctrl++")), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // "Enter" is the main Return key, never the keypad's Enter.
    EXPECT_EQ(TextToShortcut(QStringLiteral("Ctrl+Enter")), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(TextToShortcut(QStringLiteral("Enter")), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(TextToShortcut(QStringLiteral("Shift+Ctrl+enter")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return));
    // Writing drops the keypad modifier and turns Enter into Return, so this text reads back as
    // the main key.
    EXPECT_EQ(ShortcutToText(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))), QStringLiteral("Ctrl+Return"));
    // Qt can hold several key strokes in one sequence; here a text with two strokes, like a blank
    // one, gives no shortcut.
    EXPECT_TRUE(TextToShortcut(QStringLiteral("Ctrl+K, Ctrl+L")).isEmpty());
    EXPECT_TRUE(TextToShortcut(QStringLiteral("  ")).isEmpty());
}

TEST(UserTagCodec, RemovingTheShortcutKeepsTheOtherFieldsAsStored)
{
    // The expected lines are compared as stored, so an escape such as \y must not be undone and
    // written anew. A line with one field gains an empty second one: "only" becomes "only","".
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        { "\"a\\yb\",\"Ctrl+B\",\"<b>\\n|</b>\"", "\"a\\yb\",\"\",\"<b>\\n|</b>\"" },
        { "\"q\",\"Ctrl+Shift+\"\"\",\"<q>\"", "\"q\",\"\",\"<q>\"" },
        { "\"only\"", "\"only\",\"\"" },
        // A quote in a field of a line written elsewhere stays inside it.
        { "\"x\"\"y\",\"F2\",\"t\"", "\"x\"\"y\",\"\",\"t\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const SjisString back = RemoveUserTagShortcut(SjisString(c.line));
        EXPECT_EQ(back, SjisString(c.expected));
        EXPECT_EQ(DecodeUserTagLine(back).Name, DecodeUserTagLine(SjisString(c.line)).Name);
        EXPECT_EQ(DecodeUserTagLine(back).Text, DecodeUserTagLine(SjisString(c.line)).Text);
        EXPECT_TRUE(DecodeUserTagHead(back).ShortcutText.isEmpty());
    }
}

TEST(UserTagCodec, HeadUndoesTheCommaEscape)
{
    // The encoder leaves commas alone, yet the reader must also accept \c for one: a\cb\yc gives
    // a,b\c.
    EXPECT_EQ(DecodeUserTagHead(SjisString("\"a\\cb\\yc\",\"F2\",\"t\"")).Name, SjisString("a,b\\c"));
    EXPECT_EQ(DecodeUserTagHead(SjisString("\"a\\cb\",\"F2\",\"t\"")).ShortcutText, QStringLiteral("F2"));
}

TEST(UserTagCodec, ALeadByteWithoutTrailCannotSwallowAnEscape)
{
    // 0x95 before a line break is not a character; kept, the reader would pair
    // it with the backslash of "\n".
    const SjisString text = SjisString::fromBytes("a\x95\r\nb", 5);
    const SjisString line = EncodeUserTagLine(SjisString("n"), text, QKeySequence());
    // The lone lead byte is replaced by a question mark, so the line break after it is still
    // stored, and read back, as a break of its own.
    EXPECT_EQ(line, SjisString("\"n\",\"\",\"a?\\nb\""));
    EXPECT_EQ(DecodeUserTagLine(line).Text, SjisString("a?\r\nb"));
}

} // namespace
