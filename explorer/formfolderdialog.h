#pragma once

// The folder dialog "フォルダの参照": the namespace tree with its location
// combo and context menu, and an edit that holds the chosen folder.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TShellComboBox;
class TShellPopupMenu;
class TShellTreeView;

class TFormFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFormFolderDialog(QWidget* owner = nullptr);

    TShellTreeView* ShellTreeView() const { return m_tree; }
    TShellComboBox* ShellComboBox() const { return m_combo; }
    TShellPopupMenu* ShellPopupMenu() const { return m_popup; }
    QLineEdit* EditFolder() const { return m_edit; }
    QPushButton* ButtonSelect() const { return m_select; }

    // Preselects folder in the tree and the edit when it exists.
    void SetFolder(const QString& folder);
    // The edit's text (the folder chosen with "選択(&S)").
    QString Folder() const;

private:
    void treeChanged();
    void editChanged(const QString& text);

    TShellTreeView* m_tree;
    TShellComboBox* m_combo;
    TShellPopupMenu* m_popup;
    QLineEdit* m_edit;
    QPushButton* m_select;
    QLabel* m_status;
    bool m_writing = false;
};

// Asks for a folder, starting at folder; true with the chosen folder in it.
bool SelectFolderDialog(QWidget* owner, QString& folder);
