/*
 * Checks how HTML tags are taken apart and written again, without an editor or a shown dialog. A
 * tag goes through THTMLAnalyzer into a TCommonParam or a TTagModel, and comes back as text shaped
 * by a TTagTextSettings that each test passes in, so no global option decides a result. Other
 * tests cover the steps around this path: filing single attributes, choosing how a tag enters the
 * text, and finding the dialog for a parsed tag. Larger sets of inputs stand in tables whose rows
 * run as separate, named tests.
 */
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/commonparam.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/base/tagmodel.h"

#include <gtest/gtest.h>

namespace {

// The literals here are UTF-8 while the tag code works on CP932 bytes, so input passes through S
// and results come back through U before they are compared.
SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }
std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// One nameCase fills all three case settings: 0 writes upper case and 1 lower case. XHTML
// overrules it, so settings(true, 0) still gives lower-case names.
TTagTextSettings settings(bool xhtml, int nameCase = 1, bool singleQuote = false)
{
    TTagTextSettings s;
    s.XHTML = xhtml;
    s.TagCase1 = nameCase;
    s.TagCase2 = nameCase;
    s.TagCase3 = nameCase;
    s.SingleQuote = singleQuote;
    return s;
}

// Each value counts only together with its Use flag. Class, id and title must come out exactly as
// given, while lang, dir and accesskey follow the configured case: "JA" is written as "ja" in the
// lower-case row.
TCommonParam everyAttribute()
{
    TCommonParam p;
    p.UseStyle = true;
    // The inner double quotes exercise the quoting. Inside a double-quoted attribute they become
    // single quotes; inside a single-quoted one they stay, as &quot;.
    p.Style = S("color: \"red\"");
    p.UseClass = true;
    p.ClassAttr = S("Note");
    p.UseId = true;
    p.Id = S("Top");
    p.UseTitle = true;
    p.Title = S("見出し");
    p.UseLang = true;
    p.Lang = S("JA");
    p.UseDir = true;
    p.Dir = S("LTR");
    p.UseAccessKey = true;
    p.AccessKey = S("A");
    p.UseTabIndex = true;
    p.TabIndex = S("3");
    // The value equals the name apart from case, which marks a boolean attribute: written as a
    // bare nowrap in HTML and as nowrap="nowrap" in XHTML.
    p.AddOther(S("NOWRAP"), S("nowrap"));
    p.AddOther(S("WIDTH"), S("50%"));
    // Event names are written as stored, even in the upper-case and XHTML rows. Their spelling is
    // settled earlier, when AddCommonAttribute files them.
    p.AddEvent(S("onClick"), S("go()"));
    return p;
}

// The expected text starts with a space, because the attribute text is joined directly to the
// element name.
struct AttrCase {
    const char* name;
    TTagTextSettings settings;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const AttrCase& c, std::ostream* os) { *os << c.name; }

class CommonAttributeText : public ::testing::TestWithParam<AttrCase> {};

TEST_P(CommonAttributeText, WritesTheFixedOrderWithTheConfiguredCase)
{
    EXPECT_EQ(U(everyAttribute().GetAttributeText(GetParam().settings)), GetParam().expected);
}

// All rows share one record, so only the settings explain a difference. The order is fixed: the
// common attributes, then the others, then the events. Row names become part of the test names and
// so must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CommonAttributeText,
    ::testing::Values(
        AttrCase { "lower", settings(false),
            " style=\"color: 'red'\" class=\"Note\" id=\"Top\" title=\"見出し\" lang=\"ja\" dir=\"ltr\""
            " accesskey=\"a\" tabindex=\"3\" nowrap width=\"50%\" onClick=\"go()\"" },
        AttrCase { "upper", settings(false, 0),
            " STYLE=\"color: 'red'\" CLASS=\"Note\" ID=\"Top\" TITLE=\"見出し\" LANG=\"JA\" DIR=\"LTR\""
            " ACCESSKEY=\"A\" TABINDEX=\"3\" NOWRAP WIDTH=\"50%\" onClick=\"go()\"" },
        AttrCase { "xhtml_forces_lower_and_full_booleans", settings(true, 0),
            " style=\"color: 'red'\" class=\"Note\" id=\"Top\" title=\"見出し\" lang=\"ja\" dir=\"ltr\""
            " accesskey=\"a\" tabindex=\"3\" nowrap=\"nowrap\" width=\"50%\" onClick=\"go()\"" },
        AttrCase { "single_quote_keeps_inner_double_quotes", settings(false, 1, true),
            " style='color: &quot;red&quot;' class='Note' id='Top' title='見出し' lang='ja' dir='ltr'"
            " accesskey='a' tabindex='3' nowrap width='50%' onClick='go()'" }),
    [](const auto& info) { return std::string(info.param.name); });

// A record with no flag set yields an empty string, without even the leading space. Assign takes
// over the attributes but must leave the target's own element name alone.
TEST(CommonParam, EmptyRecordWritesNothingAndAssignKeepsTagName)
{
    TCommonParam empty;
    EXPECT_TRUE(empty.GetAttributeText(settings(false)).empty());

    TCommonParam target;
    target.TagName = SjisString("TD");
    target.Assign(everyAttribute());
    EXPECT_EQ(target.TagName, SjisString("TD"));
    TCommonParam expected = everyAttribute();
    // The name is set here too, so the comparison holds whether or not the operator looks at it.
    expected.TagName = SjisString("TD");
    EXPECT_TRUE(target == expected);
}

// The last argument is true for an attribute that has a value and false for a bare one.
TEST(CommonParam, AddCommonAttributeFilesEachKind)
{
    TCommonParam p;
    AddCommonAttribute(settings(false), S("STYLE"), S("x:y"), p, true);
    // In HTML mode an event name gets a lower-case "on", keeps its third letter and has the rest
    // lowered: ONMOUSEOVER becomes onMouseover.
    AddCommonAttribute(settings(false), S("ONMOUSEOVER"), S("f()"), p, true);
    AddCommonAttribute(settings(false), S("ON"), S("1"), p, true);   // too short for an event
    AddCommonAttribute(settings(false), S("CHECKED"), S(""), p, false);
    // The closing slash is not filed as an attribute: only ON and CHECKED are counted in
    // OtherNames below.
    AddCommonAttribute(settings(false), S("/"), S(""), p, false);
    EXPECT_TRUE(p.UseStyle);
    EXPECT_EQ(U(p.Style), "x:y");
    ASSERT_EQ(p.EventNames.size(), 1u);
    EXPECT_EQ(U(p.EventNames[0]), "onMouseover");
    ASSERT_EQ(p.OtherNames.size(), 2u);
    EXPECT_EQ(U(p.OtherNames[0]), "ON");
    EXPECT_EQ(U(p.OtherValues[1]), "CHECKED"); // its own name: written back bare

    TCommonParam x;
    // XHTML names are case-sensitive and lower case, so here the third letter is lowered as well.
    AddCommonAttribute(settings(true), S("ONCLICK"), S("g()"), x, true);
    EXPECT_EQ(U(x.EventNames[0]), "onclick");

    // A double-byte third character stays whole: the trail byte of ア is "A",
    // of ソ a backslash, of 表 too.
    TCommonParam j;
    // Lowering byte by byte would turn the trail byte 0x41 into 0x61 and make another character of
    // it. Only the X may change.
    AddCommonAttribute(settings(false), S("ONアX"), S("1"), j, true);
    AddCommonAttribute(settings(false), S("ONソA表"), S("2"), j, true);
    AddCommonAttribute(settings(true), S("ONアX"), S("3"), j, true);
    ASSERT_EQ(j.EventNames.size(), 3u);
    EXPECT_EQ(U(j.EventNames[0]), "onアx");
    EXPECT_EQ(U(j.EventNames[1]), "onソa表");
    EXPECT_EQ(U(j.EventNames[2]), "onアx");
}

// With true the way is Replace, whatever the end text is. With false the end text decides: a real
// one wraps the selection, the NothingEndTag marker gives a single tag.
TEST(TagInsertWay, ChoosesReplaceWrapOrSingle)
{
    EXPECT_EQ(DecideTagInsertWay(true, S("</b>")), TagInsertWay::Replace);
    EXPECT_EQ(DecideTagInsertWay(true, NothingEndTag()), TagInsertWay::Replace);
    EXPECT_EQ(DecideTagInsertWay(false, S("</b>")), TagInsertWay::Wrap);
    EXPECT_EQ(DecideTagInsertWay(false, NothingEndTag()), TagInsertWay::Single);
    // The star stands where the enclosed text would go. It is left out when only the start tag
    // matters, and the end marker never shows in these previews.
    EXPECT_EQ(U(TagPreviewText(false, S("<b>"), S("</b>"))), "<b>★</b>");
    EXPECT_EQ(U(TagPreviewText(true, S("<b>"), S("</b>"))), "<b>");
    EXPECT_EQ(U(TagPreviewText(false, S("<hr>"), NothingEndTag())), "<hr>");
}

// The level is the heading number and stays 0 for the rows that are not headings.
struct DispatchCase {
    const char* name;
    const char* tag;
    ReEditTarget::Kind kind;
    const char* dialog;
    int level;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class ReEditDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(ReEditDispatch, FindsTheDialogOfTheElement)
{
    const DispatchCase& c = GetParam();
    THTMLAnalyzer a(S(c.tag));
    a.Parse(true, true, -1);
    const ReEditTarget t = DispatchReEdit(a);
    EXPECT_EQ(t.kind, c.kind);
    // Compares characters, not pointers. A null dialog would not match "", so None has to come
    // with an empty string.
    EXPECT_STREQ(t.dialog, c.dialog);
    EXPECT_EQ(t.level, c.level);
}

// Three outcomes are covered: a dialog of the element's own, the common-attributes dialog for
// other elements, and None for what is not a start tag. NAME beats HREF even when HREF stands
// first. H3 gives level 3, but h7 and a lone h are no headings and fall to the common dialog.
INSTANTIATE_TEST_SUITE_P(Table, ReEditDispatch,
    ::testing::Values(
        DispatchCase { "font", "<font size=3>", ReEditTarget::Handler, "TFormTagFont", 0 },
        DispatchCase { "a_href", "<a href=\"x.html\">", ReEditTarget::Handler, "TFormTagAHref", 0 },
        DispatchCase { "a_name_wins", "<A HREF=\"x\" NAME=\"top\">", ReEditTarget::Handler, "TFormTagAName", 0 },
        DispatchCase { "th_goes_to_td", "<th>", ReEditTarget::Handler, "TFormTagTD", 0 },
        DispatchCase { "p_align", "<p align=center>", ReEditTarget::Handler, "TFormTagAlign", 0 },
        DispatchCase { "textarea", "<textarea rows=3>", ReEditTarget::Handler, "TFormTagInput", 0 },
        DispatchCase { "h3", "<H3 ALIGN=center>", ReEditTarget::Handler, "TFormTagH", 3 },
        DispatchCase { "h7_is_common", "<h7>", ReEditTarget::Common, "TFormCommonOption", 0 },
        DispatchCase { "h_alone_is_common", "<h>", ReEditTarget::Common, "TFormCommonOption", 0 },
        DispatchCase { "span_is_common", "<span class=x>", ReEditTarget::Common, "TFormCommonOption", 0 },
        DispatchCase { "end_tag", "</p>", ReEditTarget::None, "", 0 },
        DispatchCase { "comment", "<!-- x -->", ReEditTarget::None, "", 0 },
        DispatchCase { "doctype", "<!DOCTYPE html>", ReEditTarget::None, "", 0 },
        DispatchCase { "php", "<?php echo 1 ?>", ReEditTarget::None, "", 0 },
        DispatchCase { "asp", "<% x %>", ReEditTarget::None, "", 0 },
        DispatchCase { "empty_name", "<>", ReEditTarget::None, "", 0 },
        DispatchCase { "not_a_tag", "text", ReEditTarget::None, "", 0 }),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundTripCase {
    const char* name;
    bool xhtml;
    const char* tag;
    const char* expected;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class CommonRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// A tag re-edited in the common-attributes path and confirmed at once keeps
// every attribute.
TEST_P(CommonRoundTrip, ComesBackWithEveryAttribute)
{
    const RoundTripCase& c = GetParam();
    const TTagTextSettings s = settings(c.xhtml);
    THTMLAnalyzer a(S(c.tag));
    a.Parse(true, true, -1);
    TCommonParam p;
    SjisString endMark;
    // The end mark leaves by its own variable, since a "/" filed through AddCommonAttribute leaves
    // no trace in the record; CommonTagText needs it to write " />" again.
    FillFromParsedTag(s, a, p, {}, &endMark);
    EXPECT_EQ(U(CommonTagText(s, a.Names[0], p, endMark)), c.expected);
}

// Unquoted values gain quotes and names take the configured case, but values stay as they were:
// &amp; is neither decoded nor escaped twice.
INSTANTIATE_TEST_SUITE_P(Table, CommonRoundTrip,
    ::testing::Values(
        RoundTripCase { "span_class_event", false, "<span class=\"x\" onclick=\"f()\">",
            "<span class=\"x\" onClick=\"f()\">" },
        RoundTripCase { "span_event_xhtml", true, "<SPAN CLASS=\"x\" ONCLICK=\"f()\">",
            "<span class=\"x\" onclick=\"f()\">" },
        RoundTripCase { "unknown_and_bare", false, "<blink data-x=\"1\" foo>", "<blink data-x=\"1\" foo>" },
        RoundTripCase { "bare_in_xhtml", true, "<span hidden>", "<span hidden=\"hidden\">" },
        RoundTripCase { "xhtml_slash_kept", true, "<br class=\"c\" />", "<br class=\"c\" />" },
        RoundTripCase { "every_common", false,
            "<em style=\"a:b\" class=c id=d title=\"t\" lang=en dir=rtl accesskey=k tabindex=2>",
            "<em style=\"a:b\" class=\"c\" id=\"d\" title=\"t\" lang=\"en\" dir=\"rtl\" accesskey=\"k\" tabindex=\"2\">" },
        RoundTripCase { "escaped_value", false, "<q title=\"a &amp; b\">", "<q title=\"a &amp; b\">" },
        RoundTripCase { "japanese_value", false, "<span title=\"表示\">", "<span title=\"表示\">" }),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog model with fields of its own: a FONT-like element.
class FontLikeModel : public TTagModel {
public:
    // The flag says that the element has an end tag; with false, as for HR below, EndTag returns
    // the NothingEndTag marker.
    FontLikeModel()
        : TTagModel("FONT", true)
    {
        AddField("SIZE");
        // A Keyword value follows the configured letter case, so RED is written as red.
        AddField("COLOR", TAttrField::Keyword);
    }
};

TEST(TagModel, UnusedFieldsAreNeverWrittenAndUnknownAttributesTravelInCommon)
{
    const TTagTextSettings s = settings(false);
    FontLikeModel m;
    m.FieldOf("SIZE").value = S("5");      // typed but not checked
    m.FieldOf("COLOR").use = true;
    m.FieldOf("COLOR").value = S("RED");
    EXPECT_EQ(U(m.StartTag(s)), "<font color=\"red\">");
    EXPECT_EQ(U(m.EndTag(s)), "</font>");

    THTMLAnalyzer a(S("<FONT SIZE=\"+1\" FACE=\"ＭＳ ゴシック\" onMouseOver=\"x()\" NOSHADE>"));
    a.Parse(true, true, -1);
    // Filling starts the fields afresh: COLOR was checked above, but this tag has none, so it must
    // end up unchecked.
    m.FillFrom(s, a);
    EXPECT_TRUE(m.FieldOf("SIZE").use);
    EXPECT_FALSE(m.FieldOf("COLOR").use);
    // FACE and NOSHADE are no fields of this model, so they travel in the common record. NOSHADE
    // now precedes the event although it came after it in the tag.
    EXPECT_EQ(U(m.StartTag(s)), "<font size=\"+1\" face=\"ＭＳ ゴシック\" noshade onMouseover=\"x()\">");
}

TEST(TagModel, EmptyElementEndsWithTheSuffixInXhtml)
{
    TTagModel hr("HR", false);
    // AddField returns the new field, so it can be checked in the same statement.
    hr.AddField("NOSHADE", TAttrField::Boolean).use = true;
    EXPECT_EQ(U(hr.StartTag(settings(false))), "<hr noshade>");
    EXPECT_EQ(U(hr.StartTag(settings(true))), "<hr noshade=\"noshade\" />");
    EXPECT_EQ(hr.EndTag(settings(false)), NothingEndTag());
}

} // namespace
