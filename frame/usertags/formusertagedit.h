#pragma once

// The user-tag list editor "ユーザー登録タグの編集": the tags and separators
// in menu order, added, changed, removed and moved here (also by dragging a
// line onto another). Closing it stores the list in UserTag.ini, rebuilds the
// user-tag menus and gives the commands the keys of the shortcut table.

#include <QDialog>

class QAction;
class QListWidget;
class QMenu;
class QStatusBar;
class QToolBar;
class TFormVandrelMain;
class TZMinMax;

class TFormUserTagEdit : public QDialog {
    Q_OBJECT
public:
    TFormUserTagEdit(QWidget* owner, TFormVandrelMain& form);
    ~TFormUserTagEdit() override;

    QListWidget* ListBox = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QStatusBar* StatusBar = nullptr;
    QAction* ActAdd = nullptr;
    QAction* ActEdit = nullptr;
    QAction* ActDelete = nullptr;
    QAction* ActSeparator = nullptr;
    QAction* ActUp = nullptr;
    QAction* ActDown = nullptr;
    QAction* ActClose = nullptr;
    QAction* ActShortcutList = nullptr;

    // The lines again from UserTagLines, keeping the top line and the selection.
    void FillList();
    void EnabledRefresh();

    void ActAddExecute();
    void ActEditExecute();
    void ActDeleteExecute();
    void ActSeparatorExecute();
    void ActUpExecute();
    void ActDownExecute();
    void ActShortcutListExecute();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    // The line a command acts on: the selected one, else the last one (-1
    // for an empty list).
    int targetLine() const;
    int selectedLine() const;
    void select(int line);
    void moveLine(int from, int to);
    void FormClose();

    TFormVandrelMain& m_form;
    QPoint m_pressPos;
    int m_dragSource = -1;
    bool m_dragging = false;
    bool m_closed = false;
};

// ActToolEditUserTag: the editor, modal, owned by the main window.
void ShowUserTagEditor(TFormVandrelMain& form);
