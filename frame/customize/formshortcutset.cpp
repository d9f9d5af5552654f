/*
 * Edits the commands' keys in the catalogue's ShortcutTable while the dialog runs. The constructor
 * captures the present keys, SetShortcutKey changes the table, and FormClose passes the result on
 * to the commands. HotKey holds the key of one row, PendingIndex, so leaving a row or a category
 * commits what was typed before another key is shown. A new key is checked against the other
 * commands, then the fixed keys, then the user tags; the first clash found decides the commit.
 */
#include "frame/customize/formshortcutset.h"

#include "foundation/controls/hotkey.h"
#include "foundation/messages.h"
#include "foundation/tags/usertagcodec.h"
#include "foundation/utils.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/customize/commandrows.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/usertags/specialkeymenu.h"
#include "frame/usertags/usertags.h"
#include "platform/text/cp932codec.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace commands;
using namespace customize;

namespace {

constexpr int kClientWidth = 313;
constexpr int kClientHeight = 380;

QPointer<TFormShortcutSet> g_formShortcutSet;

} // namespace

// The catalogue is dereferenced without a check, so it must exist before the dialog is made;
// ExecuteShortcutSetDialog sees to that.
TFormShortcutSet::TFormShortcutSet(TFormVandrelMain& form)
    : QDialog(&form), m_form(form), m_catalogue(*TCommandCatalogue::Of(&form))
{
    ZMinMax = SetUpCustomizeDialog(*this, "FormShortcutSet", QStringLiteral("キーのカスタマイズ"), kClientWidth,
                                   kClientHeight);
    ComboBoxCommand = AddChooser(this, LabelCommand, "LabelCommand", QStringLiteral("コマンド(&C):"), "ComboBoxCommand");
    // Called at each paint, so the key column follows the table and a viewport update is enough
    // after a change.
    ListBoxCommand = AddRowList(this, "ListBoxCommand", [this](int id) { return keyText(slot(id)); });

    LabelHotKey = new QLabel(QStringLiteral("割り当て(&A)"), this);
    LabelHotKey->setObjectName(QStringLiteral("LabelHotKey"));
    HotKey = new THotKey(this);
    HotKey->setObjectName(QStringLiteral("HotKey"));
    LabelHotKey->setBuddy(HotKey);

    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PopupSpecialKey = CreateSpecialKeyMenu(this, [this](const QString& text) { SpecialItemClick(text); });
    ButtonSpKey = new QToolButton(Toolbar);
    ButtonSpKey->setObjectName(QStringLiteral("ButtonSpKey"));
    ButtonSpKey->setText(QStringLiteral("特殊(&S)"));
    ButtonSpKey->setMenu(PopupSpecialKey);
    ButtonSpKey->setPopupMode(QToolButton::InstantPopup);
    ButtonSpKey->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar->addWidget(ButtonSpKey);
    ButtonEnter = Toolbar->addAction(QStringLiteral("確定(&E)"));
    ButtonEnter->setObjectName(QStringLiteral("ButtonEnter"));

    ButtonShowList = new QPushButton(QStringLiteral("キー一覧(&L)"), this);
    ButtonShowList->setObjectName(QStringLiteral("ButtonShowList"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one while a key is being set.
    ButtonShowList->setAutoDefault(false);
    ButtonClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);

    // The hot-key row and the buttons stay at the bottom: the row 60 pixels
    // above the bottom edge whatever the height.
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(LabelHotKey);
    keyRow->addWidget(HotKey, 1);
    keyRow->addWidget(Toolbar);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonShowList);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(LabelCommand);
    layout->addWidget(ComboBoxCommand);
    layout->addWidget(ListBoxCommand, 1);
    layout->addLayout(keyRow);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    connect(ComboBoxCommand, &QComboBox::currentIndexChanged, this, &TFormShortcutSet::ComboBoxCommandChange);
    // PendingIndex still names the row being left when this signal arrives, so the typed key goes
    // to the right command.
    connect(ListBoxCommand, &QListWidget::currentRowChanged, this, [this] { ListBoxCommandClick(true); });
    connect(ButtonEnter, &QAction::triggered, this, &TFormShortcutSet::ButtonEnterClick);
    connect(ButtonShowList, &QPushButton::clicked, this, &TFormShortcutSet::ButtonShowListClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    // The commands' keys as they are now; the categories but the last
    // ("サブ メニュー" holds no command).
    m_catalogue.CaptureShortcuts();
    const TActionCatalogue& catalogue = ActionCatalogue();
    {
        const QSignalBlocker blocker(ComboBoxCommand);
        for (int category = 0; category < catalogue.LastCategory; ++category)
            ComboBoxCommand->addItem(catalogue.CategoryNames.value(category));
        ComboBoxCommand->setCurrentIndex(0);
    }
    // Called by hand because the blocked chooser sent no signal. It needs the captured table,
    // which showKey reads; the list is still empty, so its opening commit does nothing.
    ComboBoxCommandChange();
    resize(kClientWidth, kClientHeight);
}

TFormShortcutSet::~TFormShortcutSet() = default;

StoredShortcut TFormShortcutSet::slot(int id) const
{
    // An id outside the table, such as -1, counts as having no key.
    return id >= 0 && id < kCommandSlots ? m_catalogue.ShortcutTable[static_cast<std::size_t>(id)] : 0;
}

QString TFormShortcutSet::keyText(StoredShortcut key) const
{
    return ShortcutToText(KeyFromStored(key));
}

// Overwrites whatever was typed in HotKey, so a commit has to come before this call.
void TFormShortcutSet::showKey(int row)
{
    const QSignalBlocker blocker(HotKey);
    HotKey->SetHotKey(KeyFromStored(slot(ParseCommandRow(RowText(ListBoxCommand, row)).id)));
}

void TFormShortcutSet::ComboBoxCommandChange()
{
    const QListWidgetItem* current = ListBoxCommand->currentItem();
    // The chooser already names the new category, but the list still holds the old rows, so the
    // typed key can still reach its command. With no row selected, -1 makes the commit do nothing.
    SetShortcutKey(current && current->isSelected() ? ListBoxCommand->currentRow() : -1);
    const int category = ComboBoxCommand->currentIndex();
    // A copy, so the removals leave the catalogue as it is. The loop runs from the end because a
    // removal shifts the rows after it.
    QStringList rows = ActionCatalogue().CategoryCommands.value(category);
    // Combos, submenus and groups have no key of their own.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (!m_catalogue.GetActionById(ParseCommandRow(rows[i]).id))
            rows.removeAt(i);
    {
        // Unblocked, the refill would change the current row, and ListBoxCommandClick would commit
        // a key typed for the old category to a command of the new one.
        const QSignalBlocker blocker(ListBoxCommand);
        SetRows(ListBoxCommand, rows);
        ListBoxCommand->setCurrentRow(0);
    }
    // The blocked signal would have set this and shown the key, so both are done here.
    PendingIndex = 0;
    showKey(0);
}

void TFormShortcutSet::ListBoxCommandClick(bool fromList)
{
    // Must come before showKey, which replaces the typed key. Without fromList the typed key is
    // dropped, which is how SetShortcutKey takes back a refused one.
    if (fromList)
        SetShortcutKey(PendingIndex);
    const int row = ListBoxCommand->currentRow();
    if (row >= 0)
        showKey(row);
    // With no current row this becomes -1, and the next commit does nothing.
    PendingIndex = row;
}

void TFormShortcutSet::SpecialItemClick(const QString& keyText)
{
    HotKey->SetHotKey(TextToShortcut(keyText));
}

void TFormShortcutSet::ButtonEnterClick()
{
    // The row stays chosen, so pressing again after a successful commit finds the key unchanged
    // and stops early.
    SetShortcutKey(ListBoxCommand->currentRow());
}

void TFormShortcutSet::SetShortcutKey(int row)
{
    // Stops the -1 of "no row" as well as a row index past the end of the list.
    if (row < 0 || row >= ListBoxCommand->count())
        return;
    const CommandRow command = ParseCommandRow(RowText(ListBoxCommand, row));
    const int id = command.id;
    const QKeySequence typed = HotKey->HotKey();
    const StoredShortcut key = StoredFromKey(typed);
    // Moving through the list without typing ends here, so it raises no question.
    if (key == slot(id))
        return;
    if (!typed.isEmpty() && key == 0) {
        // A key Shortcut.dat has no code for: taking it as "no key" would
        // remove the command's key unasked.
        MessageBeep(MB_ICONWARNING);
        ListBoxCommandClick(false);
        return;
    }
    const QString caption = command.caption;
    if (key != 0) {
        QAction* own = m_catalogue.GetActionById(id);
        // Starts at 1, since an id below 1 stands for a separator and not a command.
        for (int other = 1; other < kCommandSlots; ++other) {
            QAction* holder = m_catalogue.GetActionById(other);
            // Two ids of one command share their key; they never clash.
            if (other == id || !holder || holder == own || slot(other) != key)
                continue;
            MessageBeep(MB_ICONWARNING);
            const QString hint = CommandShortHint(m_form, other);
            const QString text = QStringLiteral("'%1' に割り当てられるキー %2 は\r\n\r\n'%3' にも使われています。\r\n\r\n"
                                                "'%4' のキーを解除し、'%5' に割り当てますか??")
                                     .arg(caption, keyText(key), hint, hint, caption);
            if (MessageDlg(text, mtConfirmation, mbYesNo, this) == mrYes) {
                m_catalogue.SetShortcut(id, key);
                m_catalogue.SetShortcut(other, 0);
                // The key column is read from the table at paint time, so a repaint shows both
                // changes.
                ListBoxCommand->viewport()->update();
            } else {
                ListBoxCommandClick(false);
            }
            // Whatever the answer, the commit ends with the first holder found; the checks below
            // are not reached.
            return;
        }
        // Reached only for a non-zero key, so removing a command's key is never refused here.
        if (RefuseFixedKey(m_form, typed, this)) {
            ListBoxCommandClick(false);
            return;
        }
        // A reference to the list itself: assigning to a line below changes the user tag, not a
        // copy.
        QList<SjisString>& lines = UserTagLines(m_form);
        for (SjisString& line : lines) {
            const TUserTagHead head = DecodeUserTagHead(line);
            // Both sides are compared in the stored form. A tag whose key text has no stored form
            // gives 0 and cannot match, since key is non-zero here.
            if (StoredFromKey(TextToShortcut(head.ShortcutText)) != key)
                continue;
            MessageBeep(MB_ICONWARNING);
            const QString name = FromSjis(head.Name);
            const QString text = QStringLiteral("'%1' に割り当てられるキー %2 は\r\n\r\nユーザー登録タグ '%3' にも使われています。"
                                                "\r\n\r\nユーザー登録タグ '%4' のキーを解除し、'%5' に割り当てますか??")
                                     .arg(caption, keyText(key), name, name, caption);
            const int answer = MessageDlg(text, mtConfirmation, mbYes | mbNo | mbIgnore, this);
            // Yes moves the key from the tag to the command, Ignore gives it to the command and
            // leaves the tag's line alone, and any other answer changes neither.
            if (answer == mrYes || answer == mrIgnore) {
                m_catalogue.SetShortcut(id, key);
                if (answer == mrYes) {
                    line = RemoveUserTagShortcut(line);
                    // Only noted here; FormClose writes the file once, however many tags lost
                    // their key.
                    m_userTagsChanged = true;
                }
                ListBoxCommand->viewport()->update();
            } else {
                ListBoxCommandClick(false);
            }
            return;
        }
    }
    // No other holder, or no key at all (the command's key removed).
    m_catalogue.SetShortcut(id, key);
    ListBoxCommand->viewport()->update();
}

void TFormShortcutSet::ButtonShowListClick()
{
    TFormShortcutView::ShowModal(this, m_form);
}

void TFormShortcutSet::FormClose()
{
    // Commits a key still waiting in HotKey, so a clash question can come up while closing. It
    // must precede RestoreShortcuts, or that last key would not be among those passed on.
    ListBoxCommandClick(true);
    // A key taken from a user tag stays taken at the next start.
    if (m_userTagsChanged) {
        m_userTagsChanged = false;
        SaveUserTagFile(m_form, this);
    }
    BuildUserTagMenu(m_form);
    m_catalogue.RestoreShortcuts();
    TFormShortcutView::RefreshInstance();
}

void TFormShortcutSet::done(int result)
{
    // Accept, reject and the window's close button all end in done(), so this is the one place
    // that catches each of them. It runs before the dialog is hidden, so the questions it may ask
    // have a visible parent.
    FormClose();
    // Closing is the dialog's only answer: every way out is OK.
    (void)result;
    QDialog::done(QDialog::Accepted);
}

void ExecuteShortcutSetDialog(TFormVandrelMain& form)
{
    if (!TCommandCatalogue::Of(&form))
        return;
    TFormShortcutSet dialog(form);
    g_formShortcutSet = &dialog;
    // Locals are destroyed in reverse order, so the reference is cleared on every way out before
    // the dialog itself goes.
    struct Clear {
        ~Clear() { g_formShortcutSet = nullptr; }
    } clear;
    dialog.exec();
}

TFormShortcutSet* FormShortcutSet()
{
    return g_formShortcutSet;
}
