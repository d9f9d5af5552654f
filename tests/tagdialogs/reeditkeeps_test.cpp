// Re-editing writes back what the user did not touch exactly as it stood.

#include "tagdialogs/base/formcommonoption.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/reedit.h"
#include "platform/ui/messagebox.h"
#include "tests/foundation/codes/codes_testutil.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

namespace {

struct KeepCase {
    const char* name;
    // Quoted runs are plain text and bare pairs are byte values, so '<b' 87 90 '>' would stand for
    // two characters, the bytes 0x87 0x90 and a closing bracket.
    const char* tag; // hex listing of the selected tag
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class ReEditKeepsTable : public TagDialogTest, public ::testing::WithParamInterface<KeepCase> {};

// Answers the common-attributes dialog: change runs on the shown form, then OK
// is pressed; answers the dialog's result.
void answerCommonDialog(std::function<void(TFormCommonOption&)> change)
{
    // The runner is called later, when the dialog opens, so change is captured by value and
    // outlives this function.
    SetDialogRunner([change](QDialog& shown) {
        auto* form = qobject_cast<TFormCommonOption*>(&shown);
        // A dialog of another type is turned down, so it can't pass for an accepted edit.
        if (!form)
            return int(QDialog::Rejected);
        // An empty function means that OK is pressed with nothing edited.
        if (change)
            change(*form);
        // Clicking the button runs the dialog's own checks. The result is read from the form
        // afterwards because OK can be refused.
        form->ButtonOK->click();
        return form->result();
    });
}

TEST_P(ReEditKeepsTable, UntouchedValuesComeBackByteForByte)
{
    const std::string tag = hx(GetParam().tag);
    setBytes(SjisString(tag), 0, int(tag.size()));
    answerCommonDialog({});
    ModifyTagTextCommon(m_editor->SelText());
    // Hex is compared because some of the tags are not valid text, and a failure then shows the
    // exact bytes.
    EXPECT_EQ(hexOf(m_editor->Text().view()), hexOf(tag));
}

// Each tag holds something that a rewrite from the dialog's fields could alter. In code page 932
// the bytes 87 90 share their character with 81 E0, so a trip through Unicode would return 81 E0;
// a tab index read as a number would turn 05 into 5.
INSTANTIATE_TEST_SUITE_P(Table, ReEditKeepsTable,
    ::testing::Values(
        KeepCase { "nec_duplicate_in_title", "'<span title=\"' 87 90 '\">'" },
        KeepCase { "stray_lead_byte_in_title", "'<span title=\"x' 81 ' y\">'" },
        KeepCase { "nec_duplicate_in_other_attribute", "'<span data-k=\"' 87 90 '\">'" },
        KeepCase { "nec_duplicate_in_event_code", "'<span onClick=\"f(' 87 90 ')\">'" },
        KeepCase { "language_with_region", "'<span lang=\"en-US\">'" },
        KeepCase { "direction_auto", "'<span dir=\"auto\">'" },
        KeepCase { "two_character_access_key", "'<span accesskey=\"ab\">'" },
        KeepCase { "tab_index_with_leading_zero", "'<span tabindex=\"05\">'" },
        KeepCase { "named_reference", "'<span title=\"&copy; 2020\">'" },
        KeepCase { "numeric_reference", "'<span title=\"&#12354;\">'" },
        KeepCase { "escaped_ampersand", "'<span title=\"a &amp; b\">'" },
        KeepCase { "style_with_double_quote_inside_single", "'<span style=\"font-family: &quot;A&quot;\">'" },
        KeepCase { "repeated_class", "'<span class=\"a\" class=\"b\">'" },
        KeepCase { "repeated_event", "'<span onClick=\"a()\" onClick=\"b()\">'" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagDialogTest, OnlyEditedValuesFollowTheWritingRules)
{
    // Edited: value case and the direction keyword; untouched: the bytes.
    const std::string tag = hx("'<span lang=\"en-US\" dir=\"auto\" title=\"' 87 90 '\" class=\"a\" class=\"b\">'");
    setBytes(SjisString(tag), 0, int(tag.size()));
    answerCommonDialog([](TFormCommonOption& form) {
        form.ComboLang->setEditText(QStringLiteral("DE"));
        form.RadioDirRight->setChecked(true);
        form.ComboClass->setEditText(QStringLiteral("c"));
    });
    ModifyTagTextCommon(m_editor->SelText());
    // DE is written in lower case and auto becomes rtl, while the title keeps its bytes 87 90.
    // Only the first class is replaced by c; the repeated one stays as b and goes after the
    // attributes the dialog writes.
    EXPECT_EQ(hexOf(m_editor->Text().view()),
        hexOf(hx("'<span class=\"c\" title=\"' 87 90 '\" lang=\"de\" dir=\"rtl\" class=\"b\">'")));
}

TEST_F(TagDialogTest, ARepeatedAttributeOfADialogFieldIsKept)
{
    auto model = std::make_unique<TTagModel>("DIV", true);
    // The field is a keyword, a kind whose edited values may be rewritten in another case, so the
    // capital in Left shows whether an untouched value is spared.
    model->AddField("ALIGN", TAttrField::Keyword);
    TFormModelTagDialog dialog(std::move(model));
    auto* check = new QCheckBox;
    auto* edit = new QLineEdit;
    // The first function reads the edit box as code page 932 text and the second fills it from the
    // tag's value.
    dialog.BindField("ALIGN", check, { edit }, [edit] { return cp932::fromUnicode(edit->text()); },
        [edit](const SjisString& v) { edit->setText(cp932::toUnicode(v)); });
    setText("<div align=\"Left\" align=\"right\">", 0, 32);
    THTMLAnalyzer parsed(m_editor->SelText());
    parsed.Parse(true, true, -1);
    // Capturing by reference is fine here because the runner is called inside ReEditTag, while
    // these locals still exist.
    SetDialogRunner([&](QDialog&) {
        EXPECT_EQ(edit->text(), QStringLiteral("Left")); // the first is the one edited
        dialog.ButtonOKClick();
        return dialog.result();
    });
    EXPECT_EQ(dialog.ReEditTag(parsed), QDialog::Accepted);
    EXPECT_EQ(text(), "<div align=\"Left\" align=\"right\">");
}

TEST_F(TagDialogTest, CharactersTheDocumentCannotHoldAreRefusedInTheCommonDialog)
{
    struct Typed {
        const char* name;
        std::function<void(TFormCommonOption&)> type;
    };
    // Each case enters its text by a different route: two plain fields, and two lists that take an
    // entry only when their add button is clicked. None of the Hangul, the euro sign, the accented
    // letter or the emoji exists in code page 932.
    const Typed cases[] = {
        { "title", [](TFormCommonOption& f) { f.EditTitle->setText(QStringLiteral("한글")); } },
        { "class", [](TFormCommonOption& f) { f.ComboClass->setEditText(QStringLiteral("x\u20AC\u00E9")); } },
        { "other_value", [](TFormCommonOption& f) {
              f.EditProperty->setText(QStringLiteral("data-x"));
              f.EditPropValue->setText(QStringLiteral("😀"));
              f.ButtonPropertyAdd->click();
          } },
        { "event_code", [](TFormCommonOption& f) {
              f.ComboEvent->setEditText(QStringLiteral("onClick"));
              f.EditEventCode->setText(QStringLiteral("alert('한')"));
              f.ButtonEventAdd->click();
          } },
    };
    for (const Typed& c : cases) {
        setText("<span title=\"t\" class=\"k\">", 0, 25);
        // A new responder for each case starts with no requests, so the count below covers this
        // case alone.
        ui::ScopedMessageResponder answer(QMessageBox::Ok);
        answerCommonDialog(c.type);
        ModifyTagTextCommon(m_editor->SelText());
        EXPECT_EQ(text(), "<span title=\"t\" class=\"k\">") << c.name;
        // Exactly one message is expected; the check also guards the index used next.
        ASSERT_EQ(answer.requests().size(), 1u) << c.name;
        EXPECT_EQ(answer.requests()[0].content, QStringLiteral("シフト JIS で表せない文字が含まれているため、挿入できません。"));
    }
}

} // namespace
