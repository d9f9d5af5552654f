// The input dialog: the kind list and its pages, the common group, the text of
// each kind and re-editing.

#include "tagdialogs/forms/inputdialog.h"

#include "foundation/controls/dialedit.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/editor/editor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/lendcommon.h"
#include "tagdialogs/forms/formdialogs.h"
#include "tagdialogs/forms/inputmodel.h"
#include "tagdialogs/links/linkdialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const SjisString kCrLf("\r\n");

struct KindRow {
    const char* caption;
    int image; // in the main window's image list
};

// A row's index is its Kind value: the constructor adds the rows in this order and InputKind()
// returns the list index, so rows and enum must be reordered together.
const KindRow kKinds[TFormTagInput::kKindCount] = {
    { "送信用ボタン", 141 },
    { "装飾ボタン", 166 },
    { "イメージボタン", 142 },
    { "テキストボックス", 143 },
    { "テキストエリア", 144 },
    { "ファイル送信 フィールド", 145 },
    { "チェックボックス", 146 },
    { "項目選択ボックス", 147 },
    { "隠しフィールド", 148 },
};

// Holds the icon source for all input dialogs; it is empty until SetInputKindIcons() is called,
// and the constructor then adds the kinds with blank icons.
std::function<QIcon(int)>& kindIcons()
{
    static std::function<QIcon(int)> icons;
    return icons;
}

// The cast is unchecked and holds because the TFormTagInput constructor hands a TInputModel to the
// base class.
TInputModel& inputModel(TFormModelTagDialog& d) { return static_cast<TInputModel&>(d.Model()); }

// The memo's text as document lines (CR LF between them).
SjisString memoText(const QPlainTextEdit* memo)
{
    // toPlainText() separates lines with a bare LF, so "a\nb" becomes "a\r\nb" before the
    // conversion to the document's code page.
    QString text = memo->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return cp932::fromUnicode(text);
}

} // namespace

TFormTagInput::TFormTagInput(QWidget* owner)
    : TFormModelTagDialog(std::make_unique<TInputModel>(), owner)
{
    setWindowTitle(QStringLiteral("入力部品の設定"));
    ReferenceCode = 41;
    auto* typeLabel = new QLabel(QStringLiteral("タイプ(&T)"));
    ComboType = new QComboBox;
    ComboType->setObjectName(QStringLiteral("ComboType"));
    for (const KindRow& k : kKinds)
        ComboType->addItem(kindIcons() ? kindIcons()(k.image) : QIcon(), QString::fromUtf8(k.caption));
    typeLabel->setBuddy(ComboType);
    ClientLayout()->addWidget(RowOf({ typeLabel, ComboType }));
    LockOnReEdit({ ComboType });

    Notebook = new QStackedWidget;
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // The pages are stacked in the order they are built, and the stack is later indexed by kind,
    // so the builders have to add them in Kind order.
    buildButtonPages();
    buildImagePages();
    buildTextPages();
    buildChoicePages();
    ClientLayout()->addWidget(Notebook, 1);
    buildCommonGroup();
    buildReferenceMenu();

    // Connected only after all pages and the common group exist, because EnableRefresh() reaches
    // into controls of several pages whatever the kind.
    connect(ComboType, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (kind < 0)
            return;
        // The model must change first: EnableRefresh() compares the list with model.Kind and would
        // otherwise switch the list back to the old kind.
        inputModel(*this).SetKind(kind);
        Notebook->setCurrentIndex(kind);
        EnableRefresh();
    });
    SetInputKind(KindButton);
    // The list already stands at index 0 since its first item was added, so SetInputKind() emits
    // no change signal here and the model has to be told directly.
    inputModel(*this).SetKind(KindButton);
}

void SetInputKindIcons(std::function<QIcon(int image)> icons)
{
    kindIcons() = std::move(icons);
}

QTabWidget* TFormTagInput::addPage(int kind, const QString& caption)
{
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("Page%1").arg(kind));
    auto* page = new QWidget;
    tabs->addTab(page, caption);
    Pages[kind] = tabs;
    Notebook->addWidget(tabs);
    return tabs;
}

void TFormTagInput::buildCommonGroup()
{
    auto* group = new QGroupBox(QStringLiteral("共通の設定"));
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    CheckName = NewCheck("CheckName", QStringLiteral("識別名(&N)"), true);
    EditName = new QLineEdit;
    EditName->setObjectName(QStringLiteral("EditName"));
    AddGridRow(grid, CheckName, { EditName });
    CheckAccessKey = NewCheck("CheckAccessKey", QStringLiteral("アクセス キー(&K)"));
    ComboAccessKey = NewAccessKeyCombo("ComboAccessKey");
    CheckTabindex = NewCheck("CheckTabindex", QStringLiteral("タブの順序(&B)"));
    EditTabindex = NewDial("EditTabindex", -1, 9999, 0);
    AddGridRow(grid, CheckAccessKey, { ComboAccessKey, CheckTabindex, EditTabindex });
    CheckDisabled = NewCheck("CheckDisabled", QStringLiteral("部品を無効化(&D)"));
    AddGridRow(grid, CheckDisabled, {});
    ClientLayout()->addWidget(group);
    // The common fields are bound under bare names, the ones TInputModel's constructor adds, so
    // their values are shared by all kinds; a page's own fields carry the kind as a prefix.
    BindText("NAME", CheckName, EditName);
    BindCombo("ACCESSKEY", CheckAccessKey, ComboAccessKey, TAttrField::Keyword);
    BindDial("TABINDEX", CheckTabindex, EditTabindex);
    BindFlag("DISABLED", CheckDisabled);
}

void TFormTagInput::buildReferenceMenu()
{
    // The reference is a drop-down: the item itself opens INPUT, the menu the
    // other form elements.
    auto* menu = new QMenu(this);
    const std::pair<const char*, int> entries[] = { { "<&INPUT> タグの解説", 41 }, { "<&BUTTON> タグの解説", 48 },
        { "<&TEXTAREA> タグの解説", 42 }, { "<&SELECT> タグの解説", 43 }, { "<&OPTION> タグの解説", 44 } };
    for (const auto& [caption, code] : entries) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setData(code);
        // The code is captured by value because the loop variable no longer exists when the action
        // is triggered.
        connect(a, &QAction::triggered, this, [code] { OpenTagReferenceByCode(code); });
    }
    ButtonRefference->setMenu(menu);
    if (auto* button = qobject_cast<QToolButton*>(ToolbarTagDialog->widgetForAction(ButtonRefference)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

int TFormTagInput::InputKind() const
{
    return ComboType->currentIndex();
}

// A changed index also runs the list's handler, which updates the model and refreshes; the page is
// set here as well for the case where the index stays the same and no signal comes.
void TFormTagInput::SetInputKind(int kind)
{
    ComboType->setCurrentIndex(kind);
    Notebook->setCurrentIndex(kind);
}

void TFormTagInput::FormShow()
{
    TFormModelTagDialog::FormShow();
    if (EditName->isEnabled())
        EditName->setFocus();
}

void TFormTagInput::EnableRefresh()
{
    // Re-editing chose the kind from the tag.
    TInputModel& model = inputModel(*this);
    // SetInputKind() re-enters this method through the list's handler; by then list and model
    // agree, so the nested call goes past this test and the recursion ends after one level.
    if (ComboType->currentIndex() != model.Kind)
        SetInputKind(model.Kind);
    CommonParam.TagName = model.Element;

    // The base refresh comes first so that the page rules below have the last word on the controls
    // they touch.
    TFormModelTagDialog::EnableRefresh();
    auto enable = [](QWidget* w, bool on) {
        w->setEnabled(on);
        ApplyEnabledColor(w, on);
    };
    // MULTIPLE needs SIZE; a re-edited SELECT that had it alone keeps it.
    const bool sizeOn = CheckSelectSize->isChecked();
    const bool keepMultiple = ReEdit && model.MultipleWithoutSize;
    // The box is cleared as well as disabled, so a new SELECT whose SIZE is switched off does not
    // keep a MULTIPLE the user can no longer reach.
    if (!sizeOn && !keepMultiple)
        CheckMultiple->setChecked(false);
    CheckMultiple->setEnabled(sizeOn || keepMultiple);
    const bool wrap = CheckWrap->isChecked();
    enable(PanelWrap, wrap);
    const bool noWrap = RadioWrapOff->isChecked();
    MemoText->setLineWrapMode(noWrap ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    MemoText->setHorizontalScrollBarPolicy(noWrap ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Text between the tags is entered only for a new element; when re-editing, these fields and
    // the second tab of the SELECT page are out of reach.
    if (ReEdit) {
        enable(MemoText, false);
        enable(EditExButtonText, false);
    }
    Pages[KindSelect]->setTabVisible(1, !ReEdit);
    // The viewer buttons need a loaded picture and the program's viewer.
    ButtonSrcViewer->setEnabled(HasPictureViewer() && !SrcFile.isEmpty());
    ButtonLowSrcViewer->setEnabled(HasPictureViewer() && !LowSrcFile.isEmpty());
}

// Every line gets a CR LF, the last one too, so the end tag that follows starts on its own line;
// two lines "a" and "b" give "a\r\nb\r\n".
SjisString TFormTagInput::optionListText() const
{
    SjisString out;
    for (int i = 0; i < EditorSelectValue->LineCount(); ++i)
        out += EditorSelectValue->GetLine(i) + kCrLf;
    return out;
}

// Kind 0 asks for the start tag, other values for the end tag. The content goes in front of the
// end tag: a new text area holding "a" gives the start tag plus CR LF, then "a", CR LF, the end
// tag and CR LF. With an empty memo neither part gets a line break.
bool TFormTagInput::GetTagString(int kind, SjisString& text)
{
    // The model answers the element's own start and end tag.
    TFormModelTagDialog::GetTagString(kind, text);
    const int inputKind = InputKind();
    if (kind == 0) {
        if (ReEdit)
            return true;
        if ((inputKind == KindTextArea && !MemoText->toPlainText().isEmpty()) || inputKind == KindSelect)
            text += kCrLf;
        return true;
    }
    switch (inputKind) {
    case KindExButton:
        text = cp932::fromUnicode(EditExButtonText->text()) + text;
        break;
    case KindTextArea:
        if (!MemoText->toPlainText().isEmpty())
            text = memoText(MemoText) + kCrLf + text + kCrLf;
        break;
    case KindSelect:
        text = optionListText() + text + kCrLf;
        break;
    default:
        break;
    }
    return true;
}

void TFormTagInput::ButtonCommonClick()
{
    // Each entry lends a check box with a getter and a setter, so a value edited in the
    // common-attributes dialog comes back to the control here. A tab index that is not a number
    // comes back as 0, the result of toInt().
    std::vector<TLentAttribute> lent {
        LentAccessKey(CheckAccessKey, [this] { return ComboAccessKey->currentText(); },
            [this](const QString& v) { ComboAccessKey->setEditText(v); }),
        LentTabIndex(CheckTabindex, [this] { return EditTabindex->text(); },
            [this](const QString& v) { EditTabindex->SetValue(v.toInt()); }),
    };
    // In XHTML the name field is lent as ID too, matching the idInXhtml mark that TInputModel sets
    // on NAME.
    if (CurrentTagTextSettings().XHTML)
        lent.push_back(LentId(CheckName, [this] { return EditName->text(); },
            [this](const QString& v) { EditName->setText(v); }));
    EditCommonLending(*this, lent);
}

// Memo and button text are checked before the base accepts the dialog, since GetTagString()
// converts them to the document's code page. A refusal leaves the dialog open with the focus on
// the offending field; re-editing skips the check.
void TFormTagInput::ButtonOKClick()
{
    const int kind = InputKind();
    if (!ReEdit && kind == KindTextArea && RefuseUnencodable(this, MemoText->toPlainText())) {
        MemoText->setFocus();
        return;
    }
    if (!ReEdit && kind == KindExButton && RefuseUnencodable(this, EditExButtonText->text())) {
        EditExButtonText->setFocus();
        return;
    }
    TFormModelTagDialog::ButtonOKClick();
}
