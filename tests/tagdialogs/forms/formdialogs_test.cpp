// The form-control dialogs: the tag text each writes for its options, the
// option list of SELECT, and re-editing through the dispatch.

#include "foundation/codes/docflags.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/forms/formdialogs.h"
#include "tagdialogs/forms/inputdialog.h"
#include "tagdialogs/links/linkdialogs.h"
#include "tagdialogs/table/caption.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/filepickerfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Opens tag dialogs by class name, sets their controls, and compares the text they write with
// exact strings. New tags and re-edited tags run from two case tables, one row per test, while the
// longer flows (option list, picture loading, lent attributes, quick buttons) are tests of their
// own that drive a dialog step by step. They share the global LumoOption, the XHTML mode of
// m_editor and the registered dialogs, so this fixture puts the first two back to a known state
// around each test. A case may therefore change LumoOption inside its steps without affecting the
// next one.
class FormDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        // The base setup goes first because what follows builds on it; the dialogs must be
        // registered before a test asks for one by its class name.
        TagDialogTest::SetUp();
        // Option cases set EndOPTION and RetOPTION directly in this global, so without the reset
        // their values would carry over into whichever test runs next.
        LumoOption = TLumoOption::Defaults();
        // The caption dialog is registered separately from the form dialogs, and the
        // TFormTagCaption rows below depend on it.
        RegisterCaptionTagDialog();
        RegisterFormTagDialogs();
    }
    void TearDown() override
    {
        // Tests that turn XHTML on do not turn it off themselves. This comes before the base
        // teardown, so the editor is used before the base has a chance to release it.
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }
};


using FormCase = TagTextCase;

// Runs one test for each row of new-tag cases. A row holds the test name, the dialog class, the
// XHTML flag, the upper-case flag, the steps applied to the dialog, and the expected start and end
// text. With both flags set XHTML wins: the rows that set both expect lower-case tags.
class FormDialogTable : public FormDialogTest, public ::testing::WithParamInterface<FormCase> {};

using Input = TFormTagInput;

// The input dialog on a kind, with a name.
std::function<void(QDialog&)> input(int kind, const char* name, std::function<void(Input&)> more = {})
{
    // The kind is set before the name and the extra steps, so those steps act on the page already
    // chosen and can override anything set here. Only the pointer to the name is captured, not its
    // characters, so callers must pass a literal or a string that outlives the returned function.
    return with<Input>([kind, name, more](Input& d) {
        d.SetInputKind(kind);
        d.EditName->setText(QString::fromUtf8(name));
        if (more)
            more(d);
    });
}

TEST_P(FormDialogTable, WritesTheTagOfItsOptions)
{
    // The whole comparison lives in the shared fixture; a new case needs only a new row in one of
    // the tables.
    expectNewTag(GetParam());
}

// Fills the end-text slot of rows whose dialog writes a single tag with nothing to close it, such
// as INPUT. It is distinct from real end text, which may be just a line break.
const char* const kNothing = "<!--**nothing**-->";

// The last argument turns the row's name into the test name, so names must be unique within a
// table and use only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Form, FormDialogTable,
    ::testing::Values(
        FormCase { "form_default", "TFormTagForm", false, false, {}, "<form action=\"\">\r\n", "\r\n</form>\r\n" },
        FormCase { "form_all_upper", "TFormTagForm", false, true, with<TFormTagForm>([](TFormTagForm& d) {
                       d.EditAction->SetText(QStringLiteral("cgi/post.cgi"));
                       // Ticking a box is enough to write its attribute with the control's initial
                       // value: METHOD comes out as POST and ENCTYPE as multipart/form-data
                       // without either being typed.
                       for (QCheckBox* b : { d.CheckMethod, d.CheckEncode, d.CheckName, d.CheckTarget })
                           b->setChecked(true);
                       d.EditName->setText(QStringLiteral("f1"));
                       // The quick button supplies the target text, so _blank is expected although
                       // nothing is typed. Upper case applies to tag names, attribute names and
                       // the POST keyword, while the action, the name and _blank keep their
                       // spelling.
                       d.ButtonTargetBlank->click();
                   }),
            "<FORM ACTION=\"cgi/post.cgi\" METHOD=\"POST\" ENCTYPE=\"multipart/form-data\" NAME=\"f1\" "
            "TARGET=\"_blank\">\r\n",
            "\r\n</FORM>\r\n" },
        FormCase { "form_get_xhtml_no_action", "TFormTagForm", true, true, with<TFormTagForm>([](TFormTagForm& d) {
                       d.CheckAction->setChecked(false);
                       d.CheckMethod->setChecked(true);
                       // GET is typed in capitals and the upper-case flag is on, yet XHTML mode
                       // must write method=\"get\". The action box is unticked, so that attribute
                       // is left out rather than written empty.
                       d.ComboMethod->setEditText(QStringLiteral("GET"));
                   }),
            "<form method=\"get\">\r\n", "\r\n</form>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Input, FormDialogTable,
    ::testing::Values(
        FormCase { "text_box_defaults", "TFormTagInput", false, false, input(3, "q"),
            "<input type=\"text\" name=\"q\" value=\"\">", kNothing },
        FormCase { "text_box_xhtml_id_and_suffix", "TFormTagInput", true, true, input(3, "q"),
            "<input type=\"text\" name=\"q\" id=\"q\" value=\"\" />", kNothing },
        FormCase { "password_size_maxlength_readonly_upper", "TFormTagInput", false, true,
            input(3, "pw",
                [](Input& d) {
                    // In upper-case mode the type keyword becomes PASSWORD while the typed name pw
                    // stays as it is. The value box must be unticked, since it is ticked by
                    // default and would write an empty VALUE.
                    d.RadioTextPassword->setChecked(true);
                    d.CheckTextValue->setChecked(false);
                    d.CheckTextSize->setChecked(true);
                    d.EditTextSize->SetValue(20);
                    // Only the box is ticked here, so the expected MAXLENGTH of 50 is the
                    // control's initial value, unlike SIZE, which is set to 20 just above.
                    d.CheckTextMaxLength->setChecked(true);
                    d.CheckTextReadOnly->setChecked(true);
                }),
            "<INPUT TYPE=\"PASSWORD\" NAME=\"pw\" SIZE=\"20\" MAXLENGTH=\"50\" READONLY>", kNothing },
        FormCase { "submit_button", "TFormTagInput", false, false,
            input(0, "s",
                [](Input& d) {
                    d.RadioButtonSubmit->setChecked(true);
                    // Non-ASCII text checks that the value survives the conversion from the
                    // control's QString to the written tag.
                    d.EditButtonValue->setText(QStringLiteral("送信"));
                }),
            "<input type=\"submit\" name=\"s\" value=\"送信\">", kNothing },
        FormCase { "checkbox_writes_checked_first", "TFormTagInput", false, false,
            input(6, "c",
                [](Input& d) {
                    // The checked attribute is expected ahead of type, unlike the other
                    // attributes, which follow it. The order is part of the compared string.
                    d.CheckChecked->setChecked(true);
                    d.EditCheckValue->setText(QStringLiteral("1"));
                }),
            "<input checked type=\"checkbox\" name=\"c\" value=\"1\">", kNothing },
        FormCase { "radio_checked_xhtml", "TFormTagInput", true, false,
            input(6, "r",
                [](Input& d) {
                    // XHTML changes two things here: checked is written with a value, and the name
                    // is repeated as id. Unticking the value box removes value altogether.
                    d.RadioCheckRadio->setChecked(true);
                    d.CheckChecked->setChecked(true);
                    d.CheckCheckValue->setChecked(false);
                }),
            "<input checked=\"checked\" type=\"radio\" name=\"r\" id=\"r\" />", kNothing },
        FormCase { "hidden_ignores_the_check_page", "TFormTagInput", false, false,
            input(8, "h",
                [](Input& d) {
                    // This box belongs to the checkbox and radio page, which is kind 6. The dialog
                    // is on kind 8, so a tick left on another page must not reach the tag.
                    d.CheckChecked->setChecked(true);
                    d.EditHiddenValue->setText(QStringLiteral("v"));
                }),
            "<input type=\"hidden\" name=\"h\" value=\"v\">", kNothing },
        FormCase { "file_with_size", "TFormTagInput", false, false,
            input(5, "f", [](Input& d) { d.CheckFileSize->setChecked(true); }),
            "<input type=\"file\" name=\"f\" size=\"50\">", kNothing },
        FormCase { "image_button", "TFormTagInput", false, false,
            input(2, "i",
                [](Input& d) {
                    d.EditImageSrc->SetText(QStringLiteral("img/go.gif"));
                    d.CheckAlt->setChecked(true);
                    d.ComboAlt->setEditText(QStringLiteral("進む"));
                    d.CheckWidth->setChecked(true);
                    d.EditWidth->SetValue(50);
                    // Entry 1 of the unit list is percent, so the 50 set above is written as 50%.
                    d.ComboWidth->setCurrentIndex(1);
                    // The spacing is only ticked, so vspace=\"3\" comes from the control's initial
                    // value. Height and hspace are left unticked and must be absent.
                    d.CheckVSpace->setChecked(true);
                    d.CheckAlign->setChecked(true);
                    // Entry 1 of the alignment list is written as middle.
                    d.ComboAlign->setCurrentIndex(1);
                }),
            "<input type=\"image\" name=\"i\" src=\"img/go.gif\" alt=\"進む\" width=\"50%\" vspace=\"3\" "
            "align=\"middle\">",
            kNothing },
        FormCase { "ex_button_without_kind_keeps_common", "TFormTagInput", false, false,
            input(1, "b",
                [](Input& d) {
                    // With type and value both off, the button must still write its name and the
                    // attributes shared by the input kinds: access key, tab index and disabled.
                    d.CheckExButtonType->setChecked(false);
                    d.CheckExButtonValue->setChecked(false);
                    d.CheckAccessKey->setChecked(true);
                    // The key is typed as a capital K but written as k, because this row asks for
                    // lower-case output.
                    d.ComboAccessKey->setEditText(QStringLiteral("K"));
                    d.CheckTabindex->setChecked(true);
                    d.EditTabindex->SetValue(2);
                    d.CheckDisabled->setChecked(true);
                    // The button's text is expected in the end text, just before the closing tag.
                    // OPTION differs: its text follows the start tag in the start text.
                    d.EditExButtonText->setText(QStringLiteral("押す"));
                }),
            "<button name=\"b\" accesskey=\"k\" tabindex=\"2\" disabled>", "押す</button>" },
        FormCase { "ex_button_reset_upper", "TFormTagInput", false, true,
            input(1, "b", [](Input& d) { d.RadioExButtonReset->setChecked(true); }),
            "<BUTTON TYPE=\"RESET\" NAME=\"b\" VALUE=\"\">", "</BUTTON>" },
        FormCase { "textarea_empty_memo_wraps", "TFormTagInput", false, false, input(4, "t"),
            "<textarea name=\"t\" wrap=\"off\" rows=\"3\">", "</textarea>" },
        FormCase { "textarea_with_memo", "TFormTagInput", false, false,
            input(4, "t",
                [](Input& d) {
                    // Choosing soft replaces the default wrap, which the row above shows to be
                    // off.
                    d.RadioWrapSoft->setChecked(true);
                    d.CheckCols->setChecked(true);
                    d.CheckAreaReadOnly->setChecked(true);
                    // Memo content changes the layout. With an empty memo the start tag is
                    // followed by nothing; with text, a line break follows the start tag, each
                    // line feed becomes CR LF, and a last CR LF stands before the closing tag.
                    d.MemoText->setPlainText(QStringLiteral("一行目\n二行目"));
                }),
            "<textarea name=\"t\" wrap=\"soft\" cols=\"50\" rows=\"3\" readonly>\r\n",
            "一行目\r\n二行目\r\n</textarea>\r\n" },
        FormCase { "select_multiple_needs_size", "TFormTagInput", false, false,
            input(7, "s",
                [](Input& d) {
                    // Size is ticked first because the multiple box depends on it: the next row
                    // shows that box disabled once size is off. The 5 is the control's initial
                    // value.
                    d.CheckSelectSize->setChecked(true);
                    d.CheckMultiple->setChecked(true);
                }),
            "<select name=\"s\" size=\"5\" multiple>\r\n", "</select>\r\n" },
        FormCase { "select_multiple_dropped_with_size", "TFormTagInput", false, false,
            input(7, "s",
                [](Input& d) {
                    d.CheckSelectSize->setChecked(true);
                    d.CheckMultiple->setChecked(true);
                    // Unticking size after multiple was ticked must disable the multiple box and
                    // drop the attribute too, leaving only the name in the tag.
                    d.CheckSelectSize->setChecked(false);
                    EXPECT_FALSE(d.CheckMultiple->isEnabled());
                }),
            "<select name=\"s\">\r\n", "</select>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

using Option = TFormTagOption;

// These rows also cover elements whose end text varies: OPTION may have no end tag, only a line
// break, or both, depending on LumoOption and the XHTML mode.
INSTANTIATE_TEST_SUITE_P(Others, FormDialogTable,
    ::testing::Values(
        FormCase { "label_default", "TFormTagLabel", false, false, {}, "<label for=\"\">", "</label>" },
        FormCase { "label_for_and_key_upper", "TFormTagLabel", false, true,
            with<TFormTagLabel>([](TFormTagLabel& d) {
                d.EditFor->setText(QStringLiteral("name1"));
                d.CheckAccessKey->setChecked(true);
                // Selects by position rather than by text: entry 12, counted from zero, is the
                // letter A, so adding entries before it in the list would break this row.
                d.ComboAccessKey->setCurrentIndex(12);
            }),
            "<LABEL FOR=\"name1\" ACCESSKEY=\"A\">", "</LABEL>" },
        FormCase { "label_xhtml_key", "TFormTagLabel", true, true,
            with<TFormTagLabel>([](TFormTagLabel& d) {
                // The capital N of the label target is kept, since it must match an id exactly,
                // while the access key typed as N is lowered to n.
                d.EditFor->setText(QStringLiteral("Name1"));
                d.CheckAccessKey->setChecked(true);
                d.ComboAccessKey->setEditText(QStringLiteral("N"));
            }),
            "<label for=\"Name1\" accesskey=\"n\">", "</label>" },
        FormCase { "option_with_end_tag", "TFormTagOption", false, false, with<Option>([](Option& d) {
                       d.EditValue->setText(QStringLiteral("1"));
                       d.CheckSelected->setChecked(true);
                       // The text is expected in the start part, right after the tag, which leaves
                       // the end part with the closing tag alone.
                       d.EditText->setText(QStringLiteral("一つ目"));
                   }),
            "<option value=\"1\" selected>一つ目", "</option>" },
        FormCase { "option_single_tag", "TFormTagOption", false, false, with<Option>([](Option& d) {
                       // Set inside the steps, so it takes effect before the tag text is built.
                       // Without the end tag OPTION becomes a single tag, and the end part is
                       // expected to be the nothing marker.
                       LumoOption.EndOPTION = false;
                       d.CheckValue->setChecked(false);
                       d.EditText->setText(QStringLiteral("a"));
                   }),
            "<option>a", kNothing },
        FormCase { "option_line_break_only", "TFormTagOption", false, false, with<Option>([](Option& d) {
                       LumoOption.EndOPTION = false;
                       // With the end tag off and the line break on, the end part is the break
                       // alone instead of the nothing marker.
                       LumoOption.RetOPTION = true;
                       d.CheckValue->setChecked(false);
                   }),
            "<option>", "\r\n" },
        FormCase { "option_xhtml_end_and_break", "TFormTagOption", true, false, with<Option>([](Option& d) {
                       // XHTML requires every element to be closed, so the end tag is expected
                       // even with this option off; the line break set below then follows it.
                       LumoOption.EndOPTION = false;
                       LumoOption.RetOPTION = true;
                       d.CheckSelected->setChecked(true);
                   }),
            "<option value=\"\" selected=\"selected\">", "</option>\r\n" },
        FormCase { "fieldset_default", "TFormTagFieldSet", false, false, {}, "<fieldset>\r\n",
            "\r\n</fieldset>\r\n" },
        FormCase { "fieldset_with_legend", "TFormTagFieldSet", false, false,
            with<TFormTagFieldSet>([](TFormTagFieldSet& d) {
                d.CheckAlign->setChecked(true);
                d.RadioAlignL->setChecked(true);
                d.CheckLegend->setChecked(true);
                d.EditLegend->setText(QStringLiteral("連絡先"));
                // Legend is the group of placement controls inside the fieldset dialog, separate
                // from the fieldset's own alignment. Both are set to different values here, so a
                // mix-up between them would show in the result.
                d.Legend.CheckAlign->setChecked(true);
                d.Legend.RadioAlignRight->setChecked(true);
                d.Legend.CheckVAlign->setChecked(true);
                d.Legend.RadioVAlignBottom->setChecked(true);
            }),
            "<fieldset align=\"left\">\r\n<legend align=\"right\" valign=\"bottom\">連絡先</legend>\r\n",
            "\r\n</fieldset>\r\n" },
        FormCase { "fieldset_legend_vertical_only_upper", "TFormTagFieldSet", false, true,
            with<TFormTagFieldSet>([](TFormTagFieldSet& d) {
                d.CheckLegend->setChecked(true);
                // With no horizontal choice the vertical one is written in ALIGN, not VALIGN. No
                // radio button is chosen, so TOP is the initial vertical value. The legend is
                // written even though its text is empty.
                d.Legend.CheckVAlign->setChecked(true);
            }),
            "<FIELDSET>\r\n<LEGEND ALIGN=\"TOP\"></LEGEND>\r\n", "\r\n</FIELDSET>\r\n" },
        FormCase { "fieldset_xhtml_centre_legend", "TFormTagFieldSet", true, true,
            with<TFormTagFieldSet>([](TFormTagFieldSet& d) {
                d.CheckAlign->setChecked(true);
                d.CheckLegend->setChecked(true);
                // Neither alignment picks a radio button, so both the fieldset and the legend show
                // that centre is the initial horizontal choice.
                d.Legend.CheckAlign->setChecked(true);
            }),
            "<fieldset align=\"center\">\r\n<legend align=\"center\"></legend>\r\n", "\r\n</fieldset>\r\n" },
        FormCase { "legend_bottom_alone", "TFormTagLegend", false, false,
            with<TFormTagLegend>([](TFormTagLegend& d) {
                d.Placement.CheckVAlign->setChecked(true);
                // The same rule as for the fieldset's legend: bottom alone goes into align.
                d.Placement.RadioVAlignBottom->setChecked(true);
            }),
            "<legend align=\"bottom\">", "</legend>" },
        FormCase { "caption_left_and_bottom", "TFormTagCaption", false, true,
            with<TFormTagCaption>([](TFormTagCaption& d) {
                d.Placement.CheckAlign->setChecked(true);
                d.Placement.RadioAlignLeft->setChecked(true);
                // With a horizontal choice present, ALIGN holds that one and the vertical choice
                // moves to VALIGN.
                d.Placement.CheckVAlign->setChecked(true);
                d.Placement.RadioVAlignBottom->setChecked(true);
            }),
            "<CAPTION ALIGN=\"LEFT\" VALIGN=\"BOTTOM\">", "</CAPTION>" },
        FormCase { "caption_default", "TFormTagCaption", true, false, {}, "<caption>", "</caption>" }),
    [](const auto& info) { return std::string(info.param.name); });

using ReEditCase = TagReEditCase;

// Runs one test for each re-edit case. A row holds the test name, the existing tag, the XHTML
// flag, the checks and changes made in the opened dialog, and the tag expected in its place.
class FormReEditTable : public FormDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

TEST_P(FormReEditTable, OpensItsDialogAndReplacesTheTag)
{
    // Rows whose steps change nothing matter as much as the others: they show what merely opening
    // a tag and accepting the dialog does to it.
    expectReEdit(GetParam());
}

// The kind the input dialog shows, and that it cannot be changed.
std::function<void(QDialog&)> kindIs(int kind, std::function<void(Input&)> more = {})
{
    return with<Input>([kind, more](Input& d) {
        // These checks run before the extra steps, so they see the dialog as it was opened. The
        // list and the notebook use the same numbering, so one number checks both; the list is
        // disabled because re-editing must not turn one element into another.
        EXPECT_EQ(d.ComboType->currentIndex(), kind);
        EXPECT_EQ(d.Notebook->currentIndex(), kind);
        EXPECT_FALSE(d.ComboType->isEnabled());
        if (more)
            more(d);
    });
}

INSTANTIATE_TEST_SUITE_P(Input, FormReEditTable,
    ::testing::Values(
        ReEditCase { "input_without_type_is_a_text_box", "<input name=\"q\" size=\"20\" data-x=\"1\">", false,
            kindIs(3,
                [](Input& d) {
                    // A missing type counts as a text box, but type is not added to the tag while
                    // that choice stands. The next row picks password, and only then does type
                    // appear. The attribute data-x, which has no control, must be carried through.
                    EXPECT_TRUE(d.RadioTextNormal->isChecked());
                    EXPECT_FALSE(d.CheckTextValue->isChecked());
                    EXPECT_EQ(d.EditTextSize->text(), QStringLiteral("20"));
                    EXPECT_EQ(d.EditName->text(), QStringLiteral("q"));
                }),
            "<input name=\"q\" size=\"20\" data-x=\"1\">" },
        ReEditCase { "input_without_type_made_a_password", "<input name=\"q\">", false,
            kindIs(3, [](Input& d) { d.RadioTextPassword->setChecked(true); }),
            "<input type=\"password\" name=\"q\">" },
        ReEditCase { "unknown_type_opens_the_button_and_stays", "<input type=\"email\" name=\"e\" required>", false,
            kindIs(0, [](Input& d) { EXPECT_TRUE(d.RadioButtonButton->isChecked()); }),
            "<input type=\"email\" name=\"e\" required>" },
        ReEditCase { "reset_button_value_edited", "<INPUT TYPE=RESET VALUE=\"戻す\">", false,
            kindIs(0,
                [](Input& d) {
                    EXPECT_TRUE(d.RadioButtonReset->isChecked());
                    // Boxes follow the attributes found in the tag: with no NAME the name box is
                    // off, so none is added when the value is edited.
                    EXPECT_FALSE(d.CheckName->isChecked());
                    // Editing one value rewrites the tag in lower case with quotes, yet the type
                    // keeps its spelling RESET because its choice was not changed.
                    d.EditButtonValue->setText(QStringLiteral("取消"));
                }),
            "<input type=\"RESET\" value=\"取消\">" },
        ReEditCase { "checkbox_unchecked", "<input type=checkbox name=c value=1 checked onclick=\"f()\">", false,
            kindIs(6,
                [](Input& d) {
                    EXPECT_TRUE(d.CheckChecked->isChecked());
                    EXPECT_TRUE(d.CheckCheckValue->isChecked());
                    // Only checked may disappear. The unquoted values gain quotes, and the handler
                    // is kept but written as onClick.
                    d.CheckChecked->setChecked(false);
                }),
            "<input type=\"checkbox\" name=\"c\" value=\"1\" onClick=\"f()\">" },
        ReEditCase { "radio_without_value", "<input type=\"radio\" name=\"r\">", false,
            kindIs(6,
                [](Input& d) {
                    EXPECT_TRUE(d.RadioCheckRadio->isChecked());
                    EXPECT_FALSE(d.CheckCheckValue->isChecked());
                }),
            "<input type=\"radio\" name=\"r\">" },
        ReEditCase { "xhtml_name_and_id_one_text", "<input type=\"text\" name=\"a\" id=\"b\" />", true,
            kindIs(3, [](Input& d) { EXPECT_EQ(d.EditName->text(), QStringLiteral("b")); }),
            "<input type=\"text\" name=\"b\" id=\"b\" />" },
        ReEditCase { "image_align_alias_untouched", "<input type=image src=\"a.gif\" align=absmiddle width=\"40%\">",
            false,
            kindIs(2,
                [](Input& d) {
                    // The alias absmiddle is shown as entry 1, the same entry that writes middle
                    // for a new tag. Since the choice is left alone, the original word must be
                    // written back rather than middle.
                    EXPECT_EQ(d.ComboAlign->currentIndex(), 1);
                    // The width 40% is split between two controls: the number 40 and unit entry 1.
                    // They are joined again on writing.
                    EXPECT_EQ(d.EditWidth->text(), QStringLiteral("40"));
                    EXPECT_EQ(d.ComboWidth->currentIndex(), 1);
                }),
            "<input type=\"image\" src=\"a.gif\" width=\"40%\" align=\"absmiddle\">" },
        ReEditCase { "image_align_changed", "<input type=\"image\" src=\"a.gif\" align=\"texttop\">", false,
            kindIs(2,
                [](Input& d) {
                    EXPECT_EQ(d.ComboAlign->currentIndex(), 0);
                    // The counterpart of the alias case: texttop is shown as entry 0, and once the
                    // choice moves to entry 4 the old word is replaced by right.
                    d.ComboAlign->setCurrentIndex(4);
                }),
            "<input type=\"image\" src=\"a.gif\" align=\"right\">" },
        ReEditCase { "hidden_value", "<input type=\"hidden\" name=\"h\" value=\"&amp;x\">", false,
            kindIs(8, [](Input& d) { EXPECT_EQ(d.EditHiddenValue->text(), QStringLiteral("&x")); }),
            "<input type=\"hidden\" name=\"h\" value=\"&amp;x\">" },
        ReEditCase { "textarea_without_name", "<textarea rows=5 cols=40 wrap=hard class=w>", false,
            kindIs(4,
                [](Input& d) {
                    EXPECT_FALSE(d.CheckName->isChecked());
                    EXPECT_TRUE(d.RadioWrapHard->isChecked());
                    // The memo is disabled because only the start tag is being re-edited; the text
                    // between the tags lies outside what is replaced.
                    EXPECT_FALSE(d.MemoText->isEnabled());
                    // Rows goes from 5 to 8 while the other attributes keep their values. They are
                    // written in the dialog's own order, wrap, cols, rows, and then class, which
                    // the dialog does not show.
                    d.EditRows->SetValue(8);
                }),
            "<textarea wrap=\"hard\" cols=\"40\" rows=\"8\" class=\"w\">" },
        ReEditCase { "button_type_and_value", "<button type=\"submit\" value=\"v\">", false,
            kindIs(1,
                [](Input& d) {
                    EXPECT_TRUE(d.CheckExButtonType->isChecked());
                    EXPECT_TRUE(d.RadioExButtonSubmit->isChecked());
                    EXPECT_TRUE(d.CheckExButtonValue->isChecked());
                    // As with the textarea, the button's text is content after the start tag, so
                    // it cannot be edited here.
                    EXPECT_FALSE(d.EditExButtonText->isEnabled());
                    EXPECT_FALSE(d.CheckName->isChecked());
                }),
            "<button type=\"submit\" value=\"v\">" },
        ReEditCase { "button_without_type", "<button>", false,
            kindIs(1, [](Input& d) { EXPECT_FALSE(d.CheckExButtonType->isChecked()); }), "<button>" },
        ReEditCase { "select_multiple_without_size_keeps_it", "<select name=\"s\" multiple>", false,
            kindIs(7,
                [](Input& d) {
                    EXPECT_TRUE(d.CheckMultiple->isChecked());
                    // A new SELECT allows multiple only together with size, but a tag that already
                    // has multiple alone must keep it, so the box is both ticked and enabled.
                    EXPECT_TRUE(d.CheckMultiple->isEnabled());
                    // Tab 1 holds the option list, which is content of the element, so it is
                    // hidden while only the start tag is edited.
                    EXPECT_FALSE(d.Pages[TFormTagInput::KindSelect]->isTabVisible(1));
                }),
            "<select name=\"s\" multiple>" },
        ReEditCase { "values_the_controls_cannot_show_pass_through", "<select size=\"big\" multiple=\"yes\">", false,
            kindIs(7,
                [](Input& d) {
                    // The number field cannot show big and displays 2 instead. That 2 must not
                    // reach the tag: an untouched size is written back as it was. For multiple
                    // only its presence counts, so its value yes is dropped.
                    EXPECT_EQ(d.EditSelectSize->text(), QStringLiteral("2"));
                    EXPECT_TRUE(d.CheckMultiple->isChecked());
                }),
            "<select size=\"big\" multiple>" },
        ReEditCase { "select_size_edited", "<SELECT SIZE=3 MULTIPLE>", false,
            kindIs(7, [](Input& d) { d.EditSelectSize->SetValue(4); }), "<select size=\"4\" multiple>" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Others, FormReEditTable,
    ::testing::Values(
        ReEditCase { "form_method_text_unchanged",
            "<form action=\"a.cgi\" method=\"Get\" target=\"_top\" accept-charset=\"Shift_JIS\">", false,
            with<TFormTagForm>([](TFormTagForm& d) {
                // The method is shown and written back as Get, neither lowered nor raised, because
                // it was not edited.
                EXPECT_EQ(d.ComboMethod->currentText(), QStringLiteral("Get"));
                // The quick buttons are derived from the texts: _top matches a preset, while a.cgi
                // matches none and so selects Other.
                EXPECT_TRUE(d.ButtonTargetTop->isChecked());
                EXPECT_TRUE(d.ButtonActionOther->isChecked());
                // The added enctype takes its usual place between method and target instead of
                // going to the end; accept-charset, which has no control, stays last.
                d.CheckEncode->setChecked(true);
            }),
            "<form action=\"a.cgi\" method=\"Get\" enctype=\"multipart/form-data\" target=\"_top\" "
            "accept-charset=\"Shift_JIS\">" },
        ReEditCase { "form_without_action", "<form name=\"f\">", false,
            with<TFormTagForm>([](TFormTagForm& d) {
                EXPECT_FALSE(d.CheckAction->isChecked());
                EXPECT_EQ(d.EditName->text(), QStringLiteral("f"));
            }),
            "<form name=\"f\">" },
        ReEditCase { "label_for_and_key", "<label for=\"x\" accesskey=\"k\" class=\"c\">", false,
            with<TFormTagLabel>([](TFormTagLabel& d) {
                EXPECT_TRUE(d.CheckAccessKey->isChecked());
                EXPECT_EQ(d.ComboAccessKey->currentText(), QStringLiteral("k"));
                // Only the target changes from x to y; the key and the class must come back
                // unchanged.
                d.EditFor->setText(QStringLiteral("y"));
            }),
            "<label for=\"y\" accesskey=\"k\" class=\"c\">" },
        ReEditCase { "option_selected_cleared", "<option value=\"v\" selected>", false,
            with<Option>([](Option& d) {
                EXPECT_TRUE(d.CheckSelected->isChecked());
                // The text after OPTION is not part of the tag being replaced, so its field is
                // disabled.
                EXPECT_FALSE(d.EditText->isEnabled());
                d.CheckSelected->setChecked(false);
            }),
            "<option value=\"v\">" },
        ReEditCase { "option_without_value", "<option>", false,
            with<Option>([](Option& d) { EXPECT_FALSE(d.CheckValue->isChecked()); }), "<option>" },
        ReEditCase { "fieldset_align_xhtml", "<fieldset align=right style=\"border:0\">", true,
            with<TFormTagFieldSet>([](TFormTagFieldSet& d) {
                EXPECT_TRUE(d.RadioAlignR->isChecked());
                // The legend is a separate element after the fieldset's start tag, so its controls
                // are all disabled on re-edit.
                EXPECT_FALSE(d.CheckLegend->isEnabled());
                EXPECT_FALSE(d.PanelLegend->isEnabled());
            }),
            "<fieldset align=\"right\" style=\"border:0\">" },
        ReEditCase { "legend_align_bottom_is_vertical", "<legend align=\"bottom\" title=\"t\">", false,
            with<TFormTagLegend>([](TFormTagLegend& d) {
                // An align of bottom is read as a vertical choice, mirroring how the dialog writes
                // a vertical choice that stands alone.
                EXPECT_FALSE(d.Placement.CheckAlign->isChecked());
                EXPECT_TRUE(d.Placement.CheckVAlign->isChecked());
                EXPECT_TRUE(d.Placement.RadioVAlignBottom->isChecked());
            }),
            "<legend align=\"bottom\" title=\"t\">" },
        ReEditCase { "legend_horizontal_added", "<legend align=\"top\">", false,
            with<TFormTagLegend>([](TFormTagLegend& d) {
                // Adding a horizontal choice needs the align attribute, so the existing top must
                // move to valign: align=\"top\" becomes align=\"right\" valign=\"top\".
                d.Placement.CheckAlign->setChecked(true);
                d.Placement.RadioAlignRight->setChecked(true);
            }),
            "<legend align=\"right\" valign=\"top\">" },
        ReEditCase { "caption_both", "<CAPTION ALIGN=LEFT VALIGN=BOTTOM>", false,
            with<TFormTagCaption>([](TFormTagCaption& d) {
                EXPECT_TRUE(d.Placement.RadioAlignLeft->isChecked());
                EXPECT_TRUE(d.Placement.RadioVAlignBottom->isChecked());
                // Removing the vertical choice leaves the horizontal one in align, still spelled
                // LEFT as in the source tag.
                d.Placement.CheckVAlign->setChecked(false);
            }),
            "<caption align=\"LEFT\">" }),
    [](const auto& info) { return std::string(info.param.name); });

// The option list: lines added from the add controls, edited in the list,
// written as the SELECT's content; re-editing the SELECT leaves them alone.
TEST_F(FormDialogTest, SelectOptionListRoundTrip)
{
    setText("", 0, 0);
    // The runner stands in for showing the dialog and waiting for the user: it receives the
    // dialog, works its controls and returns the result.
    SetDialogRunner([](QDialog& d) {
        auto& in = dynamic_cast<Input&>(d);
        // Called by hand because this runner never shows the dialog.
        in.FormShow();
        in.SetInputKind(TFormTagInput::KindSelect);
        in.EditName->setText(QStringLiteral("s"));
        in.Pages[TFormTagInput::KindSelect]->setCurrentIndex(1);
        // Opening the list tab should put the cursor in the text field, but a widget can hold
        // focus only in a visible window, so a hidden dialog is accepted too.
        EXPECT_TRUE(in.EditSelectAddText->hasFocus() || !in.isVisible());
        // Adds one option through the same controls a user would use. A null value means no value
        // attribute at all, which differs from an empty value.
        auto add = [&](const char* text, const char* value, bool selected) {
            in.EditSelectAddText->setText(QString::fromUtf8(text));
            in.CheckSelectAddValue->setChecked(value != nullptr);
            if (value)
                in.EditSelectAddValue->setText(QString::fromUtf8(value));
            in.CheckSelectAddSelected->setChecked(selected);
            in.ButtonSelectAdd->click();
        };
        add("一", "1", false);
        add("二", "2", true);
        add("三", nullptr, false);
        // Adding clears the text and the selected mark, so the next option starts fresh; otherwise
        // the third option would also have come out selected.
        EXPECT_TRUE(in.EditSelectAddText->text().isEmpty());
        EXPECT_FALSE(in.CheckSelectAddSelected->isChecked());
        EXPECT_EQ(in.EditorSelectValue->LineCount(), 3);
        // Edited in the list: the third line moves to the top, the first goes.
        const SjisString third = in.EditorSelectValue->GetLine(2);
        in.EditorSelectValue->DeleteLine(2);
        in.EditorSelectValue->InsertLine(0, third);
        // Deleting the third line and inserting it at 0 gives 三, 一, 二, so the former first line is
        // now at index 1. Removing it leaves 三, 二, the order expected below.
        in.EditorSelectValue->DeleteLine(1);
        in.ButtonOK->click();
        return d.result();
    });
    ASSERT_TRUE(ExecuteTagDialog("TFormTagInput"));
    // 三 was added with a null value and so has no value attribute. The options stand between the
    // SELECT tags exactly as the list holds them, each ending with a line break.
    const std::string written = "<select name=\"s\">\r\n<option>三</option>\r\n"
                                "<option value=\"2\" selected>二</option>\r\n</select>\r\n";
    EXPECT_EQ(text(), written);

    // Re-editing the SELECT changes its start tag only.
    setText(written.c_str(), 0, int(S("<select name=\"s\">").size()));
    // Replaces the first runner, which would otherwise add the options again.
    SetDialogRunner([](QDialog& d) {
        auto& in = dynamic_cast<Input&>(d);
        in.CheckSelectSize->setChecked(true);
        in.ButtonOK->click();
        return d.result();
    });
    // The selection covers just the start tag, from position 0 to its length, and that is the text
    // being replaced; the option lines after it must not move or change.
    ModifyTagText(m_editor->SelText());
    EXPECT_EQ(text(), "<select name=\"s\" size=\"5\">\r\n<option>三</option>\r\n"
                      "<option value=\"2\" selected>二</option>\r\n</select>\r\n");
}

TEST_F(FormDialogTest, OptionListAddKeysAndClear)
{
    // Created without the runner so that its methods can be called directly. The pointer owns the
    // dialog, and the reference below is valid only as long as it lives.
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagInput", nullptr);
    auto& in = dynamic_cast<Input&>(*dialog);
    LumoOption.EndOPTION = false;
    in.EditSelectAddText->setText(QStringLiteral("a"));
    in.ButtonSelectAddClick();
    EXPECT_EQ(U(in.EditorSelectValue->GetLine(0)), "<option value=\"\">a");
    // The end-tag option is still off, so this shows that XHTML closes the option in the list too.
    // The line has no text because the previous add cleared the field.
    SetXHTMLMode(*m_editor, true);
    in.CheckSelectAddSelected->setChecked(true);
    in.ButtonSelectAddClick();
    EXPECT_EQ(U(in.EditorSelectValue->GetLine(1)), "<option value=\"\" selected=\"selected\"></option>");
    in.ButtonSelectClear->click();
    EXPECT_EQ(in.EditorSelectValue->LineCount(), 0);

    // The dialog is really shown from here on, because the key checks depend on which widget has
    // focus, and that needs a visible, active window.
    in.show();
    in.SetInputKind(TFormTagInput::KindSelect);
    in.Pages[TFormTagInput::KindSelect]->setCurrentIndex(1);
    QApplication::setActiveWindow(&in);
    in.EditSelectAddText->setFocus();
    QTest::keyClick(in.EditSelectAddText, Qt::Key_Down);
    EXPECT_TRUE(in.EditSelectAddValue->hasFocus());
    QTest::keyClick(in.EditSelectAddValue, Qt::Key_Down);
    EXPECT_TRUE(in.CheckSelectAddSelected->hasFocus());
    // With the value box unticked its field is skipped, and Down goes straight from the text to
    // the selected box.
    in.CheckSelectAddValue->setChecked(false);
    in.EditSelectAddText->setFocus();
    QTest::keyClick(in.EditSelectAddText, Qt::Key_Down);
    EXPECT_TRUE(in.CheckSelectAddSelected->hasFocus());
    in.EditSelectAddText->setFocus();
    // Up from the first field goes round to the add button.
    QTest::keyClick(in.EditSelectAddText, Qt::Key_Up);
    EXPECT_TRUE(in.ButtonSelectAdd->hasFocus());
}

TEST_F(FormDialogTest, ImageButtonPictureInformation)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("go.png"));
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::green); // a known size: an unfilled image compresses to any size
    image.save(picture);
    // The size is read back from the saved file, since the PNG encoder decides it; the expected
    // texts below are built from it instead of a fixed number.
    const qint64 bytes = QFileInfo(picture).size();
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagInput", nullptr);
    auto& in = dynamic_cast<Input&>(*dialog);
    QString viewed;
    // The hook records the path instead of opening a viewer. It holds a reference to a local
    // variable, which is why it is cleared again right after the click.
    SetPictureViewer([&](const QString& path, QWidget*) { viewed = path; });
    in.FormShow();
    EXPECT_FALSE(in.ButtonSrcViewer->isEnabled());
    // True loads the main picture and false the low-resolution one, each with its own label,
    // button and path; the low-source button must therefore stay disabled after this call.
    in.LoadImage(picture, true);
    EXPECT_EQ(in.LabelSrcInfo->text(), QStringLiteral("情報 : 32 × 16 (%1 バイト)").arg(bytes));
    ASSERT_TRUE(in.ButtonSrcViewer->isEnabled());
    in.ButtonSrcViewer->click();
    SetPictureViewer({});
    EXPECT_EQ(viewed, picture);
    EXPECT_FALSE(in.ButtonLowSrcViewer->isEnabled());
    EXPECT_EQ(in.SrcFile, picture);
    // Loading the main picture also fills in its size: the boxes are ticked, 32 and 16 are
    // entered, and unit entry 0 is chosen, the one that is not percent.
    EXPECT_TRUE(in.CheckWidth->isChecked());
    EXPECT_EQ(in.EditWidth->text(), QStringLiteral("32"));
    EXPECT_EQ(in.EditHeight->text(), QStringLiteral("16"));
    EXPECT_EQ(in.ComboWidth->currentIndex(), 0);
    ASSERT_EQ(in.ComboAlt->count(), 4);
    EXPECT_EQ(in.ComboAlt->itemText(0), QStringLiteral("go.png"));
    // The kilobytes come from integer division, so a file of fewer than 1024 bytes is offered as 0
    // KB.
    EXPECT_EQ(in.ComboAlt->itemText(3), QStringLiteral("go.png (%1 KB)").arg(bytes / 1024));

    const QString broken = dir.filePath(QStringLiteral("bad.gif"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes the buffered text to disk, so the load below finds the complete file.
    f.close();
    in.LoadImage(broken, false);
    EXPECT_EQ(in.LabelLowSrcInfo->text(), QStringLiteral("情報 : (不明な形式)"));
    in.LoadImage(dir.path(), false); // a folder is not read
    EXPECT_EQ(in.LabelLowSrcInfo->text(), QStringLiteral("情報 : (不明な形式)"));
    // After both failed loads no path is kept for the low-source picture.
    EXPECT_TRUE(in.LowSrcFile.isEmpty());
}

// The attributes the input dialog shows itself are lent to the
// common-attributes dialog and come back from it.
TEST_F(FormDialogTest, InputLendsAccessKeyTabIndexAndId)
{
    // XHTML mode ties id to the name field, which is what lets the Id be lent from the name here.
    SetXHTMLMode(*m_editor, true);
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagInput", nullptr);
    auto& in = dynamic_cast<Input&>(*dialog);
    in.SetInputKind(TFormTagInput::KindText);
    in.EditName->setText(QStringLiteral("n"));
    in.CheckAccessKey->setChecked(true);
    in.ComboAccessKey->setEditText(QStringLiteral("x"));
    // Stands in for the common-attributes dialog: it first checks what was lent, then changes it.
    // The tab index box is off in the input dialog, so it must arrive as not used.
    SetCommonParamEditor([](TCommonParam& p) {
        EXPECT_TRUE(p.UseAccessKey);
        EXPECT_EQ(p.AccessKey, SjisString("x"));
        EXPECT_FALSE(p.UseTabIndex);
        EXPECT_EQ(p.Id, SjisString("n"));
        p.UseTabIndex = true;
        p.TabIndex = SjisString("7");
        p.Id = SjisString("m");
        p.UseClass = true;
        p.ClassAttr = SjisString("c");
        // Returning true accepts the changes, so they are copied back into the input dialog.
        return true;
    });
    in.ButtonCommonClick();
    EXPECT_TRUE(in.CheckTabindex->isChecked());
    EXPECT_EQ(in.EditTabindex->text(), QStringLiteral("7"));
    // The Id returned as m replaces the name n, because one field serves both attributes.
    EXPECT_EQ(in.EditName->text(), QStringLiteral("m"));
    SjisString start;
    // The written tag shows where each attribute ends up: name and id agree, and access key and
    // tab index appear once, in the dialog's own places. The class, which has no control here, is
    // added at the end.
    in.GetTagString(0, start);
    EXPECT_EQ(U(start), "<input type=\"text\" name=\"m\" id=\"m\" accesskey=\"x\" tabindex=\"7\" value=\"\" "
                        "class=\"c\" />");
}

TEST_F(FormDialogTest, FormQuickButtonsAndDroppedFile)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagForm", nullptr);
    auto& form = dynamic_cast<TFormTagForm&>(*dialog);
    form.FormShow();
    // An empty action counts as the same page, so that button is on as soon as the dialog has been
    // set up.
    EXPECT_TRUE(form.ButtonActionSame->isChecked());
    form.ButtonActionHttp->click();
    EXPECT_EQ(form.EditAction->Text(), QStringLiteral("http://www."));
    EXPECT_TRUE(form.ButtonActionHttp->isChecked());
    form.ButtonActionMail->click();
    EXPECT_TRUE(form.EditAction->Text().startsWith(QStringLiteral("mailto:")));
    EXPECT_TRUE(form.ButtonActionMail->isChecked());
    form.ButtonActionSame->click();
    EXPECT_TRUE(form.EditAction->Text().isEmpty());
    // The dropped name Post.cgi is expected in lower case. Only the end of the path is compared,
    // so the check does not depend on how the folder part is written.
    form.DropFile(QStringLiteral("/tmp/cgi-bin/Post.cgi"));
    EXPECT_TRUE(form.EditAction->Text().endsWith(QStringLiteral("post.cgi")));
    EXPECT_TRUE(form.ButtonActionOther->isChecked());

    form.CheckTarget->setChecked(true);
    // Typing a known target name selects its button, so the link works from text to button as well
    // as from button to text.
    form.EditTarget->setText(QStringLiteral("_parent"));
    EXPECT_TRUE(form.ButtonTargetParent->isChecked());
    // Other clears the text only when it holds a preset: _parent is removed here, while main,
    // typed next, survives the same click.
    form.ButtonTargetOther->click();
    EXPECT_TRUE(form.EditTarget->text().isEmpty());
    form.EditTarget->setText(QStringLiteral("main"));
    form.ButtonTargetOther->click();
    EXPECT_EQ(form.EditTarget->text(), QStringLiteral("main"));
    EXPECT_TRUE(form.ButtonTargetOther->isChecked());
}

} // namespace
