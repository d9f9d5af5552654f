#pragma once

// The Tools, Help and macro commands of the main window: previews of the
// active document in the four browsers, the three external tools, help,
// the two web pages, the version box, the tips window, the custom-macro
// commands with the macro manager and its output panel, and the key-macro
// commands with the window's recorder "KeyMacro".

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QTreeView;
class TCommandCatalogue;
class TFormVandrelMain;
class TKeyMacro;
class TMacroManager;

class TToolCommands : public QObject {
    Q_OBJECT
public:
    explicit TToolCommands(TFormVandrelMain& form);
    ~TToolCommands() override;

    // The commands of a main window (none before they are made).
    static TToolCommands* Of(const QWidget* window);

    QList<QAction*> Actions() const { return m_actions; }
    TKeyMacro* KeyMacro = nullptr;
    TMacroManager* MacroManager = nullptr;
    QMenu* PopupMenuOutputBar = nullptr;

    // After the menus are built: the macro list at the end of the macro menu,
    // built when the menu first opens.
    void InstallMenus(TCommandCatalogue& catalogue);

    // The tree of the side bar's macro page ("TreeViewMacro"): a double click
    // or Enter runs the macro of the selected node.
    QTreeView* CreateMacroTree(QWidget* parent);
    // Data - 1 of the selected node of the macro tree (-1 for none, the root
    // and folders).
    int SelectedMacro() const;

    void ActToolBrowseExecute(int tag);
    void ActToolOpenExecute(int tag);
    void ActHelpHelpExecute();
    void ActHelpMacroExecute();
    void ActHelpDMonkeyExecute();
    void ActHelpTipsExecute();
    void ActHelpAuthorExecute();
    void ActHelpRefwebExecute();
    void ActHelpAboutExecute();
    void ActMactoExecuteTextExecute();
    void ActMacroExecAsExecute();
    void ActMacroNewExecute();
    void ActMacroEditExecute();
    void ActMactoReloadExecute();
    void ActMacroExecExecute();
    void ActMacroOpenExecute();
    void ActMacroStopExecute();
    void ActToolKeyMacRecExecute();
    void ActToolKeyMacEndRecExecute();
    void ActToolKeyMacExecuteExecute();
    void ActToolKeyMacAbortExecute();
    void ActToolKeyMacDeleteExecute();
    void ActToolKeyMacLoadExecute();
    void ActToolKeyMacSaveExecute();

private:
    QAction* add(const char* name, const char* caption, void (TToolCommands::*handler)(), const char* shortcut = nullptr);
    void registerStates();
    void setUpHost();

    TFormVandrelMain& m_form;
    QList<QAction*> m_actions;
};

// The creation step of the macro manager: the commands, the recorder, the
// manager and its output panel (once; answers them).
TToolCommands* InstallToolCommands(TFormVandrelMain& form);
