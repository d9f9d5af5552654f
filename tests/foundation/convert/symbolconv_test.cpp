/*
 * Checks the symbol rules without a dialog: their captions, the conversions in both directions and
 * the presets. Rule numbers index the rule set: 0 to 5 are HTML entities, 6 to 9 are four
 * spellings of the line break tag, and 10 to 12 are JavaScript escapes. Each table row becomes a
 * test of its own through a parameterised fixture, and a separate test sends text forward and
 * back.
 */
#include "foundation/convert/symbolconv.h"
#include "tests/foundation/convert/convtestutil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Every rule not listed stays off, so comparing with the result also catches a preset that
// switches on too much.
TSymbolRuleSet rulesOf(std::initializer_list<int> on)
{
    TSymbolRuleSet set {};
    for (const int r : on)
        set[std::size_t(r)] = true;
    return set;
}

// ---------------------------------------------------------------------------
// Captions

struct CaptionCase {
    // Also becomes the end of the test's name, so it must be unique in its table and hold just
    // letters, digits or underscores.
    const char* name;
    int rule;
    const char* forward;
    const char* reverse;
};

// Makes GoogleTest show the row's name in its output instead of the raw bytes of the struct.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class SymbolCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SymbolCaption, ShowsBothDirections)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(SymbolRuleCaption(c.rule, false), QString::fromUtf8(c.forward));
    EXPECT_EQ(SymbolRuleCaption(c.rule, true), QString::fromUtf8(c.reverse));
}

// The reverse caption is the forward one with its sides swapped. Rules 3 and 12 both start from
// the double quote, as an entity and as a JavaScript escape, so a set normally has one of them on.
const CaptionCase kCaptions[] = {
    { "Lt", 0, "< → &lt;", "&lt; → <" },
    { "Gt", 1, "> → &gt;", "&gt; → >" },
    { "Amp", 2, "& → &amp;", "&amp; → &" },
    { "Quot", 3, "\" → &quot;", "&quot; → \"" },
    { "Apos", 4, "' → &apos;", "&apos; → '" },
    { "Nbsp", 5, "[半角スペース] → &nbsp;", "&nbsp; → [半角スペース]" },
    { "BrUpper", 6, "改行 → <BR>", "<BR> → 改行" },
    { "BrLower", 7, "改行 → <br>", "<br> → 改行" },
    { "BrCapital", 8, "改行 → <Br>", "<Br> → 改行" },
    { "BrXhtml", 9, "改行 → <br />", "<br /> → 改行" },
    { "Backslash", 10, "\\ → \\\\", "\\\\ → \\" },
    { "Slash", 11, "/ → \\/", "\\/ → /" },
    { "JsQuot", 12, "\" → \\\"", "\\\" → \"" },
};

INSTANTIATE_TEST_SUITE_P(Rules, SymbolCaption, ::testing::ValuesIn(kCaptions),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Conversions

struct SymbolCase {
    const char* name;
    TSymbolRuleSet rules;
    bool reverse;
    // Input and expected text are in the document's encoding, so double-byte characters reach the
    // converter as they do from the editor.
    SjisString input;
    SjisString expected;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.name; }

class SymbolConversion : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolConversion, Converts)
{
    const SymbolCase& c = GetParam();
    EXPECT_EQ(ConvertSymbols(c.input, c.rules, c.reverse), c.expected);
}

const SymbolCase kConversions[] = {
    { "HtmlPresetEscapesOnce", SymbolHtmlPreset(false, 0), false, S("<&\"w\""), S("&lt;&amp;&quot;w&quot;") },
    { "HtmlPresetBlanksAndApos", SymbolHtmlPreset(false, 0), false, S("a 'b'>"), S("a&nbsp;&apos;b&apos;&gt;") },
    { "HtmlPresetXhtmlBreak", SymbolHtmlPreset(true, 0), false, S("a\r\nb\r\n"), S("a<br />\r\nb<br />\r\n") },
    { "HtmlPresetUpperBreak", SymbolHtmlPreset(false, 0), false, S("a\r\nb"), S("a<BR>\r\nb") },
    { "HtmlPresetLowerBreak", SymbolHtmlPreset(false, 1), false, S("a\r\nb"), S("a<br>\r\nb") },
    { "HtmlPresetCapitalBreak", SymbolHtmlPreset(false, 2), false, S("a\r\nb"), S("a<Br>\r\nb") },
    { "ReverseAmpersandLast", rulesOf({ 0, 2 }), true, S("&amp;lt;"), S("&lt;") },
    { "ReverseIgnoresCase", rulesOf({ 0, 1, 2, 3, 5 }), true, S("&LT;&Gt;&AMP;&Quot;&NBSP;"), S("<>&\" ") },
    { "ReverseBreaksAnyCase", rulesOf({ 7 }), true, S("a<BR>b<bR>c"), S("a\r\nb\r\nc") },
    { "ReverseXhtmlBreak", rulesOf({ 9 }), true, S("a<br />b<BR />c"), S("a\r\nb\r\nc") },
    { "ForwardEntityCaseKept", rulesOf({ 2 }), false, S("&AMP;"), S("&amp;AMP;") },
    { "JavaPreset", SymbolJavaPreset(), false, S("a/b\"c\\d"), S("a\\/b\\\"c\\\\d") },
    { "JavaPresetReverse", SymbolJavaPreset(), true, S("a\\/b\\\"c\\\\d"), S("a/b\"c\\d") },
    { "JavaReverseEscapedBackslashBeforeQuote", SymbolJavaPreset(), true, S("\\\\\\\"\\\\\\/"), S("\\\"\\/") },
    // 表 and ソ end in 0x5C: not a backslash.
    { "JavaSkipsTrailBytes", SymbolJavaPreset(), false, S("表ソ\\"), S("表ソ\\\\") },
    { "JavaReverseSkipsTrailBytes", SymbolJavaPreset(), true, S("表\\/ソ\\\""), S("表/ソ\"") },
    { "HtmlSkipsDoubleBytes", SymbolHtmlPreset(false, 0), false, S("＜＆”"), S("＜＆”") },
    { "NothingOn", TSymbolRuleSet {}, false, S("<&\"\r\n"), S("<&\"\r\n") },
};

INSTANTIATE_TEST_SUITE_P(Rules, SymbolConversion, ::testing::ValuesIn(kConversions),
    [](const ::testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

// Forward then reverse gives the text back for the rules that do not write line breaks.
TEST(SymbolConversionRoundTrip, EscapesComeBack)
{
    // Holds an &amp; that is already escaped, which must become &amp;amp; and lose just one level
    // on the way back. 表 and ソ stand next to quotes so that their 5C bytes could be mistaken for
    // an escape.
    const SjisString text = S("<a href=\"x&y\">'表' \\ / \"ソ\"</a>&amp;");
    for (const TSymbolRuleSet& rules : { rulesOf({ 0, 1, 2, 3, 4, 5 }), SymbolJavaPreset() }) {
        const SjisString forward = ConvertSymbols(text, rules, false);
        // Without this, a converter that did nothing in either direction would pass.
        EXPECT_NE(forward, text);
        EXPECT_EQ(ConvertSymbols(forward, rules, true), text);
    }
}

// ---------------------------------------------------------------------------
// Presets

struct PresetCase {
    const char* name;
    bool xhtml;
    int elementCase;
    // The one rule from 6 to 9 that the preset must add to rules 0 to 5.
    int breakRule;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class SymbolPreset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(SymbolPreset, HtmlTakesTheDocumentsBreakRule)
{
    const PresetCase& c = GetParam();
    // The whole set is compared, so a second break rule left on would fail as well.
    TSymbolRuleSet expected = rulesOf({ 0, 1, 2, 3, 4, 5 });
    expected[std::size_t(c.breakRule)] = true;
    EXPECT_EQ(SymbolHtmlPreset(c.xhtml, c.elementCase), expected);
}

// Without XHTML the break rule is 6 plus the element case, so case 2 gives 8. With XHTML it is 9
// whatever the case, which the rows with cases 0 and 2 show.
const PresetCase kPresets[] = {
    { "Upper", false, 0, 6 },
    { "Lower", false, 1, 7 },
    { "Capitalised", false, 2, 8 },
    { "XhtmlUpper", true, 0, 9 },
    { "XhtmlCapitalised", true, 2, 9 },
};

INSTANTIATE_TEST_SUITE_P(Presets, SymbolPreset, ::testing::ValuesIn(kPresets),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST(SymbolPresetJava, BackslashSlashAndQuote)
{
    // The single quote is not among them: the preset escapes backslash, slash and double quote.
    EXPECT_EQ(SymbolJavaPreset(), rulesOf({ 10, 11, 12 }));
}

} // namespace
