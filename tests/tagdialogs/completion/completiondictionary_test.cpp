/*
 * Checks the line-based dictionary behind tag completion, from its raw text to the text that an
 * accepted choice puts into the document. SplitDictionaryLines yields the lines. ElementCandidates
 * reads the element list from them, and TCompletionCollector gathers attribute names (mode 1) or
 * attribute values (mode 2) for a context. MatchCandidate then finds the row for what was typed,
 * and AcceptCompletion turns that row into text before and after the caret. The first tests use a
 * small fixture and hand-made lists, while the last ones read the dictionary file in the source
 * tree and check its line ends, blocks and calls.
 */
#include "tagdialogs/completion/completiondictionary.h"

#include "foundation/lumocnst.h"
#include "platform/text/cp932codec.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Turns CP932 text into UTF-8, the form in which this source writes its expected strings.
std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

std::vector<std::string> utf8(const std::vector<SjisString>& items)
{
    std::vector<std::string> out;
    for (const SjisString& s : items)
        out.push_back(U(s));
    return out;
}

// A small dictionary: the element list, a TAG block calling shared blocks
// (one of them calling itself and its caller), a block that calls itself, a
// block without END before the next header.
const char* const kFixture =
    "; completion test dictionary\r\n"
    "ELEMENTS\r\n"
    " tr \r\n"
    "table\n"
    "Div\r"
    "END\r\n"
    "TAG TABLE\r\n"
    "CALL,CORE\r\n"
    "ATTRI,border\r\n"
    "ATTR,align,\"left,center\"\r\n"
    "ATTR,target,@LINKTARGET\r\n"
    "ATTR,size,@FONTSIZE\r\n"
    "ATTR,frame,@Other\r\n"
    "ATTRS,nowrap\r\n"
    "ATTRE,onClick\r\n"
    "ATTRF,type,Text/CSS\r\n"
    "ATTR,bgcolor,%color\r\n"
    "ATTR,face,%FONTFACE\r\n"
    "ATTR,datetime,%DATETIME\r\n"
    "ATTR,src,%unknown\r\n"
    "ATTR,summary,\"#,Keep,##,x\"\r\n"
    "BOGUS,skipped\r\n"
    "ATTR\r\n"
    "END,TAG\r\n"
    "SUB CORE\r\n"
    "ATTR,id,%ID\r\n"
    "ATTR,class,%CLASS\r\n"
    "CALL,LOOP\r\n"
    "END,SUB\r\n"
    "SUB LOOP\r\n"
    "ATTR,lang\r\n"
    "CALL,CORE\r\n"
    "CALL,LOOP\r\n"
    "CALL,MISSING\r\n"
    "END,SUB\r\n"
    "TAG SELF\r\n"
    "CALL,SELF\r\n"
    "ATTR,x\r\n"
    "END,TAG\r\n"
    "TAG NOEND\r\n"
    "ATTR,a\r\n"
    "TAG NEXT\r\n"
    "ATTR,b\r\n"
    "END,TAG\r\n";

// The fixture mixes CR LF, LF and CR line ends and pads one name with blanks, all of which the
// splitting and reading have to absorb. It opens with a comment line because an ELEMENTS header on
// the very first line is not recognised.
std::vector<SjisString> fixture() { return SplitDictionaryLines(SjisString(kFixture)); }

// Gives the three case settings one value: 1 writes names in lower case, 0 in upper case.
TTagTextSettings html(int tagCase = 1)
{
    TTagTextSettings s;
    s.TagCase1 = s.TagCase2 = s.TagCase3 = tagCase;
    return s;
}

// Starts from the upper-case settings on purpose. The XHTML case still expects lower-case names,
// which shows that XHTML overrides the case setting.
TTagTextSettings xhtml()
{
    TTagTextSettings s = html(0);
    s.XHTML = true;
    return s;
}

TCompletionContext context(int mode, const char* element, const char* caretAttr, const TTagTextSettings& s)
{
    TCompletionContext c;
    c.Mode = mode;
    c.ElementName = SjisString(element);
    c.CaretAttribute = SjisString(caretAttr);
    // The list starts with the element name, and the attributes already in the tag follow it.
    // CompletionEntries relies on this when it appends its present attributes.
    c.AttrNames = {SjisString(element)};
    c.Settings = s;
    // For table the classes offered are wide, which is tied to table, and note, which is tied to
    // no element. The x of td.x belongs to another element and is left out; main is offered as an
    // id.
    c.DocumentSelectors = [] { return SjisString("table.wide,.note,#main,td.x"); };
    c.FontLists = {QStringLiteral("Verdana,Arial"), QStringLiteral("ＭＳ ゴシック")};
    // A fixed time keeps the date_time case independent of the clock.
    c.Now = QDateTime(QDate(2004, 5, 6), QTime(7, 8, 9));
    return c;
}

TEST(CompletionDictionary, ElementList)
{
    // The list comes back trimmed, sorted and in the case of the settings: " tr ", "table" and
    // "Div" give div, table, tr.
    EXPECT_EQ(utf8(ElementCandidates(fixture(), html(1))), (std::vector<std::string>{"div", "table", "tr"}));
    EXPECT_EQ(utf8(ElementCandidates(fixture(), html(0))), (std::vector<std::string>{"DIV", "TABLE", "TR"}));

    // A missing or empty file: the comment entry and the built-in names.
    for (const char* text : {"", "*"}) {
        const std::vector<SjisString> lines = SplitDictionaryLines(SjisString(text));
        EXPECT_TRUE(IsMissingDictionary(lines));
        const std::vector<std::string> builtIn = utf8(ElementCandidates(lines, html(1)));
        // One more than the built-in names, for the comment entry that stands in front of them.
        // This is an ASSERT because the next two lines index the list.
        ASSERT_EQ(builtIn.size(), HTMLElementNames.size() + 1);
        EXPECT_EQ(builtIn[0], "!--  --");
        EXPECT_EQ(builtIn[1], "a");
    }
    // The header on the very first line is never found.
    EXPECT_EQ(ElementCandidates(SplitDictionaryLines(SjisString("ELEMENTS\nB\nEND\n")), html(1)).size(),
        HTMLElementNames.size() + 1);
}

// One collector run. The caretAttr field names the attribute whose values are wanted and is left
// empty in the mode 1 cases; expected lists the entries in the order they are offered.
struct EntryCase {
    const char* name;
    int mode;
    const char* element;
    const char* caretAttr;
    std::vector<SjisString> present; // attributes already in the tag
    TTagTextSettings settings;
    std::vector<std::string> expected;
};

class CompletionEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(CompletionEntries, Candidates)
{
    const EntryCase& c = GetParam();
    TCompletionContext ctx = context(c.mode, c.element, c.caretAttr, c.settings);
    // Appended after the element name that context() has put first. The case gives them in
    // capitals while the dictionary has lower case, so leaving them out must ignore case.
    for (const SjisString& p : c.present)
        ctx.AttrNames.push_back(p);
    const std::vector<SjisString> lines = fixture();
    EXPECT_EQ(utf8(TCompletionCollector(lines, ctx).CollectEntries().Entries), c.expected);
}

TTagTextSettings singleQuote()
{
    TTagTextSettings s = html(0);
    s.SingleQuote = true;
    return s;
}

// The bar marks where the caret goes. The id and class entries come from CORE, and lang from LOOP,
// which CORE calls in turn. LOOP calls CORE, itself and a block that does not exist, yet each name
// appears once and reading ends. The BOGUS record and the ATTR without a name add nothing. An
// ATTRS record gives a bare name, and ATTRF comes with its value filled in.
const std::vector<std::string> kTableHtml = {"align=\"|\"", "bgcolor=\"|\"", "border=\"|\"", "class=\"|\"",
    "datetime=\"|\"", "face=\"|\"", "frame=\"|\"", "id=\"|\"", "lang=\"|\"", "nowrap", "onClick=\"|\"",
    "size=\"|\"", "src=\"|\"", "summary=\"|\"", "target=\"|\"", "type=\"text/css\""};

// Upper case does not reach everything: onClick keeps its spelling from the dictionary in HTML,
// and the ATTRF entry keeps its name while its value becomes TEXT/CSS. In value lists a lone #
// stops the case conversion for what follows, so "#,Keep,##,x" gives Keep and x unchanged, and ##
// stands for a # itself. A word after @ that is not known is offered as a plain value, whereas an
// unknown word after % offers nothing.
INSTANTIATE_TEST_SUITE_P(Modes, CompletionEntries, testing::Values(
    EntryCase{"attributes_html_lower", 1, "table", "", {}, html(1), kTableHtml},
    EntryCase{"present_attributes_left_out", 1, "Table", "", {SjisString("BORDER"), SjisString("ID")}, html(1),
        {"align=\"|\"", "bgcolor=\"|\"", "class=\"|\"", "datetime=\"|\"", "face=\"|\"", "frame=\"|\"",
            "lang=\"|\"", "nowrap", "onClick=\"|\"", "size=\"|\"", "src=\"|\"", "summary=\"|\"", "target=\"|\"",
            "type=\"text/css\""}},
    EntryCase{"upper_case_single_quotes", 1, "TABLE", "", {}, singleQuote(),
        {"ALIGN='|'", "BGCOLOR='|'", "BORDER='|'", "CLASS='|'", "DATETIME='|'", "FACE='|'", "FRAME='|'", "ID='|'",
            "LANG='|'", "NOWRAP", "onClick='|'", "SIZE='|'", "SRC='|'", "SUMMARY='|'", "TARGET='|'",
            "type='TEXT/CSS'"}},
    EntryCase{"xhtml_lower_and_boolean_valued", 1, "table", "", {}, xhtml(),
        {"align=\"|\"", "bgcolor=\"|\"", "border=\"|\"", "class=\"|\"", "datetime=\"|\"", "face=\"|\"",
            "frame=\"|\"", "id=\"|\"", "lang=\"|\"", "nowrap=\"nowrap\"", "onclick=\"|\"", "size=\"|\"",
            "src=\"|\"", "summary=\"|\"", "target=\"|\"", "type=\"text/css\""}},
    EntryCase{"values_in_value_case", 2, "table", "ALIGN", {}, html(0), {"CENTER", "LEFT"}},
    EntryCase{"values_after_hash_unconverted", 2, "table", "TARGET", {}, html(0), {"_blank", "_parent", "_self", "_top"}},
    EntryCase{"hash_hash_is_a_hash", 2, "table", "SUMMARY", {}, html(0), {"#", "Keep", "x"}},
    EntryCase{"unknown_at_word_upper", 2, "table", "FRAME", {}, html(1), {"other"}},
    EntryCase{"font_sizes", 2, "table", "SIZE", {}, html(1),
        {"+1", "+2", "+3", "+4", "+5", "+6", "-1", "-2", "-3", "-4", "-5", "-6", "1", "2", "3", "4", "5", "6", "7"}},
    EntryCase{"colour_picker", 2, "table", "BGCOLOR", {}, html(1), {"<<カラーを参照>>"}},
    EntryCase{"font_lists", 2, "table", "FACE", {}, html(1), {"<<フォントを参照>>", "Verdana,Arial", "ＭＳ ゴシック"}},
    EntryCase{"date_time", 2, "table", "DATETIME", {}, html(0), {"2004-05-06T07:08:09+09:00"}},
    EntryCase{"unknown_percent_word", 2, "table", "SRC", {}, html(1), {}},
    EntryCase{"class_names_of_the_element", 2, "table", "CLASS", {}, html(0), {"note", "wide"}},
    EntryCase{"id_names", 2, "table", "ID", {}, html(0), {"main"}},
    EntryCase{"fixed_value_offered", 2, "table", "TYPE", {}, html(1), {"text/css"}},
    EntryCase{"no_values_listed", 2, "table", "LANG", {}, html(1), {}},
    EntryCase{"block_calling_itself", 1, "self", "", {}, html(1), {"x=\"|\""}},
    EntryCase{"block_without_end_stops_at_next_header", 1, "noend", "", {}, html(1), {"a=\"|\""}},
    EntryCase{"missing_block", 1, "nothere", "", {}, html(1), {}}),
    [](const testing::TestParamInfo<EntryCase>& i) { return std::string(i.param.name); });

TEST(CompletionDictionary, ChainsOfCallsAreBounded)
{
    // Each SUB calls the next one, far deeper than the bound; the last block
    // calls the first. Reading stops at the bound without running away.
    std::string text = "x\r\nTAG DEEP\r\nCALL,S0\r\nEND,TAG\r\n";
    // Has to be larger than the depth bound. With fewer blocks the number of entries would depend
    // on the chain and no longer on the bound.
    const int blocks = 200;
    // Each block adds one attribute of its own, so the number of entries shows how many SUB blocks
    // were read. The remainder makes S199 call S0 and closes the ring.
    for (int i = 0; i < blocks; ++i)
        text += "SUB S" + std::to_string(i) + "\r\nATTR,a" + std::to_string(i) + "\r\nCALL,S"
            + std::to_string((i + 1) % blocks) + "\r\nEND,SUB\r\n";
    const std::vector<SjisString> lines = SplitDictionaryLines(SjisString(text));
    const TCompletionContext ctx = context(1, "deep", "", html(1));
    const TCompletionEntries found = TCompletionCollector(lines, ctx).CollectEntries();
    // DEEP itself takes up one level but holds only a CALL, so it adds no entry. The levels left
    // over give one attribute each, hence the bound less one.
    EXPECT_EQ(found.Entries.size(), std::size_t(TCompletionCollector::kMaxCallDepth - 1));
}

TEST(CompletionDictionary, KindsRunBesideTheEntries)
{
    const std::vector<SjisString> lines = fixture();
    const TCompletionContext ctx = context(1, "table", "", html(1));
    const TCompletionEntries found = TCompletionCollector(lines, ctx).CollectEntries();
    // Kinds is read with the index of Entries below, so the two lists must have the same length
    // before the loop starts.
    ASSERT_EQ(found.Entries.size(), found.Kinds.size());
    std::set<std::string> bold;
    // A kind is the keyword of the record an entry came from. Sorting the entries must move the
    // kinds along with them, or the popup would mark the wrong row as bold.
    for (std::size_t i = 0; i < found.Entries.size(); ++i)
        if (found.Kinds[i] == SjisString("ATTRI"))
            bold.insert(U(found.Entries[i]));
    EXPECT_EQ(bold, (std::set<std::string>{"border=\"|\""}));
}

struct MatchCase {
    int mode;
    const char* typed;
    int expected;
};

TEST(CompletionDictionary, TypedPrefixSelects)
{
    const std::vector<SjisString> candidates = {SjisString("!--  --"), SjisString("dd"), SjisString("div"),
        SjisString("p")};
    // The typed text matches as a prefix without regard to case, and the first fitting row wins:
    // "d" gives dd at 1, "DI" gives div at 2. A leading slash is passed over in mode 0 only, so
    // "/p" finds p for an end tag but nothing among attributes. Empty text selects row 0, and -1
    // means no match.
    for (const MatchCase& c : {MatchCase{0, "DI", 2}, MatchCase{0, "/p", 3}, MatchCase{1, "/p", -1},
             MatchCase{0, "", 0}, MatchCase{0, "x", -1}, MatchCase{0, "d", 1}})
        EXPECT_EQ(MatchCandidate(candidates, c.mode, SjisString(c.typed)), c.expected) << c.typed;
}

// One accepted choice. An empty key stands for Enter and a blank for Space; selected is the row in
// the list, or -1 when nothing matched and the typed text is taken as it is.
struct AcceptCase {
    const char* name;
    int mode;
    const char* edit;
    int selected;
    const char* key;
    TTagTextSettings settings;
    bool autoClose;
    // The text goes before the caret and closing after it. Where continueAfter is true, another
    // completion is to follow at once.
    const char* text;
    const char* closing;
    bool continueAfter;
};

class CompletionAccept : public testing::TestWithParam<AcceptCase> {};

TEST_P(CompletionAccept, InsertTexts)
{
    const AcceptCase& c = GetParam();
    // The cases refer to rows by number, so the order of these lists matters: 1 is br, 2 is div, 3
    // is p.
    const std::vector<SjisString> elements = {SjisString("!--  --"), SjisString("br"), SjisString("div"),
        SjisString("p")};
    // Serves modes 1 and 2 alike. The first two rows are attribute entries, and row 2 is the value
    // used by the value case.
    const std::vector<SjisString> attributes = {SjisString("border=\"|\""), SjisString("nowrap"),
        SjisString("CENTER")};
    const TCompletionChoice choice = AcceptCompletion(c.mode, SjisString(c.edit), c.mode == 0 ? elements : attributes,
        c.selected, SjisString(c.key), false, c.settings, c.autoClose);
    EXPECT_EQ(U(choice.Text), c.text);
    EXPECT_EQ(U(choice.ClosingText), c.closing);
    EXPECT_EQ(choice.ContinueAfter, c.continueAfter);
}

// The opening < is already in the document, so the texts start after it. Enter on div gives "div>"
// and "</div>" around the caret. Space gives "div " and "></div>", which leaves the caret inside
// the start tag, ready for attributes. An empty element gets no end tag, only " />" in XHTML. An
// attribute entry is cut at its bar, so border="|" becomes border=" before the caret and the
// closing quote after it. The comment entry is parted between its two blanks in the same way.
INSTANTIATE_TEST_SUITE_P(Choices, CompletionAccept, testing::Values(
    AcceptCase{"element_enter_closes", 0, "di", 2, "", html(1), true, "div>", "</div>", false},
    AcceptCase{"element_enter_without_auto_close", 0, "di", 2, "", html(1), false, "div>", "", false},
    AcceptCase{"element_space_continues_inside", 0, "di", 2, " ", html(1), true, "div ", "></div>", true},
    AcceptCase{"empty_element_xhtml", 0, "b", 1, "", xhtml(), true, "br />", "", false},
    AcceptCase{"empty_element_space_xhtml", 0, "b", 1, " ", xhtml(), true, "br ", " />", true},
    AcceptCase{"end_tag", 0, "/p", 3, "", html(1), true, "/p>", "", false},
    AcceptCase{"end_tag_nothing_matches", 0, "/zz", -1, "", html(1), true, "/zz", "", false},
    AcceptCase{"typed_as_is", 0, "xy", -1, " ", html(1), true, "xy ", "", false},
    AcceptCase{"comment_entry", 0, "!", 0, "", html(1), true, "!-- ", " -->", false},
    AcceptCase{"attribute_caret_between_quotes", 1, "bo", 0, "", html(1), true, "border=\"", "\"", false},
    AcceptCase{"attribute_space_asks_for_values", 1, "bo", 0, " ", html(1), true, "border=\"", "\"", true},
    AcceptCase{"boolean_attribute_space", 1, "no", 1, " ", html(1), true, "nowrap ", "", true},
    AcceptCase{"attribute_typed_as_is", 1, "zz", -1, "", html(1), true, "zz", "", false},
    AcceptCase{"value", 2, "c", 2, " ", html(1), true, "CENTER", "", false}),
    [](const testing::TestParamInfo<AcceptCase>& i) { return std::string(i.param.name); });

// ---- the dictionary shipped with the program --------------------------------

std::vector<SjisString> shippedDictionary()
{
    QFile file(QStringLiteral(QC_TEST_SOURCE_DIR "/resources/Datas/TagComplete/Default.ini"));
    // EXPECT is used because an ASSERT needs a function that returns void. If the file cannot be
    // opened, the lines come back empty and the tests using them fail as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Opened without the text flag, so the bytes arrive as stored and the line ends are not
    // converted.
    const QByteArray bytes = file.readAll();
    return SplitDictionaryLines(SjisString(bytes.toStdString()));
}

// Every element of HTML 4.01, Strict, Transitional and Frameset together.
const char* const kHtml401Elements[] = {"A", "ABBR", "ACRONYM", "ADDRESS", "APPLET", "AREA", "B", "BASE",
    "BASEFONT", "BDO", "BIG", "BLOCKQUOTE", "BODY", "BR", "BUTTON", "CAPTION", "CENTER", "CITE", "CODE", "COL",
    "COLGROUP", "DD", "DEL", "DFN", "DIR", "DIV", "DL", "DT", "EM", "FIELDSET", "FONT", "FORM", "FRAME",
    "FRAMESET", "H1", "H2", "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML", "I", "IFRAME", "IMG", "INPUT", "INS",
    "ISINDEX", "KBD", "LABEL", "LEGEND", "LI", "LINK", "MAP", "MENU", "META", "NOFRAMES", "NOSCRIPT", "OBJECT",
    "OL", "OPTGROUP", "OPTION", "P", "PARAM", "PRE", "Q", "S", "SAMP", "SCRIPT", "SELECT", "SMALL", "SPAN",
    "STRIKE", "STRONG", "STYLE", "SUB", "SUP", "TABLE", "TBODY", "TD", "TEXTAREA", "TFOOT", "TH", "THEAD",
    "TITLE", "TR", "TT", "U", "UL", "VAR"};

TEST(ShippedDictionary, FileIsCp932WithCrLf)
{
    QFile file(QStringLiteral(QC_TEST_SOURCE_DIR "/resources/Datas/TagComplete/Default.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    // A UTF-8 byte order mark at the start would mean that the file had been saved in another
    // encoding.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no LF stands without a CR in front of it.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST(ShippedDictionary, EveryElementHasItsBlockAndEveryCallResolves)
{
    const std::vector<SjisString> lines = shippedDictionary();
    const std::vector<SjisString> elements = ElementCandidates(lines, html(0));
    // The exclamation mark sorts before the letters, which keeps the comment entry at the front.
    EXPECT_EQ(U(elements.front()), "!--  --");
    std::set<std::string> listed;
    for (const SjisString& e : elements)
        listed.insert(U(e));
    // Holds whole lines, not only headers. A lookup of "TAG TABLE" therefore needs a line with
    // exactly that text, without blanks or anything else after it.
    std::set<std::string> headers;
    for (const SjisString& l : lines)
        headers.insert(U(l));
    for (const char* e : kHtml401Elements) {
        EXPECT_TRUE(listed.count(e)) << e;
        EXPECT_TRUE(headers.count(std::string("TAG ") + e)) << e;
    }
    // Together with the lookups above, the equal size shows that the list has no element beyond
    // HTML 4.01; the extra one is the comment entry.
    EXPECT_EQ(listed.size(), std::size(kHtml401Elements) + 1);

    // Every block reads to an END record, every record is of a known kind
    // with a name, and every CALL names a SUB block.
    const std::set<std::string> kinds = {"ATTR", "ATTRI", "ATTRN", "ATTRE", "ATTRF", "ATTRS", "CALL", "END"};
    // Tracks whether the current line lies between a TAG or SUB header and its END. A header met
    // while this is still true means that the block before it was not closed.
    bool inBlock = false;
    for (const SjisString& l : lines) {
        const std::string line = U(l);
        if (line.rfind("TAG ", 0) == 0 || line.rfind("SUB ", 0) == 0) {
            EXPECT_FALSE(inBlock) << "block without END before " << line;
            inBlock = true;
            continue;
        }
        // Lines outside the blocks, such as the element list, are not records and are passed over,
        // as are empty lines.
        if (!inBlock || line.empty())
            continue;
        const std::string kind = line.substr(0, line.find(','));
        EXPECT_TRUE(kinds.count(kind)) << line;
        EXPECT_NE(line.find(','), std::string::npos) << line;
        if (kind == "CALL") {
            // Cuts off the five characters of "CALL," and looks for a SUB header with the rest as
            // its name. The collector ignores a call to a missing block, so a misspelt name would
            // otherwise go unnoticed.
            EXPECT_TRUE(headers.count("SUB " + line.substr(5))) << line;
        }
        if (kind == "END")
            inBlock = false;
    }
    // The loop notices an open block only at the next header, so the last block needs this check
    // of its own.
    EXPECT_FALSE(inBlock);
}

TEST(ShippedDictionary, TableOffersItsAttributesAndValues)
{
    const std::vector<SjisString> lines = shippedDictionary();
    for (const char* e : kHtml401Elements) {
        // An element must offer at least one attribute, since the popup closes unseen when it has
        // nothing to show.
        const TCompletionContext ctx = context(1, e, "", html(1));
        EXPECT_FALSE(TCompletionCollector(lines, ctx).CollectEntries().Entries.empty()) << e;
    }
    const TCompletionContext names = context(1, "table", "", html(1));
    const std::vector<std::string> entries = utf8(TCompletionCollector(lines, names).CollectEntries().Entries);
    // Looks for a handful of entries rather than comparing the whole list, so the dictionary can
    // gain attributes without breaking this test.
    for (const char* want : {"border=\"|\"", "cellpadding=\"|\"", "class=\"|\"", "onClick=\"|\"", "summary=\"|\""})
        EXPECT_NE(std::find(entries.begin(), entries.end(), want), entries.end()) << want;
    const TCompletionContext values = context(2, "table", "ALIGN", html(1));
    EXPECT_EQ(utf8(TCompletionCollector(lines, values).CollectEntries().Entries),
        (std::vector<std::string>{"center", "left", "right"}));
}

} // namespace
