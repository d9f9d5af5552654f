/*
 * Asks for a line and a column in a modal dialog and moves the caret of one editor there. Execute
 * builds the dialog on the stack and runs it; the OK button has ButtonOkClick read both fields,
 * then closes the dialog. The user counts from 1 and the editor from 0, so the values are shifted
 * by one on the way.
 */
#include "frame/app/formgoline.h"

#include "platform/editor/editor.h"
#include "tagdialogs/base/dialogrunner.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A whole number above 0, or 0.
int positiveNumber(const QString& text)
{
    bool ok = false;
    // toInt clears ok for empty text, letters or a number too large for int, so these end as 0
    // just like "-3"; " 12 " gives 12.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

TFormGoLine::TFormGoLine(TEditor* editor, QWidget* owner)
    : QDialog(owner)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("FormGoLine"));
    setWindowTitle(QStringLiteral("指定行に移動"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EditLine = new QLineEdit;
    EditLine->setObjectName(QStringLiteral("EditLine"));
    EditCol = new QLineEdit(QStringLiteral("1"));
    EditCol->setObjectName(QStringLiteral("EditCol"));
    form->addRow(QStringLiteral("移動先の行(&L)"), EditLine);
    form->addRow(QStringLiteral("移動先の桁(&C)"), EditCol);
    root->addLayout(form);
    AddOkCancelRow(root, ButtonOk, ButtonCancel);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        ButtonOkClick();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormGoLine::ButtonOkClick()
{
    if (!m_editor)
        return;
    // The present position is the fallback for a field without a usable number. In a document of
    // 10 lines, 25 is cut to 10 and LineRow gets index 9; a line count of 0 is treated as 1,
    // giving index 0.
    int row = m_editor->Row();
    int col = m_editor->Col();
    // A line counts from its first display row, so that word wrap does not
    // send the caret to the wrong line.
    if (const int line = positiveNumber(EditLine->text()))
        row = m_editor->LineRow(std::min(line, std::max(1, m_editor->LineCount())) - 1);
    if (const int column = positiveNumber(EditCol->text()))
        col = column - 1;
    m_editor->SetRowCol(row, col);
    m_editor->setFocus();
    m_editor->ScrollCaret();
}

void TFormGoLine::Execute(TEditor* editor, QWidget* owner)
{
    if (!editor)
        return;
    TFormGoLine form(editor, owner);
    RunDialog(form);
}
