#pragma once

// The file-explorer page of the side bar: the root box and the folder list
// above, the file-type box and the file list below (one group, following
// each other), the folder history, and the commands on the selected files.

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QAction;
class QMenu;
class QToolBar;
class TFormVandrelMain;
class TShDriveComboBox;
class TShFileListBox;
class TShFilterComboBox;
class TShFolderListBox;
class TSideBar;

// The file mask the one-time filter applies (comma-separated wildcards), empty when none.
extern QString OnetimeFilter;

class TExplorerPage : public QWidget {
    Q_OBJECT
public:
    TExplorerPage(TFormVandrelMain& form, TSideBar& bar);

    TShDriveComboBox* ShDriveComboBox = nullptr;
    TShFolderListBox* ShFolderListBox = nullptr;
    TShFilterComboBox* ShFilterComboBox = nullptr;
    TShFileListBox* ShFileListBox = nullptr;
    QMenu* PopupMenuExplorer = nullptr;  // the file list's
    QMenu* PopupMenuFolder = nullptr;    // the folder list's
    QToolBar* ToolbarExplorer = nullptr;      // the folders' bar
    QToolBar* ToolbarExplorerFile = nullptr;  // the files' bar

    bool ExplorerReady = false;
    QString ExplorerInitialFolder;
    QString ExplorerFolder;
    QStringList ExplorerBackList, ExplorerForwardList;  // newest first
    bool ExplorerNavigating = false;

    // Fills the controls once (the start folder, else the documents folder).
    void InitExplorer();
    void NavigateExplorer(const QString& folder);
    void RefreshExplorerHistory();
    QAction* Action(const QString& name) const;
    const QList<QAction*>& Actions() const { return m_actions; }

    // The commands of the file list (also run by its double click and Enter).
    void ActExplorerOpenExecute();
    void ActExplorerBackExecute();
    void ActExplorerNextExecute();
    void FileListOpen();

    // The height of the upper panel (the root box and the folder list): the
    // lower one takes what the page gains or loses.
    int TopHeight() const;
    void SetTopHeight(int height);

private:
    QAction* add(const char* name, const char* caption, void (TExplorerPage::*run)());
    void folderChanged();
    // One step through the history: the newest entry of from is shown, the shown folder goes onto to.
    void historyMove(QStringList& from, QStringList& to);
    void insertText(const QString& text);
    QString currentFile() const;
    void openWithApplication(const QString& path);

    void ActExplorerTemplateExecute();
    void ActExplorerLinkExecute();
    void ActExplorerIMGExecute();
    void ActExplorerRPathExecute();
    void ActExplorerZPathExecute();
    void ActExplorerFileNameExecute();
    void ActExplorerInsertExecute();
    void ActExplorerSelectAllExecute();
    void ActExplorerBrowseExecute();
    void ActExplorerToolOpenExecute();
    void ActExplorerRefreshExecute();
    void ActExplorerViewExecute();
    void ActExplorerShellExecExecute();
    void ActExplorerExplorerExecute();
    void ActExplorerRenameAnyExecute();
    void ActExplorerRenameLowerExecute();
    void ActExplorerRenameUpperExecute();
    void ActExplorerDeleteExecute();
    void ActExplorerPropertyExecute();
    void ActExplorerOnetimeFilterExecute();
    void ActExpdirUpExecute();
    void ActExpdirMydocExecute();
    void ActExpdirDeskTopExecute();
    void ActExpdirNowDocExecute();
    void ActExpFolderExecute();
    void renameCase(bool upper);

    TFormVandrelMain& m_form;
    TSideBar& m_bar;
    QList<QAction*> m_actions;
    QTimer TimerExplorerRefresh;
};

// Puts the explorer page into the side bar with its commands.
void InstallExplorerPage(TFormVandrelMain& form, TSideBar& bar);
