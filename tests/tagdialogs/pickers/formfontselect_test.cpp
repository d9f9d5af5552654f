/*
 * Drives the font chooser form with simulated mouse and key events and checks its lists, its
 * button states and what it saves. Text goes in through SetNewList, is split into the chosen list,
 * and comes back as one string through GetList or PickFonts. The form also edits the global
 * FontLists, whose rows on screen end with the reserved entry (新規). The tests either show a form
 * owned by the fixture or install a dialog runner, which acts in place of a user while PickFonts
 * waits for its result.
 */
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/formfontselect.h"
#include "tagdialogs/pickers/pickers.h"
#include "tests/support/profileenv.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Clicks the row of a list widget as a user would.
void clickRow(QListWidget* list, int row)
{
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself. The form should be shown first so that the rows are laid out.
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Gives each test a fresh form, two known saved lists and three made-up installed fonts, so
// results do not depend on the fonts of the machine.
class FontSelectTest : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        // The saved lists are global, so they are kept before being overwritten and put back in
        // TearDown; otherwise later tests would see these two.
        m_saved = FontLists;
        FontLists = { QStringLiteral("Arial, Helvetica, sans-serif"), QStringLiteral("Times, serif") };
        form = std::make_unique<TFormFontSelect>();
        // Set before the form is shown, because showing it is what copies these names into
        // ListFontName.
        form->InstalledFonts = { QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"), QStringLiteral("ＭＳ ゴシック") };
    }
    void TearDown() override
    {
        form.reset();
        // A runner may hold references to locals of the finished test, so it must not stay
        // installed.
        SetDialogRunner({});
        FontLists = m_saved;
        ProfileFoldersTest::TearDown();
    }
    void showForm()
    {
        form->show();
        // A failed ASSERT here leaves only this helper; the calling test records the failure but
        // goes on running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::unique_ptr<TFormFontSelect> form;
    QStringList m_saved;
};

// One row of the table: the text given to SetNewList, the names it should split into, and the
// string expected after the way back.
struct SetListCase {
    const char* name;
    const char* input;
    QStringList chosen;
    const char* back; // GetList of the chosen fonts
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const SetListCase& c, std::ostream* os) { *os << c.name; }

class FontSelectLists : public FontSelectTest, public ::testing::WithParamInterface<SetListCase> {};

TEST_P(FontSelectLists, SetNewListAndGetList)
{
    const SetListCase& c = GetParam();
    form->SetNewList(QString::fromUtf8(c.input));
    EXPECT_EQ(form->ChosenFonts(), c.chosen);
    // Goes the whole way round: the chosen names become comma text, and GetList turns that into
    // the display form.
    EXPECT_EQ(TFormFontSelect::GetList(form->ChosenCommaText()), QString::fromUtf8(c.back));
}

// Blanks around a name and its quotes are dropped while inner blanks stay, so the second case
// gives Times New Roman, Times and serif. The entry (新規) means a list not yet made, so it yields
// no names, quoted or not. The lambda uses the case name as test suffix, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FontSelectLists,
    ::testing::Values(
        SetListCase { "plain", "Arial, Helvetica, sans-serif",
            { QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("sans-serif") },
            "Arial, Helvetica, sans-serif" },
        SetListCase { "quotes_and_blanks", "  \"Times New Roman\" ,Times,  serif ",
            { QStringLiteral("Times New Roman"), QStringLiteral("Times"), QStringLiteral("serif") },
            "Times New Roman, Times, serif" },
        SetListCase { "one_name", "ＭＳ Ｐゴシック", { QStringLiteral("ＭＳ Ｐゴシック") }, "ＭＳ Ｐゴシック" },
        SetListCase { "empty", "   ", {}, "" },
        SetListCase { "new_entry", "(新規)", {}, "" },
        SetListCase { "quoted_new_entry", " \"(新規)\" ", {}, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontSelectGetList, EverySeparatorBecomesCommaBlank)
{
    // A comma with or without a blank after it gives the same separator, and the quotes around d e
    // vanish while the blank between them stays.
    EXPECT_EQ(TFormFontSelect::GetList(QStringLiteral("a,b, c,\"d e\"")), QStringLiteral("a, b, c, d e"));
    EXPECT_EQ(TFormFontSelect::GetList(QString()), QString());
}

TEST_F(FontSelectTest, ShowFillsTheListsAndEndsTheSavedOnesWithNew)
{
    form->SetNewList(QStringLiteral("x, y"));
    showForm();
    EXPECT_EQ(rows(form->ListFontName), form->InstalledFonts);
    EXPECT_EQ(form->ListFontName->currentRow(), 0);
    // The names were set before the form was shown, and showing it selects the first of them; the
    // button states below follow from that row.
    EXPECT_EQ(form->ListSelFont->currentRow(), 0);
    EXPECT_EQ(rows(form->ListFontList),
        (QStringList { QStringLiteral("Arial, Helvetica, sans-serif"), QStringLiteral("Times, serif"), QStringLiteral("(新規)") }));
    // Selecting the first installed font on show does not fill the edit.
    EXPECT_TRUE(form->EditFontName->text().isEmpty());
    // Nothing is in the edit yet, so there is no name to add.
    EXPECT_FALSE(form->ToolbarListUpAdd->isEnabled());
    EXPECT_TRUE(form->ToolbarListDel->isEnabled());
    // Row 0 of two is selected, so x can move down but not up.
    EXPECT_FALSE(form->ToolbarListUp->isEnabled());
    EXPECT_TRUE(form->ToolbarListDown->isEnabled());
    // Adding needs only a filled chosen list, here x and y. Replace and Delete also need a saved
    // entry to act on, and none has been clicked.
    EXPECT_TRUE(form->ButtonFontNameAdd->isEnabled());
    EXPECT_FALSE(form->ButtonFontNameRep->isEnabled());
    EXPECT_FALSE(form->ButtonFontNameDel->isEnabled());
}

TEST_F(FontSelectTest, AddingTypedAndClickedNames)
{
    showForm();
    QTest::keyClicks(form->EditFontName, QStringLiteral("A,B\"C"));
    ASSERT_TRUE(form->ToolbarListUpAdd->isEnabled());
    QTest::mouseClick(form->ToolbarListUpAdd, Qt::LeftButton);
    // The typed comma and quote are replaced by their full-width forms, since the plain ones would
    // be read as separator and quoting when the list is split again.
    EXPECT_EQ(form->ChosenFonts(), QStringList { QStringLiteral("A，B”C") });
    // The same name again is not added twice.
    QTest::mouseClick(form->ToolbarListUpAdd, Qt::LeftButton);
    EXPECT_EQ(form->ListSelFont->count(), 1);

    form->EditFontName->setText(QStringLiteral(" (新規) "));
    QTest::mouseClick(form->ToolbarListUpAdd, Qt::LeftButton);
    // The blanks are trimmed and the parentheses widened, so a typed name can never equal the
    // reserved entry (新規), which SetNewList reads as an empty list.
    EXPECT_EQ(form->ChosenFonts().last(), QStringLiteral("（新規）"));

    // Clicking an installed font copies it into the edit; a double-click adds it.
    clickRow(form->ListFontName, 1);
    EXPECT_EQ(form->EditFontName->text(), QStringLiteral("Beta Serif"));
    // A single click comes first, so row 2 is already current when the double-click arrives.
    clickRow(form->ListFontName, 2);
    const QRect r = form->ListFontName->visualItemRect(form->ListFontName->item(2));
    QTest::mouseDClick(form->ListFontName->viewport(), Qt::LeftButton, {}, r.center());
    // Beta Serif is absent because it was only clicked, which fills the edit but adds nothing.
    EXPECT_EQ(form->ChosenFonts(),
        (QStringList { QStringLiteral("A，B”C"), QStringLiteral("（新規）"), QStringLiteral("ＭＳ ゴシック") }));
}

TEST_F(FontSelectTest, ChosenNamesMoveAndGo)
{
    form->SetNewList(QStringLiteral("a, b, c"));
    showForm();
    clickRow(form->ListSelFont, 0);
    QTest::mouseClick(form->ToolbarListDown, Qt::LeftButton);
    EXPECT_EQ(form->ChosenFonts(), (QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") }));
    // The selection follows the moved name: a went from row 0 to row 1, so the next click on Down
    // moves a again and not b.
    EXPECT_EQ(form->ListSelFont->currentRow(), 1);
    QTest::mouseClick(form->ToolbarListDown, Qt::LeftButton);
    EXPECT_EQ(form->ListSelFont->currentRow(), 2);
    EXPECT_FALSE(form->ToolbarListDown->isEnabled());
    QTest::mouseClick(form->ToolbarListUp, Qt::LeftButton);
    EXPECT_EQ(form->ChosenFonts(), (QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") }));
    // Delete keeps the selection index; the last one moves it up.
    QTest::mouseClick(form->ToolbarListDel, Qt::LeftButton);
    // After the move up, a is back in row 1. Deleting it leaves b and c, and row 1 now selects c.
    EXPECT_EQ(form->ChosenFonts(), (QStringList { QStringLiteral("b"), QStringLiteral("c") }));
    EXPECT_EQ(form->ListSelFont->currentRow(), 1);
    QTest::mouseClick(form->ToolbarListDel, Qt::LeftButton);
    // Row 1 was the last, so after c is deleted the selection falls back to row 0, and the next
    // Delete removes b.
    EXPECT_EQ(form->ListSelFont->currentRow(), 0);
    QTest::mouseClick(form->ToolbarListDel, Qt::LeftButton);
    EXPECT_EQ(form->ListSelFont->count(), 0);
    EXPECT_FALSE(form->ToolbarListDel->isEnabled());
}

TEST_F(FontSelectTest, SavedListsLoadAddReplaceMoveAndDelete)
{
    showForm();
    clickRow(form->ListFontList, 1);
    EXPECT_EQ(form->ChosenFonts(), (QStringList { QStringLiteral("Times"), QStringLiteral("serif") }));
    EXPECT_TRUE(form->ButtonFontNameRep->isEnabled());
    EXPECT_TRUE(form->ButtonFontNameDel->isEnabled());
    EXPECT_TRUE(form->ButtonFontNameUp->isEnabled());
    EXPECT_FALSE(form->ButtonFontNameDown->isEnabled()); // the last real entry

    // A second click on the current entry loads it again.
    form->ListSelFont->clear();
    clickRow(form->ListFontList, 1);
    EXPECT_EQ(form->ListSelFont->count(), 2);

    // (新規) empties the chosen list; Replace and Delete go off.
    clickRow(form->ListFontList, 2);
    EXPECT_EQ(form->ListSelFont->count(), 0);
    EXPECT_FALSE(form->ButtonFontNameRep->isEnabled());
    EXPECT_FALSE(form->ButtonFontNameDel->isEnabled());
    EXPECT_FALSE(form->ButtonFontNameUp->isEnabled());
    // Add goes off as well, because an empty chosen list would save an entry without names.
    EXPECT_FALSE(form->ButtonFontNameAdd->isEnabled());

    form->EditFontName->setText(QStringLiteral("Verdana"));
    QTest::mouseClick(form->ToolbarListUpAdd, Qt::LeftButton);
    form->EditFontName->setText(QStringLiteral("Arial"));
    QTest::mouseClick(form->ToolbarListUpAdd, Qt::LeftButton);
    // The new entry goes in ahead of (新規), which moves from row 2 to row 3 and so stays last.
    QTest::mouseClick(form->ButtonFontNameAdd, Qt::LeftButton);
    EXPECT_EQ(rows(form->ListFontList),
        (QStringList { QStringLiteral("Arial, Helvetica, sans-serif"), QStringLiteral("Times, serif"),
            QStringLiteral("Verdana, Arial"), QStringLiteral("(新規)") }));
    EXPECT_EQ(form->ListFontList->currentRow(), 2);
    EXPECT_FALSE(form->ButtonFontNameDown->isEnabled()); // never past (新規)

    // Two steps take the entry from row 2 to row 0, where Up goes off.
    QTest::mouseClick(form->ButtonFontNameUp, Qt::LeftButton);
    QTest::mouseClick(form->ButtonFontNameUp, Qt::LeftButton);
    EXPECT_EQ(form->ListFontList->currentRow(), 0);
    EXPECT_FALSE(form->ButtonFontNameUp->isEnabled());
    EXPECT_EQ(form->ListFontList->item(0)->text(), QStringLiteral("Verdana, Arial"));

    // Replace the selected entry with the chosen list.
    form->EditFontName->setText(QStringLiteral("Tahoma"));
    // The chosen list still holds Verdana and Arial from the Add above, so Tahoma becomes the
    // third name and Replace writes all three.
    QTest::mouseClick(form->ToolbarListUpAdd, Qt::LeftButton);
    QTest::mouseClick(form->ButtonFontNameRep, Qt::LeftButton);
    EXPECT_EQ(form->ListFontList->item(0)->text(), QStringLiteral("Verdana, Arial, Tahoma"));

    // Removes the entry that was moved to the top, which leaves the two starting lists in their
    // first order.
    QTest::mouseClick(form->ButtonFontNameDel, Qt::LeftButton);
    EXPECT_EQ(rows(form->ListFontList),
        (QStringList { QStringLiteral("Arial, Helvetica, sans-serif"), QStringLiteral("Times, serif"), QStringLiteral("(新規)") }));
}

TEST_F(FontSelectTest, OkSavesTheTrimmedListsAndCancelLeavesEverything)
{
    // Old content is put in the file so that the checks below show that OK replaces it and does
    // not append.
    writeAll(FontListFileName(), QByteArray("old\r\n"));
    // Counts the runs of the dialog; the runner uses it to act differently in each of the three
    // PickFonts calls.
    int shown = 0;
    SetDialogRunner([&](QDialog& d) {
        ++shown;
        auto* f = qobject_cast<TFormFontSelect*>(&d);
        EXPECT_NE(f, nullptr);
        // EXPECT_NE does not stop the lambda, so the null pointer needs its own way out. The cast
        // to int keeps the return type equal to that of d.result(), as a deduced lambda type
        // requires.
        if (!f)
            return int(QDialog::Rejected);
        d.show();
        // Holds in all three runs, since the inputs differ only in quotes and blanks.
        EXPECT_EQ(f->ChosenFonts(), (QStringList { QStringLiteral("Georgia"), QStringLiteral("serif") }));
        if (shown == 1) {
            // The outer blanks go when saving, but the blank before the comma stays, giving
            // "padded , list". The second entry holds only blanks and is dropped.
            f->ListFontList->item(0)->setText(QStringLiteral("  padded , list  "));
            f->ListFontList->item(1)->setText(QStringLiteral("   "));
            QTest::mouseClick(f->ButtonOK, Qt::LeftButton);
        } else if (shown == 2) {
            QTest::mouseClick(f->ButtonCancel, Qt::LeftButton);
        } else {
            // Delete every saved list, then OK: an empty file.
            while (f->ListFontList->count() > 1) {
                f->ListFontList->setCurrentRow(0);
                QTest::mouseClick(f->ButtonFontNameDel, Qt::LeftButton);
            }
            QTest::mouseClick(f->ButtonOK, Qt::LeftButton);
        }
        return d.result();
    });
    EXPECT_EQ(PickFonts(QStringLiteral("\"Georgia\", serif")), QStringLiteral("Georgia, serif"));
    EXPECT_EQ(FontLists, QStringList { QStringLiteral("padded , list") });
    EXPECT_EQ(readAll(FontListFileName()), QByteArray("padded , list\r\n"));

    // After Cancel the answer is empty, and both the global lists and the file keep what the first
    // run saved.
    EXPECT_EQ(PickFonts(QStringLiteral("Georgia, serif")), QString());
    EXPECT_EQ(FontLists, QStringList { QStringLiteral("padded , list") });
    EXPECT_EQ(readAll(FontListFileName()), QByteArray("padded , list\r\n"));

    // Selecting the entry to delete it loads it into the chosen list.
    EXPECT_EQ(PickFonts(QStringLiteral("Georgia,serif")), QStringLiteral("padded, list"));
    EXPECT_TRUE(FontLists.isEmpty());
    // Checked apart from the content, so that an empty file is told from one that was deleted.
    EXPECT_TRUE(QFileInfo(FontListFileName()).isFile());
    EXPECT_EQ(readAll(FontListFileName()), QByteArray());
}

TEST_F(FontSelectTest, EscapeAnswersNothing)
{
    SetDialogRunner([](QDialog& d) {
        d.show();
        auto* f = static_cast<TFormFontSelect*>(&d);
        // The key goes to a child list, not to the form, so this also checks that Escape reaches
        // the dialog from a focused control.
        QTest::keyClick(f->ListSelFont, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(PickFonts(QStringLiteral("a, b")), QString());
}

} // namespace
