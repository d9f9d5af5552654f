// The table builder: joins, splits, rows and columns on the model, CSV, and
// the builder window opened from the TABLE dialog.

#include "foundation/controls/dialedit.h"
#include "foundation/table/csvdb.h"
#include "tagdialogs/table/formtablebuild.h"
#include "tagdialogs/table/tabledialogs.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

THTMLTableTag table(int cols, int rows)
{
    THTMLTableTag t;
    t.ColCount = cols;
    t.RowCount = rows;
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r)
            t.Cells(c, r).Content = SjisString(std::string(1, char('a' + c - 1)) + std::to_string(r));
    return t;
}

std::string html(const THTMLTableTag& t)
{
    TTagTextSettings s = CurrentTagTextSettings();
    return U(t.GetRowsHTML(s));
}

TEST(TableBuildOps, JoinKeepsTheTopLeftTextAndNamesTheOwner)
{
    THTMLTableTag t = table(3, 3);
    EXPECT_FALSE(JoinCells(t, { 1, 1, 1, 1 })); // one cell
    ASSERT_TRUE(JoinCells(t, { 1, 1, 2, 2 }));
    EXPECT_EQ(TableCellText(t, 1, 1), QStringLiteral("a1"));
    EXPECT_EQ(TableCellText(t, 2, 2), QStringLiteral("(1, 1) と連結"));
    EXPECT_FALSE(JoinCells(t, { 2, 2, 3, 3 })); // across an existing join
    const std::string h = html(t);
    EXPECT_NE(h.find("colspan=\"2\" rowspan=\"2\">a1</td>"), std::string::npos) << h;
    EXPECT_EQ(h.find("b1"), std::string::npos) << h;
    // Split from a covered cell: the owner first, the whole block dissolves.
    int col = 2, row = 2;
    ASSERT_TRUE(SplitCells(t, col, row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(t.Cells(2, 2).Covered);
    EXPECT_EQ(TableCellText(t, 2, 2), QString());
    EXPECT_FALSE(SplitCells(t, col, row)); // not joined any more
}

TEST(TableBuildOps, RowsAndColumnsMoveWithTheirJoinsAndRecords)
{
    THTMLTableTag t = table(2, 3);
    ASSERT_TRUE(JoinCells(t, { 1, 2, 1, 3 })); // a vertical join of rows 2 and 3
    t.Rows(3).Align = 3;
    ASSERT_TRUE(InsertTableRow(t, 1));         // above the block: it moves down
    EXPECT_EQ(t.RowCount, 4);
    EXPECT_TRUE(t.Cells(1, 3).Spanning);
    EXPECT_EQ(TableCellText(t, 1, 4), QStringLiteral("(1, 3) と連結"));
    EXPECT_EQ(t.Rows(4).Align, 3);
    EXPECT_FALSE(InsertTableRow(t, 4));        // through the middle of the join
    EXPECT_FALSE(DeleteTableRow(t, 3));        // through the join
    ASSERT_TRUE(DeleteTableRow(t, 1));         // the new empty row goes again
    EXPECT_EQ(TableCellText(t, 1, 3), QStringLiteral("(1, 2) と連結"));
    EXPECT_EQ(t.Rows(3).Align, 3);             // the record moved up with its cells
    ASSERT_TRUE(InsertTableColumn(t, 1));
    EXPECT_EQ(TableCellText(t, 2, 3), QStringLiteral("(2, 2) と連結"));
    EXPECT_TRUE(DeleteTableColumn(t, 1));
    EXPECT_EQ(t.ColCount, 2);
}

TEST(TableBuildOps, TheTableNeverGrowsPast99NorShrinksBelowOne)
{
    THTMLTableTag t = table(99, 99);
    EXPECT_FALSE(InsertTableRow(t, 5));
    EXPECT_FALSE(InsertTableColumn(t, 5));
    THTMLTableTag one = table(1, 1);
    EXPECT_FALSE(DeleteTableRow(one, 1));
    EXPECT_FALSE(DeleteTableColumn(one, 1));
    EXPECT_EQ(one.RowCount, 1);
    EXPECT_EQ(one.ColCount, 1);
}

TEST(TableBuildOps, CsvCarriesTheTextsOnly)
{
    THTMLTableTag t = table(2, 2);
    t.Cells(1, 1).Content = S("ID");
    t.Cells(2, 1).Content = S("a,b \"q\"");
    t.Cells(1, 1).IsHeader = true;
    TCsvDb csv;
    TableToCsv(t, csv);
    EXPECT_EQ(U(csv.SaveToText()), "\"ID\",\"a,b \"\"q\"\"\"\r\na2,b2\r\n");
    TCsvDb wide;
    std::string line;
    for (int i = 0; i < 120; ++i)
        line += (i ? "," : "") + std::to_string(i);
    wide.LoadFromText(SjisString(line + "\r\nx\r\n"));
    THTMLTableTag u = table(1, 1);
    CsvToTable(wide, u);
    EXPECT_EQ(u.ColCount, 99);
    EXPECT_EQ(u.RowCount, 2);
    EXPECT_EQ(U(u.Cells(99, 1).Content), "98");
    EXPECT_EQ(U(u.Cells(2, 2).Content), "");
}

class TableBuilderTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        LumoOption = TLumoOption::Defaults();
        RegisterTableTagDialogs();
    }
};

// The TABLE dialog's "編集(&E)" opens the builder on its model; a join made
// there and the counts come back into the dialog's table.
TEST_F(TableBuilderTest, CellsEditedInTheBuilderReachTheTable)
{
    std::unique_ptr<QDialog> dialog = CreateTagDialog("TFormTagTable", nullptr);
    auto& d = dynamic_cast<TFormTagTable&>(*dialog);
    d.FormShow();
    d.Cells.EditCellCountH->SetValue(3);
    d.Cells.EditCellCountV->SetValue(3);
    ASSERT_TRUE(d.Cells.ButtonCellEdit->isEnabled());
    SetDialogRunner([](QDialog& shown) {
        auto& b = dynamic_cast<TFormTableBuild&>(shown);
        EXPECT_EQ(b.Grid->columnCount(), 3);
        b.Grid->setCurrentCell(0, 0);
        b.MemoCaption->setPlainText(QStringLiteral("見出し"));
        b.Grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
        b.JoinSelection();
        b.Grid->clearSelection();
        b.Grid->setCurrentCell(2, 2);
        b.CheckAlign->click();
        b.RadioAlign[2]->click();
        b.EditCellHeight->setValue(2);
        return int(QDialog::Accepted);
    });
    d.ButtonCellEditClick();
    EXPECT_EQ(d.Cells.EditCellCountV->IntValue(), 2);
    SjisString start;
    d.GetTagString(0, start);
    EXPECT_EQ(U(start), "<table>\r\n<tr>\r\n\t<td colspan=\"2\">見出し</td><td></td>\r\n</tr>\r\n"
                        "<tr>\r\n\t<td></td><td></td><td></td>\r\n</tr>\r\n</table>\r\n");
}

} // namespace

namespace {

// The cell's class list: names for both kinds first, then each kind's own
// under a heading line that is never stored as a name.
TEST_F(TableBuilderTest, CellClassListHasTheSharedNamesFirstThenHeadings)
{
    const QStringList names = ListCellSelectorNames(SjisString("td.a,th.a,td.b,th.h,.c"), 0);
    EXPECT_EQ(names, (QStringList { "c", "a", "■ <td> のみ ----------------", "b", "■ <th> のみ ----------------", "h" }));

    THTMLTableTag t = table(1, 1);
    TFormTableBuild builder;
    builder.TableTag = &t;
    builder.ApplyGridSize();
    builder.show();
    builder.Grid->setCurrentCell(0, 0);
    builder.CheckCellClass->click();
    builder.ComboCellClass->addItem(names[2]);
    builder.ComboCellClass->setCurrentIndex(builder.ComboCellClass->count() - 1);
    EXPECT_TRUE(t.Cells(1, 1).UseClass);
    EXPECT_EQ(U(t.Cells(1, 1).ClassAttr), "");
    EXPECT_EQ(builder.ComboCellClass->currentText(), QString());
}

} // namespace
