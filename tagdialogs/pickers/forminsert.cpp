/*
 * Builds two small dialogs that put a colour code or a font name into the active document, by
 * default between double quotes. Each constructor assembles its widgets through shared helpers,
 * and the first showEvent brings the input field up to date. OK takes InsertText and passes it
 * through insertAndAccept to insertAtCaret, so the dialog closes only after an insertion.
 * RegisterPickerDialogs ties both classes to the names under which the dialog factory creates
 * them.
 */
#include "tagdialogs/pickers/forminsert.h"

#include "foundation/mainform.h"
#include "foundation/tags/taginsert.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/tagdialogregistry.h"
#include "tagdialogs/pickers/fontnamefield.h"
#include "tagdialogs/pickers/framecolor.h"
#include "tagdialogs/pickers/pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An explicit owner wins; otherwise the main form's window becomes the parent. With neither, the
// result is null and the dialog is a top-level window without a parent.
QWidget* ownerOrMain(QWidget* owner)
{
    if (owner)
        return owner;
    return MainForm() ? MainForm()->Window() : nullptr;
}

// The caption of the quote box: prefix + "「" + "\" \"" + "」で囲む(&Q)".
QString quoteCaption(const QString& what)
{
    return what + QStringLiteral("を「\" \"」で囲む(&Q)");
}

// Inserts text at the caret of the active document: not remembered, no line
// break, with the current line's indentation. Text the document code cannot
// hold is refused (beep and message) and false is answered.
bool insertAtCaret(QWidget* dialog, const QString& text)
{
    // Checked before the conversion to CP932, so refused text leaves the document untouched.
    if (RefuseUnencodable(dialog, text))
        return false;
    InsertSingleTag(cp932::fromUnicode(text), false, false, -1);
    return true;
}

// The picker dialogs' common ends: the quote box (checked) under the group's
// fields, the group and the OK/Cancel row under the dialog's layout, and OK
// that inserts and closes only where the text could be inserted.
QCheckBox* addQuoteCheck(QVBoxLayout* group, const QString& what)
{
    // Created without a parent: adding it to the group's layout hands ownership to the group box.
    auto* check = new QCheckBox(quoteCaption(what));
    check->setObjectName(QStringLiteral("CheckQuote"));
    check->setChecked(true);
    group->addWidget(check);
    return check;
}

// Fills the caller's ok and cancel pointers, so a constructor can connect its OK button only after
// this call. Only Cancel is wired here, because OK runs each dialog's own ButtonOKClick.
void addGroupAndButtons(QDialog* dialog, QVBoxLayout* root, QGroupBox* group, QPushButton*& ok, QPushButton*& cancel)
{
    root->addWidget(group);
    AddOkCancelRow(root, ok, cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void insertAndAccept(QDialog* dialog, const QString& text)
{
    // On refusal the dialog stays open with its text, ready to be corrected.
    if (insertAtCaret(dialog, text))
        dialog->accept();
}

// With quote set, Arial becomes "Arial" and an empty text becomes a bare pair of quotes; otherwise
// the text passes unchanged.
QString quoted(const QString& text, bool quote)
{
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

} // namespace

// ---- colour code -------------------------------------------------------------

TFormColorIns::TFormColorIns(QWidget* owner)
    : QDialog(ownerOrMain(owner))
{
    setObjectName(QStringLiteral("FormColorIns"));
    setWindowTitle(QStringLiteral("HTML カラーコードの挿入"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("カラーの指定"));
    auto* v = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("カラーコード(&C)"));
    FrameColor = new TFrameColor;
    FrameColor->setObjectName(QStringLiteral("FrameColor"));
    // The buddy is the combo inside the frame, so Alt+C lands in the editable text.
    label->setBuddy(FrameColor->ColorName);
    row->addWidget(label);
    row->addWidget(FrameColor, 1);
    v->addLayout(row);
    CheckQuote = addQuoteCheck(v, QStringLiteral("カラーコード"));
    addGroupAndButtons(this, root, group, ButtonOK, ButtonCancel);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    // Measured once all the widgets are in the layout. expandedTo takes the larger value per
    // dimension: a hint of 280 x 150 would give 340 x 150.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

// Only the first showing rewrites the text from the pane, so a later showing keeps what was typed.
// The focus returns to the colour text every time.
void TFormColorIns::showEvent(QShowEvent* event)
{
    if (!m_shown)
        FrameColor->ColorPanelChange(); // the text matches the pane
    m_shown = true;
    FrameColor->ColorName->setFocus();
    QDialog::showEvent(event);
}

// Takes the text as typed, not the pane's colour: "red" is inserted as a name and not as a hex
// code.
QString TFormColorIns::InsertText() const
{
    return quoted(FrameColor->Text(), CheckQuote->isChecked());
}

void TFormColorIns::ButtonOKClick()
{
    insertAndAccept(this, InsertText());
}

// ---- font name -------------------------------------------------------------

TFormFontIns::TFormFontIns(QWidget* owner)
    : QDialog(ownerOrMain(owner))
{
    setObjectName(QStringLiteral("FormFontIns"));
    setWindowTitle(QStringLiteral("フォント名の挿入"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("フォントの指定"));
    auto* v = new QVBoxLayout(group);
    auto* label = new QLabel(QStringLiteral("フォント名(&F)"));
    FontNameField = new TFontNameField;
    ComboFontName = FontNameField->ComboFontName;
    SpeedButtonFontNameRef = FontNameField->SpeedButtonFontNameRef;
    label->setBuddy(ComboFontName);
    v->addWidget(label);
    v->addWidget(FontNameField);
    CheckQuote = addQuoteCheck(v, QStringLiteral("フォント名"));
    addGroupAndButtons(this, root, group, ButtonOK, ButtonCancel);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
}

// The font items are loaded and the focus is set at the first showing only; showing the same
// dialog again keeps its list and text.
void TFormFontIns::showEvent(QShowEvent* event)
{
    if (!m_shown)
        FormShow();
    m_shown = true;
    QDialog::showEvent(event);
}

void TFormFontIns::FormShow()
{
    FontNameField->LoadItems();
    ComboFontName->setFocus();
}

QString TFormFontIns::InsertText() const
{
    return quoted(ComboFontName->currentText(), CheckQuote->isChecked());
}

void TFormFontIns::ButtonOKClick()
{
    insertAndAccept(this, InsertText());
}

// ---- factory ---------------------------------------------------------------

void RegisterPickerDialogs()
{
    // The string is the lookup key and must match what callers ask for. A null owner is allowed,
    // since the constructor falls back to the main window.
    RegisterTagDialog("TFormColorIns", [](QWidget* owner) { return std::make_unique<TFormColorIns>(owner); });
    RegisterTagDialog("TFormFontIns", [](QWidget* owner) { return std::make_unique<TFormFontIns>(owner); });
}
