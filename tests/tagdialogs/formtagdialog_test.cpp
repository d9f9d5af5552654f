/*
 * Drives the shared parts of the tag dialogs and checks what ends up in the editor text, the
 * controls or the attribute record. Tests that write to the document first set a text with a
 * selection, then press the dialog's buttons, either on a shown window or inside a callback given
 * to SetDialogRunner. That callback takes the place of showing the dialog, and its return value
 * counts as the dialog's answer. The style sheet editor is replaced in the same way. Options,
 * callbacks and registered dialogs outlive a single dialog object, so the order of setting them
 * and building the dialog matters.
 */
#include "foundation/codes/docflags.h"
#include "foundation/fakemainform.h"
#include "foundation/folders.h"
#include "foundation/options.h"
#include "foundation/tags/taginsert.h"
#include "platform/editor/editor.h"
#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/formcommonoption.h"
#include "tagdialogs/base/formpreviewtag.h"
#include "tagdialogs/base/stylesheeteditor.h"
#include "tagdialogs/base/formtagdialog.h"
#include "tagdialogs/base/reedit.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/tagdialogs.h"
#include "tests/tagdialogs/tagdialogfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// A dialog for a paired element with one keyword attribute.
std::unique_ptr<TFormModelTagDialog> alignDialog(QCheckBox*& check, QLineEdit*& edit, bool paired = true)
{
    auto model = std::make_unique<TTagModel>(paired ? "DIV" : "HR", paired);
    model->AddField("ALIGN", TAttrField::Keyword);
    auto dialog = std::make_unique<TFormModelTagDialog>(std::move(model));
    check = new QCheckBox(QStringLiteral("配置"));
    edit = new QLineEdit;
    dialog->ClientLayout()->addWidget(check);
    dialog->ClientLayout()->addWidget(edit);
    // The two lambdas keep the pointer itself, not the caller's variable. The preview test passes
    // the same two variables to two dialogs, and each binding must go on using its own edit.
    QLineEdit* e = edit;
    dialog->BindField("ALIGN", check, { edit }, [e] { return cp932::fromUnicode(e->text()); },
        [e](const SjisString& v) { e->setText(cp932::toUnicode(v)); });
    return dialog;
}

TEST_F(TagDialogTest, OkWrapsTheSelectionWithAPairedTag)
{
    // Start and length count CP932 bytes: the four characters of "abc " come first, and the two
    // kanji take two bytes each, hence 4 and 4.
    setText("abc 選択 xyz", 4, 4);
    QCheckBox* check;
    QLineEdit* edit;
    auto dialog = alignDialog(check, edit);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Clicks near the left edge, on the box itself. The layout may stretch the check box far
    // beyond its label, and a click in the empty middle would not toggle it.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    EXPECT_TRUE(edit->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("CENTER"));
    QTest::mouseClick(dialog->ButtonOK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // DIV, ALIGN and the typed CENTER all come out in lower case, because ALIGN is a keyword
    // field; the selected text itself is left as it was.
    EXPECT_EQ(text(), "abc <div align=\"center\">選択</div> xyz");
    EXPECT_EQ(U(LastInsertOpen), "<div align=\"center\">");
    EXPECT_GE(m_main->leaveRectSelectCalls, 1);
}

TEST_F(TagDialogTest, UncheckedAttributeIsNeverWrittenAndEmptyElementGoesBesideTheSelection)
{
    setText("abc", 0, 3);
    QCheckBox* check;
    QLineEdit* edit;
    auto dialog = alignDialog(check, edit, false);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_FALSE(edit->isEnabled());
    // Setting the text from code works although the edit is disabled. So a value is really there,
    // and only the unchecked box can keep align out of the tag.
    edit->setText(QStringLiteral("LEFT"));
    QTest::mouseClick(dialog->ButtonOK, Qt::LeftButton);
    const std::string t = text();
    // The test accepts the tag on either side of the selection; what counts is that "abc" is not
    // replaced by it.
    EXPECT_NE(t.find("abc"), std::string::npos) << t; // the selected text stays
    EXPECT_NE(t.find("<hr>"), std::string::npos) << t;
    EXPECT_EQ(t.find("align"), std::string::npos) << t;
}

TEST_F(TagDialogTest, ReEditReplacesTheSelectedTagAndKeepsUnknownAttributes)
{
    // The selection starts after the "x" and spans the 44 characters of the tag, which leaves "x"
    // and "y" outside to show that nothing else is replaced.
    setText("x<DIV ALIGN=\"left\" DATA-K=\"v\" onclick=\"go()\">y", 1, 44);
    ASSERT_EQ(U(m_editor->SelText()), "<DIV ALIGN=\"left\" DATA-K=\"v\" onclick=\"go()\">");
    QCheckBox* check;
    QLineEdit* edit;
    auto dialog = alignDialog(check, edit);
    TFormModelTagDialog* d = dialog.get();
    // Runs inside ReEditTag, after the attributes have been loaded into the controls and while
    // ReEdit is still set, so this is the place to check both.
    SetDialogRunner([&](QDialog& shown) {
        EXPECT_EQ(&shown, d);
        EXPECT_TRUE(d->ReEdit);
        EXPECT_TRUE(check->isChecked());
        EXPECT_EQ(edit->text(), QStringLiteral("left"));
        EXPECT_TRUE(shown.windowTitle().endsWith(QStringLiteral(" (再編集)")));
        edit->setText(QStringLiteral("RIGHT"));
        d->ButtonOKClick();
        return int(QDialog::Accepted);
    });
    THTMLAnalyzer a(m_editor->SelText());
    a.Parse(true, true, -1);
    EXPECT_EQ(d->ReEditTag(a), QDialog::Accepted);
    EXPECT_FALSE(d->ReEdit);
    // The model knows only ALIGN. DATA-K and onclick pass through with their values, but their
    // names are respelled: data-k in lower case, onclick as onClick.
    EXPECT_EQ(text(), "x<div align=\"right\" data-k=\"v\" onClick=\"go()\">y");

    // A dialog that raises while shown leaves re-edit mode all the same.
    SetDialogRunner([](QDialog&) -> int { throw std::runtime_error("shown"); });
    // The exception must reach the caller, and ReEdit must be reset on that way out too; otherwise
    // the next use of the dialog would still act as a re-edit.
    EXPECT_THROW(d->ReEditTag(a), std::runtime_error);
    EXPECT_FALSE(d->ReEdit);
}

TEST_F(TagDialogTest, CommonAttributesReEditThroughTheDialog)
{
    // Only the 30 characters of the opening tag are selected, so "t</span>" must come through
    // unchanged.
    setText("<span class=\"x\" onclick=\"f()\">t</span>", 0, 30);
    ASSERT_EQ(U(m_editor->SelText()), "<span class=\"x\" onclick=\"f()\">");
    SetDialogRunner([](QDialog& shown) {
        auto* form = qobject_cast<TFormCommonOption*>(&shown);
        EXPECT_NE(form, nullptr);
        // An ASSERT macro returns without a value and cannot be used in a lambda that answers an
        // int, so the null case is left by hand.
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_TRUE(form->CheckClass->isChecked());
        EXPECT_EQ(form->ComboClass->currentText(), QStringLiteral("x"));
        EXPECT_EQ(form->ListViewEvent->topLevelItemCount(), 1);
        form->CheckTitle->setChecked(true);
        form->EditTitle->setText(QStringLiteral("題名"));
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        return form->result();
    });
    ModifyTagText(m_editor->SelText());
    // The new title lands between class and the event, not at the end: events are written after
    // the other attributes.
    EXPECT_EQ(text(), "<span class=\"x\" title=\"題名\" onClick=\"f()\">t</span>");
}

TEST_F(TagDialogTest, CancellingTheCommonDialogLeavesTheRecordAndDocument)
{
    TCommonParam p;
    p.UseId = true;
    p.Id = S("a");
    p.AddOther(S("WIDTH"), S("1"));
    p.AddEvent(S("onClick"), S("f()"));
    p.TagName = S("SPAN");
    // Edit could change any member, so the whole record is compared with this copy instead of
    // checking the fields one by one.
    const TCommonParam before = p;
    SetDialogRunner([](QDialog& shown) {
        auto* form = qobject_cast<TFormCommonOption*>(&shown);
        form->CheckID->setChecked(false);
        form->ListViewProperty->clear();
        form->ButtonOKClick(); // the working copy changes...
        return int(QDialog::Rejected); // ...but the dialog is cancelled
    });
    EXPECT_FALSE(p.Edit());
    EXPECT_TRUE(p == before);

    // The same callback is still installed and cancels again, this time for a tag in the document,
    // which must stay as it is.
    setText("<b>", 0, 3);
    ModifyTagTextCommon(m_editor->SelText());
    EXPECT_EQ(text(), "<b>");
}

TEST_F(TagDialogTest, AddingARowWhoseNameDiffersInCaseReplacesIt)
{
    TFormCommonOption form;
    // The record has to be filled before FormShow, which loads the list from it.
    form.EditParam.AddOther(S("WIDTH"), S("1"));
    form.FormShow();
    form.EditProperty->setText(QStringLiteral("width"));
    form.EditPropValue->setText(QStringLiteral("50%"));
    QTest::mouseClick(form.ButtonPropertyAdd, Qt::LeftButton);
    ASSERT_EQ(form.ListViewProperty->topLevelItemCount(), 1);
    // The row takes over the newly typed spelling as well as the value: WIDTH=1 becomes width=50%,
    // still one row.
    EXPECT_EQ(form.ListViewProperty->topLevelItem(0)->text(0), QStringLiteral("width"));
    EXPECT_EQ(form.ListViewProperty->topLevelItem(0)->text(1), QStringLiteral("50%"));
    form.EditProperty->setText(QStringLiteral("height"));
    QTest::mouseClick(form.ButtonPropertyAdd, Qt::LeftButton);
    EXPECT_EQ(form.ListViewProperty->topLevelItemCount(), 2);
    // No row is selected by the test, yet Delete is ready after an add and takes exactly one row
    // away, from 2 to 1.
    EXPECT_TRUE(form.ButtonPropertyDelete->isEnabled());
    QTest::mouseClick(form.ButtonPropertyDelete, Qt::LeftButton);
    EXPECT_EQ(form.ListViewProperty->topLevelItemCount(), 1);
}

TEST_F(TagDialogTest, EventNamesKeepTheTypedSpellingOutsideXhtml)
{
    for (const bool xhtml : { false, true }) {
        SetXHTMLMode(*m_editor, xhtml);
        TFormCommonOption form;
        form.FormShow();
        form.ComboEvent->setEditText(QStringLiteral("ONCLICK"));
        form.EditEventCode->setText(QStringLiteral("go()"));
        QTest::mouseClick(form.ButtonEventAdd, Qt::LeftButton);
        ASSERT_EQ(form.ListViewEvent->topLevelItemCount(), 1);
        // XHTML attribute names are case-sensitive and lower case, so ONCLICK is lowered there; in
        // plain HTML the typed spelling is kept.
        EXPECT_EQ(form.ListViewEvent->topLevelItem(0)->text(0), xhtml ? QStringLiteral("onclick") : QStringLiteral("ONCLICK"));
        form.ButtonOKClick();
        ASSERT_EQ(form.EditParam.EventNames.size(), 1u);
        EXPECT_EQ(U(form.EditParam.EventCode[0]), "go()");
    }
    // The last pass leaves XHTML on, so it is switched off again here.
    SetXHTMLMode(*m_editor, false);
}

TEST_F(TagDialogTest, ThSharesTheStyleHistoryOfTd)
{
    // TH is the exception to the rule of "Style" plus the tag name, which SPAN shows: header and
    // data cells read and write one list.
    EXPECT_EQ(StyleHistorySection(S("TH")), QStringLiteral("StyleTD"));
    EXPECT_EQ(StyleHistorySection(S("TD")), QStringLiteral("StyleTD"));
    EXPECT_EQ(StyleHistorySection(S("SPAN")), QStringLiteral("StyleSPAN"));
    // The event list comes from the shipped dictionary.
    EXPECT_TRUE(ScriptEventNames().isEmpty() || ScriptEventNames().contains(QStringLiteral("onClick")));
}

// One row of the tooltip table. The name also becomes the last part of the test's name, so it may
// hold only letters, digits and underscores.
struct HintCase {
    const char* name;
    // Shows a dialog (kept in holder) and answers the control whose tooltip is asked for.
    std::function<QWidget*(std::unique_ptr<QDialog>& holder)> show;
    const char* tip;
};

// GoogleTest finds this overload by the argument's namespace and prints the name for a failing
// row; without it the raw bytes of the struct would be shown.
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class GuideHintTable : public TagDialogTest, public ::testing::WithParamInterface<HintCase> {};

// The tooltip a control shows when the mouse rests on it; empty for none.
QString tooltipOf(QWidget* w)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    // sendEvent delivers at once and returns after the event was handled, so the tooltip text can
    // be read on the next line without waiting.
    QCoreApplication::sendEvent(w, &help);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
}

TEST_P(GuideHintTable, TooltipsOnlyWithTheOption)
{
    const HintCase& c = GetParam();
    std::unique_ptr<QDialog> dialog;
    QWidget* control = c.show(dialog);
    ASSERT_NE(control, nullptr);
    // The dialog is already open when the option changes, so the option has to be read at the time
    // of the event, not when the dialog is built. Asking with the option off first also means no
    // earlier tooltip of this test can be mistaken for an answer.
    LumoOption.GuideHint = false;
    EXPECT_EQ(tooltipOf(control), QString());
    LumoOption.GuideHint = true;
    EXPECT_EQ(tooltipOf(control), QString::fromUtf8(c.tip));
}

INSTANTIATE_TEST_SUITE_P(Table, GuideHintTable,
    ::testing::Values(
        HintCase { "tag_dialog_toolbar",
            [](std::unique_ptr<QDialog>& holder) -> QWidget* {
                auto* d = new TFormTagDialog;
                holder.reset(d);
                d->show();
                if (!QTest::qWaitForWindowExposed(d))
                    return nullptr;
                // The toolbar entry is an action, which gets no mouse events; the button the
                // toolbar made for it does.
                return d->ToolbarTagDialog->widgetForAction(d->ButtonRefference);
            },
            "HTML リファレンスを参照します" },
        HintCase { "derived_dialog_control",
            [](std::unique_ptr<QDialog>& holder) -> QWidget* {
                auto* d = new TFormTagDialog;
                holder.reset(d);
                // Added from outside, the way a derived dialog adds its controls, to show that the
                // option also governs tooltips the base dialog does not know of.
                auto* box = new QCheckBox(QStringLiteral("x"));
                box->setToolTip(QStringLiteral("配置を指定します"));
                d->ClientLayout()->addWidget(box);
                d->show();
                return QTest::qWaitForWindowExposed(d) ? box : nullptr;
            },
            "配置を指定します" },
        HintCase { "common_attributes_dialog",
            [](std::unique_ptr<QDialog>& holder) -> QWidget* {
                auto* d = new TFormCommonOption;
                holder.reset(d);
                d->FormShow();
                d->show();
                return QTest::qWaitForWindowExposed(d) ? d->SpeedButtonStyle : nullptr;
            },
            "スタイルの編集" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagDialogTest, StyleButtonTurnsStyleOnExactlyForAText)
{
    TFormTagDialog dialog;
    // Stands in for the style editor: the callback may change the text, and its return value says
    // whether the change was accepted.
    SetStyleSheetEditor([](SjisString&, const SjisString& prefix, const SjisString& suffix, QWidget*) {
        EXPECT_TRUE(prefix.empty());
        EXPECT_EQ(suffix, SjisString(" "));
        return false; // cancelled: the text stays
    });
    dialog.CommonParam.Style = S(" color: red; ");
    dialog.CommonParam.UseStyle = false;
    dialog.ButtonCSSClick();
    EXPECT_TRUE(dialog.CommonParam.UseStyle);
    // The surrounding blanks are gone although the editor was cancelled, and a style is switched
    // on because text remains after trimming.
    EXPECT_EQ(U(dialog.CommonParam.Style), "color: red;");
    SetStyleSheetEditor([](SjisString& text, const SjisString&, const SjisString&, QWidget*) {
        // Only blanks, accepted: trimming leaves nothing, so the style must be switched off again.
        text = S("  ");
        return true;
    });
    dialog.ButtonCSSClick();
    EXPECT_FALSE(dialog.CommonParam.UseStyle);
    EXPECT_TRUE(dialog.CommonParam.Style.empty());
    SetStyleSheetEditor({});
}

TEST_F(TagDialogTest, PreviewShowsTheContentMarkOnlyForANewPair)
{
    QCheckBox* check;
    QLineEdit* edit;
    auto paired = alignDialog(check, edit);
    auto single = alignDialog(check, edit, false);
    std::string shown;
    // The text is taken only from a preview window. The three expected texts differ from each
    // other, so a value left from an earlier click cannot pass for a new one.
    SetDialogRunner([&](QDialog& d) {
        if (auto* preview = qobject_cast<TFormPreviewTag*>(&d))
            shown = U(preview->EditorPreview->Text());
        return int(QDialog::Rejected);
    });
    paired->ButtonPreviewClick();
    EXPECT_EQ(shown, "<div>★</div>");
    single->ButtonPreviewClick();
    EXPECT_EQ(shown, "<hr>");
    // A re-edit replaces one existing tag, so the preview drops the mark and the closing tag.
    paired->ReEdit = true;
    paired->ButtonPreviewClick();
    EXPECT_EQ(shown, "<div>");
}

TEST_F(TagDialogTest, ReferenceItemsOffWhileTheReferenceIsOff)
{
    for (const int use : { 0, 1, 2 }) {
        // Set before the dialogs are built, since their buttons are checked right after
        // construction. Of the three values only 2 disables the buttons.
        LumoOption.RefwebUse = use;
        TFormTagDialog tagDialog;
        TFormCommonOption common;
        EXPECT_EQ(tagDialog.ButtonRefference->isEnabled(), use != 2) << use;
        EXPECT_EQ(common.ButtonRefference->isEnabled(), use != 2) << use;
    }
}

TEST_F(TagDialogTest, FactoryAnswersNothingUntilADialogIsRegistered)
{
    EXPECT_FALSE(ExecuteTagDialog("TFormTagNobody"));
    int shown = 0;
    RegisterTagDialog("TFormTagNobody", [](QWidget* owner) { return std::make_unique<TFormTagDialog>(owner); });
    SetDialogRunner([&](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    // True means that a dialog was found and run, not that it was accepted: the callback answers
    // Rejected.
    EXPECT_TRUE(ExecuteTagDialog("TFormTagNobody"));
    EXPECT_EQ(shown, 1);
    // Registering an empty function under the name takes the entry out again.
    RegisterTagDialog("TFormTagNobody", {});
    EXPECT_FALSE(HasTagDialog("TFormTagNobody"));
}

// A dialog opens with the focus on its first control, not on OK; so typing
// at once and Enter write the tag.
TEST_F(TagDialogTest, ShownDialogStartsOnItsFirstControl)
{
    RegisterTagDialogs();
    const auto shown = [](const char* name) {
        std::unique_ptr<QDialog> dialog = CreateTagDialog(name, nullptr);
        EXPECT_NE(dialog, nullptr) << name;
        if (!dialog)
            return dialog;
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << name;
        return dialog;
    };
    for (const char* name : { "TFormTagAHref", "TFormTagIMG", "TFormTagH", "TFormTagTable", "TFormTagForm", "TFormTagScript" }) {
        std::unique_ptr<QDialog> dialog = shown(name);
        auto* d = dynamic_cast<TFormTagDialog*>(dialog.get());
        ASSERT_NE(d, nullptr) << name;
        // Null when no window of the application is active, which is why the helper waits for
        // activation and not just for exposure.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << name;
        EXPECT_TRUE(dialog->isAncestorOf(focus)) << name;
        EXPECT_NE(focus, d->ButtonOK) << name;
        EXPECT_NE(focus, d->ButtonCancel) << name;
    }
    setText("", 0, 0);
    std::unique_ptr<QDialog> link = shown("TFormTagAHref");
    // The keys go to whatever has the focus, without naming the edit, so the result also proves
    // that the first control is the one for the link address.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a.html"));
    // Return in the edit has to reach the dialog's OK button, though that button does not have the
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(link->result(), int(QDialog::Accepted));
    EXPECT_EQ(text(), "<a href=\"a.html\"></a>");
    link.reset();
    UnregisterTagDialogs();
}

} // namespace
