/*
 * Lets the user choose the character code and line end for the next save. Execute does the whole
 * job: it builds the dialog, sets the combos from the flags, runs it modally and writes the choice
 * back on OK. No mapping table is needed, because a combo index is itself the code stored in the
 * flags.
 */
#include "foundation/codes/formcodeset.h"

#include "foundation/codes/docflags.h"
#include "foundation/codes/documentio.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Set by Execute and null again once it returns, so it must not be kept or used outside that time.
TFormCodeSet* FormCodeSet = nullptr;

TFormCodeSet::TFormCodeSet(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCodeSet"));
    setWindowTitle(QStringLiteral("保存時の文字/改行コード"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    LabelKanji = new QLabel(QStringLiteral("文字コード(&C)"), this);
    ComboKanji = new QComboBox(this);
    ComboKanji->setObjectName(QStringLiteral("ComboKanji"));
    // Entries are added in ascending order so that index and DocCharCode value agree; Execute
    // relies on this in both directions. The same holds for the line ends below.
    for (int code = 0; code < kDocCharCodeCount; ++code)
        ComboKanji->addItem(CharCodeName(code));
    LabelKanji->setBuddy(ComboKanji);

    LabelRet = new QLabel(QStringLiteral("改行コード(&R)"), this);
    ComboRet = new QComboBox(this);
    ComboRet->setObjectName(QStringLiteral("ComboRet"));
    for (int lineEnd = 0; lineEnd < kDocLineEndCount; ++lineEnd)
        ComboRet->addItem(LineEndName(lineEnd));
    LabelRet->setBuddy(ComboRet);

    ButtonOk = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(LabelKanji, 0, 0);
    grid->addWidget(ComboKanji, 0, 1);
    grid->addWidget(LabelRet, 1, 0);
    grid->addWidget(ComboRet, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border

    FormCreate();
}

bool TFormCodeSet::Execute(QWidget* owner, int& flags)
{
    // Freed and its reference cleared however the showing ends.
    struct Release {
        // Runs on OK, Cancel and exceptions alike. Deleting is harmless if the constructor threw,
        // as the pointer is then still null.
        ~Release()
        {
            delete FormCodeSet;
            FormCodeSet = nullptr;
        }
    } release;
    FormCodeSet = new TFormCodeSet(owner);
    const int code = GetCharCode(flags);
    const int lineEnd = GetLineEndCode(flags);
    // The flag field can hold 0-15 but the list has six entries; a code such as 9 selects entry 0,
    // Shift-JIS. A line end of 3 likewise becomes CRLF.
    FormCodeSet->ComboKanji->setCurrentIndex(code < kDocCharCodeCount ? code : 0);
    FormCodeSet->ComboRet->setCurrentIndex(lineEnd < kDocLineEndCount ? lineEnd : 0);
    if (FormCodeSet->exec() != QDialog::Accepted)
        return false;
    // Both setters touch just their own bits. With flags 32 hex, choosing EUC (2) gives 22 and LF
    // (2) then gives 2A: the XHTML bit survives.
    flags = SetLineEndCode(FormCodeSet->ComboRet->currentIndex(),
        SetCharCode(FormCodeSet->ComboKanji->currentIndex(), flags));
    return true;
}
