/*
 * Sends modal dialogs and the common-attribute editor through replaceable functions, and supplies
 * a button row and an encoding check for the dialogs. Each of the two slots holds one function for
 * the whole program: a set one is called, an empty one means the built-in dialog. Setting an empty
 * function brings the default back.
 */
#include "tagdialogs/base/dialogrunner.h"

#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"
#include "platform/ui/messagebox.h"
#include "tagdialogs/base/formcommonoption.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace {

DialogRunner& runnerSlot()
{
    // Being local, the static is created on first use, so a setter works even during another
    // file's static initialization.
    static DialogRunner runner;
    return runner;
}

CommonParamEditor& editorSlot()
{
    static CommonParamEditor editor;
    return editor;
}

} // namespace

void SetDialogRunner(DialogRunner runner)
{
    runnerSlot() = std::move(runner);
}

int RunDialog(QDialog& dialog)
{
    if (runnerSlot())
        return runnerSlot()(dialog);
    return dialog.exec();
}

void SetCommonParamEditor(CommonParamEditor editor)
{
    editorSlot() = std::move(editor);
}

bool EditCommonParam(TCommonParam& param)
{
    if (editorSlot())
        return editorSlot()(param);
    return TFormCommonOption::Execute(param);
}

void AddOkCancelRow(QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    // The buttons are only created and placed; the caller connects them through the two
    // references.
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

bool RefuseUnencodable(QWidget* owner, const QString& text)
{
    // Encodable text, the empty string included, returns before the beep and the message.
    if (cp932::canEncode(text))
        return false;
    sys::Beep();
    ui::MessageRequest r;
    r.owner = owner;
    r.content = QStringLiteral("シフト JIS で表せない文字が含まれているため、挿入できません。");
    r.icon = QMessageBox::Warning;
    ui::ShowMessageBox(r);
    return true;
}
