/*
 * Checks the dialog that inserts a CSS rule at the caret, from the chosen selector and
 * declarations to the text in the document. The fixture registers the CSS dialogs, and
 * insertRule() runs the command with a runner that fills the form and presses its OK button. A
 * small function set with SetStyleSheetEditor takes the place of the declaration editor, so these
 * tests decide what it returns. The remaining tests use a form directly to check cancelled edits
 * and the names offered for each kind of selector.
 */
#include "tagdialogs/css/formcssinsert.h"

#include "foundation/tags/taginsert.h"
#include "tagdialogs/base/stylesheeteditor.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CSSRuleTest : public TagDialogTest {
protected:
    void SetUp() override
    {
        TagDialogTest::SetUp();
        // The expected texts below are written for these option values, so they are pinned once
        // the base set-up has run.
        LumoOption.TagCase[1] = 0;
        LumoOption.TagCase[2] = 1;
        LumoOption.TagIndent = 1;
        LumoOption.TagIndentCnt = 1;
        LumoOption.TagAIndent = false;
        RegisterCSSDialogs();
    }
    void TearDown() override
    {
        // Takes out the function a test installed. Those lambdas refer to the test's local
        // variables and must not be called after it ends.
        SetStyleSheetEditor({});
        TagDialogTest::TearDown();
    }
    // The rule command's dialog, filled by act and confirmed with its OK button.
    void insertRule(const std::function<void(TFormCSSInsert&)>& act, bool confirm = true)
    {
        SetDialogRunner([&](QDialog& dialog) {
            auto* form = qobject_cast<TFormCSSInsert*>(&dialog);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            act(*form);
            if (!confirm)
                return int(QDialog::Rejected);
            QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
            // The OK button sets the result, so the form itself decides whether the rule is
            // accepted.
            return form->result();
        });
        // A fatal failure here leaves insertRule() only; the calling test goes on.
        ASSERT_TRUE(ExecuteTagDialog("TFormCSSInsert"));
    }
};

// One rule to enter and the whole document expected afterwards. An empty tag or name means the
// field is left empty, and declarations is what the substitute editor hands back.
struct RuleCase {
    const char* tag;
    int kind; // 0 class, 1 ID, 2 pseudo
    const char* name;
    bool multiLine;
    const char* declarations;
    const char* inserted;
};

TEST_F(CSSRuleTest, InsertsARuleAtTheCaret)
{
    const RuleCase cases[] = {
        { "P", 0, "note", true, "color: red", "x P.note {\r\n\tcolor: red;\r\n}\r\ny" },
        { "P", 0, "note", false, "color: red", "x P.note { color: red; }\r\ny" },
        { "", 0, "", true, "color: red", "x {\r\n\tcolor: red;\r\n}\r\ny" },
        { "div", 1, "Main", false, "", "x div#main { }\r\ny" },
        { "", 2, "hover", false, "margin: 0; zoom: 1", "x A:hover { margin: 0; zoom: 1; }\r\ny" },
        { "", 0, "", true, "", "x {\r\n}\r\ny" },
    };
    for (const RuleCase& c : cases) {
        // The caret stands between the blank and "y", so every expected text begins with "x " and
        // ends with "y".
        setText("x y", 2, 0);
        // Stands in for the declaration editor: it replaces the text and returns true for OK. The
        // suffix is a line break even for rules written on one line.
        SetStyleSheetEditor([&](SjisString& text, const SjisString&, const SjisString& suffix, QWidget*) {
            EXPECT_EQ(suffix, SjisString("\r\n"));
            text = S(c.declarations);
            return true;
        });
        insertRule([&](TFormCSSInsert& f) {
            f.ComboTag->setEditText(QString::fromUtf8(c.tag));
            QRadioButton* kinds[] = { f.RadioClass, f.RadioID, f.RadioHref };
            // The kind is clicked before the name is set, because it changes the list of names.
            // With an empty tag the pseudo kind also fills in A, which gives "A:hover".
            QTest::mouseClick(kinds[c.kind], Qt::LeftButton);
            // The pseudo list cannot be edited, and setEditText does nothing on such a box;
            // setCurrentText picks the matching entry instead.
            if (c.kind != 2)
                f.ComboID->setEditText(QString::fromUtf8(c.name));
            else
                f.ComboID->setCurrentText(QString::fromUtf8(c.name));
            f.CheckMultiLine->setChecked(c.multiLine);
            QTest::mouseClick(f.ButtonEdit, Qt::LeftButton);
        });
        EXPECT_EQ(text(), c.inserted) << c.tag << " " << c.name;
        // Cuts the inserted part out of the expected document: 2 characters "x " in front and 1
        // "y" behind, hence size minus 3. For "x {\r\n}\r\ny", 9 characters, that leaves the 6 of
        // "{\r\n}\r\n".
        EXPECT_EQ(U(LastInsertOpen), std::string(c.inserted).substr(2, std::string(c.inserted).size() - 3));
    }
}

TEST_F(CSSRuleTest, CancelLeavesTheDocumentAndTheDeclarations)
{
    setText("x y", 2, 0);
    insertRule([](TFormCSSInsert&) {}, false);
    EXPECT_EQ(text(), "x y");

    TFormCSSInsert form;
    form.StyleSheet.SetText(S("color: red"));
    // The substitute changes the text and still answers false, so the form must go by the answer
    // and not by the text.
    SetStyleSheetEditor([](SjisString& text, const SjisString&, const SjisString&, QWidget*) {
        text = S("margin: 0");
        return false;
    });
    form.ButtonEditClick();
    EXPECT_EQ(U(form.StyleSheet.GetText(SjisString(), SjisString(" "))), "color: red; ");
    EXPECT_EQ(form.ListStyle->item(0)->text(), QStringLiteral("color: red;"));
}

TEST_F(CSSRuleTest, TheDocumentsOwnNamesAreOffered)
{
    m_main->selectors = S("p.note,.warn,div.box,#top");
    TFormCSSInsert form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // For "p" the class list takes "p.note" and ".warn", which fits any tag. "div.box" belongs to
    // another tag and "#top" is an ID, which appears only after the switch below.
    form.ComboTag->setEditText(QStringLiteral("p"));
    ASSERT_EQ(form.ComboID->count(), 2);
    EXPECT_EQ(form.ComboID->itemText(0), QStringLiteral("note"));
    EXPECT_EQ(form.ComboID->itemText(1), QStringLiteral("warn"));
    QTest::mouseClick(form.RadioID, Qt::LeftButton);
    ASSERT_EQ(form.ComboID->count(), 1);
    EXPECT_EQ(form.ComboID->itemText(0), QStringLiteral("top"));
}

TEST_F(CSSRuleTest, PseudoKindsOfferTheirNames)
{
    TFormCSSInsert form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.RadioHref, Qt::LeftButton);
    EXPECT_EQ(form.ComboTag->currentText(), QStringLiteral("A"));
    EXPECT_FALSE(form.ComboID->isEditable());
    EXPECT_EQ(form.ComboID->currentText(), QStringLiteral("link"));
    // Going back must undo the fixed list: the box can be typed in again and "link" does not stay
    // behind as an ID.
    QTest::mouseClick(form.RadioID, Qt::LeftButton);
    EXPECT_TRUE(form.ComboID->isEditable());
    EXPECT_EQ(form.ComboID->currentText(), QString());
}

} // namespace
