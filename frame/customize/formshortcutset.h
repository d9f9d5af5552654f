#pragma once

// "キーのカスタマイズ": gives the commands of the catalogue their keys. A key
// typed into the hot-key box belongs to the row it was typed for until
// another row or category is chosen, "確定(&E)" is pressed or the dialog
// closes; a key that another command or a user tag holds is asked about
// first. The keys go to the commands when the dialog closes and reach
// Shortcut.dat at the end of the program.

#include "frame/commands/shortcuttable.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class THotKey;
class TCommandCatalogue;
class TFormVandrelMain;
class TZMinMax;

class TFormShortcutSet : public QDialog {
    Q_OBJECT
public:
    explicit TFormShortcutSet(TFormVandrelMain& form);
    ~TFormShortcutSet() override;

    QLabel* LabelCommand = nullptr;
    QComboBox* ComboBoxCommand = nullptr;
    QListWidget* ListBoxCommand = nullptr;
    QLabel* LabelHotKey = nullptr;
    THotKey* HotKey = nullptr;
    QToolBar* Toolbar = nullptr;
    QToolButton* ButtonSpKey = nullptr;
    QAction* ButtonEnter = nullptr;
    QMenu* PopupSpecialKey = nullptr;
    QPushButton* ButtonShowList = nullptr;
    QPushButton* ButtonClose = nullptr;
    TZMinMax* ZMinMax = nullptr;

    // The row whose key HotKey shows and that an uncommitted key belongs to.
    int PendingIndex = -1;

    void ComboBoxCommandChange();
    // fromList: the selection changed (the pending key is committed first);
    // otherwise only the stored key of the selected row is shown again.
    void ListBoxCommandClick(bool fromList);
    // A key text of the special-key drop-down into HotKey (not committed).
    void SpecialItemClick(const QString& keyText);
    void ButtonEnterClick();
    void ButtonShowListClick();
    // Commits the key in HotKey to the command of the row.
    void SetShortcutKey(int row);
    // Any close: the pending key committed, the keys given to the commands.
    void FormClose();

    void done(int result) override;

private:
    commands::StoredShortcut slot(int id) const;
    void showKey(int row);
    QString keyText(commands::StoredShortcut key) const;

    TFormVandrelMain& m_form;
    TCommandCatalogue& m_catalogue;
    // A user tag's line lost its key in this run (UserTag.ini is written on close).
    bool m_userTagsChanged = false;
};

// The key customisation command: the dialog, modal, held in the program-wide
// reference while it runs, then freed.
void ExecuteShortcutSetDialog(TFormVandrelMain& form);
// The dialog running now (none outside its run).
TFormShortcutSet* FormShortcutSet();
