/*
 * Collects a selector and a block of declarations in a dialog and writes them into the document as
 * one CSS rule. StyleSheet holds the declarations; ListStyle only displays them, and the sheet
 * editor works on a text copy that is parsed back when it returns true. Class names, ID names and
 * pseudo names share ComboID, which is free text for the first two and a fixed list for the last.
 * With ReEdit set, the selector controls are disabled and only the text inside the braces is
 * replaced.
 */
#include "tagdialogs/css/formcssinsert.h"

#include "foundation/lumocnst.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagtext.h"
#include "foundation/utils.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogcontrols.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/base/stylesheeteditor.h"
#include "tagdialogs/base/tagdialogregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const SjisString kCRLF("\r\n");

// Splits text at its CRLFs and drops the empty piece left by a final one: "color: red;", CRLF,
// "margin: 0;", CRLF splits into three pieces and returns two. Empty text returns one empty
// string, so a list filled from it shows a blank row.
QStringList lines(const SjisString& text)
{
    QStringList out = cp932::toUnicode(text).split(QStringLiteral("\r\n"));
    if (out.size() > 1 && out.back().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

TFormCSSInsert::TFormCSSInsert(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCSSInsert"));
    setWindowTitle(QStringLiteral("セレクタの挿入"));
    auto* layout = new QVBoxLayout(this);

    auto* toolbar = new QHBoxLayout;
    ButtonRefference = NewReferenceButton();
    toolbar->addWidget(ButtonRefference);
    toolbar->addStretch(1);
    layout->addLayout(toolbar);

    auto* group = new QGroupBox(QStringLiteral("セレクタの設定"));
    auto* grid = new QGridLayout(group);
    RadioClass = NewRadio("RadioClass", QStringLiteral("クラス(&C)"), true);
    RadioID = NewRadio("RadioID", QStringLiteral("ID(&I)"));
    RadioHref = NewRadio("RadioHref", QStringLiteral("擬似要素(&G)"));
    grid->addWidget(new QLabel(QStringLiteral("セレクタの種類")), 0, 0);
    grid->addWidget(RowOf({ RadioClass, RadioID, RadioHref }), 0, 1);
    ComboTag = NewEditCombo("ComboTag");
    ComboTag->setMaxVisibleItems(16);
    for (const char* name : HTMLElementNames)
        ComboTag->addItem(cp932::toUnicode(ApplyTagCase(1, SjisString(name))));
    // Filling an empty combo box makes its first item current, so the text is cleared to start
    // without an element.
    ComboTag->setEditText(QString());
    ComboID = NewEditCombo("ComboID");
    ComboID->setMaxVisibleItems(16);
    auto* tagLabel = new QLabel(QStringLiteral("タグ(&T)"));
    tagLabel->setBuddy(ComboTag);
    auto* idLabel = new QLabel(QStringLiteral("クラス/ID(&N)"));
    idLabel->setBuddy(ComboID);
    grid->addWidget(tagLabel, 1, 0);
    grid->addWidget(ComboTag, 1, 1);
    grid->addWidget(idLabel, 2, 0);
    grid->addWidget(ComboID, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    auto* styleLabel = new QLabel(QStringLiteral("スタイルの内容(&V)"));
    ListStyle = new QListWidget;
    ListStyle->setObjectName(QStringLiteral("ListStyle"));
    ListStyle->addItem(QString());
    styleLabel->setBuddy(ListStyle);
    ButtonEdit = new QPushButton(QStringLiteral("内容を編集(&E)"));
    ButtonEdit->setObjectName(QStringLiteral("ButtonEdit"));
    // Push buttons in a QDialog are auto-default; without this, Enter could press this button
    // instead of OK.
    ButtonEdit->setAutoDefault(false);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(ListStyle, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(ButtonEdit);
    side->addStretch(1);
    styleRow->addLayout(side);
    layout->addWidget(styleLabel);
    layout->addLayout(styleRow, 1);

    auto* help = new QGroupBox(QStringLiteral("入力補助"));
    auto* helpLayout = new QHBoxLayout(help);
    CheckMultiLine = NewCheck("CheckMultiLine", QStringLiteral("複数行で入力する(&M)"), true);
    helpLayout->addWidget(CheckMultiLine);
    layout->addWidget(help);
    AddOkCancelRow(layout, ButtonOK, ButtonCancel);

    // setChecked does not emit clicked, so checking a button in code does not run these handlers.
    connect(RadioHref, &QRadioButton::clicked, this, &TFormCSSInsert::RadioHrefClick);
    connect(RadioClass, &QRadioButton::clicked, this, &TFormCSSInsert::RadioIDClick);
    connect(RadioID, &QRadioButton::clicked, this, &TFormCSSInsert::RadioIDClick);
    connect(ComboTag, &QComboBox::currentTextChanged, this, &TFormCSSInsert::fillDocumentNames);
    connect(ButtonEdit, &QPushButton::clicked, this, &TFormCSSInsert::ButtonEditClick);
    connect(ButtonRefference, &QToolButton::clicked, this, [] { OpenTagReference(QStringLiteral("STYLE")); });
    // On a refusal the dialog stays open and nothing is written. The check covers the two texts
    // that Selector converts to CP932.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (RefuseUnencodable(this, ComboTag->currentText() + ComboID->currentText()))
            return;
        ButtonOKClick();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The document's style sheets are read once, not at every key.
    m_selectors = MainForm() ? MainForm()->GetDocumentSelectors() : SjisString();
    fillDocumentNames();
    resize(sizeHint().expandedTo(QSize(465, 293)));
}

// The class or ID names the document's own style sheets give for the element
// are offered while the name is typed freely.
void TFormCSSInsert::fillDocumentNames()
{
    // A ComboID that is not editable holds the pseudo names, which must survive a change of the
    // element.
    if (!ComboID->isEditable() || ReEdit)
        return;
    // clear() also empties the edit field, and adding items puts the first one into it, so the
    // typed text is kept here and put back last.
    const QString text = ComboID->currentText();
    ComboID->clear();
    if (!m_selectors.empty()) {
        const SjisString element = SjisUpperCase(cp932::fromUnicode(ComboTag->currentText()));
        ComboID->addItems(lines(ListSelectorNames(element, m_selectors, RadioID->isChecked() ? 1 : 0)));
    }
    ComboID->setEditText(text);
}

void TFormCSSInsert::RadioHrefClick()
{
    // While ComboID is still editable, this text change runs fillDocumentNames, so the list is
    // cleared only afterwards.
    ComboTag->setEditText(cp932::toUnicode(ApplyTagCase(1, SjisString("A"))));
    ComboID->clear();
    ComboID->addItems({ QStringLiteral("link"), QStringLiteral("visited"), QStringLiteral("active"),
        QStringLiteral("hover"), QStringLiteral("focus"), QStringLiteral("after"), QStringLiteral("before"),
        QStringLiteral("first-line"), QStringLiteral("first-letter") });
    ComboID->setEditable(false);
    ComboID->setCurrentIndex(0);
}

// Serves both the class and the ID button. Coming from the pseudo names, it drops them and their
// text; between class and ID the typed name stays, since fillDocumentNames restores it.
void TFormCSSInsert::RadioIDClick()
{
    if (!ComboID->isEditable()) {
        ComboID->clear();
        ComboID->setEditable(true);
        ComboID->setEditText(QString());
    }
    fillDocumentNames();
}

void TFormCSSInsert::showDeclarations()
{
    ListStyle->clear();
    ListStyle->addItems(lines(StyleSheet.GetText(SjisString(), kCRLF)));
}

void TFormCSSInsert::ButtonEditClick()
{
    // The editor gets the declarations on one line, as in "color: red;margin: 0;".
    SjisString text = StyleSheet.GetText(SjisString(), SjisString());
    if (EditStyleSheet(text, SjisString(), kCRLF, this))
        StyleSheet.SetText(TrimCSS(text));
    showDeclarations();
}

// Joins element and name: "div" with "note" gives "div.note" or "div#note", and with the pseudo
// name "hover" it gives "div:hover". No name leaves the bare element, no element leaves ".note",
// and with both empty the result is empty. Only an ID goes through ApplyTagCase; a class name is
// kept as typed.
SjisString TFormCSSInsert::Selector() const
{
    SjisString selector = cp932::fromUnicode(ComboTag->currentText());
    const SjisString name = cp932::fromUnicode(ComboID->currentText());
    if (name.empty())
        return selector;
    if (RadioClass->isChecked())
        selector.append('.').append(name);
    else if (RadioID->isChecked())
        selector.append('#').append(ApplyTagCase(2, name));
    else
        selector.append(':').append(name);
    return selector;
}

void TFormCSSInsert::ButtonOKClick()
{
    const bool multi = CheckMultiLine->isChecked();
    if (ReEdit) {
        // The selector stays as it stands in the document; only the inside of
        // the braces is written.
        if (multi)
            ReplaceSelectionText(kCRLF + StyleSheet.GetText(GetTagIndent(), kCRLF), -1);
        else
            ReplaceSelectionText(SjisString(" ") + StyleSheet.GetText(SjisString(), SjisString(" ")), 0);
        return;
    }
    // For "div.note" and one declaration the single-line form is "div.note { color: red; }" and a
    // CRLF; the space before "}" is GetText's suffix. The multi-line form puts each declaration on
    // its own line after GetTagIndent. An empty selector adds no leading space.
    SjisString text = Selector();
    if (!text.empty())
        text.append(' ');
    if (multi)
        text.append("{").append(kCRLF).append(StyleSheet.GetText(GetTagIndent(), kCRLF)).append("}").append(kCRLF);
    else
        text.append("{ ").append(StyleSheet.GetText(SjisString(), SjisString(" "))).append("}").append(kCRLF);
    InsertSingleTag(text, true, false, -1);
}

void TFormCSSInsert::EditSelector(const SjisString& text)
{
    ReEdit = true;
    RadioClass->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ RadioClass, RadioID, RadioHref, ComboTag, ComboID }) {
        w->setEnabled(false);
        ApplyEnabledColor(w, false);
    }
    StyleSheet.SetText(text);
    showDeclarations();
    // A block that already spans lines is written back that way unless the user changes the box.
    CheckMultiLine->setChecked(text.findBytes("\r\n") != std::string::npos);
    setWindowTitle(QStringLiteral("セレクタの再編集"));
    RunDialog(*this);
}

void EditCSSRule(const SjisString& declarations, QWidget* owner)
{
    TFormCSSInsert dialog(owner);
    dialog.EditSelector(declarations);
}

void RegisterCSSDialogs()
{
    RegisterTagDialog("TFormCSSInsert",
        [](QWidget* owner) -> std::unique_ptr<QDialog> { return std::make_unique<TFormCSSInsert>(owner); });
}
