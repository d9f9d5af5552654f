// The TABLE, TR and TD dialogs: their text for the options, whole tables and
// rows from the table model, and re-editing through the dispatch.

#include "foundation/codes/docflags.h"
#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tagdialogs/table/tabledialogs.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// Gives every test here default options and registered table dialogs, and leaves XHTML mode off
// afterwards.
class TableDialogTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        // The options are global, so resetting them keeps the expected texts independent of tests
        // that ran earlier.
        LumoOption = TLumoOption::Defaults();
        // The cases name their dialogs by class name, which can be resolved only after this
        // registration.
        RegisterTableTagDialogs();
    }
    void TearDown() override
    {
        // This needs the editor, so it comes before the base class tears down. Without it a case
        // run in XHTML mode could affect later ones.
        SetXHTMLMode(*m_editor, false);
        TagDialogTest::TearDown();
    }

};

// Expected as the end text when the start text already contains the closing tags, as with a whole
// table or complete rows.
const char* const kNothing = "<!--**nothing**-->";

using TableCase = TagTextCase;

class TableDialogTable : public TableDialogTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableDialogTable, WritesTheTagOfItsOptions)
{
    expectNewTag(GetParam());
}

using T = TFormTagTable;
using R = TFormTagTR;
using D = TFormTagTD;

// The two flags in each case are XHTML mode and upper-case tags, in that order. The last two
// strings are the start text and the end text.
INSTANTIATE_TEST_SUITE_P(Table, TableDialogTable,
    ::testing::Values(
        TableCase { "table_two_by_one_cells", "TFormTagTable", false, false, with<T>([](T& d) {
                        // Only the column count is set; the row count keeps its default of one,
                        // which gives one row with two cells.
                        d.Cells.EditCellCountH->SetValue(2);
                    }),
            "<table>\r\n<tr>\r\n\t<td></td><td></td>\r\n</tr>\r\n</table>\r\n", kNothing },
        TableCase { "table_without_cells_wraps", "TFormTagTable", false, false, with<T>([](T& d) {
                        // Without cells the dialog writes no rows, and the table splits into a
                        // start and an end that can enclose other text.
                        d.Cells.CheckCell->setChecked(false);
                    }),
            "<table>\r\n", "\r\n</table>\r\n" },
        TableCase { "table_attributes_and_caption_upper", "TFormTagTable", false, true, with<T>([](T& d) {
                        d.Cells.CheckCell->setChecked(false);
                        // Several boxes are ticked without a value, so the dialog's defaults show
                        // in the result: border 3, centre alignment and the colour #999999.
                        d.CheckBorder->setChecked(true);
                        d.CheckAlign->setChecked(true);
                        d.CheckWidth->setChecked(true);
                        // The unit is left at its default, percent, so 80 is written as 80%.
                        d.EditWidth->SetValue(80);
                        d.CheckBorderColor->setChecked(true);
                        d.CheckSummary->setChecked(true);
                        d.EditSummary->setText(QStringLiteral("売上の表"));
                        d.CheckCaption->setChecked(true);
                        d.EditCaption->setText(QStringLiteral("表題"));
                        d.Caption.CheckAlign->setChecked(true);
                        d.Caption.RadioAlignLeft->setChecked(true);
                        d.Caption.CheckVAlign->setChecked(true);
                        d.Caption.RadioVAlignBottom->setChecked(true);
                    }),
            "<TABLE BORDER=\"3\" ALIGN=\"CENTER\" WIDTH=\"80%\" BORDERCOLOR=\"#999999\" SUMMARY=\"売上の表\">\r\n"
            "<CAPTION ALIGN=\"LEFT\" VALIGN=\"BOTTOM\">表題</CAPTION>\r\n",
            "\r\n</TABLE>\r\n" },
        TableCase { "table_caption_bottom_alone", "TFormTagTable", false, false, with<T>([](T& d) {
                        d.Cells.CheckCell->setChecked(false);
                        d.CheckCaption->setChecked(true);
                        // With no horizontal alignment chosen, the vertical one is written as
                        // align="bottom". In the case above both are chosen, and the vertical one
                        // goes to VALIGN instead.
                        d.Caption.CheckVAlign->setChecked(true);
                        d.Caption.RadioVAlignBottom->setChecked(true);
                    }),
            "<table>\r\n<caption align=\"bottom\"></caption>\r\n", "\r\n</table>\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Rows, TableDialogTable,
    ::testing::Values(
        TableCase { "tr_single_tag", "TFormTagTR", false, false, with<R>([](R& d) {
                        d.Cells.CheckCell->setChecked(false);
                        d.CheckAlign->setChecked(true);
                        d.CheckBGColor->setChecked(true);
                    }),
            "<tr align=\"center\" bgcolor=\"#ffffff\">", "</tr>" },
        TableCase { "tr_rows_take_the_defaults", "TFormTagTR", false, false, with<R>([](R& d) {
                        d.CheckVAlign->setChecked(true);
                        d.RadioVAlignTop->setChecked(true);
                        // Both rows repeat the valign chosen in the dialog, and each has one cell
                        // because the column count stays at its default.
                        d.Cells.EditCellCountV->SetValue(2);
                    }),
            "<tr valign=\"top\">\r\n\t<td></td>\r\n</tr>\r\n<tr valign=\"top\">\r\n\t<td></td>\r\n</tr>\r\n", kNothing }),
    [](const auto& info) { return std::string(info.param.name); });

// An empty function leaves the dialog as it opens. In the XHTML case the upper-case flag is set
// too, yet the tag comes out in lower case and nowrap gets a value.
INSTANTIATE_TEST_SUITE_P(Cells, TableDialogTable,
    ::testing::Values(
        TableCase { "td_default", "TFormTagTD", false, false, {}, "<td>", "</td>" },
        TableCase { "th_nowrap_spans_upper", "TFormTagTD", false, true, with<D>([](D& d) {
                        d.RadioTH->setChecked(true);
                        d.CheckNoWrap->setChecked(true);
                        d.CheckColspan->setChecked(true);
                        d.CheckWidth->setChecked(true);
                        // Index 0 is pixels, so the default width of 100 is written without a
                        // percent sign. The attributes follow the dialog's own order, not the
                        // order of the clicks.
                        d.ComboWidth->setCurrentIndex(0);
                    }),
            "<TH WIDTH=\"100\" COLSPAN=\"2\" NOWRAP>", "</TH>" },
        TableCase { "td_nowrap_xhtml", "TFormTagTD", true, true, with<D>([](D& d) { d.CheckNoWrap->setChecked(true); }),
            "<td nowrap=\"nowrap\">", "</td>" }),
    [](const auto& info) { return std::string(info.param.name); });

using ReEditCase = TagReEditCase;

class TableReEditTable : public TableDialogTest, public ::testing::WithParamInterface<ReEditCase> {};

TEST_P(TableReEditTable, OpensItsDialogAndReplacesTheTag)
{
    expectReEdit(GetParam());
}

// The function in each case checks how the old tag was loaded into the fields; the last string is
// the tag that replaces it. Names come out in lower case and values gain quotes, even for
// attributes such as data-x that have no field.
INSTANTIATE_TEST_SUITE_P(Tables, TableReEditTable,
    ::testing::Values(
        ReEditCase { "table_bare_border_keeps_three", "<TABLE BORDER width=\"50%\" data-x=1>", false,
            with<T>([](T& d) {
                EXPECT_TRUE(d.CheckBorder->isChecked());
                // BORDER has no value in the tag, so the field keeps its default of 3, which is
                // then written out.
                EXPECT_EQ(d.EditBorder->IntValue(), 3);
                // The value 50% is split into the number 50 and unit index 1, percent.
                EXPECT_EQ(d.ComboWidth->currentIndex(), 1);
                EXPECT_EQ(d.EditWidth->IntValue(), 50);
                EXPECT_FALSE(d.Cells.CheckCell->isChecked());
                // Re-editing replaces a single tag, so the option to create cells is both off and
                // locked.
                EXPECT_FALSE(d.Cells.CheckCell->isEnabled());
            }),
            "<table border=\"3\" width=\"50%\" data-x=\"1\">" },
        ReEditCase { "td_width_pixels", "<td width=80 align=right>", false,
            with<D>([](D& d) {
                // A width without a percent sign selects pixels, and 80 is written back without a
                // unit.
                EXPECT_EQ(d.ComboWidth->currentIndex(), 0);
                EXPECT_EQ(d.EditWidth->IntValue(), 80);
                EXPECT_TRUE(d.RadioAlignRight->isChecked());
            }),
            "<td align=\"right\" width=\"80\">" },
        ReEditCase { "th_stays_th", "<TH NOWRAP class=h>", false,
            with<D>([](D& d) {
                EXPECT_TRUE(d.RadioTH->isChecked());
                // The cell type is locked because only the start tag is replaced, and a change to
                // td would no longer match the closing th.
                EXPECT_FALSE(d.RadioTD->isEnabled());
                EXPECT_TRUE(d.CheckNoWrap->isChecked());
            }),
            "<th nowrap class=\"h\">" },
        ReEditCase { "tr_valign_and_unknown", "<tr valign=baseline bgcolor=\"#ccc\">", false,
            with<R>([](R& d) {
                EXPECT_TRUE(d.CheckVAlign->isChecked());
                // The short colour #ccc is kept as written, not expanded to six digits.
                EXPECT_TRUE(d.CheckBGColor->isChecked());
            }),
            "<tr valign=\"baseline\" bgcolor=\"#ccc\">" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
