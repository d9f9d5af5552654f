#pragma once

// The main window's command catalogue at run time: the actions that the
// subsystems register by name, the id → action binding over them, the bar
// item lists and the shortcut table with its file.

#include "frame/commands/actioncatalogue.h"
#include "frame/commands/baritems.h"
#include "frame/commands/shortcuttable.h"

#include <QHash>
#include <QObject>
#include <QMenu>
#include <QPointer>

#include <functional>

class QAction;
class QKeySequence;
class TIniGT;
class QWidget;

class TCommandCatalogue : public QObject {
    Q_OBJECT
public:
    // A child of the main window; its actions are reached through it.
    explicit TCommandCatalogue(QWidget* window);
    ~TCommandCatalogue() override;

    // The catalogue of a main window (none before it is installed).
    static TCommandCatalogue* Of(const QWidget* window);

    // Each subsystem registers its actions (by object name). The window gets
    // the action so that its key works while no menu is open; an action
    // without a key of its own takes its conventional Linux key, and an
    // action without an icon the image of its catalogue row.
    void RegisterAction(QAction* action);
    void RegisterActions(const QList<QAction*>& actions);
    QAction* Action(const QString& name) const;
    QList<QAction*> Actions() const;

    // The action bound to a command id; none for an id without one, or whose
    // action no subsystem has registered yet.
    QAction* GetActionById(int id) const;
    // The registered action that has key among its keys now (none for an
    // empty key); the commands of the table first, in id order.
    QAction* ActionWithKey(const QKeySequence& key) const;
    // The registered action bound to no command id that has key: its key is
    // its own, no entry of the table can take it away.
    QAction* FixedKeyAction(const QKeySequence& key) const;

    commands::TBarLists Bars;
    commands::TShortcutTable ShortcutTable {};

    // Each action's current key into its slot.
    void CaptureShortcuts();
    // Each action's key set to none (the table stays as it is).
    void ClearShortcuts();
    // Each action's key from its slot, in id order; then ShortcutsApplied.
    void RestoreShortcuts();
    // A key chosen by the user: every slot of the id's action takes it (ids 27
    // and 279 are one command), and the shortcut file is written at exit.
    void SetShortcut(int id, commands::StoredShortcut shortcut);

    // Start-up: the table from Shortcut.dat applied to the actions, or the
    // actions' own keys taken as the table when the file is missing or
    // broken. A broken file is left as it is until the user changes a key.
    bool LoadShortcuts(const QString& profileFolder);
    // Exit: writes Shortcut.dat unless a broken one is being kept.
    bool SaveShortcuts(const QString& profileFolder) const;
    bool KeepsBrokenShortcutFile() const { return m_keepBrokenFile; }

    // Exit: the bar item lists, the bar positions and the keys.
    void SaveAtExit(TIniGT& iniFree, const QString& profileFolder);
    // The bar positions into Toolbar.ini (set by the bar builder).
    std::function<void(const QString& profileFolder)> OnSaveBarPositions;

    // Menus by object name: the main menu tree's menus and the submenus
    // that subsystems fill (their content comes from the filler registered
    // under the menu's name, run when the tree is built).
    using MenuFiller = std::function<void(QMenu* menu)>;
    void RegisterMenuFiller(const QString& menu, MenuFiller fill);
    MenuFiller Filler(const QString& menu) const { return m_fillers.value(menu); }
    void RegisterMenu(QMenu* menu);
    QMenu* Menu(const QString& name) const;

    // Commands a subsystem adds to the window after the menus and bars were
    // built are registered as they come, and rebuild (once the events are
    // processed) what shows them.
    void WatchLateCommands(std::function<void()> rebuild);

    // The image of an action (the row of the command it is).
    static commands::ImageIndex ActionImage(const QString& name);

signals:
    // The actions' keys were set from the table (or a late command came with
    // one): whatever shares keys with them looks again.
    void ShortcutsApplied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_rebuild;
    bool m_rebuildDue = false;
    bool m_shortcutsLoaded = false;
    QHash<QString, QPointer<QAction>> m_actions;
    QHash<QString, QPointer<QMenu>> m_menus;
    QHash<QString, MenuFiller> m_fillers;
    bool m_keepBrokenFile = false;
};
