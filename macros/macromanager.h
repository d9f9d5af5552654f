#pragma once

// The custom-macro manager: the script engine for the whole run, the list of
// the macro files of the profile's CustomMacros/ folder (as menu items and as
// the tree of the side bar's macro page), running and editing them, and the
// output panel "DockPanelOutput" that shows what scripts write.
//
// Scripts run on the user-interface thread inside the command that starts
// them. A running script can be stopped: the window answers between host
// calls, so the stop command runs; a script that makes no host call at all
// for UnresponsiveLimitMs is stopped by a watchdog, so that the program never
// hangs on an endless loop. An error of a script or its syntax shows its
// message and line in the output panel, and never ends the program.

#include "macros/macrohost.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class IMainForm;
class QDockWidget;
class QJSEngine;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QStandardItem;
class QStandardItemModel;

// Roles of the macro tree's items: the image and the Data of a node
// (index in MacroPaths + 1; -1 for the root and for folders).
constexpr int kMacroDataRole = Qt::UserRole + 1;
constexpr int kMacroImageRole = Qt::UserRole + 2;

class TMacroManager : public QObject {
    Q_OBJECT
public:
    // The window is the main window: the output panel docks into it.
    TMacroManager(IMainForm& form, QObject* parent = nullptr);
    ~TMacroManager() override;

    bool ListBuilt = false;
    QStringList MacroPaths;
    QPlainTextEdit* OutputMemo = nullptr;
    QString CurrentMacroPath;
    // The panel that holds the memo (docked at the bottom, hidden at first).
    QDockWidget* OutputPanel() const { return m_panel; }
    QJSEngine& Engine() { return *m_engine; }
    TMacroFrameServices& Services() { return m_services; }
    // The images of the list (indexes into the main image list).
    std::function<QIcon(int image)> ImageIcon;

    // The menu whose end holds the macro list (the group "MenuCntMacroList").
    void SetMacroMenu(QMenu* menu) { m_menu = menu; }
    // The tree of the macro page: root "マクロ", folders, macros.
    QStandardItemModel* TreeModel() const { return m_tree; }

    void BuildMacroList();
    void ClearMacroList();
    // The macro of MacroPaths[index]: run, or opened as a document. A
    // negative index (the root, a folder) does nothing.
    void RunMacro(int index);
    void EditMacro(int index);
    // Runs a script text or file with path as Application.macroPath.
    void RunText(const QString& text, const QString& path);
    void RunFile(const QString& path);
    // Whether a script is running, and the stop command.
    bool Running() const { return m_running; }
    void StopMacro();
    // The window was asked to close while a script runs: the script is
    // stopped and the window closes once it has ended.
    void CloseAfterRun();
    int UnresponsiveLimitMs = 10000;

    void SetOutputMemo(QPlainTextEdit* memo) { OutputMemo = memo; }
    void StdoutHandler(const QString& text);
    void StderrHandler(const QString& text);

    // The text of a macro file, read as settings files are (UTF-8 when it is
    // valid UTF-8, else CP932).
    static QString ReadMacroFile(const QString& path, bool* ok);

signals:
    void runningChanged(bool running);

private:
    void append(const QString& text);
    void addMacroFolder(const QString& folder, QMenu* menu, QStandardItem* node, int depth);
    QIcon icon(int image) const;
    void watch();

    IMainForm& m_form;
    std::unique_ptr<QJSEngine> m_engine;
    TMacroFrameServices m_services;
    TMacroHostBridge* m_bridge = nullptr;
    QPointer<QMenu> m_menu;
    QList<QPointer<QAction>> m_menuItems;  // the group's items in the menu
    QStandardItemModel* m_tree = nullptr;
    QDockWidget* m_panel = nullptr;
    bool m_running = false;
    bool m_closeAfterRun = false;
    std::atomic<bool> m_timedOut { false };

    std::thread m_watchdog;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_watching = false;
    bool m_quit = false;
};
