/*
 * Checks the dialogs that insert a colour code or a font name, from their creation by class name
 * to the text that ends up in the editor. ExecuteTagDialog creates the dialog and hands it to the
 * installed runner, which fills it in and clicks a button; OK then writes at the caret. Options,
 * saved font lists and the last insert are globals, so the fixture keeps and restores them. The
 * last tests build the font dialog directly to look at its refusal of text and its link to the
 * font chooser.
 */
#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "foundation/tags/taginsert.h"
#include "platform/editor/editor.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/pickers/fontlists.h"
#include "tagdialogs/pickers/formfontselect.h"
#include "tagdialogs/pickers/forminsert.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tagdialogs/pickers/pickers.h"
#include "tests/support/profileenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "foundation/controls/simplespeedbutton.h"

namespace {

// Literals here are UTF-8 while the document holds CP932, so S and U convert on the way in and
// out.
SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }
std::string U(const SjisString& s) { return cp932::toUtf8(s.view()); }

// A main window with one document editor; the picker dialogs registered.
class PickerInsertTest : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        OpenOneDocument(m_main, m_editor, profileDir());
        // These three globals are copied before a test can change them, and TearDown writes the
        // copies back.
        m_options = LumoOption;
        m_fonts = FontLists;
        m_lastOpen = LastInsertOpen;
        // CreateTagDialog and ExecuteTagDialog look dialogs up by name, so they must be registered
        // before a test asks for one.
        RegisterPickerDialogs();
        sys::SetBeepMuted(true);
        // Clears beeps counted earlier, so a test can compare BeepCount with an exact number.
        sys::ResetBeepCount();
    }
    void TearDown() override
    {
        LumoOption = m_options;
        FontLists = m_fonts;
        LastInsertOpen = m_lastOpen;
        SetDialogRunner({});
        sys::SetBeepMuted(false);
        // The main form goes before the editor, and both before the profile folders are torn down.
        // Left to the destructor, the order would be reversed, as m_editor is declared later.
        m_main.reset();
        m_editor.reset();
        ProfileFoldersTest::TearDown();
    }
    void setText(const char* utf8, int caret)
    {
        m_editor->SetText(S(utf8));
        m_editor->SetSelStart(ed::DocOffset(caret));
        // A zero length leaves a bare caret, so an insert adds text without replacing any.
        m_editor->SetSelLength(0);
    }
    std::string text() const { return U(m_editor->Text()); }

    std::unique_ptr<TFakeMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    TLumoOption m_options;
    QStringList m_fonts;
    SjisString m_lastOpen;
};

TEST_F(PickerInsertTest, BothDialogsComeFromTheFactory)
{
    EXPECT_TRUE(HasTagDialog("TFormColorIns"));
    EXPECT_TRUE(HasTagDialog("TFormFontIns"));
    auto colour = CreateTagDialog("TFormColorIns", nullptr);
    auto font = CreateTagDialog("TFormFontIns", nullptr);
    // ASSERT stops the test here, because the static casts below rely on the types being right.
    ASSERT_NE(qobject_cast<TFormColorIns*>(colour.get()), nullptr);
    ASSERT_NE(qobject_cast<TFormFontIns*>(font.get()), nullptr);
    EXPECT_EQ(colour->windowTitle(), QStringLiteral("HTML カラーコードの挿入"));
    EXPECT_EQ(font->windowTitle(), QStringLiteral("フォント名の挿入"));
    auto* c = static_cast<TFormColorIns*>(colour.get());
    auto* f = static_cast<TFormFontIns*>(font.get());
    EXPECT_EQ(c->CheckQuote->text(), QStringLiteral("カラーコードを「\" \"」で囲む(&Q)"));
    EXPECT_EQ(f->CheckQuote->text(), QStringLiteral("フォント名を「\" \"」で囲む(&Q)"));
    EXPECT_TRUE(c->CheckQuote->isChecked());
    EXPECT_TRUE(f->CheckQuote->isChecked());
    EXPECT_EQ(f->SpeedButtonFontNameRef->toolTip(), QStringLiteral("フォントの選択"));
}

// One insert: which dialog, what is typed, the state of the quote box, and the document with its
// caret before and the text after.
struct InsertCase {
    const char* name;
    bool font;
    const char* typed;
    bool quote;
    const char* before;
    int caret;
    const char* after;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class PickerInsertTable : public PickerInsertTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(PickerInsertTable, OkInsertsAtTheCaretThroughTheFactory)
{
    const InsertCase& c = GetParam();
    setText(c.before, c.caret);
    // Kept so that the end of the test can show that these inserts leave the remembered one alone.
    const SjisString lastBefore = LastInsertOpen;
    SetDialogRunner([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QLineEdit* edit = nullptr;
        QCheckBox* quote = nullptr;
        QPushButton* ok = nullptr;
        if (c.font) {
            auto* f = qobject_cast<TFormFontIns*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return int(QDialog::Rejected);
            // Both branches only pick out the line edit, quote box and OK button, so the steps
            // below are the same for either dialog.
            edit = f->ComboFontName->lineEdit();
            quote = f->CheckQuote;
            ok = f->ButtonOK;
        } else {
            auto* f = qobject_cast<TFormColorIns*>(&d);
            EXPECT_NE(f, nullptr);
            if (!f)
                return int(QDialog::Rejected);
            EXPECT_EQ(f->FrameColor->Text(), QStringLiteral("#000000"));
            edit = f->FrameColor->ColorName->lineEdit();
            quote = f->CheckQuote;
            ok = f->ButtonOK;
        }
        // Selecting everything makes the typed text replace what the box holds, such as the
        // #000000 a colour dialog starts with.
        edit->selectAll();
        const QString typed = QString::fromUtf8(c.typed);
        bool ascii = true;
        // A single character outside ASCII, as in ＭＳ Ｐゴシック, sends the whole text through insert,
        // because simulated key presses suit plain ASCII only.
        for (QChar ch : typed)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, typed);
        else
            edit->insert(typed); // as an input method commits it
        // The box starts checked, so only the bare cases click it. The click lands near the left
        // edge, on the box itself, as the middle of a wide widget may lie beyond its label.
        if (quote->isChecked() != c.quote)
            QTest::mouseClick(quote, Qt::LeftButton, {}, QPoint(6, quote->height() / 2));
        QTest::mouseClick(ok, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(ExecuteTagDialog(c.font ? "TFormFontIns" : "TFormColorIns"));
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(LastInsertOpen, lastBefore); // not remembered for the re-insert command
    EXPECT_GE(m_main->leaveRectSelectCalls, 1);
}

// In the first case 12 is the length of "<font color=", so the quoted code lands just before the
// closing bracket. Text is inserted as typed: upper and lower case are kept, and white is not
// turned into a hex code.
INSTANTIATE_TEST_SUITE_P(Table, PickerInsertTable,
    ::testing::Values(
        InsertCase { "colour_quoted", false, "#ff8000", true, "<font color=>", 12, "<font color=\"#ff8000\">" },
        InsertCase { "colour_bare", false, "#FF8000", false, "color: ;", 7, "color: #FF8000;" },
        InsertCase { "colour_name_as_typed", false, "white", true, "x", 1, "x\"white\"" },
        InsertCase { "font_quoted", true, "ＭＳ Ｐゴシック, Osaka", true, "face=", 5, "face=\"ＭＳ Ｐゴシック, Osaka\"" },
        InsertCase { "font_bare", true, "Arial", false, "  a\r\n  b", 9, "  a\r\n  bArial" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickerInsertTest, CancelInsertsNothing)
{
    setText("abc", 1);
    SetDialogRunner([](QDialog& d) {
        d.show();
        auto* f = static_cast<TFormColorIns*>(&d);
        // Gives the dialog something other than its starting colour, so that a wrong insert would
        // show in the text.
        f->FrameColor->SetText(QStringLiteral("red"));
        QTest::mouseClick(f->ButtonCancel, Qt::LeftButton);
        return d.result();
    });
    // True here as well: the result does not say whether text was inserted, so the document has to
    // be checked.
    EXPECT_TRUE(ExecuteTagDialog("TFormColorIns"));
    EXPECT_EQ(text(), "abc");
}

TEST_F(PickerInsertTest, CompletionOpensTheDialogWithTheQuoteBoxCleared)
{
    setText("a", 1);
    SetDialogRunner([](QDialog& d) {
        d.show();
        auto* f = static_cast<TFormFontIns*>(&d);
        f->ComboFontName->setEditText(QStringLiteral("Verdana"));
        QTest::mouseClick(f->ButtonOK, Qt::LeftButton);
        return d.result();
    });
    // The callback prepares the dialog before the runner clicks OK. The quote box starts checked,
    // so without the callback the name would come out in quotes.
    EXPECT_TRUE(ExecuteTagDialog("TFormFontIns", [](QDialog& d) { static_cast<TFormFontIns&>(d).CheckQuote->setChecked(false); }));
    EXPECT_EQ(text(), "aVerdana");
}

TEST_F(PickerInsertTest, ANameTheDocumentCannotHoldIsRefused)
{
    setText("a", 1);
    // Answers the message box with Ok, which would otherwise wait for a user, and records the
    // request for the count below.
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    TFormFontIns dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // CP932 has no Hangul, so this name cannot be converted for the document.
    dialog.ComboFontName->setEditText(QStringLiteral("Noto Sans 한국어"));
    QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(text(), "a");
    // The refusal leaves the dialog open with no result accepted, so the user can correct the
    // name.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sys::BeepCount(), 1);
    EXPECT_EQ(answer.requests().size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PickerInsertTest, FontDialogOffersTheSavedListsAndThePicker)
{
    // Set before the dialog is built, as its combo box takes its entries from these lists.
    FontLists = { QStringLiteral("Arial, sans-serif"), QStringLiteral("Times, serif") };
    TFormFontIns dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.ComboFontName->count(), 2);
    EXPECT_EQ(dialog.ComboFontName->itemText(1), QStringLiteral("Times, serif"));
    dialog.ComboFontName->setEditText(QStringLiteral("Georgia"));

    // The picker adds a saved list and answers a new chosen list.
    SetDialogRunner([](QDialog& d) {
        auto* f = qobject_cast<TFormFontSelect*>(&d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        d.show();
        // The text of the combo box is passed to the chooser, where it arrives as the chosen list.
        EXPECT_EQ(f->ChosenFonts(), QStringList { QStringLiteral("Georgia") });
        f->EditFontName->setText(QStringLiteral("serif"));
        QTest::mouseClick(f->ToolbarListUpAdd, Qt::LeftButton);
        // The chosen list is now Georgia, serif. Add stores it as a third saved list, and OK both
        // writes the file and answers the same text.
        QTest::mouseClick(f->ButtonFontNameAdd, Qt::LeftButton);
        QTest::mouseClick(f->ButtonOK, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(dialog.SpeedButtonFontNameRef, Qt::LeftButton);
    EXPECT_EQ(dialog.ComboFontName->currentText(), QStringLiteral("Georgia, serif"));
    // The combo box is filled again after the chooser closes, so the list just saved can be picked
    // at once.
    ASSERT_EQ(dialog.ComboFontName->count(), 3);
    EXPECT_EQ(dialog.ComboFontName->itemText(2), QStringLiteral("Georgia, serif"));
    EXPECT_EQ(readAll(FontListFileName()), QByteArray("Arial, sans-serif\r\nTimes, serif\r\nGeorgia, serif\r\n"));

    // Cancelled: the text stays.
    SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(dialog.SpeedButtonFontNameRef, Qt::LeftButton);
    EXPECT_EQ(dialog.ComboFontName->currentText(), QStringLiteral("Georgia, serif"));
}

} // namespace
