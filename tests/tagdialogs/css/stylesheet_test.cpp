/*
 * Checks the parts beneath the CSS dialogs without any window: reading and writing declarations,
 * splitting lengths, the starting values of units, and the table of box sides. Declaration text is
 * read by TStyleSheet into ordered name and value pairs; the box tests pass these pairs on to
 * TBoxTable and save them into a second sheet, whose text is compared. Most checks run over tables
 * of input and expected output, so a new case is usually one more row.
 */
#include "tagdialogs/css/boxtable.h"
#include "tagdialogs/css/csslength.h"
#include "tagdialogs/css/stylesheet.h"

#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

namespace {

// The literals here are UTF-8 while the sheets hold CP932, so texts are converted on the way in
// and back for comparison. The double-byte cases depend on it: in CP932 the second byte of 表 is
// 0x5C, the same as a backslash.
SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }
std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// "name=value|name=value" of every pair.
std::string pairs(const TStyleSheet& sheet)
{
    std::string out;
    for (int i = 0; i < sheet.Count(); ++i) {
        if (i)
            out += "|";
        out += U(sheet.GetName(i)) + "=" + U(sheet.GetValue(i));
    }
    return out;
}

std::string reread(const char* text)
{
    TStyleSheet sheet;
    sheet.SetText(S(text));
    return pairs(sheet);
}

TEST(StyleSheetText, WellFormedBlocksComeBackAsWritten)
{
    // Order, repeated names, unknown properties and double-byte values stay.
    const char* blocks[] = {
        "color: red;",
        "color: red; margin: 0px; color: blue;",
        "-moz-box-sizing: border-box; zoom: 1; color: #FF0000;",
        "font-family: \"ＭＳ Ｐゴシック\", serif; content: \"表;示\";",
        "background: url(a;b.png) no-repeat; width: calc(100% - 2rem) !important;",
        "font-weight: 950; position: fixed; margin: 1px 2px;",
    };
    for (const char* block : blocks) {
        TStyleSheet sheet;
        sheet.SetText(S(block));
        EXPECT_EQ(U(TrimCSS(sheet.GetText(SjisString(), SjisString(" ")))), block) << block;
    }
}

TEST(StyleSheetText, ReadsDeclarations)
{
    struct Case {
        const char* text;
        const char* pairs;
    } cases[] = {
        { "color: red", "color=red" },
        { "  color :  red  ;  margin:0 ", "color=red|margin=0" },
        { "a; color: red", "" },
        { "color: red; a; margin: 0", "color=red" },
        { "background: url(http://x/y.png)", "background=url(http://x/y.png)" },
        // Empty declarations are passed over.
        { "color: red;; margin: 0;", "color=red|margin=0" },
        { ";color: red", "color=red" },
        { "color: red; ;", "color=red" },
        // A ";" inside quotes or url(...) is part of the value.
        { "background: url(a;b.png); color: red", "background=url(a;b.png)|color=red" },
        { "content: 'x;y'; color: red", "content='x;y'|color=red" },
        { "content: \"x\\\";y\"; color: red", "content=\"x\\\";y\"|color=red" },
        // Comments, and a stray "*/" ahead of every "/*" that stops their removal.
        { "color: red; /* note: x; */ margin: 0", "color=red|margin=0" },
        { "*/ color: red; /* x */ margin: 0", "*/ color=red|/* x */ margin=0" },
        // Tabs and line breaks are blanks; a backslash at a line end joins.
        { "color:\tred;\r\nmargin: 0", "color=red|margin=0" },
        { "margin: 1\\\r\npx", "margin=1px" },
        // A backslash that is the trail byte of a double-byte character does not join.
        { "content: \"表\"\r\n; color: red", "content=\"表\"|color=red" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(reread(c.text), c.pairs) << c.text;
}

TEST(StyleSheetText, WritesWithPrefixAndSuffix)
{
    TStyleSheet sheet;
    // An empty sheet gives empty text, with neither prefix nor suffix.
    EXPECT_EQ(sheet.GetText(SjisString("\t"), SjisString("\r\n")), SjisString());
    sheet.Add(SjisString("color"), SjisString("red"));
    sheet.Add(SjisString("margin"), SjisString("0px"));
    EXPECT_EQ(sheet.GetText(SjisString("\t"), SjisString("\r\n")), SjisString("\tcolor: red;\r\n\tmargin: 0px;\r\n"));
    // With two pairs the valid indexes are 0 and 1; one past the end and one before the start give
    // empty strings.
    EXPECT_EQ(sheet.GetName(2), SjisString());
    EXPECT_EQ(sheet.GetValue(-1), SjisString());
    sheet.Clear();
    EXPECT_EQ(sheet.Count(), 0);
}

TEST(CSSLength, SplitsNumberAndUnit)
{
    // "@" is the unit reported for a number without one. Any unit name is split off, also rem,
    // which has no dial. A leading "+" and full-width digits do not count as numbers, and then
    // both parts stay empty.
    struct Case {
        const char* text;
        bool number;
        const char* digits;
        const char* unit;
    } cases[] = {
        { "12px", true, "12", "px" }, { "1.5em", true, "1.5", "em" }, { "-3pt", true, "-3", "pt" },
        { ".5in", true, ".5", "in" }, { "2cm", true, "2", "cm" }, { "10mm", true, "10", "mm" },
        { "1pc", true, "1", "pc" }, { "2ex", true, "2", "ex" }, { "100%", true, "100", "%" },
        { "1.2", true, "1.2", "@" }, { "2rem", true, "2", "rem" }, { "+3px", false, "", "" },
        { "medium", false, "", "" }, { "auto", false, "", "" }, { "", false, "", "" },
        { "１２px", false, "", "" },
    };
    for (const Case& c : cases) {
        const CSSLengthParts parts = SplitCSSLength(QString::fromUtf8(c.text));
        EXPECT_EQ(parts.IsNumber, c.number) << c.text;
        EXPECT_EQ(parts.Number.toStdString(), c.digits) << c.text;
        EXPECT_EQ(parts.Unit.toStdString(), c.unit) << c.text;
    }
}

TEST(CSSLength, UnitsStartTheirDial)
{
    struct Case {
        const char* unit;
        double increment, value;
    } cases[] = {
        { "px", 1, 16 }, { "@", 0.05, 1 }, { "em", 0.05, 1 }, { "ex", 0.05, 1 }, { "pt", 1, 12 },
        { "pc", 0.1, 1 }, { "in", 0.05, 0.5 }, { "cm", 0.1, 1 }, { "mm", 0.5, 10 }, { "%", 1, 10 },
    };
    for (const Case& c : cases) {
        const CSSUnitDial dial = UnitDial(QString::fromLatin1(c.unit));
        EXPECT_TRUE(dial.Known) << c.unit;
        EXPECT_DOUBLE_EQ(dial.Increment, c.increment) << c.unit;
        EXPECT_DOUBLE_EQ(dial.Quantity, 1) << c.unit;
        EXPECT_DOUBLE_EQ(dial.Value, c.value) << c.unit;
    }
    // SplitCSSLength accepts rem, but there is no dial for it; Known tells such a unit from one
    // whose values can be used.
    EXPECT_FALSE(UnitDial(QStringLiteral("rem")).Known);
}

std::string boxRoundTrip(const char* text, bool* allSides = nullptr)
{
    TStyleSheet in;
    in.SetText(S(text));
    TBoxTable table;
    // Pairs are loaded in sheet order, so a later declaration overrides the sides set by an
    // earlier one.
    for (int i = 0; i < in.Count(); ++i)
        EXPECT_TRUE(table.Load(in.GetName(i), in.GetValue(i))) << U(in.GetName(i));
    if (allSides)
        *allSides = table.AllSides();
    TStyleSheet out;
    table.Save(out);
    return U(TrimCSS(out.GetText(SjisString(), SjisString(" "))));
}

TEST(BoxTable, LoadsAndSavesSides)
{
    // For "margin: 1px 2px 3px; margin-top: 0" the shorthand gives top 1px, left and right 2px,
    // bottom 3px, and then the top becomes 0. The output goes side by side in the order top, left,
    // right, bottom, and a property whose four sides agree is written along with the top. One
    // declaration for a single side is enough to make allSides false, even where the result is a
    // shorthand again, as with the four paddings.
    struct Case {
        const char* text;
        bool allSides;
        const char* saved;
    } cases[] = {
        { "margin: 5px", true, "margin: 5px;" },
        { "margin: 1px 2px", true, "margin: 1px 2px;" },
        { "margin-top: 1px; margin-bottom: 2px", false, "margin-top: 1px; margin-bottom: 2px;" },
        { "padding-top: 1px; padding-left: 1px; padding-right: 1px; padding-bottom: 1px", false, "padding: 1px;" },
        { "margin: 0; margin-left: 3px", false,
            "margin-top: 0; margin-left: 3px; margin-right: 0; margin-bottom: 0;" },
        // A shorthand of several items is spread by its sides.
        { "margin: 1px 2px; margin-left: 3px", false,
            "margin-top: 1px; margin-left: 3px; margin-right: 2px; margin-bottom: 1px;" },
        { "margin: 1px 2px 3px; margin-top: 0", false,
            "margin-top: 0; margin-left: 2px; margin-right: 2px; margin-bottom: 3px;" },
        { "border-width: 1px 2px 3px 4px !important; border-top-width: 0", false,
            "border-top-width: 0; border-left-width: 4px !important; border-right-width: 2px !important; "
            "border-bottom-width: 3px !important;" },
        { "border-top-color: red; border-color: rgb(0, 0, 0) blue", false,
            "border-top-color: rgb(0, 0, 0); border-left-color: blue; border-right-color: blue; "
            "border-bottom-color: rgb(0, 0, 0);" },
        // Four agreeing sides are written once, by columns in their order.
        { "padding-left: 2px; margin-top: 1px; border-style: solid", false,
            "margin-top: 1px; border-style: solid; padding-left: 2px;" },
        { "border-bottom-style: dotted; border-width: 1px 1px", false,
            "border-width: 1px; border-bottom-style: dotted;" },
    };
    for (const Case& c : cases) {
        bool allSides = false;
        EXPECT_EQ(boxRoundTrip(c.text, &allSides), c.saved) << c.text;
        EXPECT_EQ(allSides, c.allSides) << c.text;
    }
}

TEST(BoxTable, OnlyBoxPropertiesAreTaken)
{
    TBoxTable table;
    // "border" and "border-top" mix width, style and colour and have no column of their own.
    // "Margin" is refused as well: names are compared by case, so a caller has to pass them in
    // lower case.
    for (const char* name : { "border", "border-top", "margins", "color", "Margin" })
        EXPECT_FALSE(table.Load(SjisString(name), SjisString("1px"))) << name;
    // Refused names leave the table in its starting state, with all sides together.
    EXPECT_TRUE(table.AllSides());
}

TEST(BoxTable, SplitsSides)
{
    // The order of the result is not that of the CSS shorthand, which runs top, right, bottom,
    // left: "1px 2px 3px 4px" gives "1px|4px|2px|3px". Blanks inside parentheses do not separate
    // items, and "! important" is not counted as an item but repeated on each side. No item, or
    // more than four, is not split.
    struct Case {
        const char* value;
        const char* sides; // top|left|right|bottom, empty: not split
    } cases[] = {
        { "1px", "1px|1px|1px|1px" },
        { "1px 2px", "1px|2px|2px|1px" },
        { "1px 2px 3px", "1px|2px|2px|3px" },
        { "1px 2px 3px 4px", "1px|4px|2px|3px" },
        { "1px 2px ! important", "1px ! important|2px ! important|2px ! important|1px ! important" },
        { "calc(1px + 2px) 0", "calc(1px + 2px)|0|0|calc(1px + 2px)" },
        { "1px 2px 3px 4px 5px", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        const auto sides = SplitBoxSides(SjisString(c.value));
        std::string got;
        if (sides)
            got = U((*sides)[0]) + "|" + U((*sides)[1]) + "|" + U((*sides)[2]) + "|" + U((*sides)[3]);
        EXPECT_EQ(got, c.sides) << c.value;
    }
}

TEST(BoxTable, BackToAllSidesKeepsTheTop)
{
    TBoxTable table;
    table.Load(SjisString("margin-top"), SjisString("1px"));
    table.Load(SjisString("margin-left"), SjisString("2px"));
    ASSERT_EQ(table.RowCount(), 4);
    // Going back from four rows to one keeps the top's 1px and drops the left's 2px.
    table.SetAllSides(true);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.At(0, BoxMargin), SjisString("1px"));
}

} // namespace
