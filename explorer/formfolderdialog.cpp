/*
 * Runs a modal folder chooser in which the tree and the edit mirror each other. A selection in the
 * tree goes through treeChanged into the edit with the edit's signals blocked; typed text goes
 * through editChanged into the tree with m_writing set, so neither direction echoes back. Both
 * handlers also decide whether the select button is enabled. SelectFolderDialog wraps the exchange
 * and hands back the edit's text on acceptance.
 */
#include "explorer/formfolderdialog.h"

#include "explorer/shellcombobox.h"
#include "explorer/shellcontextmenu.h"
#include "explorer/shelltreeview.h"
#include "foundation/controls/zminmax.h"
#include "platform/shell/pathbytes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// A relative path is refused before stat, which would resolve it against the process's working
// directory. stat follows links, so a symbolic link to a directory counts as a folder.
bool isFolder(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && path.startsWith(QLatin1Char('/'))
           && ::stat(shell::PathToBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

TFormFolderDialog::TFormFolderDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormFolderDialog"));
    setWindowTitle(QStringLiteral("フォルダの参照"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    auto* placeLabel = new QLabel(QStringLiteral("フォルダの場所(&L):"), this);
    m_combo = new TShellComboBox(this);
    placeLabel->setBuddy(m_combo);
    m_tree = new TShellTreeView(this);
    m_popup = new TShellPopupMenu(this);
    m_popup->SetInsertPos(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setVisible(false);
    auto* folderLabel = new QLabel(QStringLiteral("フォルダ(&F):"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("EditFolder"));
    folderLabel->setBuddy(m_edit);
    m_select = new QPushButton(QStringLiteral("選択(&S)"), this);
    m_select->setObjectName(QStringLiteral("ButtonSelect"));
    m_select->setDefault(true);
    // The edit starts empty, so there is nothing to accept until one of the handlers sees an
    // existing folder.
    m_select->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));

    layout->addWidget(placeLabel);
    layout->addWidget(m_combo);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_status);
    layout->addWidget(folderLabel);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    m_tree->SetShVirtuaItems({itNetWork});
    m_tree->SetCheckboxes(false);
    m_tree->setIndentation(19);
    m_tree->SetShellComboBox(m_combo);
    m_tree->SetShellPopupMenu(m_popup);
    connect(m_tree, &TShellTreeView::Changed, this, &TFormFolderDialog::treeChanged);
    connect(m_tree, &TShellTreeView::StatusMessage, this, [this](const QString& text) {
        m_status->setText(text);
        m_status->setVisible(!text.isEmpty());
    });
    connect(m_edit, &QLineEdit::textChanged, this, &TFormFolderDialog::editChanged);
    connect(m_select, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(420, 460);
    auto* limits = new TZMinMax(this);
    limits->SetValueIsClient(true);
    limits->SetMinSizeX(370);
    limits->SetMinSizeY(250);
}

void TFormFolderDialog::SetFolder(const QString& folder)
{
    if (!isFolder(folder))
        return;
    m_tree->SelectPath(folder);
    // Setting the edit last leaves it with the caller's own spelling, whatever path the tree
    // reported while selecting.
    m_edit->setText(folder);
}

QString TFormFolderDialog::Folder() const
{
    return m_edit->text();
}

void TFormFolderDialog::treeChanged()
{
    // Set while editChanged drives the tree; writing the tree's path back now would replace the
    // text under the user's cursor.
    if (m_writing)
        return;
    // The tree's path goes into the edit without the edit's own handling.
    const QString path = m_tree->GetSelectedPath();
    const QSignalBlocker block(m_edit);
    m_edit->setText(path);
    // With the edit's signal blocked editChanged does not run, so the button has to be updated
    // here.
    m_select->setEnabled(isFolder(path));
}

void TFormFolderDialog::editChanged(const QString& text)
{
    const bool exists = isFolder(text);
    m_select->setEnabled(exists);
    if (!exists)
        return;
    const int cursor = m_edit->cursorPosition();
    const int selStart = m_edit->selectionStart();
    const int selLength = m_edit->selectionLength();
    m_writing = true;
    m_tree->SelectPath(text);
    m_writing = false;
    // Without a selection selectionStart is -1, so the cursor is then restored by its own saved
    // position.
    if (selLength > 0)
        m_edit->setSelection(selStart, selLength);
    else
        m_edit->setCursorPosition(cursor);
}

bool SelectFolderDialog(QWidget* owner, QString& folder)
{
    TFormFolderDialog dialog(owner);
    dialog.SetFolder(folder);
    // On cancel the caller's folder keeps its old value.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder = dialog.Folder();
    return true;
}
