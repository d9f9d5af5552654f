/*
 * Edits a form tag through fields bound to its attributes, with two rows of buttons as shortcuts
 * for the action and the target. The text fields decide the state: a button changes the text of
 * its field, and EnableRefresh works out from the text which button of each row is pressed. The
 * same path serves typed text and a dropped file. GetTagString adds line breaks around the tag
 * text that the base class builds.
 */
#include "tagdialogs/forms/formdialogs.h"

#include "foundation/tags/tagtext.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/filepickerfield.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace {

const SjisString kCrLf("\r\n");

// The sample address "&MAIL" writes after "mailto:".
const QString kSampleMail = QStringLiteral("name@example.jp");

// The four target names of the buttons, in button order.
const char* const kTargets[] = { "_blank", "_self", "_parent", "_top" };

// A QButtonGroup is exclusive by default, so checking one button of a row releases the others. It
// does not take ownership of the button.
QToolButton* newToolButton(const char* objectName, const QString& caption, QButtonGroup* group)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    group->addButton(button);
    return button;
}

} // namespace

TFormTagForm::TFormTagForm(QWidget* owner)
    : TFormModelTagDialog("FORM", true, owner)
{
    setWindowTitle(QStringLiteral("フォームの設定"));
    ReferenceCode = 40;
    setAcceptDrops(true);
    QGridLayout* grid = AddGrid();

    CheckAction = NewCheck("CheckAction", QStringLiteral("アクション先(&A)"), true);
    EditAction = new TFilePickerField(4);
    EditAction->setObjectName(QStringLiteral("EditAction"));
    EditAction->FilterIndex = 5; // the CGI scripts
    AddGridRow(grid, CheckAction, { EditAction });
    m_actionButtons = new QButtonGroup(this);
    ButtonActionSame = newToolButton("ButtonActionSame", QStringLiteral("同一文書(&E)"), m_actionButtons);
    ButtonActionOther = newToolButton("ButtonActionOther", QStringLiteral("他文書(&C)"), m_actionButtons);
    ButtonActionHttp = newToolButton("ButtonActionHttp", QStringLiteral("&HTTP"), m_actionButtons);
    ButtonActionMail = newToolButton("ButtonActionMail", QStringLiteral("&MAIL"), m_actionButtons);
    AddGridRow(grid, nullptr, { ButtonActionSame, ButtonActionOther, ButtonActionHttp, ButtonActionMail });
    // The four buttons only change EditAction, so they join the controls of its binding.
    TBinding& action = BindFilePicker("ACTION", CheckAction, EditAction);
    for (QWidget* w : std::initializer_list<QWidget*> { ButtonActionSame, ButtonActionOther, ButtonActionHttp,
             ButtonActionMail })
        action.controls.push_back(w);

    CheckMethod = NewCheck("CheckMethod", QStringLiteral("メソッド(&M)"));
    ComboMethod = NewEditCombo("ComboMethod", { QStringLiteral("POST"), QStringLiteral("GET") });
    ComboMethod->setEditText(QStringLiteral("POST"));
    AddGridRow(grid, CheckMethod, { ComboMethod });
    BindCombo("METHOD", CheckMethod, ComboMethod, TAttrField::Keyword);

    CheckEncode = NewCheck("CheckEncode", QStringLiteral("エンコード(&D)"));
    ComboEncode = NewEditCombo("ComboEncode",
        { QStringLiteral("multipart/form-data"), QStringLiteral("application/x-www-form-urlencoded") });
    ComboEncode->setEditText(QStringLiteral("multipart/form-data"));
    AddGridRow(grid, CheckEncode, { ComboEncode });
    BindCombo("ENCTYPE", CheckEncode, ComboEncode);

    CheckName = NewCheck("CheckName", QStringLiteral("識別名(&N)"));
    EditName = new QLineEdit;
    EditName->setObjectName(QStringLiteral("EditName"));
    AddGridRow(grid, CheckName, { EditName });
    BindText("NAME", CheckName, EditName);

    CheckTarget = NewCheck("CheckTarget", QStringLiteral("ターゲット(&T)"));
    EditTarget = new QLineEdit;
    EditTarget->setObjectName(QStringLiteral("EditTarget"));
    AddGridRow(grid, CheckTarget, { EditTarget });
    m_targetButtons = new QButtonGroup(this);
    ButtonTargetBlank = newToolButton("ButtonTargetBlank", QStringLiteral("新規ウインドウ(&B)"), m_targetButtons);
    ButtonTargetSelf = newToolButton("ButtonTargetSelf", QStringLiteral("同フレーム(&S)"), m_targetButtons);
    ButtonTargetParent = newToolButton("ButtonTargetParent", QStringLiteral("親フレーム(&P)"), m_targetButtons);
    ButtonTargetTop = newToolButton("ButtonTargetTop", QStringLiteral("フレーム解除(&X)"), m_targetButtons);
    ButtonTargetOther = newToolButton("ButtonTargetOther", QStringLiteral("特定のフレーム(&R)"), m_targetButtons);
    AddGridRow(grid, nullptr,
        { ButtonTargetBlank, ButtonTargetSelf, ButtonTargetParent, ButtonTargetTop, ButtonTargetOther });
    TBinding& target = BindText("TARGET", CheckTarget, EditTarget);
    for (QWidget* w : std::initializer_list<QWidget*> { ButtonTargetBlank, ButtonTargetSelf, ButtonTargetParent,
             ButtonTargetTop, ButtonTargetOther })
        target.controls.push_back(w);
    EditAction->setMinimumWidth(320);

    // An empty action stands for the same document. The refresh is called even if the text does
    // not change, since the click alone has already altered which button is pressed.
    connect(ButtonActionSame, &QToolButton::clicked, this, [this] {
        EditAction->SetText(QString());
        EnableRefresh();
    });
    // If the field is left empty, the refresh moves the pressed state back to ButtonActionSame.
    connect(ButtonActionOther, &QToolButton::clicked, this, [this] {
        EditAction->ButtonClick();
        EnableRefresh();
    });
    connect(ButtonActionHttp, &QToolButton::clicked, this, [this] {
        EditAction->SetText(QStringLiteral("http://www."));
        EditAction->Edit->lineEdit()->setSelection(7, 4);
        EnableRefresh();
    });
    connect(ButtonActionMail, &QToolButton::clicked, this, [this] {
        EditAction->SetText(QStringLiteral("mailto:") + kSampleMail);
        // "mailto:" is 7 characters long too; the whole sample address after it is selected.
        EditAction->Edit->lineEdit()->setSelection(7, int(kSampleMail.size()));
        EnableRefresh();
    });
    // Connected once all buttons exist, because EnableRefresh uses both rows.
    connect(EditAction->Edit, &QComboBox::editTextChanged, this, [this] { EnableRefresh(); });
    const QList<QToolButton*> targets { ButtonTargetBlank, ButtonTargetSelf, ButtonTargetParent, ButtonTargetTop };
    // targets and kTargets share their order, so i finds both the button and its name. It is
    // captured by value because the loop has ended when the click comes.
    for (int i = 0; i < targets.size(); ++i)
        connect(targets[i], &QToolButton::clicked, this, [this, i] {
            EditTarget->setText(QString::fromLatin1(kTargets[i]));
            EditTarget->setFocus();
            EditTarget->selectAll();
        });
    // Only the four fixed names are cleared; another frame name stays and is selected for editing.
    // Clearing fires textChanged, and the refresh then keeps ButtonTargetOther pressed.
    connect(ButtonTargetOther, &QToolButton::clicked, this, [this] {
        for (const char* name : kTargets)
            if (EditTarget->text() == QString::fromLatin1(name))
                EditTarget->clear();
        EditTarget->setFocus();
        EditTarget->selectAll();
    });
    connect(EditTarget, &QLineEdit::textChanged, this, [this] { EnableRefresh(); });
}

void TFormTagForm::EnableRefresh()
{
    TFormModelTagDialog::EnableRefresh();
    const QString action = EditAction->Text();
    QToolButton* pressed = ButtonActionOther;
    if (action.isEmpty())
        pressed = ButtonActionSame;
    else if (action.startsWith(QStringLiteral("http://")))
        pressed = ButtonActionHttp;
    else if (action.startsWith(QStringLiteral("mailto:")))
        pressed = ButtonActionMail;
    // setChecked does not emit clicked, so the handlers that rewrite the fields are not run from
    // here.
    pressed->setChecked(true);
    const QList<QToolButton*> targets { ButtonTargetBlank, ButtonTargetSelf, ButtonTargetParent, ButtonTargetTop };
    // An empty target or a name outside kTargets, such as "menu", leaves ButtonTargetOther
    // pressed. The comparison is exact: "_blank" matches, "_BLANK" does not.
    QToolButton* target = ButtonTargetOther;
    for (int i = 0; i < targets.size(); ++i)
        if (EditTarget->text() == QString::fromLatin1(kTargets[i]))
            target = targets[i];
    target->setChecked(true);
}

bool TFormTagForm::GetTagString(int kind, SjisString& text)
{
    TFormModelTagDialog::GetTagString(kind, text);
    // For kind 0 a new tag is followed by a CRLF, while a re-edited one is returned as it is, so
    // no extra line break enters the document. Other kinds get a CRLF on both sides, on re-edit
    // too.
    if (kind == 0) {
        if (!ReEdit)
            text += kCrLf;
    } else {
        text = kCrLf + text + kCrLf;
    }
    return true;
}

// MakeLinkPath gives the link text in CP932, which is converted back to Unicode for the field.
void TFormTagForm::DropFile(const QString& fileName)
{
    EditAction->SetText(cp932::toUnicode(MakeLinkPath(fileName)));
    EnableRefresh();
}

void TFormTagForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// dragEnterEvent accepts a drag with URLs of any kind, so the check is made here. Only the first
// URL counts: if it is not a local file, nothing changes, even when a local file follows it.
void TFormTagForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    DropFile(urls.front().toLocalFile());
    event->acceptProposedAction();
}
