#pragma once

// The shortcut key list "ショートカット キーの一覧": every key of the command
// shortcut table and of the user tags, sorted by key, with what it runs. The
// program keeps one reference to the list that is open: the modeless one of
// the Help menu, or for its run a modal one that a dialog opens.

#include <QDialog>
#include <QPointer>

class QAction;
class QKeySequence;
class QRadioButton;
class QTableWidget;
class TFormVandrelMain;

// A caption as a hint shows it: without its mnemonic ("(&U)", "&") and its
// trailing dots.
QString PlainCaption(const QString& caption);

// The short hint of the command with this id: the name it is listed under in
// the catalogue (its action's caption without mnemonic and dots when the
// catalogue lists none); empty for an id without a command.
QString CommandShortHint(TFormVandrelMain& form, int id);

// A key that a command keeps whatever the shortcut table says (a key of its
// own, which no table entry can take away) cannot be given to anything else:
// a warning beep and a message over owner say so. False for any other key.
bool RefuseFixedKey(TFormVandrelMain& form, const QKeySequence& key, QWidget* owner);

class TFormShortcutView : public QDialog {
    Q_OBJECT
public:
    TFormShortcutView(QWidget* owner, TFormVandrelMain& form);
    ~TFormShortcutView() override;

    // The program-wide reference: the list that is open (none without one).
    static TFormShortcutView* Instance();
    // ActHelpShortCutList: the modeless list, made on first use, shown in
    // front. Closing it has the main window free it at the next idle.
    static TFormShortcutView* ShowModeless(TFormVandrelMain& form);
    // A list owned by owner, the program-wide list while it runs modally,
    // then freed (the reference goes back to the list open before it).
    static void ShowModal(QWidget* owner, TFormVandrelMain& form);
    // Refills the program-wide list when there is one (after keys changed).
    static void RefreshInstance();
    // Frees the modeless list that was closed (the idle step).
    static void FreeClosed();

    // Refills the rows for the chosen radio button.
    void RefreshList();

    QTableWidget* ListView = nullptr;
    QRadioButton* RadioButtonAll = nullptr;
    QRadioButton* RadioButtonCommand = nullptr;
    QRadioButton* RadioButtonUserTag = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void closed();

    TFormVandrelMain& m_form;
    bool m_modeless = false;
    bool m_closed = false;
};
