#pragma once

// The bars of the main window built from the item lists: the sixteen
// toolbars, the tag palette with its pages, the editor context menu and the
// ten custom menus, with the commands that show and hide them.

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class TCommandCatalogue;
class TEditor;
class TFourthTabSet;

class TMainBars : public QObject {
    Q_OBJECT
public:
    // Creates the bars (empty) and registers their commands with the catalogue.
    TMainBars(QMainWindow& window, TCommandCatalogue& catalogue);
    ~TMainBars() override;

    static TMainBars* Of(const QWidget* window);

    // Fills the toolbars, the custom palette page and the editor context menu
    // from lists 0-17 (at creation, and after the lists were customised).
    void BuildBars();

    QToolBar* Toolbar(int n) const { return m_toolbars.value(n - 1); }  // 1-16
    QMenu* PopupMenuEditor = nullptr;
    QMenu* PopupMenuCustom = nullptr;
    QDockWidget* ToolWindowTab = nullptr;  // the tag palette window
    TFourthTabSet* TabSetTagPalette = nullptr;
    QStackedWidget* NotebookTagPalette = nullptr;
    QList<QToolBar*> TagPaletteBars() const { return m_pages; }

    // Custom menu t (0-9) at the active editor's caret.
    void ActCustMenu1Execute(int tag);
    // The checks of the show/hide commands, as the bars are.
    void ToolbarMenuToggle();
    // The menu bar in a row of its own (fixed), or on a toolbar that moves
    // with the others; the toolbar shows the same menus.
    bool MenuBarFixed() const;
    void ActViewFixedMenubarExecute();
    // The menus of the menu bar again on the movable one (after a rebuild).
    void SyncMenuBar();
    // The editor's context menu becomes PopupMenuEditor.
    void AttachEditor(TEditor* editor);

    // Toolbar.ini: the positions and visibility of the bars and the palette.
    bool LoadBarPositions(const QString& profileFolder);
    bool SaveBarPositions(const QString& profileFolder) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPalette();
    void fillPalettePages();
    void TabSetTagPaletteChange();
    void NotebookTagPalettePageChanged(int index);

    QMainWindow& m_window;
    TCommandCatalogue& m_catalogue;
    QList<QToolBar*> m_toolbars;
    QList<QAction*> m_viewActions;
    QList<QToolBar*> m_pages;
    QAction* m_viewPalette = nullptr;
    QAction* m_fixedMenu = nullptr;
    QToolBar* m_menuDock = nullptr;
    QMenuBar* m_movableMenu = nullptr;
    bool m_pagesFilled = false;
};

class TFormVandrelMain;

// The bars built into the window: filled from the lists, placed as
// Toolbar.ini says (at a first start the standard and tool bars and the tag
// palette show), kept in step with the view menu, the editor context menu on
// every document editor, the positions written at exit.
void InstallBars(TFormVandrelMain& form, TCommandCatalogue& catalogue, TMainBars& bars, const QString& profileFolder);
