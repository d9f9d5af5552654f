/*
 * Pins down the text helpers: comma lists, string lists, searching in double-byte text, relative
 * paths, tags, addresses and the constant tables. Many helpers exist for QString and for
 * SjisString, and the tests run both forms where the encoding matters. In code page 932 the second
 * byte of a character can equal an ASCII character, so a search by single bytes would hit the
 * middle of a character. The search functions count bytes from 1 and return 0 for not found, while
 * the comma list functions count items from 0 and return -1.
 */
#include "foundation/lumocnst.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tests/foundation/core/casename.h"

#include <ostream>

namespace {

// ---- comma texts ------------------------------------------------------------

struct CommaCase {
    const char* name;
    QString text;
    QStringList items;
};

// Lets GoogleTest print a failing case by its name.
void PrintTo(const CommaCase& c, std::ostream* os) { *os << c.name; }

class CommaText : public ::testing::TestWithParam<CommaCase> {};

// Runs one text through the list, the count and the access by index, which must agree with each
// other, and then through the SjisString form.
TEST_P(CommaText, SplitsLikeTheClassLibrary)
{
    const CommaCase& c = GetParam();
    EXPECT_EQ(CommaTextToList(c.text), c.items);
    EXPECT_EQ(CommaListCount(c.text), c.items.size());
    for (int i = 0; i < c.items.size(); ++i)
        EXPECT_EQ(CommaListItem(i, c.text), c.items[i]) << i;
    // An index outside the list gives an empty string, the same as an empty item does. A caller
    // who has to tell them apart needs CommaListCount.
    EXPECT_EQ(CommaListItem(int(c.items.size()), c.text), QString());
    EXPECT_EQ(CommaListItem(-1, c.text), QString());
    // Document text splits the same way.
    const SjisStringList sjis = CommaTextToList(Sjis(c.text));
    // The loop below indexes the expected items by this size, so a mismatch must end the test
    // here.
    ASSERT_EQ(sjis.size(), std::size_t(c.items.size()));
    for (std::size_t i = 0; i < sjis.size(); ++i)
        EXPECT_EQ(sjis[i], Sjis(c.items[qsizetype(i)])) << i;
}

// The finer rules are about empty items. An empty text has no items, while a pair of quotes is one
// empty item. A trailing comma adds an empty item, but not if a blank follows it: \"a,\" gives two
// items and \"a, \" gives one. Blanks separate items as commas do unless they stand in quotes, and
// a quote that is never closed takes the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommaText,
    ::testing::Values(
        CommaCase{"Empty", QString(), {}},
        CommaCase{"Plain", QStringLiteral("a,b,c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        CommaCase{"TwoCommasAreThreeEmptyItems", QStringLiteral(",,"), {QString(), QString(), QString()}},
        CommaCase{"EmptyItemInside", QStringLiteral("normal,,bold"), {QStringLiteral("normal"), QString(), QStringLiteral("bold")}},
        CommaCase{"TrailingCommaAddsEmptyItem", QStringLiteral("a,"), {QStringLiteral("a"), QString()}},
        CommaCase{"TrailingCommaThenBlankAddsNone", QStringLiteral("a, "), {QStringLiteral("a")}},
        CommaCase{"BlanksSeparate", QStringLiteral("a b  c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        CommaCase{"BlanksAroundCommas", QStringLiteral(" a , b "), {QStringLiteral("a"), QStringLiteral("b")}},
        CommaCase{"QuotesGroupBlanks", QStringLiteral("\"ヒア ドキュメント\",引用"), {QStringLiteral("ヒア ドキュメント"), QStringLiteral("引用")}},
        CommaCase{"DoubledQuoteInsideQuotes", QStringLiteral("\"say \"\"hi\"\"\",x"), {QStringLiteral("say \"hi\""), QStringLiteral("x")}},
        CommaCase{"TwoQuotesAreOneEmptyItem", QStringLiteral("\"\""), {QString()}},
        CommaCase{"QuotedComma", QStringLiteral("\"a,b\",c"), {QStringLiteral("a,b"), QStringLiteral("c")}},
        CommaCase{"UnclosedQuoteTakesTheRest", QStringLiteral("\"a, b"), {QStringLiteral("a, b")}},
        CommaCase{"DoubleByteItems", QStringLiteral("表示,ソース"), {QStringLiteral("表示"), QStringLiteral("ソース")}}),
    CaseName());

TEST(CommaTextBuild, QuotesWhatNeedsItAndRoundTrips)
{
    // Items that exercise the quoting: a blank, a quote mark and a comma need it, while brackets,
    // Japanese text and an empty item between others do not.
    const QStringList list = {QStringLiteral("C:/a b/x.html"), QStringLiteral("(無題)"), QStringLiteral("q\"uote"),
                              QStringLiteral("a,b"), QString(), QStringLiteral("表")};
    const QString text = ListToCommaText(list);
    EXPECT_EQ(text, QStringLiteral("\"C:/a b/x.html\",(無題),\"q\"\"uote\",\"a,b\",,表"));
    EXPECT_EQ(CommaTextToList(text), list);
    // A list with one empty item is written as a pair of quotes, because an empty text would read
    // back as a list without items.
    EXPECT_EQ(ListToCommaText(QStringList{QString()}), QStringLiteral("\"\""));
    EXPECT_EQ(CommaTextToList(ListToCommaText(QStringList{QString()})), QStringList{QString()});
    EXPECT_EQ(ListToCommaText(QStringList{}), QString());
}

TEST(CommaListIndexOf, ComparesInLowerCaseAndCountsEmptyItems)
{
    EXPECT_EQ(CommaListIndexOf(QStringLiteral("Bold"), QString::fromLatin1(CSSFontWeightValues)), 2);
    EXPECT_EQ(CommaListIndexOf(SjisString("Bold"), SjisString(CSSFontWeightValues)), 2);
    // The empty item takes a position of its own: normal is 0, the gap 1, italic 2 and oblique 3.
    EXPECT_EQ(CommaListIndexOf(QStringLiteral("oblique"), QStringLiteral("normal,,italic,oblique")), 3);
    // An empty search text is not found, although the list does hold an empty item at position 1.
    EXPECT_EQ(CommaListIndexOf(QString(), QStringLiteral("a,,b")), -1);
    EXPECT_EQ(CommaListIndexOf(QStringLiteral("c"), QStringLiteral("a,,b")), -1);
}

TEST(ExtensionInList, DropsTheDotAndKnowsNone)
{
    EXPECT_TRUE(ExtensionInList(QStringLiteral(".HTM"), QStringLiteral("htm,html")));
    EXPECT_TRUE(ExtensionInList(QStringLiteral("html"), QStringLiteral("htm,HTML")));
    EXPECT_FALSE(ExtensionInList(QStringLiteral(".php"), QStringLiteral("htm,html")));
    // A name without an extension matches just where the list contains なし. A lone dot is reduced
    // to an empty extension and follows the same rule.
    EXPECT_FALSE(ExtensionInList(QString(), QStringLiteral("htm,html")));
    EXPECT_TRUE(ExtensionInList(QString(), QStringLiteral("htm,なし")));
    EXPECT_TRUE(ExtensionInList(QStringLiteral("."), QStringLiteral("なし")));
}

// ---- string lists -------------------------------------------------------------

TEST(SplitToStringList, SeparatorsAndLineBreaksMakeItems)
{
    // Unlike in a comma text, a separator ends an item here, so the last one adds nothing:
    // \"a,b,\" has two items. A second one at the end does close an empty item, so \"a,,b,,\" has
    // four.
    EXPECT_EQ(SplitToStringList(QStringLiteral("a,b,"), QStringLiteral(",")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(SplitToStringList(QStringLiteral("a,,b,,"), QStringLiteral(",")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
    EXPECT_EQ(SplitToStringList(QString(), QStringLiteral(",")), QStringList{});
    // A line break separates as well, whatever the separator is, and the pair of carriage return
    // and line feed counts as one break.
    EXPECT_EQ(SplitToStringList(QStringLiteral("a\r\nb;c"), QStringLiteral(";")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(JoinStringList(QStringList{}, QStringLiteral("/")), QString());
    EXPECT_EQ(JoinStringList(QStringList{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("/")), QStringLiteral("a/b"));
}

TEST(SplitToStringList, DocumentTextIsNotCutInsideADoubleByteCharacter)
{
    // 表 is 95 5C; splitting at "\" must keep it whole.
    const SjisStringList items = SplitToStringList(Sjis(u"表\\示"), SjisString("\\"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], Sjis(u"表"));
    EXPECT_EQ(items[1], Sjis(u"示"));
    EXPECT_EQ(JoinStringList(items, SjisString("\\")), Sjis(u"表\\示"));
}

// ---- searching document text ----------------------------------------------------

TEST(FindDbcs, BackslashSearchSkipsTheTrailByteOfHyo)
{
    const SjisString text = Sjis(u"表\\x");  // 95 5C 5C 78
    ASSERT_EQ(text.size(), 4u);
    // Makes sure that the trap is there: the second byte of 表 equals a backslash. The real
    // backslash is byte 3.
    ASSERT_EQ(text[1], 0x5C);
    EXPECT_EQ(FindCharForward('\\', text, 1), 3);
    // Starting at 2 means starting inside 表. The search must still see that byte as the second
    // half of a character and go on to 3.
    EXPECT_EQ(FindCharForward('\\', text, 2), 3);
    EXPECT_EQ(FindCharForward('\\', text, 4), 0);
    // A start behind the last byte is allowed and finds nothing.
    EXPECT_EQ(FindCharForward('\\', text, 5), 0);
    // A start of -1 means from the end. Going back from 2 finds nothing, because the byte there
    // belongs to 表.
    EXPECT_EQ(FindCharBackward('\\', text, -1), 3);
    EXPECT_EQ(FindCharBackward('\\', text, 2), 0);
    EXPECT_EQ(FindCharBackward('\\', Sjis(u"表"), -1), 0);
    EXPECT_EQ(FindTextDbcs(SjisString("\\"), text, 1), 3);
    EXPECT_EQ(FindTextDbcs(SjisString("\\"), Sjis(u"表"), 1), 0);
    // "\x" must not be found starting at the trail byte.
    EXPECT_EQ(FindTextDbcs(SjisString("\\x"), Sjis(u"表x"), 1), 0);
    // Folding leaves the trail bytes of ア (83 41) alone.
    EXPECT_EQ(SjisLowerCase(Sjis(u"アA")), Sjis(u"アa"));
    EXPECT_EQ(SjisUpperCase(Sjis(u"ソa")), Sjis(u"ソA"));
}

TEST(FindDbcs, PositionsAndEmptyInputs)
{
    const SjisString text("abcabc");
    // The text bc stands at 2 and 5. A start at 3 skips the first one, and a start at 7 lies
    // behind the text.
    EXPECT_EQ(FindTextDbcs(SjisString("bc"), text, 1), 2);
    EXPECT_EQ(FindTextDbcs(SjisString("bc"), text, 3), 5);
    EXPECT_EQ(FindTextDbcs(SjisString("bc"), text, 7), 0);
    // An empty search text is reported as not found instead of matching at the start.
    EXPECT_EQ(FindTextDbcs(SjisString(), text, 1), 0);
    EXPECT_EQ(FindTextDbcs(SjisString("a"), SjisString(), 1), 0);
    EXPECT_EQ(FindTextDbcs(SjisString("abcabcx"), text, 1), 0);
}

TEST(ReplaceDbcs, FirstOrAllBehindEachReplacement)
{
    SjisString one = Sjis(u"表\\表\\");
    // Replaces the backslash at byte 3 and returns 4, the position behind the replacement, from
    // which a caller can go on.
    EXPECT_EQ(ReplaceTextDbcs(one, SjisString("\\"), SjisString("/"), false), 4);
    EXPECT_EQ(one, Sjis(u"表/表\\"));

    SjisString all = Sjis(u"表\\表\\");
    // With the last argument true the whole text is done and 0 comes back. The search must resume
    // behind the inserted text; otherwise doubling a backslash would keep finding its own output
    // and never end.
    EXPECT_EQ(ReplaceTextDbcs(all, SjisString("\\"), SjisString("\\\\"), true), 0);
    EXPECT_EQ(all, Sjis(u"表\\\\表\\\\"));

    SjisString none = Sjis(u"表");
    EXPECT_EQ(ReplaceTextDbcs(none, SjisString("\\"), SjisString("/"), true), 0);
    EXPECT_EQ(none, Sjis(u"表"));

    // The same danger with plain letters: two replacements turn aa into aaaa and stop there.
    SjisString grow("aa");
    EXPECT_EQ(ReplaceTextDbcs(grow, SjisString("a"), SjisString("aa"), true), 0);
    EXPECT_EQ(grow, SjisString("aaaa"));
}

// ---- paths ---------------------------------------------------------------------

struct PathCase {
    const char* name;
    // Shared by two suites. ExpandRelative reads other as a path relative to the folder base,
    // MakeRelative reads it as the target to be reached from base.
    QString base;
    QString other;
    QString expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ExpandRelative : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExpandRelative, Expands)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(ExpandRelativePath(c.base, c.other, QStringLiteral("/")), c.expected);
}

// Each \"..\" drops one folder of the base: /x/y with ../../z loses y, then x, and gives /z. With
// more steps up than folders, the surplus is ignored and the result still begins with the
// separator. A path without a leading dot is returned as it is and is not joined to the base, and
// a slash at the end of the base is not doubled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandRelative,
    ::testing::Values(PathCase{"UpTwoKeepsTheRoot", QStringLiteral("/x/y"), QStringLiteral("../../z"), QStringLiteral("/z")},
                      PathCase{"Dot", QStringLiteral("/x/y"), QStringLiteral("./p"), QStringLiteral("/x/y/p")},
                      PathCase{"UpOne", QStringLiteral("/x/y"), QStringLiteral("../p/q.html"), QStringLiteral("/x/p/q.html")},
                      PathCase{"TooManyUps", QStringLiteral("x/y"), QStringLiteral("../../../z"), QStringLiteral("/z")},
                      PathCase{"OnlyUps", QStringLiteral("/x/y"), QStringLiteral(".."), QStringLiteral("/x")},
                      PathCase{"NoDotUnchanged", QStringLiteral("/x/y"), QStringLiteral("p/q"), QStringLiteral("p/q")},
                      PathCase{"EmptyUnchanged", QStringLiteral("/x/y"), QString(), QString()},
                      PathCase{"TrailingSlashOfBase", QStringLiteral("/x/y/"), QStringLiteral("./p"), QStringLiteral("/x/y/p")}),
    CaseName());

class MakeRelative : public ::testing::TestWithParam<PathCase> {};

TEST_P(MakeRelative, Relates)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(MakeRelativePath(c.base, c.other, QStringLiteral("/")), c.expected);
}

// The base is a folder, so from /a/b to /a/c/d.html one step up is enough. A target inside the
// base gets a leading ./, which ExpandRelativePath needs, since it leaves paths without a dot
// alone. If not even the first part agrees, as with x/a and y/b, the target comes back unchanged.
// By default case counts, so /Site and /site share just the root and two steps up are needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeRelative,
    ::testing::Values(PathCase{"Sibling", QStringLiteral("/a/b"), QStringLiteral("/a/c/d.html"), QStringLiteral("../c/d.html")},
                      PathCase{"Same", QStringLiteral("/a"), QStringLiteral("/a"), QStringLiteral(".")},
                      PathCase{"Inside", QStringLiteral("/a"), QStringLiteral("/a/b.html"), QStringLiteral("./b.html")},
                      PathCase{"Above", QStringLiteral("/a/b/c"), QStringLiteral("/a"), QStringLiteral("../..")},
                      PathCase{"OnlyTheRootInCommon", QStringLiteral("/a"), QStringLiteral("/b/c"), QStringLiteral("../b/c")},
                      PathCase{"NothingInCommon", QStringLiteral("x/a"), QStringLiteral("y/b"), QStringLiteral("y/b")},
                      PathCase{"CaseMattersOnLinux", QStringLiteral("/Site/a"), QStringLiteral("/site/a/x.html"), QStringLiteral("../../site/a/x.html")}),
    CaseName());

TEST(MakeRelative, WithoutRegardToCaseWhenAsked)
{
    // The drive letters differ in case. With the default comparison nothing would be in common and
    // the target would come back whole.
    EXPECT_EQ(MakeRelativePath(QStringLiteral("c:/a/b"), QStringLiteral("C:/a/c/d.html"), QStringLiteral("/"), Qt::CaseInsensitive),
              QStringLiteral("../c/d.html"));
    EXPECT_EQ(MakeRelativePath(QStringLiteral("c:/a"), QStringLiteral("c:/a"), QStringLiteral("/"), Qt::CaseInsensitive),
              QStringLiteral("."));
}

// ---- tags and addresses --------------------------------------------------------

TEST(StripTags, KeepsTextAndAnUnclosedTail)
{
    // A tag is removed from its opening to its closing bracket. A bracket that is never closed is
    // kept with what follows it, so \"<d\" stays.
    EXPECT_EQ(StripTags(QStringLiteral("ab<b>cd</b>ef")), QStringLiteral("abcdef"));
    EXPECT_EQ(StripTags(QStringLiteral("a<b>c<d")), QStringLiteral("ac<d"));
    EXPECT_EQ(StripTags(Sjis(u"表<i>示</i><br")), Sjis(u"表示<br"));
    // Removes the first and the last tag and keeps those between them. With a single tag nothing
    // is left, and text without tags is unchanged.
    EXPECT_EQ(StripOuterTags(QStringLiteral("<a href=x>link <b>t</b></a>")), QStringLiteral("link <b>t</b>"));
    EXPECT_EQ(StripOuterTags(QStringLiteral("<br>")), QString());
    EXPECT_EQ(StripOuterTags(Sjis(u"<p>表</p>")), Sjis(u"表"));
    EXPECT_EQ(StripOuterTags(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(EncodeURL, FlagsAsTheBrowserOptionsSetThem)
{
    // Read together, the cases show the flags: the first turns on percent encoding, the second
    // goes with the file prefix, and the third writes a blank as + instead of %20. Backslashes
    // become slashes here, and the colon of the drive is encoded. A path starting with a slash
    // must not get a fourth one behind the prefix.
    EXPECT_EQ(EncodeURL(QStringLiteral("C:\\My Docs\\a.html"), true, true, true), QStringLiteral("file:///C%3A/My+Docs/a.html"));
    EXPECT_EQ(EncodeURL(QStringLiteral("/home/u/My Docs/a.html"), true, true, true), QStringLiteral("file:///home/u/My+Docs/a.html"));
    // Other characters are encoded from their UTF-8 bytes, not from code page 932: 表 gives E8 A1
    // A8.
    EXPECT_EQ(EncodeURL(QStringLiteral("/home/u/表.html"), true, true, false), QStringLiteral("file:///home/u/%E8%A1%A8.html"));
    EXPECT_EQ(EncodeURL(QStringLiteral("/a b/表"), false, false, false), QStringLiteral("/a b/表"));
    EXPECT_EQ(EncodeURL(QStringLiteral("a b"), true, false, false), QStringLiteral("a%20b"));
}

TEST(EnabledColor, WindowOrButtonFace)
{
    EXPECT_EQ(EnabledColor(true), clWindow);
    EXPECT_EQ(EnabledColor(false), clBtnFace);
}

// ---- constant tables --------------------------------------------------------------

TEST(ConstantTables, SizesOrderAndCaptions)
{
    EXPECT_STREQ(HTMLElementNames.front(), "A");
    EXPECT_STREQ(HTMLElementNames.back(), "XMP");
    // Strictly ascending by bytes, so a name out of order and a name entered twice both fail.
    for (std::size_t i = 1; i < HTMLElementNames.size(); ++i)
        EXPECT_LT(QByteArray(HTMLElementNames[i - 1]), QByteArray(HTMLElementNames[i])) << i;
    // An empty element has to be listed among the element names as well, so a name added to one
    // table alone is noticed.
    for (const char* name : EmptyElementNames)
        EXPECT_TRUE(IsHTMLElementName(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(IsEmptyElementName(QStringLiteral("br")));
    EXPECT_FALSE(IsEmptyElementName(QStringLiteral("P")));
    // Captions and item counts are kept apart; a caption added without raising the count fails
    // here.
    for (int set = 0; set < HighlighterCount; ++set)
        EXPECT_EQ(HighlighterItemCaptionList(set).size(), HighlighterItemCounts[std::size_t(set)]) << set;
    EXPECT_EQ(HighlighterItemCaption(1, 6), QStringLiteral("Perl コメント"));
    EXPECT_EQ(HighlighterItemCaption(1, 12), QStringLiteral("ヒア ドキュメント"));
    EXPECT_EQ(HighlighterItemCaption(4, 7), QStringLiteral("アセンブラ ブロック"));
    EXPECT_EQ(HighlighterItemCaption(0, 7), QStringLiteral("<!DOCTYPE>"));
    // An index without a caption gives an empty string.
    EXPECT_EQ(HighlighterItemCaption(0, 14), QString());
    EXPECT_EQ(CommaListCount(QString::fromLatin1(CSSUnitValues)), 10);
    EXPECT_EQ(CommaListItem(8, QString::fromLatin1(CSSUnitValues)), QStringLiteral("em"));
}

} // namespace
