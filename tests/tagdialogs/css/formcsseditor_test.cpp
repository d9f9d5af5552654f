/*
 * Drives the style-sheet editor and its length frame with simulated mouse and keyboard input and
 * compares the declaration text that comes out. Most tests go through edit(), which installs a
 * dialog runner, hands the text to EditStyleSheet and returns the trimmed result. The runner
 * receives the dialog, lets the test's callback act on the visible editor, and its return value
 * decides between OK and Cancel. The preview and tag-dialog tests install their own runner,
 * because there the editor opens a second dialog or is itself opened by another one. The length
 * frame is tested by itself, without the fixture.
 */
#include "tagdialogs/css/formcsseditor.h"

#include "foundation/controls/dialedit.h"
#include "tagdialogs/base/formpreviewtag.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/stylesheeteditor.h"
#include "tagdialogs/css/framecsssize.h"
#include "tagdialogs/css/stylesheet.h"
#include "tagdialogs/pickers/fontnamefield.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include "platform/editor/editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CSSEditorTest : public TagDialogTest {
protected:
    // Runs the editor on text through the tag dialogs' road; act plays the
    // user on the shown editor, which then closes with answer.
    std::string edit(const char* text, const std::function<void(TFormCSSEditor&)>& act = {},
        int answer = QDialog::Accepted)
    {
        // The lambda holds act and answer by reference, so it may be called only while edit() is
        // running; each call of edit() installs a fresh one.
        SetDialogRunner([&](QDialog& dialog) {
            auto* editor = qobject_cast<TFormCSSEditor*>(&dialog);
            // Any other dialog is accepted at once and act is not run on it.
            if (!editor)
                return int(QDialog::Accepted);
            editor->show();
            // Simulated clicks and focus need a window that is really on screen. This is EXPECT
            // and not ASSERT because a fatal assertion returns void, which a lambda returning int
            // cannot do.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
            if (act)
                act(*editor);
            editor->hide();
            return answer;
        });
        // The text goes in and comes back through style. The call's own result is not looked at,
        // so a cancelled edit shows itself only by unchanged text. The blank given as suffix
        // follows every declaration, also the last, and TrimCSS takes that one off again.
        SjisString style = S(text);
        EditStyleSheet(style, SjisString(), SjisString(" "), nullptr);
        return U(TrimCSS(style));
    }
    // Clicks 6 pixels from the left edge at half height and not in the centre: a check box can be
    // much wider than its mark and label, and a click on the empty part beside them does not
    // toggle it.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
};

TEST_F(CSSEditorTest, UntouchedDeclarationsComeBackAsWritten)
{
    // No control is touched here, so the answers show what loading and saving do by themselves. In
    // the row with padding-left, that single side makes the box properties go out per side, so
    // "margin: 1px 2px" is spread to top 1px, left 2px, right 2px, bottom 1px. In the row after it
    // no side is named, and the same margin stays whole.
    struct Case {
        const char* text;
        const char* answer;
    } cases[] = {
        // Mapped properties first in the editor's order, the others last.
        { "zoom: 1; color: red", "color: red; zoom: 1;" },
        { "COLOR: Red; Zoom: 1", "color: Red; zoom: 1;" },
        // Values the controls cannot show stay as they were.
        { "font-weight: 950; position: fixed; width: 2rem; height: calc(100% - 2px); color: red !important",
            "font-weight: 950; color: red !important; position: fixed; width: 2rem; height: calc(100% - 2px);" },
        { "font-size: 12px; line-height: 1.5; text-indent: -1em; vertical-align: super",
            "font-size: 12px; vertical-align: super; line-height: 1.5; text-indent: -1em;" },
        { "font-family: Osaka, 'Times New Roman'; text-decoration: underline  overline",
            "font-family: Osaka, 'Times New Roman'; text-decoration: underline  overline;" },
        { "background: url(a;b.png) no-repeat; background-position: center; text-align: justify",
            "background: url(a;b.png) no-repeat; background-position: center; text-align: justify;" },
        { "margin: 1px 2px; border-top: 1px solid; padding-left: 3px",
            "margin-top: 1px; margin-left: 2px; padding-left: 3px; margin-right: 2px; margin-bottom: 1px; "
            "border-top: 1px solid;" },
        { "margin: 1px 2px; border-style: dotted", "margin: 1px 2px; border-style: dotted;" },
        // A shorthand ahead of a longhand the editor writes stays ahead of it.
        { "background: url(a.png) no-repeat; background-color: #fff; cursor: wait",
            "background: url(a.png) no-repeat; background-color: #fff; cursor: wait;" },
        { "background-color: red; background: url(x.png)", "background-color: red; background: url(x.png);" },
        { "font: 12px serif; line-height: 2; border-top: 1px solid; border-color: red; border-left: 0",
            "font: 12px serif; border-top: 1px solid; line-height: 2; border-color: red; border-left: 0;" },
        { "border-bottom: 1px solid; border-top-color: red; border-collapse: collapse; margin: 0",
            "margin: 0; border-top-color: red; border-bottom: 1px solid; border-collapse: collapse;" },
        { "z-index: 3; list-style-image: url(dot.png); content: \"表示\"",
            "list-style-image: url(dot.png); z-index: 3; content: \"表示\";" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(edit(c.text), c.answer) << c.text;
}

TEST_F(CSSEditorTest, CancelGivesBackTheText)
{
    // The second text holds "a" without a colon, where the parser stops, so a Cancel that wrote
    // back the parsed sheet would lose it. The click makes sure there is a change to throw away,
    // also for the empty text.
    for (const char* text : { "color: red", "a; b: c; ;;", "" }) {
        EXPECT_EQ(edit(text, [](TFormCSSEditor& e) { click(e.CheckFontBold); }, QDialog::Rejected), text);
    }
}

TEST_F(CSSEditorTest, EditedControlsWriteTheirValues)
{
    // Entry 2 of the weight list is "bold". Choosing it replaces the 950 that the list could not
    // show, while the untouched zoom keeps its value.
    EXPECT_EQ(edit("font-weight: 950; zoom: 1", [](TFormCSSEditor& e) { e.ComboFontBold->setCurrentIndex(2); }),
        "font-weight: bold; zoom: 1;");
    // The three names are entered in one line, the double-byte one with insert() and not as key
    // strokes. On the way out each name is quoted anew: plain Osaka stays bare, the names with
    // blanks or double-byte characters get double quotes, and the single quotes typed here are
    // replaced.
    EXPECT_EQ(edit("", [](TFormCSSEditor& e) {
        click(e.CheckFontName);
        e.ComboFontName->setFocus();
        e.ComboFontName->lineEdit()->clear();
        QTest::keyClicks(e.ComboFontName->lineEdit(), QStringLiteral("Osaka, "));
        e.ComboFontName->lineEdit()->insert(QStringLiteral("ＭＳ Ｐゴシック"));
        QTest::keyClicks(e.ComboFontName->lineEdit(), QStringLiteral(",'Times New Roman'"));
    }),
        "font-family: Osaka, \"ＭＳ Ｐゴシック\", \"Times New Roman\";");
    // Item 0 is "none". Checking it must push out the underline and overline loaded before, since
    // "none" cannot stand beside other decorations.
    EXPECT_EQ(edit("text-decoration: underline overline", [](TFormCSSEditor& e) {
        e.CheckListFontStyle->item(0)->setCheckState(Qt::Checked);
    }),
        "text-decoration: none;");
    // Items 1 and 2 are underline and overline; checked items are joined with blanks in list
    // order.
    EXPECT_EQ(edit("", [](TFormCSSEditor& e) {
        click(e.CheckFontStyle);
        e.CheckListFontStyle->item(1)->setCheckState(Qt::Checked);
        e.CheckListFontStyle->item(2)->setCheckState(Qt::Checked);
    }),
        "text-decoration: underline overline;");
    // A declaration unchecked by the user goes; one checked comes with its control's value.
    EXPECT_EQ(edit("color: red; font-style: italic", [](TFormCSSEditor& e) {
        click(e.CheckForeColor);
        // Nothing is entered for the size, so 12px is what its control holds from the start.
        click(e.CheckFontSize);
    }),
        "font-size: 12px; font-style: italic;");
    // The frame has no dial for rem, so a number typed over "2rem" comes out with px and does not
    // inherit the old unit.
    EXPECT_EQ(edit("width: 2rem", [](TFormCSSEditor& e) { e.SizePosWidth->EditNumber->setText(QStringLiteral("5")); }),
        "width: 5px;");
    EXPECT_EQ(edit("background-position: right", [](TFormCSSEditor& e) {
        // A single keyword fills the horizontal half and leaves the vertical one free. Setting
        // that half then writes both, horizontal first.
        EXPECT_EQ(e.SizeAlign->Value(), QStringLiteral("right"));
        e.SizeVAlign->SetValue(QStringLiteral("10%"));
    }),
        "background-position: right 10%;");
}

TEST_F(CSSEditorTest, OtherPropertiesAreAddedReplacedAndDeleted)
{
    EXPECT_EQ(edit("zoom: 1; cursor: wait", [](TFormCSSEditor& e) {
        // Adding a name that is already listed replaces its row in place, whatever the case, and
        // takes the new spelling: "zoom: 1" becomes "ZOOM: 2". A new name goes to the end, so
        // after both additions the rows are ZOOM, cursor, outline, and row 1 is still the cursor
        // to be deleted.
        e.ComboStyleElement->setEditText(QStringLiteral("ZOOM"));
        e.EditPropValue->setText(QStringLiteral("2"));
        click(e.ButtonPropertyAdd);
        e.ComboStyleElement->setEditText(QStringLiteral("outline"));
        e.EditPropValue->setText(QStringLiteral("none"));
        click(e.ButtonPropertyAdd);
        e.ListViewProperty->setCurrentItem(e.ListViewProperty->topLevelItem(1));
        click(e.ButtonPropertyDelete);
    }),
        "ZOOM: 2; outline: none;");
}

TEST_F(CSSEditorTest, BoxSidesAreEditedTogetherOrApart)
{
    EXPECT_EQ(edit("margin-top: 1px; margin-left: 2px", [](TFormCSSEditor& e) {
        // A declaration for one side switches the page to per-side mode. The margin box then stays
        // disabled until a side button is pressed, as there is nothing yet to apply it to.
        EXPECT_FALSE(e.CheckLayoutBoth->isChecked());
        EXPECT_FALSE(e.CheckLayoutMargin->isEnabled());
        click(e.LayoutSetT);
        click(e.LayoutSetL);
        // The two sides differ: grey, showing the top's value; a click
        // writes that value into both.
        EXPECT_EQ(e.CheckLayoutMargin->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(e.FrameLayoutMargin->Value(), QStringLiteral("1px"));
        // The click writes the top's 1px over the left's 2px. Right and bottom have no margin, so
        // the result cannot be joined into one shorthand.
        click(e.CheckLayoutMargin);
        EXPECT_EQ(e.CheckLayoutMargin->checkState(), Qt::Checked);
    }),
        "margin-top: 1px; margin-left: 1px;");
    // Unchecking takes the declaration of the chosen sides away.
    EXPECT_EQ(edit("margin-top: 1px; margin-left: 1px; margin-right: 3px", [](TFormCSSEditor& e) {
        click(e.LayoutSetT);
        click(e.LayoutSetL);
        EXPECT_EQ(e.CheckLayoutMargin->checkState(), Qt::Checked);
        // Top and left agree, so the box is fully checked and one click clears it. The right side
        // was not chosen and keeps its 3px.
        click(e.CheckLayoutMargin);
    }),
        "margin-right: 3px;");
    // Per side, a new value goes to the chosen sides only.
    EXPECT_EQ(edit("padding: 4px", [](TFormCSSEditor& e) {
        // The border style is set while all sides are edited together, so it reaches all four.
        // Only then is the page switched to per-side mode and the bottom chosen, so the last click
        // removes the bottom padding alone. The style still agrees on four sides and goes out as
        // one shorthand, while padding is left with three single sides.
        click(e.CheckBorderStyle);
        e.ComboBorderStyle->setCurrentIndex(3);
        click(e.CheckLayoutBoth);
        click(e.LayoutSetD);
        click(e.CheckPadding);
    }),
        "border-style: solid; padding-top: 4px; padding-left: 4px; padding-right: 4px;");
    // An empty sheet starts with all sides together, which is why both properties are written as
    // shorthands without any side being chosen.
    EXPECT_EQ(edit("", [](TFormCSSEditor& e) {
        click(e.CheckLayoutMargin);
        e.FrameLayoutMargin->SetValue(QStringLiteral("auto"));
        click(e.CheckBorderWidth);
    }),
        "margin: auto; border-width: 1px;");
}

TEST_F(CSSEditorTest, PreviewShowsTheDeclarationsAndChangesNothing)
{
    SjisString previewed;
    // This runner is entered twice, nested: first for the editor, whose preview button then opens
    // the preview dialog and brings it here again. The preview has to be tested first, as the
    // lower part takes the dialog for the editor without checking the cast.
    SetDialogRunner([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<TFormPreviewTag*>(&dialog)) {
            // Copied while the preview dialog is still open, for comparison after both dialogs are
            // gone.
            previewed = preview->EditorPreview->Text();
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("スタイル シートのプレビュー"));
            return int(QDialog::Rejected);
        }
        auto* editor = qobject_cast<TFormCSSEditor*>(&dialog);
        editor->ButtonPreviewClick();
        return int(QDialog::Accepted);
    });
    TFormCSSEditor editor;
    // Edit() is called directly, so nothing is trimmed and the line break given as suffix stays
    // behind the last declaration too.
    EXPECT_EQ(U(editor.Edit(S("zoom: 1; color: red"), SjisString(), SjisString("\r\n"))),
        "color: red;\r\nzoom: 1;\r\n");
    EXPECT_EQ(U(previewed), "color: red;\r\nzoom: 1;\r\n");
}

TEST_F(CSSEditorTest, TheTagDialogsStyleButtonOpensTheEditor)
{
    bool opened = false;
    SetDialogRunner([&](QDialog& dialog) {
        opened = qobject_cast<TFormCSSEditor*>(&dialog) != nullptr;
        return int(QDialog::Accepted);
    });
    TFormTagDialog dialog;
    // The closing ";" is not in the input, so finding it afterwards shows that the editor's answer
    // was written back into the tag dialog's style.
    dialog.CommonParam.Style = S("margin: 0 auto; zoom: 1");
    dialog.ButtonCSSClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(U(dialog.CommonParam.Style), "margin: 0 auto; zoom: 1;");
}

// ---- the length frame ----------------------------------------------------------------

TEST(FrameCSSSize, ShowsNumbersWithUnitsAndKeywords)
{
    TFrameCSSSize frame;
    int changes = 0;
    frame.OnChange = [&] { ++changes; };
    frame.SetValue(QStringLiteral("1.5em"));
    EXPECT_EQ(frame.ComboNumber->currentText(), QStringLiteral("文字の高さ"));
    EXPECT_DOUBLE_EQ(frame.EditNumber->Increment(), 0.05);
    EXPECT_EQ(frame.EditNumber->text(), QStringLiteral("1.5"));
    EXPECT_EQ(frame.Value(), QStringLiteral("1.5em"));
    // How often the frame reports while taking one value is left open; it only has to report at
    // all.
    EXPECT_GT(changes, 0);

    // Without "@" a bare number keeps the unit chosen.
    frame.SetValue(QStringLiteral("3"));
    // The unit is still em from the value before, so "3" reads back as "3em". Once "@", the mark
    // for no unit, is added below, a bare number selects it and "1.2" stays bare.
    EXPECT_EQ(frame.Value(), QStringLiteral("3em"));
    frame.AddUnits(0, { QStringLiteral("倍") }, QStringLiteral("@"));
    frame.SetValue(QStringLiteral("1.2"));
    EXPECT_EQ(frame.Value(), QStringLiteral("1.2"));

    // A keyword the frame does not know switches modes and reads as nothing.
    frame.SetValue(QStringLiteral("+3px"));
    EXPECT_TRUE(frame.BtReserved->isChecked());
    EXPECT_EQ(frame.Value(), QString());
    // An empty value does not bring the frame back to number mode either.
    frame.SetValue(QString());
    EXPECT_TRUE(frame.BtReserved->isChecked());

    TFrameCSSSize size;
    // The empty second word makes entry 1 a separator between thin (0) and thick (2), which is why
    // choosing 1 below ends on 2.
    size.SetReservedWords(0, false, QStringLiteral("thin,,thick"),
        { QStringLiteral("細線"), QString(), QStringLiteral("太線") });
    EXPECT_TRUE(size.BtNumber->isChecked());
    // A separator is never left chosen.
    size.ComboReserved->setCurrentIndex(1);
    EXPECT_EQ(size.ComboReserved->currentIndex(), 2);
    size.SetValue(QStringLiteral("THIN"));
    // Keywords and units are matched regardless of case and read back in lower case.
    EXPECT_EQ(size.Value(), QStringLiteral("thin"));
    size.SetValue(QStringLiteral("4PX"));
    EXPECT_EQ(size.Value(), QStringLiteral("4px"));
    // Choosing a unit starts its dial.
    size.ComboNumber->setCurrentIndex(5);
    EXPECT_EQ(size.Value(), QStringLiteral("10mm"));
}

} // namespace
