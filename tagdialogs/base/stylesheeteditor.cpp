#include "tagdialogs/base/stylesheeteditor.h"

#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

StyleSheetEditor& slot()
{
    static StyleSheetEditor editor;
    return editor;
}

bool plainDeclarationEditor(SjisString& text, const SjisString&, const SjisString&, QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("FormCSSEditor"));
    dialog.setWindowTitle(QStringLiteral("スタイル シート"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QPlainTextEdit(cp932::toUnicode(text));
    edit->setObjectName(QStringLiteral("EditDeclarations"));
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(420, 240);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Declarations on one line, as they are written into a STYLE attribute.
    QString declarations = edit->toPlainText();
    declarations.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = cp932::fromUnicode(declarations.simplified());
    return true;
}

} // namespace

void SetStyleSheetEditor(StyleSheetEditor editor)
{
    slot() = std::move(editor);
}

bool EditStyleSheet(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner)
{
    if (slot())
        return slot()(text, prefix, suffix, owner);
    return plainDeclarationEditor(text, prefix, suffix, owner);
}
