// The text and structure tag dialogs: the tag text each writes for its
// options, and re-editing through the dispatch.

#include "foundation/codes/docflags.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/text/textdialogs.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include "foundation/controls/dialedit.h"
#include "tagdialogs/pickers/fontnamefield.h"
#include "tagdialogs/pickers/framecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <functional>

namespace {

// Gives every test default options and registered dialogs on top of the base fixture's window and
// editor.
class TextDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        // Must come first: the base saves LumoOption here, and its TearDown puts that copy back.
        // Setting the defaults earlier would save the defaults instead of the former options.
        TagDialogTest::SetUp();
        LumoOption = TLumoOption::Defaults();
        // CreateTagDialog looks dialogs up by class name, so they have to be registered before a
        // test asks for one.
        RegisterTextTagDialogs();
    }
    void TearDown() override
    {
        // Needs the editor, which the base TearDown destroys, so the mode is reset before that
        // call.
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }
};


using TextCase = TagTextCase;

// The fixture already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class TextDialogTable : public TextDialogTest, public ::testing::WithParamInterface<TextCase> {};

// A row with an empty set function checks what FormShow alone leaves in the dialog.
TEST_P(TextDialogTable, WritesTheTagOfItsOptions)
{
    expectNewTag(GetParam());
}

// The end text that the BR and HR dialogs return, since these elements have no end tag. It is a
// marker and differs from an empty end text.
const char* const kNothing = "<!--**nothing**-->";

// The clear attribute is on by default with "all", and unchecking it leaves a plain br. The XHTML
// row asks for upper case and still gets lower case, plus the closing slash.
INSTANTIATE_TEST_SUITE_P(BRClear, TextDialogTable,
    ::testing::Values(
        TextCase { "br_default", "TFormTagBRClear", false, false, {}, "<br clear=\"all\">", kNothing },
        TextCase { "br_left_upper", "TFormTagBRClear", false, true,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { d.RadioClearLeft->setChecked(true); }),
            "<BR CLEAR=\"LEFT\">", kNothing },
        TextCase { "br_right_xhtml", "TFormTagBRClear", true, true,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { d.RadioClearRight->setChecked(true); }),
            "<br clear=\"right\" />", kNothing },
        TextCase { "br_unchecked", "TFormTagBRClear", false, false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { d.CheckClear->setChecked(false); }), "<br>",
            kNothing }),
    [](const auto& info) { return std::string(info.param.name); });

using Font = TFormTagFont;
using HR = TFormTagHR;
using Heading = TFormTagH;
using AName = TFormTagAName;
using List = TFormTagList;

// A new font tag starts with size 3 and black, both checked. The styles become elements nested
// inside the font element and are closed in reverse order, so the pairs never cross.
INSTANTIATE_TEST_SUITE_P(Font, TextDialogTable,
    ::testing::Values(
        TextCase { "font_default", "TFormTagFont", false, false, {}, "<font size=\"3\" color=\"#000000\">",
            "</font>" },
        TextCase { "font_plus_two_colour_bold_em", "TFormTagFont", false, false, with<Font>([](Font& d) {
                       // The size kind has to be chosen before the value: switching to Plus sets
                       // the dial to 1 and would discard a 2 entered earlier.
                       d.RadioSizePlus->setChecked(true);
                       d.EditSize->SetValue(2);
                       // Colours follow the letter case of the tag, so #FF0000 is written as
                       // #ff0000 in this lower-case row.
                       d.ColorFontColor->SetText(QStringLiteral("#FF0000"));
                       d.CheckBold->setChecked(true);
                       d.CheckEm->setChecked(true);
                   }),
            "<font size=\"+2\" color=\"#ff0000\"><b><em>", "</em></b></font>" },
        TextCase { "font_face_upper_all_styles", "TFormTagFont", false, true, with<Font>([](Font& d) {
                       d.CheckSize->setChecked(false);
                       d.CheckColor->setChecked(false);
                       d.CheckFontName->setChecked(true);
                       // A font name is written as typed even when everything else is in upper
                       // case, unlike a colour.
                       d.FontName->SetText(QStringLiteral("ＭＳ ゴシック, Osaka"));
                       for (QCheckBox* b : { d.CheckBold, d.CheckItalic, d.CheckEm, d.CheckStrong })
                           b->setChecked(true);
                   }),
            "<FONT FACE=\"ＭＳ ゴシック, Osaka\"><B><I><EM><STRONG>", "</STRONG></EM></I></B></FONT>" },
        TextCase { "font_minus_xhtml", "TFormTagFont", true, true, with<Font>([](Font& d) {
                       // No value is set afterwards, so the -1 in the result shows that the dial
                       // stands at 1 after this switch.
                       d.RadioSizeMinus->setChecked(true);
                       d.ColorFontColor->SetText(QStringLiteral("Navy"));
                   }),
            "<font size=\"-1\" color=\"navy\">", "</font>" }),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is checked in a new HR dialog, hence the bare tag. Checking an option without touching
// its value writes the default, such as size 3.
INSTANTIATE_TEST_SUITE_P(HR, TextDialogTable,
    ::testing::Values(
        TextCase { "hr_default", "TFormTagHR", false, false, {}, "<hr>", kNothing },
        TextCase { "hr_all_upper", "TFormTagHR", false, true, with<HR>([](HR& d) {
                       for (QCheckBox* b : { d.CheckSize, d.CheckWidth, d.CheckAlign, d.CheckColor, d.CheckNoShade })
                           b->setChecked(true);
                       // The unit is left alone and starts as percent, so 80 is written as 80%.
                       d.EditWidth->SetValue(80);
                       d.RadioAlignR->setChecked(true);
                       d.ColorPanel->SetText(QStringLiteral("#00ff00"));
                   }),
            "<HR SIZE=\"3\" WIDTH=\"80%\" ALIGN=\"RIGHT\" COLOR=\"#00FF00\" NOSHADE>", kNothing },
        TextCase { "hr_pixels_noshade_xhtml", "TFormTagHR", true, true, with<HR>([](HR& d) {
                       d.CheckWidth->setChecked(true);
                       // Index 0 of the unit list means pixels, so 300 is written without a sign;
                       // index 1 is percent.
                       d.ComboWidth->setCurrentIndex(0);
                       d.EditWidth->SetValue(300);
                       d.CheckNoShade->setChecked(true);
                   }),
            "<hr width=\"300\" noshade=\"noshade\" />", kNothing }),
    [](const auto& info) { return std::string(info.param.name); });

// The level can be set by the track bar or by the number field, and either one must reach both the
// start and the end tag.
INSTANTIATE_TEST_SUITE_P(Heading, TextDialogTable,
    ::testing::Values(
        TextCase { "heading_default", "TFormTagH", false, false, {}, "<h1>", "</h1>" },
        TextCase { "heading_three_centre_upper", "TFormTagH", false, true, with<Heading>([](Heading& d) {
                       d.TrackLevel->setValue(3);
                       // No radio button is touched here, so CENTER in the result is the default
                       // alignment.
                       d.CheckAlign->setChecked(true);
                   }),
            "<H3 ALIGN=\"CENTER\">", "</H3>" },
        TextCase { "heading_six_left_xhtml", "TFormTagH", true, true, with<Heading>([](Heading& d) {
                       d.EditLevel->SetValue(6);
                       d.CheckAlign->setChecked(true);
                       d.RadioAlignL->setChecked(true);
                   }),
            "<h6 align=\"left\">", "</h6>" }),
    [](const auto& info) { return std::string(info.param.name); });

// An empty name is still written, as name="". The name keeps its own case in upper-case mode, and
// XHTML repeats it as an id.
INSTANTIATE_TEST_SUITE_P(AName, TextDialogTable,
    ::testing::Values(
        TextCase { "anchor_empty_name", "TFormTagAName", false, false, {}, "<a name=\"\">", "</a>" },
        TextCase { "anchor_upper", "TFormTagAName", false, true,
            with<AName>([](AName& d) { d.EditAncher->setText(QStringLiteral("Top")); }), "<A NAME=\"Top\">",
            "</A>" },
        TextCase { "anchor_xhtml_id", "TFormTagAName", true, false,
            with<AName>([](AName& d) { d.EditAncher->setText(QStringLiteral("章1")); }),
            "<a name=\"章1\" id=\"章1\">", "</a>" }),
    [](const auto& info) { return std::string(info.param.name); });

// Makes a table step that asks for n list items, or unchecks the number for 0. The result holds
// copies of n and options, because it runs long after the table was built.
std::function<void(QDialog&)> items(int n, std::function<void(TLumoOption&)> options = {})
{
    return [n, options](QDialog& d) {
        auto& list = dynamic_cast<List&>(d);
        list.CheckNumber->setChecked(n > 0);
        if (n > 0)
            list.EditNumber->SetValue(n);
        // Changes the global options, which SetUp has reset by now; doing this while the table is
        // built would have no effect. The base TearDown undoes it after the test.
        if (options)
            options(LumoOption);
    };
}

// The start text ends inside the first item, so that a selection becomes its content. The end text
// closes that item and adds the other n - 1: with three items, "</li>" is followed by two empty
// ones. EndLI and EndDT drop the optional end tags, but the XHTML row writes </li> even with EndLI
// off. Without items there are only the list tags, each on a line of its own.
INSTANTIATE_TEST_SUITE_P(Lists, TextDialogTable,
    ::testing::Values(
        TextCase { "ol_no_items", "TFormTagListOL", false, false, {}, "<ol>\r\n", "\r\n</ol>\r\n" },
        TextCase { "ol_three_items_end_li", "TFormTagListOL", false, false, items(3),
            "<ol>\r\n\t<li>", "</li>\r\n\t<li></li>\r\n\t<li></li>\r\n</ol>\r\n" },
        TextCase { "ol_three_items_no_end_li", "TFormTagListOL", false, true,
            items(3, [](TLumoOption& o) { o.EndLI = false; }), "<OL>\r\n\t<LI>",
            "\r\n\t<LI>\r\n\t<LI>\r\n</OL>\r\n" },
        TextCase { "ol_no_end_li_but_xhtml", "TFormTagListOL", true, true,
            items(2, [](TLumoOption& o) { o.EndLI = false; }), "<ol>\r\n\t<li>",
            "</li>\r\n\t<li></li>\r\n</ol>\r\n" },
        TextCase { "ol_type_and_start", "TFormTagListOL", false, true, with<List>([](List& d) {
                       d.CheckType->setChecked(true);
                       // Index 2 is "i". It stays lower case in this upper-case row, because "i"
                       // and "I" are different numberings in HTML.
                       d.ComboType->setCurrentIndex(2);
                       d.CheckStart->setChecked(true);
                       d.EditStart->SetValue(5);
                   }),
            "<OL TYPE=\"i\" START=\"5\">\r\n", "\r\n</OL>\r\n" },
        TextCase { "ul_square_one_item", "TFormTagListUL", false, true, [](QDialog& d) {
                       auto& list = dynamic_cast<List&>(d);
                       list.CheckType->setChecked(true);
                       list.ComboType->setCurrentIndex(2);
                       // The step is called directly on the same dialog, which combines a list
                       // type with an item count in one row.
                       items(1)(d);
                   },
            "<UL TYPE=\"square\">\r\n\t<LI>", "</LI>\r\n</UL>\r\n" },
        TextCase { "dl_one_item_no_end_dt", "TFormTagListDL", false, false,
            items(1, [](TLumoOption& o) { o.EndDT = false; }), "<dl>\r\n\t<dt>", "<dd>\r\n</dl>\r\n" },
        TextCase { "dl_two_items_no_end_dt", "TFormTagListDL", false, false,
            items(2, [](TLumoOption& o) { o.EndDT = false; }), "<dl>\r\n\t<dt>",
            "<dd>\r\n\t<dt><dd>\r\n</dl>\r\n" },
        TextCase { "dl_two_items_end_dt", "TFormTagListDL", false, true, items(2), "<DL>\r\n\t<DT>",
            "</DT><DD></DD>\r\n\t<DT></DT><DD></DD>\r\n</DL>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

using ReEditCase = TagReEditCase;

class TextReEditTable : public TextDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

// The row's function only checks and changes the dialog; the fixture clicks OK after it and
// compares the whole document text.
TEST_P(TextReEditTable, OpensItsDialogAndReplacesTheTag)
{
    expectReEdit(GetParam());
}

// Names come back in lower case, the default, whatever case the tag had. An unknown clear value
// shows as "all" but is written back as it was while the choice is untouched. The closing slash
// depends on the document's mode, not on the old tag.
INSTANTIATE_TEST_SUITE_P(BRClear, TextReEditTable,
    ::testing::Values(
        ReEditCase { "br_left_chosen", "<br clear=\"left\">", false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) {
                EXPECT_TRUE(d.CheckClear->isChecked());
                EXPECT_TRUE(d.RadioClearLeft->isChecked());
                d.RadioClearRight->setChecked(true);
            }),
            "<br clear=\"right\">" },
        ReEditCase { "br_without_clear_unchecks", "<br>", false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { EXPECT_FALSE(d.CheckClear->isChecked()); }), "<br>" },
        ReEditCase { "br_unknown_value_kept_untouched", "<BR CLEAR=none class=k>", false,
            with<TFormTagBRClear>([](TFormTagBRClear& d) { EXPECT_TRUE(d.RadioClearAll->isChecked()); }),
            "<br clear=\"none\" class=\"k\">" },
        ReEditCase { "br_xhtml_slash_written_again", "<br clear=\"all\" />", true, {}, "<br clear=\"all\" />" },
        ReEditCase { "br_html_slash_dropped", "<br clear=\"all\" />", false, {}, "<br clear=\"all\">" }),
    [](const auto& info) { return std::string(info.param.name); });

// Two rules run through these rows: attributes the dialog has no control for come back in the new
// tag, and a value nobody edits keeps its own spelling.
INSTANTIATE_TEST_SUITE_P(Others, TextReEditTable,
    ::testing::Values(
        ReEditCase { "font_minus_one", "<font size=\"-1\" face=\"Arial\" data-x=\"1\" onclick=\"go()\">", false,
            with<Font>([](Font& d) {
                // The value "-1" is split into the Minus kind and the number 1; changing the dial
                // to 2 below therefore writes "-2".
                EXPECT_TRUE(d.RadioSizeMinus->isChecked());
                EXPECT_EQ(d.EditSize->text(), QStringLiteral("1"));
                EXPECT_EQ(d.EditSize->MaxValue(), 6);
                // Colour is checked in a new dialog, so re-editing must uncheck it when the tag
                // has none. Otherwise OK would add a colour.
                EXPECT_FALSE(d.CheckColor->isChecked());
                EXPECT_TRUE(d.CheckFontName->isChecked());
                EXPECT_EQ(d.FontName->Text(), QStringLiteral("Arial"));
                // The styles would add elements with end tags of their own, while a re-edit
                // replaces a single start tag, so the group is locked.
                EXPECT_FALSE(d.GroupStyle->isEnabled());
                d.EditSize->SetValue(2);
            }),
            "<font size=\"-2\" face=\"Arial\" data-x=\"1\" onClick=\"go()\">" },
        ReEditCase { "font_colour_untouched", "<FONT COLOR=\"Red\" title=\"&copy; 題\">", false,
            with<Font>([](Font& d) {
                // Unlike the Navy chosen for a new tag, a colour read from the tag and left alone
                // is not lowered.
                EXPECT_EQ(d.ColorFontColor->Text(), QStringLiteral("Red"));
                EXPECT_FALSE(d.CheckSize->isChecked());
            }),
            "<font color=\"Red\" title=\"&copy; 題\">" },
        ReEditCase { "hr_width_percent", "<hr width=\"80%\" align=center noshade>", false,
            with<HR>([](HR& d) {
                // "80%" is split into the number and the unit at index 1, percent.
                EXPECT_EQ(d.EditWidth->text(), QStringLiteral("80"));
                EXPECT_EQ(d.ComboWidth->currentIndex(), 1);
                EXPECT_TRUE(d.RadioAlignC->isChecked());
                EXPECT_TRUE(d.CheckNoShade->isChecked());
                // 300 is entered while the unit is still percent and must not be cut to 100; the
                // switch to pixels follows.
                d.EditWidth->SetValue(300);
                d.ComboWidth->setCurrentIndex(0);
            }),
            "<hr width=\"300\" align=\"center\" noshade>" },
        ReEditCase { "hr_width_pixels_xhtml", "<hr width=\"300\" />", true,
            with<HR>([](HR& d) {
                EXPECT_EQ(d.EditWidth->text(), QStringLiteral("300"));
                EXPECT_EQ(d.ComboWidth->currentIndex(), 0);
                // Adds an attribute that the tag lacked. It gets the default 3 and its usual place
                // before the width.
                d.CheckSize->setChecked(true);
            }),
            "<hr size=\"3\" width=\"300\" />" },
        ReEditCase { "heading_three_keeps_its_level", "<H3 ALIGN=center id=\"s\">", false,
            with<Heading>([](Heading& d) {
                EXPECT_EQ(d.EditLevel->text(), QStringLiteral("3"));
                // The level is fixed while re-editing: only the start tag is replaced, so another
                // level would no longer match the heading's end tag.
                EXPECT_FALSE(d.EditLevel->isEnabled());
                EXPECT_FALSE(d.TrackLevel->isEnabled());
                EXPECT_FALSE(d.LabelLevel->isEnabled());
                EXPECT_TRUE(d.RadioAlignC->isChecked());
                d.RadioAlignR->setChecked(true);
            }),
            "<h3 align=\"right\" id=\"s\">" },
        ReEditCase { "anchor_name_with_href", "<a name=\"top\" href=\"x.html\">", false,
            with<AName>([](AName& d) {
                // The href has no control in this dialog, yet it must still stand beside the
                // changed name afterwards.
                EXPECT_EQ(d.EditAncher->text(), QStringLiteral("top"));
                d.EditAncher->setText(QStringLiteral("上"));
            }),
            "<a name=\"上\" href=\"x.html\">" },
        ReEditCase { "anchor_id_kept_outside_xhtml", "<a id=\"i\" name=\"n\">", false,
            with<AName>([](AName& d) { EXPECT_EQ(d.EditAncher->text(), QStringLiteral("n")); }),
            "<a name=\"n\" id=\"i\">" },
        ReEditCase { "anchor_xhtml_later_id_wins", "<a name=\"n\" id=\"n2\">", true,
            with<AName>([](AName& d) { EXPECT_EQ(d.EditAncher->text(), QStringLiteral("n2")); }),
            "<a name=\"n2\" id=\"n2\">" },
        ReEditCase { "ol_type_exact_case", "<ol type=\"I\" start=\"4\">", false,
            with<List>([](List& d) {
                // Numbering types are looked up with exact case: "I" is index 1, while "i" is
                // index 2 and "a" index 4.
                EXPECT_EQ(d.ComboType->currentIndex(), 1);
                EXPECT_EQ(d.EditStart->text(), QStringLiteral("4"));
                EXPECT_FALSE(d.CheckNumber->isChecked());
                // Items belong to the list's content, not to its start tag, so their number cannot
                // be chosen when re-editing.
                EXPECT_FALSE(d.CheckNumber->isEnabled());
                d.ComboType->setCurrentIndex(4);
            }),
            "<ol type=\"a\" start=\"4\">" },
        ReEditCase { "ul_circle", "<UL TYPE=CIRCLE>", false,
            with<List>([](List& d) {
                // List marks of a UL are found regardless of case: CIRCLE selects index 1. A type
                // that is not in the list shows index 0 and is written back unchanged.
                EXPECT_EQ(d.ComboType->currentIndex(), 1);
                d.ComboType->setCurrentIndex(2);
            }),
            "<ul type=\"square\">" },
        ReEditCase { "ul_unknown_type_shows_disc_and_stays", "<ul type=\"star\">", false,
            with<List>([](List& d) { EXPECT_EQ(d.ComboType->currentIndex(), 0); }), "<ul type=\"star\">" },
        ReEditCase { "div_align_right", "<div align=right class=c>", false,
            [](QDialog& d) {
                // One dialog class serves both DIV and P; the caption and the group title tell
                // them apart.
                auto& a = dynamic_cast<TFormTagAlign&>(d);
                EXPECT_EQ(a.windowTitle(), QStringLiteral("ブロックの設定 (再編集)"));
                EXPECT_EQ(a.GroupAlign->title(), QStringLiteral("ブロックの設定 <DIV>"));
                EXPECT_TRUE(a.RadioAlignRight->isChecked());
                a.RadioAlignCenter->setChecked(true);
            },
            "<div align=\"center\" class=\"c\">" },
        ReEditCase { "p_without_align", "<P>", false,
            [](QDialog& d) {
                auto& a = dynamic_cast<TFormTagAlign&>(d);
                EXPECT_EQ(a.windowTitle(), QStringLiteral("段落の設定 (再編集)"));
                // Without an align attribute the box starts unchecked. Checking it writes the
                // default, left.
                EXPECT_FALSE(a.CheckAlign->isChecked());
                a.CheckAlign->setChecked(true);
            },
            "<p align=\"left\">" }),
    [](const auto& info) { return std::string(info.param.name); });

// OK depends on the three attributes of the font tag itself: with size, colour and face all off
// there would be no attribute to write.
TEST_F(TextDialogTest, FontOkOnlyWithSizeColourOrFace)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagFont", nullptr);
    // The cast is to a reference, so a dialog of another class throws and fails the test at once.
    auto& font = dynamic_cast<TFormTagFont&>(*dialog);
    font.FormShow();
    EXPECT_TRUE(font.ButtonOK->isEnabled());
    font.CheckSize->setChecked(false);
    font.CheckColor->setChecked(false);
    EXPECT_FALSE(font.ButtonOK->isEnabled());
    font.CheckFontName->setChecked(true);
    EXPECT_TRUE(font.ButtonOK->isEnabled());
    // The size kinds set the dial and its limits; the track bar follows.
    font.RadioSizePlus->setChecked(true);
    // Plus discards the 3 of the default size: the dial goes to 1 and the limit to 6.
    EXPECT_EQ(font.EditSize->text(), QStringLiteral("1"));
    EXPECT_EQ(font.TrackSize->maximum(), 6);
    // The link works in this direction too, as moving the bar updates the number.
    font.TrackSize->setValue(5);
    EXPECT_EQ(font.EditSize->text(), QStringLiteral("5"));
    EXPECT_EQ(font.EditSize->MaxValue(), 6);
    // The 5 is not carried over: this kind puts the dial back to 3 and raises the limit to 7, for
    // the dial's bar as well.
    font.RadioSizeSotai->setChecked(true);
    EXPECT_EQ(font.EditSize->text(), QStringLiteral("3"));
    EXPECT_EQ(font.TrackSize->value(), 3);
    EXPECT_EQ(font.TrackSize->maximum(), 7);
}

// New DL lists have a dialog of their own, but the dispatch sends an existing dl tag to the common
// one.
TEST_F(TextDialogTest, ADlTagIsReEditedInTheCommonAttributesDialog)
{
    // The tag is 14 bytes long, so the selection covers it exactly.
    setText("<dl class=\"x\">", 0, 14);
    std::string shown;
    SetDialogRunner([&](QDialog& d) {
        shown = d.metaObject()->className();
        // Ends the dialog as cancelled, since only the class of the opened dialog matters here.
        return int(QDialog::Rejected);
    });
    ModifyTagText(m_editor->SelText());
    EXPECT_EQ(shown, "TFormCommonOption");
}

} // namespace
