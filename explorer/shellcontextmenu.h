#pragma once

// The context menu of namespace items: the namespace's own commands for a
// set of items (open, open with the desktop's application, cut, copy, paste,
// trash, delete, rename, new folder, properties), and the popup menu that
// shows them merged with a control's own menu items.

#include "explorer/shellitems.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMimeData;
class QWidget;

// Flags of a context-menu query.
enum : unsigned { CMF_NORMAL = 0, CMF_DEFAULTONLY = 1, CMF_EXPLORE = 4, CMF_CANRENAME = 16 };

// The command offsets; the popup menu answers offset + 1, and its callers
// rely on 17 and 18 (the items were deleted), 19 (rename) and 25 (cut).
enum : int {
    cmdOpen = 0,
    cmdOpenWith = 1,
    cmdDeleteForever = 16,
    cmdTrash = 17,
    cmdRename = 18,
    cmdProperties = 19,
    cmdCut = 24,
    cmdCopy = 25,
    cmdPaste = 26,
    cmdNewFolder = 27,
};

class TShellContextMenu {
public:
    struct Command {
        int offset;
        QString caption;
        bool enabled;
        bool separatorBefore;
    };

    TShellContextMenu(const TShellIDList& items, QWidget* owner);

    // The commands for the items, first the default one.
    QList<Command> Query(unsigned flags) const;
    // Carries out a command; false when it failed or was refused.
    bool Invoke(int offset);
    QString HelpText(int offset) const;

private:
    bool allHave(unsigned mask) const;
    bool singleFolder() const;
    QString singlePath() const;
    bool openable() const;

    TShellIDList m_items;
    QStringList m_paths;
    QWidget* m_owner;
};

enum TShellContextType { shctExplore, shctNormal, shctDefaultOnly };

class TShellPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit TShellPopupMenu(QObject* owner = nullptr);
    ~TShellPopupMenu() override;

    // The menu's own items, shown around the namespace's items.
    QMenu* OwnMenu() const { return m_own; }
    // Reading clamps it to the number of own items.
    unsigned InsertPos() const;
    void SetInsertPos(unsigned pos) { m_insertPos = pos; }
    bool ReadOnly = true;
    TShellContextType ContextType = shctExplore;
    std::function<void(TShellPopupMenu* sender, const TShellIDList& items, QPoint point, bool& allow)> OnShBeforPopup;
    std::function<void(TShellPopupMenu* sender, QAction* chosen, const TShellIDList& items)> OnShAfterPopup;

    // Shows the menu for the items at a screen point; answers 0 when nothing
    // was done, the own item's number, or the command's offset + 1 (19 for
    // rename, which is left to the caller).
    int PopupFor(const TShellIDList& items, QPoint screenPoint);

    // The menu while it is shown (tests choose from it).
    QMenu* ShownMenu() const;

private:
    QWidget* ownerWindow() const;

    QMenu* m_own;
    unsigned m_insertPos = 0;
    QPointer<QMenu> m_shown;
};

// Clipboard data for files: text/uri-list, the desktop's copied-files list
// (with cut marking a move) and the namespace's own format.
QMimeData* MakeFilesMimeData(const TShellIDList& items, bool cut);
// The files of clipboard or drop data; cut tells whether they were cut.
QStringList FilesOfMimeData(const QMimeData* data, bool* cut = nullptr);
// Whether data offers files.
bool HasShellData(const QMimeData* data);

// What a drop of files into a target folder does with the keys held: Ctrl
// copies, Shift moves, both make links; without keys files move within one
// volume and are copied between volumes. Nothing is dropped into the folder
// the files are in or into a file itself.
Qt::DropAction ShellDropAction(const QString& target, const QStringList& files, Qt::KeyboardModifiers mods,
                               Qt::DropActions possible);
// Carries out the drop; false when it failed.
bool ShellDropFiles(QObject* owner, const QString& target, const QStringList& files, Qt::DropAction action);
// Tells the user that a rename was refused (a name that exists, or an invalid one).
void ReportRenameFailure(QWidget* owner, const QString& name, int errorCode);
