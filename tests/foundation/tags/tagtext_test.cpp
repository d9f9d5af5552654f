/*
 * Checks the functions that build and read tag text from an explicit TTagTextSettings, with no
 * editor or main window involved. The tables cover letter case, omitted end tags, attributes,
 * escaping and link paths, mostly by changing a few settings on top of the defaults. Link tests go
 * both ways, from file name to link text and back, and some need real files, because lower-casing
 * depends on what is on disk. The last part converts the case of the names in existing markup,
 * which takes no settings. Double-byte characters run through all of it, since their second byte
 * may look like a letter or a sign.
 */
#include "foundation/tags/tagtext.h"
#include "tests/foundation/tags/tagtestutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Tweak = std::function<void(TTagTextSettings&)>;

// Gives the default settings with one change applied. An empty Tweak, written {} in the tables,
// means plain defaults and must not be called, as an empty std::function throws.
TTagTextSettings settingsWith(const Tweak& tweak)
{
    TTagTextSettings s;
    if (tweak)
        tweak(s);
    return s;
}

// ---------------------------------------------------------------------------
// Letter case: the three case options by kind, with and without XHTML mode.

struct CaseCase {
    const char* name;
    int mode;   // the TagCase option of the kind
    // 1 is an element name, 2 an attribute name, 3 an attribute value.
    int kind;
    bool xhtml;
    const char* input;
    const char* expected;
};

void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.name; }

class TagCaseTable : public ::testing::TestWithParam<CaseCase> {};

TEST_P(TagCaseTable, AppliesTheOptionOfTheKind)
{
    const CaseCase& c = GetParam();
    TTagTextSettings s;
    s.TagCase1 = s.TagCase2 = s.TagCase3 = 9; // a kind must not read another kind's option
    (c.kind == 1 ? s.TagCase1 : c.kind == 2 ? s.TagCase2 : s.TagCase3) = c.mode;
    s.XHTML = c.xhtml;
    EXPECT_EQ(ApplyTagCase(s, c.kind, S(c.input)), S(c.expected));
}

// Modes are 0 for upper, 1 for lower and 2 for a capital first letter, which also lowers the rest:
// "bgCOLOR" becomes "Bgcolor". XHTML gives lower case whatever the mode. In "アBC" the first
// character has no case, so the capital is not passed on to "B" and the result is "アbc".
INSTANTIATE_TEST_SUITE_P(Table, TagCaseTable,
    ::testing::Values(
        CaseCase { "element_upper", 0, 1, false, "table", "TABLE" },
        CaseCase { "element_lower", 1, 1, false, "TABLE", "table" },
        CaseCase { "element_first_upper", 2, 1, false, "table", "Table" },
        CaseCase { "element_upper_xhtml", 0, 1, true, "TABLE", "table" },
        CaseCase { "element_first_upper_xhtml", 2, 1, true, "table", "table" },
        CaseCase { "attribute_upper", 0, 2, false, "Align", "ALIGN" },
        CaseCase { "attribute_first_upper", 2, 2, false, "bgCOLOR", "Bgcolor" },
        CaseCase { "attribute_upper_xhtml", 0, 2, true, "ALIGN", "align" },
        CaseCase { "value_upper", 0, 3, false, "center", "CENTER" },
        CaseCase { "value_lower", 1, 3, false, "CENTER", "center" },
        CaseCase { "value_upper_xhtml", 0, 3, true, "CENTER", "center" },
        CaseCase { "double_byte_unchanged", 0, 3, false, "表ア", "表ア" },
        CaseCase { "first_upper_double_byte_first", 2, 1, false, "アBC", "アbc" },
        CaseCase { "empty_stays_empty", 2, 1, false, "", "" }));

TEST(TagCase, LetterCaseDoesNotFoldTrailBytes)
{
    // ア 0x83 0x41 and ャ 0x83 0x61: trail bytes in the letter ranges.
    const SjisString text = S("アャx");
    // Folding byte by byte would turn the 0x61 in ャ into 0x41 and so make it ア. Only the
    // single-byte x may change here.
    EXPECT_EQ(ApplyLetterCase(0, text), S("アャX"));
    EXPECT_EQ(ApplyLetterCase(1, text), text);
}

TEST(TagCase, EventNamesKeepTheirCaseOutsideXhtml)
{
    // The default settings would lower-case an ordinary attribute name, yet the mixed case of an
    // event name survives them. XHTML is the one setting here that lowers it.
    EXPECT_EQ(EventNameCase(settingsWith({}), S("onClick")), S("onClick"));
    EXPECT_EQ(EventNameCase(settingsWith([](auto& s) { s.XHTML = true; }), S("onClick")), S("onclick"));
}

// ---------------------------------------------------------------------------
// End tags left out

struct OmitCase {
    const char* name;
    const char* element;
    Tweak tweak;
    bool omitted;
};

void PrintTo(const OmitCase& c, std::ostream* os) { *os << c.name; }

class EndTagOmittedTable : public ::testing::TestWithParam<OmitCase> {};

TEST_P(EndTagOmittedTable, FollowsTheOptionsAndXhtml)
{
    const OmitCase& c = GetParam();
    EXPECT_EQ(EndTagOmitted(settingsWith(c.tweak), S(c.element)), c.omitted);
}

// One option, EndDT, covers both dt and dd. XHTML requires the end tags, so the second tweak must
// cancel the effect of the first.
const Tweak noEnds = [](TTagTextSettings& s) { s.EndLI = s.EndDT = s.EndOPTION = false; };
const Tweak noEndsXhtml = [](TTagTextSettings& s) {
    s.EndLI = s.EndDT = s.EndOPTION = false;
    s.XHTML = true;
};

// Empty elements such as br never have an end tag, so the options and XHTML make no difference to
// them. Names are compared whole and without regard to case: "IMG" matches, "BRX" does not match
// br.
INSTANTIATE_TEST_SUITE_P(Table, EndTagOmittedTable,
    ::testing::Values(
        OmitCase { "li_with_end_option", "li", {}, false },
        OmitCase { "li_without_end_option", "LI", noEnds, true },
        OmitCase { "li_without_end_option_xhtml", "li", noEndsXhtml, false },
        OmitCase { "dt_without_end_option", "dt", noEnds, true },
        OmitCase { "dd_without_end_option", "Dd", noEnds, true },
        OmitCase { "dd_xhtml", "dd", noEndsXhtml, false },
        OmitCase { "option_without_end_option", "option", noEnds, true },
        OmitCase { "option_with_end_option", "OPTION", {}, false },
        OmitCase { "br", "br", {}, true },
        OmitCase { "br_xhtml", "br", noEndsXhtml, true },
        OmitCase { "img_upper", "IMG", {}, true },
        OmitCase { "wbr", "wbr", {}, true },
        OmitCase { "p", "P", noEnds, false },
        OmitCase { "table", "table", {}, false },
        OmitCase { "prefix_of_an_empty_element", "BRX", {}, false }));

// ---------------------------------------------------------------------------
// Attribute text, quotes and escaping

struct AttrCase {
    const char* name;
    const char* attrName;
    const char* value;
    // Set for keyword values such as "center", which may follow the case option; free text must
    // keep its case.
    bool caseValue;
    // Cleared for names that have to stay as passed, such as "onClick".
    bool caseName;
    Tweak tweak;
    const char* expected;
};

void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class AttributeTextTable : public ::testing::TestWithParam<AttrCase> {};

TEST_P(AttributeTextTable, SpellsTheAttribute)
{
    const AttrCase& c = GetParam();
    // The result begins with a blank, so it can be appended straight after the element name or
    // another attribute.
    EXPECT_EQ(AttributeText(settingsWith(c.tweak), S(c.attrName), S(c.value), c.caseValue, c.caseName), S(c.expected));
}

const Tweak singleQuote = [](TTagTextSettings& s) { s.SingleQuote = true; };
// Changes the options for attribute names and values and leaves the one for element names alone.
const Tweak upperAll = [](TTagTextSettings& s) { s.TagCase2 = s.TagCase3 = 0; };
const Tweak xhtml = [](TTagTextSettings& s) { s.XHTML = true; };
const Tweak noMeta = [](TTagTextSettings& s) { s.AutoMeta = false; };

// The sign that would end the value is the one that has to be escaped, so an apostrophe changes
// inside single quotes and stays inside double quotes. A reference already in the value is not
// escaped twice: in "&copy; 2020 &#12354; & co" only the lone ampersand becomes &amp;.
INSTANTIATE_TEST_SUITE_P(Table, AttributeTextTable,
    ::testing::Values(
        AttrCase { "keyword_both_cases", "ALIGN", "center", true, true, {}, " align=\"center\"" },
        AttrCase { "single_quote", "ALIGN", "center", true, true, singleQuote, " align='center'" },
        AttrCase { "upper_case_options", "align", "Center", true, true, upperAll, " ALIGN=\"CENTER\"" },
        AttrCase { "free_text_keeps_case", "ALT", "Hello World", false, true, upperAll, " ALT=\"Hello World\"" },
        AttrCase { "name_case_off", "onClick", "f()", false, false, upperAll, " onClick=\"f()\"" },
        AttrCase { "value_escaped_after_case", "TITLE", "a<b>&\"c\"", false, true, {},
                   " title=\"a&lt;b&gt;&amp;&quot;c&quot;\"" },
        AttrCase { "value_not_escaped_without_autometa", "TITLE", "a<b>", false, true, noMeta, " title=\"a<b>\"" },
        AttrCase { "apostrophe_in_single_quoted_value", "TITLE", "it's", false, true, singleQuote,
                   " title='it&#39;s'" },
        AttrCase { "apostrophe_in_single_quoted_value_without_autometa", "TITLE", "it's <b>", false, true,
                   [](TTagTextSettings& s) {
                       // AutoMeta off leaves "<b>" as typed, but the apostrophe must still be
                       // escaped, because a raw one would close the single-quoted value early.
                       s.SingleQuote = true;
                       s.AutoMeta = false;
                   },
                   " title='it&#39;s <b>'" },
        AttrCase { "apostrophe_in_double_quoted_value_stays", "TITLE", "it's", false, true, {}, " title=\"it's\"" },
        AttrCase { "reference_in_the_value_stays", "TITLE", "&copy; 2020 &#12354; & co", false, true, {},
                   " title=\"&copy; 2020 &#12354; &amp; co\"" },
        AttrCase { "double_byte_value_trail_not_escaped", "TITLE", "表ソ", false, true, {}, " title=\"表ソ\"" },
        AttrCase { "xhtml_lower_cases_keywords", "ALIGN", "CENTER", true, true, xhtml, " align=\"center\"" }));

struct BoolCase {
    const char* name;
    const char* attrName;
    Tweak tweak;
    const char* expected;
};

void PrintTo(const BoolCase& c, std::ostream* os) { *os << c.name; }

class BooleanAttributeTable : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BooleanAttributeTable, BareOutsideXhtmlFullInXhtml)
{
    const BoolCase& c = GetParam();
    EXPECT_EQ(BooleanAttributeText(settingsWith(c.tweak), S(c.attrName)), S(c.expected));
}

// XML does not allow an attribute without a value, so in XHTML the name is repeated as its value.
// Both halves must agree in case and follow the chosen quote.
INSTANTIATE_TEST_SUITE_P(Table, BooleanAttributeTable,
    ::testing::Values(
        BoolCase { "html_lower", "CHECKED", {}, " checked" },
        BoolCase { "html_upper", "checked", upperAll, " CHECKED" },
        BoolCase { "xhtml", "CHECKED", xhtml, " checked=\"checked\"" },
        BoolCase { "xhtml_single_quote", "NOWRAP", [](TTagTextSettings& s) {
                       // The upper-case options are set on purpose, to show that XHTML overrides
                       // them for the name and for the value that repeats it.
                       s.XHTML = true;
                       s.SingleQuote = true;
                       s.TagCase2 = s.TagCase3 = 0;
                   },
                   " nowrap='nowrap'" }));

struct EscapeCase {
    const char* name;
    const char* text;
    const char* escaped;
    const char* unescaped; // UnescapeHTML of the text
    // False where the text already holds a reference that UnescapeHTML decodes. "&amp;" passes
    // through EscapeHTML unchanged and then comes back as "&", not as what went in.
    bool roundTrip = true;  // UnescapeHTML of the escaped text gives the text again
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeTable : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTable, EscapesAndUnescapes)
{
    const EscapeCase& c = GetParam();
    const TTagTextSettings s;
    EXPECT_EQ(EscapeHTML(s, S(c.text)), S(c.escaped));
    EXPECT_EQ(UnescapeHTML(s, S(c.text)), S(c.unescaped));
    // Escaping and unescaping are checked on their own first, so a failure here points to the pair
    // and not to one of them.
    if (c.roundTrip) {
        EXPECT_EQ(UnescapeHTML(s, EscapeHTML(s, S(c.text))), S(c.text));
    }
}

// An ampersand is left alone only if a complete reference follows: a name starting with a letter,
// or a number with at least one digit of its base, then a semicolon. "&#12a;" fails because "a" is
// no decimal digit. Unescaping is narrower: it decodes the four signs and &#39;, in any letter
// case for the names, and leaves "&copy;" and "&#12354;" as written.
INSTANTIATE_TEST_SUITE_P(Table, EscapeTable,
    ::testing::Values(
        EscapeCase { "plain", "abc", "abc", "abc" },
        EscapeCase { "all_four", "<a href=\"x\">&", "&lt;a href=&quot;x&quot;&gt;&amp;", "<a href=\"x\">&" },
        EscapeCase { "ampersand_among_words", "R&D & Co", "R&amp;D &amp; Co", "R&D & Co" },
        // A reference already in the text stays as written.
        EscapeCase { "named_reference_stays", "&copy; 2020", "&copy; 2020", "&copy; 2020" },
        EscapeCase { "decimal_reference_stays", "&#12354;", "&#12354;", "&#12354;" },
        EscapeCase { "hexadecimal_reference_stays", "&#x3042;&#X3A;", "&#x3042;&#X3A;", "&#x3042;&#X3A;" },
        EscapeCase { "ampersand_reference_stays", "&amp;", "&amp;", "&", false },
        EscapeCase { "references_any_case_stay", "&LT;&Gt;&QUOT;&AMP;", "&LT;&Gt;&QUOT;&AMP;", "<>\"&", false },
        EscapeCase { "apostrophe_reference_stays", "&#39;", "&#39;", "'", false },
        // Anything short of a reference is an ampersand of its own.
        EscapeCase { "name_without_semicolon", "&copy 2020", "&amp;copy 2020", "&copy 2020" },
        EscapeCase { "number_sign_without_digits", "&#;&#x;", "&amp;#;&amp;#x;", "&#;&#x;" },
        EscapeCase { "name_beginning_with_a_digit", "&1a;", "&amp;1a;", "&1a;" },
        EscapeCase { "hexadecimal_digits_in_a_decimal_reference", "&#12a;", "&amp;#12a;", "&#12a;" },
        EscapeCase { "ampersand_at_the_end", "a&", "a&amp;", "a&" },
        EscapeCase { "double_byte", "表&ソ", "表&amp;ソ", "表&ソ" },
        EscapeCase { "double_byte_after_the_ampersand", "&表;", "&amp;表;", "&表;" }));

TEST(Escape, WithoutAutoMetaNothingChanges)
{
    // The one option governs both directions, so text written without escaping is also read
    // without unescaping.
    const TTagTextSettings s = settingsWith(noMeta);
    EXPECT_EQ(EscapeHTML(s, S("<&>\"")), S("<&>\""));
    EXPECT_EQ(UnescapeHTML(s, S("&lt;&amp;")), S("&lt;&amp;"));
}

TEST(TagText, QuoteSuffixAndIndent)
{
    EXPECT_EQ(GetQuoteChar(settingsWith({})), '"');
    EXPECT_EQ(GetQuoteChar(settingsWith(singleQuote)), '\'');
    EXPECT_EQ(EmptyElementSuffix(settingsWith({})), SjisString());
    EXPECT_EQ(EmptyElementSuffix(settingsWith(xhtml)), SjisString(" /"));
    // Kind 1 repeats a tab, kind 2 a blank, and kind 0 gives nothing whatever the count is. A
    // negative count must give empty text too; used as a size it would turn into a huge number.
    EXPECT_EQ(GetTagIndent(settingsWith([](auto& s) { s.TagIndent = 1; s.TagIndentCnt = 2; })), SjisString("\t\t"));
    EXPECT_EQ(GetTagIndent(settingsWith([](auto& s) { s.TagIndent = 2; s.TagIndentCnt = 3; })), SjisString("   "));
    EXPECT_EQ(GetTagIndent(settingsWith([](auto& s) { s.TagIndent = 0; s.TagIndentCnt = 3; })), SjisString());
    EXPECT_EQ(GetTagIndent(settingsWith([](auto& s) { s.TagIndent = 2; s.TagIndentCnt = -1; })), SjisString());
}

// ---------------------------------------------------------------------------
// Link paths

struct LinkCase {
    const char* name;
    // Either a full path or the title of an untitled document, which has no folder and so yields
    // bare file names.
    const char* document;
    const char* file;
    bool relative;
    bool lower;
    const char* expected; // UTF-8 of the CP932 link text
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class MakeLinkPathTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(MakeLinkPathTable, BuildsTheLinkText)
{
    const LinkCase& c = GetParam();
    // The settings are filled in directly, so the path comes from the table and not from an open
    // document.
    TTagTextSettings s;
    s.DocumentPath = QString::fromUtf8(c.document);
    s.AutoRelative = c.relative;
    s.AutoLower = c.lower;
    const SjisString link = MakeLinkPath(s, QString::fromUtf8(c.file));
    EXPECT_EQ(link, S(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, MakeLinkPathTable,
    ::testing::Values(
        LinkCase { "same_folder", "/home/u/web/index.html", "/home/u/web/a.gif", true, true, "a.gif" },
        LinkCase { "sub_folder_lower", "/home/u/web/index.html", "/home/u/web/img/A.GIF", true, true, "img/a.gif" },
        LinkCase { "sub_folder_case_kept", "/home/u/web/index.html", "/home/u/web/Img/A.GIF", true, false,
                   "Img/A.GIF" },
        LinkCase { "parent_folder", "/home/u/web/doc/index.html", "/home/u/web/a.html", true, true, "../a.html" },
        LinkCase { "sibling_folder", "/home/u/web/doc/index.html", "/home/u/web/img/b.png", true, true,
                   "../img/b.png" },
        LinkCase { "other_tree", "/home/u/web/index.html", "/srv/pics/c.png", true, true, "../../../srv/pics/c.png" },
        LinkCase { "case_sensitive_folders", "/home/u/Web/index.html", "/home/u/web/a.gif", true, false,
                   "../web/a.gif" },
        LinkCase { "untitled_document_gives_the_name", "(無題)", "/home/u/web/img/a.gif", true, true, "a.gif" },
        LinkCase { "not_relative_gives_the_name", "/home/u/web/index.html", "/home/u/web/img/B.gif", false, true,
                   "b.gif" },
        LinkCase { "empty_name", "/home/u/web/index.html", "", true, true, "" },
        LinkCase { "japanese_name", "/home/u/web/index.html", "/home/u/web/写真/表.JPG", true, true, "写真/表.jpg" },
        LinkCase { "name_outside_cp932", "/home/u/web/index.html", "/home/u/web/€uro 😀.html", true, true,
                   "%E2%82%ACuro %F0%9F%98%80.html" },
        LinkCase { "full_width_letters_not_lowered", "/home/u/web/index.html", "/home/u/web/ＡＢ.html", true, true,
                   "ＡＢ.html" },
        LinkCase { "document_at_the_root", "/index.html", "/img/a.gif", true, true, "img/a.gif" },
        LinkCase { "dot_segments_cleaned", "/home/u/web/index.html", "/home/u/web/x/../a.gif", true, true, "a.gif" }));

// Names are case-sensitive: a link is lower-cased only where the lower-cased
// name still reaches the file.
TEST(LinkPath, LowerCaseOnlyWhereItStillNamesTheFile)
{
    // The folder and its files are deleted when this object goes out of scope, so it has to live
    // to the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    for (const char* name : { "img/A.GIF", "Img/b.gif", "both/X.png", "both/x.png", "lower/c.gif", "link/D.GIF" }) {
        // The file cannot be created before its folder exists; mkpath also succeeds if an earlier
        // name has already made it.
        QDir().mkpath(QFileInfo(root + QLatin1String(name)).path());
        QFile f(root + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // d.gif is the same file as D.GIF, as on a file system that ignores case.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("link/D.GIF"), root + QStringLiteral("link/d.gif")));

    struct Case {
        const char* document;
        const char* file;
        const char* expected;
    };
    // The name is lowered if the lower-cased path reaches the same file, or if the file does not
    // exist at all. For img/A.GIF there is no a.gif, so the case stays. For both/X.png the
    // lower-cased name exists but is a different file, so the case stays too. For link/D.GIF the
    // link leads to the same file, and lowering is allowed.
    const Case cases[] = {
        { "index.html", "img/A.GIF", "img/A.GIF" },
        { "index.html", "Img/b.gif", "Img/b.gif" },
        { "index.html", "both/X.png", "both/X.png" }, // x.png is another file
        { "index.html", "lower/c.gif", "lower/c.gif" },
        { "index.html", "link/D.GIF", "link/d.gif" },
        { "index.html", "img/Missing.GIF", "img/missing.gif" }, // nothing to keep
        { "img/page.html", "Img/b.gif", "../Img/b.gif" },
        { "(無題)", "img/A.GIF", "A.GIF" },
    };
    for (const Case& c : cases) {
        TTagTextSettings s;
        s.AutoLower = true;
        const QString document = QString::fromUtf8(c.document);
        // An untitled document must stay without a folder; putting the root in front would make it
        // look like a saved file.
        s.DocumentPath = document.startsWith(QLatin1Char('(')) ? document : root + document;
        EXPECT_EQ(MakeLinkPath(s, root + QLatin1String(c.file)), S(c.expected)) << c.document << " " << c.file;
    }
    TTagTextSettings bare;
    bare.AutoLower = true;
    // The link text is now just the name, but the decision still has to look at the real file in
    // its own folder: A.GIF keeps its case and D.GIF is lowered.
    bare.AutoRelative = false;
    bare.DocumentPath = root + QStringLiteral("index.html");
    EXPECT_EQ(MakeLinkPath(bare, root + QStringLiteral("img/A.GIF")), S("A.GIF"));
    EXPECT_EQ(MakeLinkPath(bare, root + QStringLiteral("link/D.GIF")), S("d.gif"));
}

TEST(LinkPath, LinkBackToTheFileAgainstTheDocumentFolder)
{
    // The folder is passed with its closing slash. A ".." in the link takes off the last folder,
    // and a link that starts with a slash ignores the folder.
    const QString folder = QStringLiteral("/home/u/web/");
    EXPECT_EQ(LinkPathToFileName(S("img/a.gif"), folder), QStringLiteral("/home/u/web/img/a.gif"));
    EXPECT_EQ(LinkPathToFileName(S("../a.html"), folder), QStringLiteral("/home/u/a.html"));
    EXPECT_EQ(LinkPathToFileName(S("/srv/x.png"), folder), QStringLiteral("/srv/x.png"));
    EXPECT_EQ(LinkPathToFileName(S("写真/表.jpg"), folder), QStringLiteral("/home/u/web/写真/表.jpg"));
    // The escapes MakeLinkPath writes come back as their characters; others stay.
    EXPECT_EQ(LinkPathToFileName(S("%E2%82%ACuro%20%F0%9F%98%80.html"), folder),
              QStringLiteral("/home/u/web/€uro%20😀.html"));
    // あ exists in CP932, so MakeLinkPath would write it as itself; an escape of it must belong to
    // the file name and stays. The same goes for %20 above.
    EXPECT_EQ(LinkPathToFileName(S("%E3%81%82.html"), folder), QStringLiteral("/home/u/web/%E3%81%82.html"));
    // E2 82 is the beginning of a three-byte sequence with the last byte missing, so there is no
    // character to decode.
    EXPECT_EQ(LinkPathToFileName(S("%E2%82.html"), folder), QStringLiteral("/home/u/web/%E2%82.html"));
}

TEST(LinkPath, CandidatesReadEveryEscapeAsUtf8AndAsShiftJis)
{
    const QString folder = QStringLiteral("/w/");
    // Without an escape all readings are the same, and the name is listed once.
    EXPECT_EQ(LinkFileCandidates(S("x.html"), folder), QStringList { QStringLiteral("/w/x.html") });
    // The literal name comes first, as a file may really contain "%20". The UTF-8 and Shift-JIS
    // readings are both a blank here and must not appear twice.
    EXPECT_EQ(LinkFileCandidates(S("a%20b.html"), folder),
              (QStringList { QStringLiteral("/w/a%20b.html"), QStringLiteral("/w/a b.html") }));
    // E6 97 A5 is 日 in UTF-8 and two other characters in Shift-JIS; 93 FA is 日 in Shift-JIS only.
    EXPECT_EQ(LinkFileCandidates(S("%E6%97%A5.html"), folder),
              (QStringList { QStringLiteral("/w/%E6%97%A5.html"), QStringLiteral("/w/日.html"),
                             QStringLiteral("/w/") + cp932::toUnicode(std::string_view("\xE6\x97\xA5")) + QStringLiteral(".html") }));
    // 93 cannot begin a UTF-8 character, so that reading drops out and the Shift-JIS one is left.
    EXPECT_EQ(LinkFileCandidates(S("写%93%FA.html"), folder),
              (QStringList { QStringLiteral("/w/写%93%FA.html"), QStringLiteral("/w/写日.html") }));
    // A percent sign without two hex digits after it is an ordinary character, which leaves
    // nothing to decode.
    EXPECT_EQ(LinkFileCandidates(S("100%.html"), folder), QStringList { QStringLiteral("/w/100%.html") });
}

TEST(LinkPath, RoundTripThroughTheLinkText)
{
    TTagTextSettings s;
    s.DocumentPath = QStringLiteral("/data/site/pages/p.html");
    // Lower-casing could lose the spelling of a name and with it the way back, so it is off.
    s.AutoLower = false;
    for (const char* file : { "/data/site/pages/a b.html", "/data/site/img/€.png", "/data/other/x😀y/z.html",
                              "/data/site/pages/表/ソ.html" }) {
        const QString path = QString::fromUtf8(file);
        // Both calls must start from the same folder. The samples hold a blank, which stays as it
        // is, and characters outside CP932, which travel as escapes and have to be decoded again.
        EXPECT_EQ(LinkPathToFileName(MakeLinkPath(s, path), DocumentFolderOf(s.DocumentPath)), path) << file;
    }
}

TEST(LinkPath, DoesNotChangeTheCurrentFolder)
{
    // The current folder belongs to the whole process, so resolving a relative link must not move
    // it, not even for a moment that ends in a failed lookup.
    const QString before = QDir::currentPath();
    LinkPathToFileName(S("a/b.html"), QStringLiteral("/tmp/"));
    EXPECT_EQ(QDir::currentPath(), before);
}

// ---------------------------------------------------------------------------
// Letter case of all tags

struct ConvertCase {
    const char* name;
    // Holds Shift-JIS bytes and not a UTF-8 literal, so that cases can be put together from single
    // bytes.
    SjisString text;
    bool toLower;
    SjisString expected;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class ConvertTagCaseTable : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTagCaseTable, ConvertsOnlyNames)
{
    const ConvertCase& c = GetParam();
    EXPECT_EQ(ConvertTagCase(c.text, c.toLower), c.expected);
}

// Double-byte characters whose trail bytes are the letters A-Z (0x41-0x5A):
// ア (0x83 0x41) through ザ (0x83 0x5A).
SjisString trailLetters()
{
    SjisString s;
    // Runs through all 26 capital letters as trail bytes. A converter that lowered bytes without
    // regard to their lead byte would turn 0x83 0x41 into 0x83 0x61, that is ア into ャ.
    for (int t = 0x41; t <= 0x5A; ++t) {
        s.appendByte(0x83);
        s.appendByte(static_cast<std::uint8_t>(t));
    }
    return s;
}

// Puts the trail-letter block between two pieces of markup, so the converter has to find its place
// again after it.
SjisString sj(const SjisString& a, const SjisString& b, const SjisString& c) { return a + b + c; }

// Names of tags and attributes change; values, text, comments, the doctype and code blocks do not.
// Code is skipped as a whole even inside a quoted value, so the quotes in <?php echo "X" ?> do not
// end it. After <SCRIPT> the text up to </SCRIPT> is left alone, which keeps "a<MAX" from being
// read as a tag; a self-closed script has no such body, and an unclosed one runs to the end. A "<"
// followed by a blank or a digit is text.
INSTANTIATE_TEST_SUITE_P(Table, ConvertTagCaseTable,
    ::testing::Values(
        ConvertCase { "names_not_values_text_or_comment",
                      S("<A HREF=\"X.HTML\" TITLE=Top>Text</A><!-- <B> -->"), true,
                      S("<a href=\"X.HTML\" title=Top>Text</a><!-- <B> -->") },
        ConvertCase { "to_upper", S("<a href='x' class=y>t</a>"), false, S("<A HREF='x' CLASS=y>t</A>") },
        ConvertCase { "doctype_kept", S("<!DOCTYPE HTML PUBLIC \"x\"><HTML>"), true,
                      S("<!DOCTYPE HTML PUBLIC \"x\"><html>") },
        ConvertCase { "unquoted_value_ends_at_a_line_break", S("<TD WIDTH=10\r\nALIGN=Center>"), true,
                      S("<td width=10\r\nalign=Center>") },
        ConvertCase { "trail_letters_in_a_tag_name_stay", sj(S("<P"), trailLetters(), S(" ID=A>")), true,
                      sj(S("<p"), trailLetters(), S(" id=A>")) },
        ConvertCase { "trail_letters_to_upper_stay",
                      SjisString::fromBytes("<p\x83\x61\x83\x7A x=1>", 11), false,
                      SjisString::fromBytes("<P\x83\x61\x83\x7A X=1>", 11) },
        // ソ (0x83 0x5C) and 表 (0x95 0x5C) before a quote inside a value.
        ConvertCase { "double_byte_in_values", S("<IMG ALT=\"表ソ\" SRC='ア'>"), true, S("<img alt=\"表ソ\" src='ア'>") },
        ConvertCase { "text_between_tags_with_trail_letters", sj(S("<B>"), trailLetters(), S("</B>")), true,
                      sj(S("<b>"), trailLetters(), S("</b>")) },
        // Code, script and style bodies, and a "<" that begins no tag, stay.
        ConvertCase { "php_code_kept", S("<?php $Var = 1; ?><P>"), true, S("<?php $Var = 1; ?><p>") },
        ConvertCase { "xml_declaration_kept", S("<?xml version=\"1.0\"?><html>"), false,
                      S("<?xml version=\"1.0\"?><HTML>") },
        ConvertCase { "asp_code_kept", S("<% Response.Write X %><B>"), true, S("<% Response.Write X %><b>") },
        ConvertCase { "code_inside_a_quoted_value", S("<A HREF=\"<?php echo \"X\" ?>\" TITLE=T>"), true,
                      S("<a href=\"<?php echo \"X\" ?>\" title=T>") },
        ConvertCase { "code_inside_a_tag", S("<INPUT <?php if ($On) echo 'CHECKED' ?> NAME=x>"), true,
                      S("<input <?php if ($On) echo 'CHECKED' ?> name=x>") },
        ConvertCase { "script_body_kept", S("<SCRIPT>if (a<MAX) X = 1;</SCRIPT><B>"), true,
                      S("<script>if (a<MAX) X = 1;</script><b>") },
        ConvertCase { "script_body_kept_to_upper", S("<script type=text/javascript>a<b</Script >x"), false,
                      S("<SCRIPT TYPE=text/javascript>a<b</SCRIPT >x") },
        ConvertCase { "style_body_kept", S("<STYLE TYPE=\"text/css\">P.Note { COLOR: Red }</STYLE><P>"), true,
                      S("<style type=\"text/css\">P.Note { COLOR: Red }</style><p>") },
        ConvertCase { "self_closed_script_has_no_body", S("<SCRIPT SRC=\"a.js\" /><P>T</P>"), true,
                      S("<script src=\"a.js\" /><p>T</p>") },
        ConvertCase { "unclosed_script_runs_to_the_end", S("<SCRIPT>var A<B"), true, S("<script>var A<B") },
        ConvertCase { "script_like_names_are_markup", S("<SCRIPTS>A</SCRIPTS><B>"), true,
                      S("<scripts>A</scripts><b>") },
        ConvertCase { "less_than_in_text", S("If A < B Then<BR>1<2"), true, S("If A < B Then<br>1<2") }));

} // namespace
