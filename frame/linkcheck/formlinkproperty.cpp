/*
 * Builds a fixed-size dialog with one tab, holding five read-only fields and a word-wrapped advice
 * label beside an information icon. The constructor only creates the empty widgets; ShowRow fills
 * them from one link row and from the advice computed for it. Execute ties the two together: it
 * makes the dialog on the stack, fills it and blocks in exec until it is closed.
 */
#include "frame/linkcheck/formlinkproperty.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The edit and its label are created without a parent. The grid is already installed on the tab
// page, so addWidget hands both to that page, which deletes them.
QLineEdit* field(QGridLayout* grid, int row, const QString& caption, const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

TFormLinkProperty::TFormLinkProperty(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormLinkProperty"));
    setWindowTitle(QStringLiteral("リンクのプロパティ"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetLink"));
    auto* grid = new QGridLayout(page);
    EditLinkTo = field(grid, 0, QStringLiteral("リンク先:"), QStringLiteral("EditLinkTo"));
    EditKind = field(grid, 1, QStringLiteral("種類:"), QStringLiteral("EditKind"));
    EditState = field(grid, 2, QStringLiteral("状態:"), QStringLiteral("EditState"));
    EditLinkFrom = field(grid, 3, QStringLiteral("リンク元:"), QStringLiteral("EditLinkFrom"));
    EditPosition = field(grid, 4, QStringLiteral("位置:"), QStringLiteral("EditPosition"));
    auto* icon = new QLabel(page);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    LabelAdvice = new QLabel(page);
    LabelAdvice->setObjectName(QStringLiteral("LabelAdvice"));
    LabelAdvice->setWordWrap(true);
    LabelAdvice->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LabelAdvice->setMinimumHeight(3 * LabelAdvice->fontMetrics().lineSpacing());
    grid->addWidget(icon, 5, 0);
    grid->addWidget(LabelAdvice, 5, 1);
    // Row 5 takes all spare height, so the five field rows above stay compact and the advice gets
    // the room.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    PageControl->addTab(page, QStringLiteral("リンク"));
    layout->addWidget(PageControl, 1);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ButtonOK, 0, Qt::AlignRight);
    setFixedSize(380, 300);
    // The fixed size has to be set before this, because rect() supplies half the dialog's size. An
    // owner at (100, 100) sized 800 x 600 has its centre at (499, 399); less (189, 149) the dialog
    // lands at (310, 250).
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void TFormLinkProperty::ShowRow(const QString& source, const TLinkRow& row)
{
    // The state text comes from the advice, not from row.state, so the state field and the advice
    // label agree.
    const TLinkAdvice advice = LinkAdvice(row);
    EditLinkTo->setText(row.target);
    EditKind->setText(row.kind);
    EditState->setText(advice.state);
    EditLinkFrom->setText(source);
    EditPosition->setText(QString::number(row.position) + QStringLiteral(" バイト目"));
    LabelAdvice->setText(advice.advice);
    // setText leaves the cursor at the end, which would scroll a long path to its tail; position 0
    // shows its beginning.
    for (QLineEdit* edit : {EditLinkTo, EditKind, EditState, EditLinkFrom, EditPosition})
        edit->setCursorPosition(0);
}

void TFormLinkProperty::Execute(QWidget* owner, const QString& source, const TLinkRow& row)
{
    TFormLinkProperty form(owner);
    // The row is read in full before exec starts its own event loop, so changes to the list while
    // the dialog is open do not matter here.
    form.ShowRow(source, row);
    form.exec();
}
