/*
 * Builds the dialogs for LABEL and for a single OPTION, binding their controls to attributes of a
 * tag model. LABEL needs nothing beyond the bindings and the lending of its access key. OPTION has
 * text after its start tag, so it uses a model of its own that appends the text and decides
 * whether an end tag follows. The dialog must copy that text into the model before each tag is
 * built, because the text field is not bound.
 */
#include "tagdialogs/forms/formdialogs.h"

#include "foundation/options.h"
#include "foundation/tags/tagtext.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/lendcommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit* newEdit(const char* objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMinimumWidth(240);
    return edit;
}

} // namespace

TFormTagLabel::TFormTagLabel(QWidget* owner)
    : TFormModelTagDialog("LABEL", true, owner)
{
    setWindowTitle(QStringLiteral("ラベルの設定"));
    ReferenceCode = 45;
    QGridLayout* grid = AddGrid();
    CheckFor = NewCheck("CheckFor", QStringLiteral("関連付けるID(I)"), true);
    EditFor = newEdit("EditFor");
    AddGridRow(grid, CheckFor, { EditFor });
    BindText("FOR", CheckFor, EditFor);
    CheckAccessKey = NewCheck("CheckAccessKey", QStringLiteral("アクセス キー(&K)"));
    ComboAccessKey = NewAccessKeyCombo("ComboAccessKey");
    AddGridRow(grid, CheckAccessKey, { ComboAccessKey });
    BindCombo("ACCESSKEY", CheckAccessKey, ComboAccessKey, TAttrField::Keyword);
}

void TFormTagLabel::ButtonCommonClick()
{
    // The access key is lent through a pair of functions, one reading the combo box and one
    // setting it, so the value the common dialog gives back lands in this dialog's own control.
    EditCommonLending(*this,
        { LentAccessKey(CheckAccessKey, [this] { return ComboAccessKey->currentText(); },
            [this](const QString& v) { ComboAccessKey->setEditText(v); }) });
}

namespace {

// OPTION: the item's text follows the start tag of a new item.
class TOptionModel : public TTagModel {
public:
    TOptionModel()
        : TTagModel("OPTION", true)
    {
    }
    SjisString ItemText;
    // False leaves ItemText out of the start tag; GetTagString sets it before each build.
    bool WithText = true;

    SjisString StartTag(const TTagTextSettings& s) const override
    {
        SjisString out = TTagModel::StartTag(s);
        if (WithText)
            out += ItemText;
        return out;
    }
    SjisString EndTag(const TTagTextSettings& s) const override
    {
        // With RetOPTION set, the break is added whether or not an end tag is written. Without an
        // end tag and without a break, the result is NothingEndTag() and not an empty string.
        const SjisString lineBreak(LumoOption.RetOPTION ? "\r\n" : "");
        if (s.EndOPTION || s.XHTML)
            return TTagModel::EndTag(s) + lineBreak;
        return lineBreak.empty() ? NothingEndTag() : lineBreak;
    }
};

} // namespace

TFormTagOption::TFormTagOption(QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TOptionModel>(), owner)
{
    setWindowTitle(QStringLiteral("選択項目の設定"));
    ReferenceCode = 44;
    QGridLayout* grid = AddGrid();
    auto* label = new QLabel(QStringLiteral("テキスト(&T)"));
    EditText = newEdit("EditText");
    label->setBuddy(EditText);
    AddGridRow(grid, label, { EditText });
    CheckValue = NewCheck("CheckValue", QStringLiteral("送信内容(&V)"), true);
    EditValue = newEdit("EditValue");
    AddGridRow(grid, CheckValue, { EditValue });
    BindText("VALUE", CheckValue, EditValue);
    CheckSelected = NewCheck("CheckSelected", QStringLiteral("はじめから選択済み(&C)"));
    AddGridRow(grid, CheckSelected, {});
    BindFlag("SELECTED", CheckSelected);
    // The item's text lies outside the start tag, so it is locked while an existing tag is edited.
    LockOnReEdit({ label, EditText });
}

bool TFormTagOption::GetTagString(int kind, SjisString& text)
{
    // The cast relies on the constructor having passed a TOptionModel to the base class. Both
    // members are set before the base call so that the tag is built from the current text.
    auto& model = static_cast<TOptionModel&>(Model());
    model.WithText = !ReEdit;
    model.ItemText = cp932::fromUnicode(EditText->text());
    return TFormModelTagDialog::GetTagString(kind, text);
}
