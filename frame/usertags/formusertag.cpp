/*
 * Edits one user tag: name, text and shortcut key. SetValues fills the fields and Name, Text and
 * Key read them back, with the strings converted between the editor's Unicode and CP932. OK
 * accepts only when both fields are filled, their text can be encoded and settleKeyClashes agrees;
 * otherwise the dialog stays open. Settling a clash can change the command table or another tag's
 * line at once, before the dialog is accepted, so that check comes last.
 */
#include "frame/usertags/formusertag.h"

#include "foundation/controls/hotkey.h"
#include "foundation/controls/zminmax.h"
#include "foundation/messages.h"
#include "foundation/tags/usertagcodec.h"
#include "frame/chrome/statusbar.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/usertags/specialkeymenu.h"
#include "frame/usertags/usertags.h"
#include "platform/text/cp932codec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lower limits handed to ZMinMax; the opening size of 440 by 300 lies above both.
constexpr int kMinClientWidth = 406;
constexpr int kMinClientHeight = 231;

} // namespace

// The editing argument is the index in UserTagLines of the tag being edited, which the clash check
// passes over. A value that matches no index leaves all lines to be checked.
TFormUserTag::TFormUserTag(QWidget* owner, TFormVandrelMain& form, int editing)
    : QDialog(owner), m_form(form), m_editing(editing)
{
    setObjectName(QStringLiteral("FormUserTag"));
    setWindowTitle(QStringLiteral("ユーザータグのプロパティ"));
    auto* layout = new QVBoxLayout(this);

    auto* nameLabel = new QLabel(QStringLiteral("登録名(&N)"), this);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    nameLabel->setBuddy(EditName);
    layout->addWidget(nameLabel);
    layout->addWidget(EditName);

    auto* valueLabel = new QLabel(QStringLiteral("内容(&V)"), this);
    EditValue = new QPlainTextEdit(this);
    EditValue->setObjectName(QStringLiteral("EditValue"));
    EditValue->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab types a tab character into the text instead of moving the focus.
    EditValue->setTabChangesFocus(false);
    EditValue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditValue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    valueLabel->setBuddy(EditValue);
    layout->addWidget(valueLabel);
    layout->addWidget(EditValue, 1);

    LabelHint = new QLabel(QStringLiteral("[ヒント] 「｜」があれば、挿入後その位置にキャレットが移動します.\r\n"
                                          "(例): <USERTAG>｜</USERTAG>"),
                           this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelHint->setTextFormat(Qt::PlainText);
    layout->addWidget(LabelHint);
    LabelCaret = new QLabel(QStringLiteral("「｜」を入力するには、ここをクリックしてください."), this);
    LabelCaret->setObjectName(QStringLiteral("LabelCaret"));
    LabelCaret->setTextFormat(Qt::PlainText);
    LabelCaret->setCursor(Qt::PointingHandCursor);
    QPalette link = LabelCaret->palette();
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    LabelCaret->setPalette(link);
    // A QLabel has no clicked signal, so the click is picked up in eventFilter.
    LabelCaret->installEventFilter(this);
    layout->addWidget(LabelCaret);

    auto* keyRow = new QHBoxLayout;
    auto* keyLabel = new QLabel(QStringLiteral("短縮キー(&K)"), this);
    HotKey = new THotKey(this);
    HotKey->setObjectName(QStringLiteral("HotKey"));
    keyLabel->setBuddy(HotKey);
    ButtonSpecial = new QToolButton(this);
    ButtonSpecial->setObjectName(QStringLiteral("ButtonSpecial"));
    ButtonSpecial->setText(QStringLiteral("特殊(&S)"));
    ButtonSpecial->setPopupMode(QToolButton::InstantPopup);
    // A key picked from the menu goes into the same field as a typed one, so OK checks both alike.
    ButtonSpecial->setMenu(CreateSpecialKeyMenu(ButtonSpecial, [this](const QString& keyText) {
        HotKey->SetHotKey(TextToShortcut(keyText));
    }));
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(HotKey, 1);
    keyRow->addWidget(ButtonSpecial);
    layout->addLayout(keyRow);

    auto* buttons = new QHBoxLayout;
    ButtonList = new QPushButton(QStringLiteral("キー一覧(&L)"), this);
    ButtonList->setObjectName(QStringLiteral("ButtonList"));
    // Without autoDefault the button does not become the default when it gets the focus, so Enter
    // stays with OK.
    ButtonList->setAutoDefault(false);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    buttons->addWidget(ButtonList);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    connect(EditName, &QLineEdit::textChanged, this, &TFormUserTag::EnabledRefresh);
    connect(EditValue, &QPlainTextEdit::textChanged, this, &TFormUserTag::EnabledRefresh);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormUserTag::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonList, &QPushButton::clicked, this, &TFormUserTag::ButtonListClick);

    resize(440, 300);
    ZMinMax = new TZMinMax(this);
    ZMinMax->setObjectName(QStringLiteral("ZMinMax1"));
    ZMinMax->SetMaxSizeMode(msmScreenAll);
    ZMinMax->SetMinSizeX(kMinClientWidth);
    ZMinMax->SetMinSizeY(kMinClientHeight);
    EnabledRefresh();
}

TFormUserTag::~TFormUserTag() = default;

void TFormUserTag::SetValues(const SjisString& name, const SjisString& text, const QKeySequence& key)
{
    EditName->setText(cp932::toUnicode(name));
    EditValue->setPlainText(cp932::toUnicode(text));
    HotKey->SetHotKey(key);
    EnabledRefresh();
}

SjisString TFormUserTag::Name() const
{
    return cp932::fromUnicode(EditName->text());
}

SjisString TFormUserTag::Text() const
{
    // The editor's lines end with CRLF.
    QString text = EditValue->toPlainText();
    // toPlainText separates lines with a bare LF: "a" and "b" on two lines are three characters
    // there and four once the CR is added.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return cp932::fromUnicode(text);
}

QKeySequence TFormUserTag::Key() const
{
    return HotKey->HotKey();
}

void TFormUserTag::EnabledRefresh()
{
    // Only emptiness counts; a single space is enough to enable OK.
    ButtonOK->setEnabled(!EditName->text().isEmpty() && !EditValue->toPlainText().isEmpty());
}

void TFormUserTag::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    EnabledRefresh();
    EditName->setFocus();
}

bool TFormUserTag::eventFilter(QObject* watched, QEvent* e)
{
    // Acts when the left button is released and consumes that event; everything else goes on to
    // QDialog.
    if (watched == LabelCaret && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        LabelCaretClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFormUserTag::LabelCaretClick()
{
    // Goes in at the caret and replaces a selection, if there is one. The focus then returns to
    // the editor so that typing can continue there.
    EditValue->insertPlainText(QStringLiteral("|"));
    EditValue->setFocus();
}

void TFormUserTag::ButtonListClick()
{
    // The list shows the stored keys, so a key just entered in HotKey does not appear under this
    // tag yet.
    TFormShortcutView::ShowModal(this, m_form);
}

void TFormUserTag::ButtonOKClick()
{
    if (!ButtonOK->isEnabled())
        return;
    // Text the documents cannot hold is not taken in part.
    for (const QString& t : { EditName->text(), EditValue->toPlainText() }) {
        if (!cp932::canEncode(t)) {
            MessageBeep(MB_ICONWARNING);
            MessageDlg(RefusedInputMessage(t), mtWarning, mbOK, this);
            return;
        }
    }
    // A tag without a key cannot clash and is accepted directly.
    if (!Key().isEmpty() && !settleKeyClashes())
        return;
    accept();
}

// Looks for another holder of the key in the command table, then among the fixed keys, then in the
// other tags. True lets OK go on, false keeps the dialog open with its fields as they are.
bool TFormUserTag::settleKeyClashes()
{
    const QKeySequence key = Key();
    const QString keyText = ShortcutToText(key);
    TCommandCatalogue* catalogue = TCommandCatalogue::Of(&m_form);
    const commands::StoredShortcut stored = commands::StoredFromKey(key);
    // In the table 0 stands for no key, so a key whose stored form is 0 must not be searched for:
    // it would match the empty slots.
    if (catalogue && stored != 0) {
        for (int id = 0; id < commands::kCommandSlots; ++id) {
            // A slot whose id has no action is passed over even if it holds the key, since there
            // is no command to name in the question.
            if (catalogue->ShortcutTable[std::size_t(id)] != stored || !catalogue->GetActionById(id))
                continue;
            const QString hint = CommandShortHint(m_form, id);
            MessageBeep(MB_ICONWARNING);
            const int answer = MessageDlg(QStringLiteral("このタグに割り当てられるキー %1 は\r\n\r\n"
                                                         "コマンド '%2' にも使われています。\r\n\r\n"
                                                         "コマンド '%2' のキーを解除し、このタグに割り当てますか??")
                                              .arg(keyText, hint),
                                          mtConfirmation, mbYes | mbNo | mbCancel | mbIgnore, this);
            switch (answer) {
            case mrYes:
                // Taken from the command; the commands get their keys when
                // the list editor closes.
                catalogue->SetShortcut(id, 0);
                return true;
            // No gives up the key for this tag: the field is cleared and OK goes on, so the tag is
            // accepted without a shortcut.
            case mrNo:
                HotKey->SetHotKey(QKeySequence());
                return true;
            // Ignore leaves the key with both the command and this tag. The question about another
            // tag further down does not offer it.
            case mrIgnore:
                return true;
            default:
                return false;
            }
        }
    }
    // A fixed key cannot be taken from its command, so there is no question here, only the
    // refusal, and the user has to choose another key.
    if (RefuseFixedKey(m_form, key, this))
        return false;
    QList<SjisString>& lines = UserTagLines(m_form);
    for (int i = 0; i < lines.size(); ++i) {
        // The tag's own line still holds its old key. Without this skip, reopening a tag and
        // keeping its key would report a clash with itself.
        if (i == m_editing)
            continue;
        const TUserTagHead head = DecodeUserTagHead(lines[i]);
        // Compared as key sequences rather than as text, so two spellings that parse to the same
        // key still clash.
        if (head.ShortcutText.isEmpty() || TextToShortcut(head.ShortcutText) != key)
            continue;
        const QString name = cp932::toUnicode(head.Name);
        MessageBeep(MB_ICONWARNING);
        const int answer = MessageDlg(QStringLiteral("このタグに割り当てられるキー %1 は\r\n\r\n"
                                                     "'%2' にも使われています。\r\n\r\n"
                                                     "'%2' のキーを解除し、このタグに割り当てますか??")
                                          .arg(keyText, name),
                                      mtConfirmation, mbYesNoCancel, this);
        switch (answer) {
        case mrYes:
            // lines is a reference to the main window's list, so the other tag loses its key right
            // here and not when the dialog's values are read.
            lines[i] = RemoveUserTagShortcut(lines[i]);
            return true;
        case mrNo:
            HotKey->SetHotKey(QKeySequence());
            return true;
        default:
            return false;
        }
    }
    return true;
}
