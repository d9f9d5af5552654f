/*
 * Builds the modal dialog that picks symbol conversion rules, and runs it from start to finish
 * over the active editor's selection. The check list holds the only copy of the choice: presets
 * write it as a whole rule set, and Execute reads it back once the dialog is accepted. A row's
 * position in the list is its rule number, so captions, check marks and the conversion agree only
 * while the rows keep that order. The reverse box changes the captions and the direction of the
 * conversion, but not which rules are checked.
 */
#include "foundation/convert/formsymbolconvert.h"

#include "foundation/codes/docflags.h"
#include "foundation/mainform.h"
#include "foundation/options.h"
#include "platform/editor/editor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSymbolConvert* FormSymbolConvert = nullptr;

namespace {

// Holds the replacement for exec() in a function-local static, built on first use, so that
// SetRunner can be called at any time, even during static initialisation.
TFormSymbolConvert::Runner& runner()
{
    static TFormSymbolConvert::Runner r;
    return r;
}

} // namespace

TFormSymbolConvert::TFormSymbolConvert(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSymbolConvert"));
    setWindowTitle(QStringLiteral("特殊記号を一括変換"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    GroupTarget = new QGroupBox(QStringLiteral("変換対象"), this);
    GroupTarget->setObjectName(QStringLiteral("GroupTarget"));
    CheckListTarget = new QListWidget(GroupTarget);
    CheckListTarget->setObjectName(QStringLiteral("CheckListTarget"));
    // Rows start without text; FormCreate fills in the captions through UpdateCaptions once
    // CheckReverse exists.
    for (int rule = 0; rule < kSymbolRuleCount; ++rule) {
        auto* item = new QListWidgetItem(CheckListTarget);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Tall enough for every rule without scrolling.
    CheckListTarget->setMinimumHeight(CheckListTarget->sizeHintForRow(0) * kSymbolRuleCount
        + 2 * CheckListTarget->frameWidth() + 4);
    CheckListTarget->setMinimumWidth(200);

    CheckReverse = new QCheckBox(QStringLiteral("逆変換(&R)"), GroupTarget);
    CheckReverse->setObjectName(QStringLiteral("CheckReverse"));
    ButtonHTML = new QPushButton(QStringLiteral("&HTML ⇔ テキスト"), GroupTarget);
    ButtonHTML->setObjectName(QStringLiteral("ButtonHTML"));
    ButtonJava = new QPushButton(QStringLiteral("&JavaSCRIPT文字列"), GroupTarget);
    ButtonJava->setObjectName(QStringLiteral("ButtonJava"));
    ButtonAllOff = new QPushButton(QStringLiteral("全解除(&C)"), GroupTarget);
    ButtonAllOff->setObjectName(QStringLiteral("ButtonAllOff"));
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take Enter away from OK.
    for (QPushButton* b : { ButtonHTML, ButtonJava, ButtonAllOff })
        b->setAutoDefault(false);

    ButtonOk = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);

    connect(CheckReverse, &QCheckBox::toggled, this, [this] { UpdateCaptions(); });
    connect(ButtonHTML, &QPushButton::clicked, this, [this] { ButtonHTMLClick(); });
    connect(ButtonJava, &QPushButton::clicked, this, [this] { ButtonJavaClick(); });
    connect(ButtonAllOff, &QPushButton::clicked, this, [this] { ButtonAllOffClick(); });
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(CheckReverse);
    side->addSpacing(8);
    side->addWidget(ButtonHTML);
    side->addWidget(ButtonJava);
    side->addWidget(ButtonAllOff);
    side->addStretch(1);

    auto* group = new QHBoxLayout(GroupTarget);
    group->addWidget(CheckListTarget, 1);
    group->addLayout(side);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(GroupTarget);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border

    FormCreate();
}

// Needs the list and CheckReverse to be built already, so the constructor calls it last. The
// dialog therefore opens with the HTML preset checked.
void TFormSymbolConvert::FormCreate()
{
    UpdateCaptions();
    ButtonHTMLClick();
}

TSymbolRuleSet TFormSymbolConvert::CheckedRules() const
{
    TSymbolRuleSet rules {};
    for (int rule = 0; rule < kSymbolRuleCount; ++rule)
        rules[std::size_t(rule)] = CheckListTarget->item(rule)->checkState() == Qt::Checked;
    return rules;
}

// Overwrites every row, so a preset replaces earlier check marks instead of adding to them.
void TFormSymbolConvert::SetCheckedRules(const TSymbolRuleSet& rules)
{
    for (int rule = 0; rule < kSymbolRuleCount; ++rule)
        CheckListTarget->item(rule)->setCheckState(rules[std::size_t(rule)] ? Qt::Checked : Qt::Unchecked);
}

void TFormSymbolConvert::UpdateCaptions()
{
    const bool reverse = CheckReverse->isChecked();
    for (int rule = 0; rule < kSymbolRuleCount; ++rule)
        CheckListTarget->item(rule)->setText(SymbolRuleCaption(rule, reverse));
}

// The document mode and tag case are read at each click. Outside XHTML mode, a TagCase[1] of 1
// checks rules 0 to 5 and 7 and clears the rest; in XHTML mode the case is ignored and rule 9
// takes the place of 7.
void TFormSymbolConvert::ButtonHTMLClick()
{
    SetCheckedRules(SymbolHtmlPreset(IsXHTMLMode(), LumoOption.TagCase[1]));
}

void TFormSymbolConvert::ButtonJavaClick()
{
    SetCheckedRules(SymbolJavaPreset());
}

void TFormSymbolConvert::ButtonAllOffClick()
{
    SetCheckedRules(TSymbolRuleSet {});
}

// Passing an empty function restores the real exec().
void TFormSymbolConvert::SetRunner(Runner r)
{
    runner() = std::move(r);
}

bool TFormSymbolConvert::Execute(QWidget* owner)
{
    // Freed and its reference cleared however the showing ends.
    struct Release {
        // Deleting the dialog also takes it off its owner's list of children, so the owner will
        // not delete it a second time.
        ~Release()
        {
            delete FormSymbolConvert;
            FormSymbolConvert = nullptr;
        }
    } release;
    if (!owner && MainForm())
        owner = MainForm()->Window();
    FormSymbolConvert = new TFormSymbolConvert(owner);
    const int answer = runner() ? runner()(*FormSymbolConvert) : FormSymbolConvert->exec();
    if (answer != QDialog::Accepted)
        return false;
    // The selection is checked only after OK, so the dialog still appears when nothing is
    // selected, and accepting it then returns false.
    TEditor* editor = MainForm() ? MainForm()->GetActiveEditor() : nullptr;
    if (!editor || !editor->Selected())
        return false;
    // The rules and direction come from the widgets themselves, which still exist here because the
    // release runs only when the function is left.
    const SjisString converted
        = ConvertSymbols(editor->SelText(), FormSymbolConvert->CheckedRules(), FormSymbolConvert->CheckReverse->isChecked());
    editor->SetSelText(converted);
    return true;
}
