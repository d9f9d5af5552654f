#pragma once

// The namespace tree: the desktop, the computer with its volumes, the home
// and desktop folders and the trash, as folders only. Branches load when they
// open, the tree follows the file system by itself (a watcher over the
// folders it has loaded), folders can be renamed, and folders are dragged to
// and from other programs as file URIs.

#include "explorer/shellitems.h"
#include "explorer/shwatchers.h"

#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <memory>

class QMimeData;
class TShellComboBox;
class TShellListView;
class TShellPopupMenu;
class TShellTreeNode;
class TShellTreeView;

// The data of one tree node.
class TShellFolderItem : public TShellDataItem {
public:
    TShellFolderItem(const PItemIDList& relative, const PItemIDList& absolute, TShellTreeNode* node);
    int Position() const override;
    TShellTreeNode* Node() const { return m_node; }
    // Links the item to its node: the has-children mark from the item's
    // subfolders.
    void Attach(TShellTreeNode* node);
    // Renames the item in its folder; false (and errorCode) when refused.
    bool Rename(const QString& newName, int* errorCode);

protected:
    PItemIDList MakeParentList() const override;

private:
    TShellTreeNode* m_node;
};

class TShellTreeNode : public QTreeWidgetItem {
public:
    explicit TShellTreeNode(const PItemIDList& relative, const PItemIDList& absolute);
    QVariant data(int column, int role) const override;

    TShellFolderItem* Item() const { return m_item.get(); }
    bool Filled = false;
    bool Cut = false;
    int Overlay = -1;  // read when the item is attached

private:
    std::unique_ptr<TShellFolderItem> m_item;
};

// Data dragged into a namespace control.
class TShellDragObject {
public:
    // A missing data object raises EShellError "パラメータが不正です。".
    explicit TShellDragObject(const QMimeData* data);
    const QMimeData* Data() const { return m_data; }
    QStringList Files() const;

private:
    const QMimeData* m_data;
};

class TShellTreeView : public QTreeWidget, public IShellControl {
    Q_OBJECT
public:
    explicit TShellTreeView(QWidget* parent = nullptr);
    ~TShellTreeView() override;

    // ---- properties ----
    bool Checkboxes() const { return m_checkboxes; }
    void SetCheckboxes(bool on);
    bool IncludeHidden() const { return m_includeHidden; }
    void SetIncludeHidden(bool on);
    TShVirtuaItems ShVirtuaItems() const { return m_virtuaItems; }
    void SetShVirtuaItems(const TShVirtuaItems& items);
    TShellComboBox* ShellComboBox() const;
    void SetShellComboBox(TShellComboBox* combo);
    TShellListView* ShellListView() const;
    void SetShellListView(TShellListView* list);
    TShellPopupMenu* ShellPopupMenu() const;
    void SetShellPopupMenu(TShellPopupMenu* menu);

    std::function<void(TShellTreeView*, TShellTreeNode* node, QPoint press, int x, int y, bool& canDrag)> OnShBeginDrag;
    std::function<void(TShellTreeView*, TShellDragObject& drag, Qt::KeyboardModifiers, QPoint, bool& accept)> OnShDragEnter;
    std::function<void(TShellTreeView*, TShellDragObject& drag, TShellTreeNode* node, Qt::KeyboardModifiers, int x, int y)>
        OnShDragOver;
    std::function<void(TShellTreeView*, TShellDragObject& drag, TShellTreeNode* node, Qt::KeyboardModifiers, int x, int y,
                       bool& defaultAction)>
        OnShDragDrop;
    std::function<void(TShellTreeView*)> OnShDragLeave;

    // ---- operations ----
    QString GetSelectedPath() const;
    void SelectPath(const QString& path);
    void SelectPIDL(const PItemIDList& absolute);
    PItemIDList SelectedPIDL() const;
    TShellTreeNode* FindNode(const PItemIDList& absolute);
    void RefreshTree();

    TShellTreeNode* RootNode() const;
    TShellTreeNode* SelectedNode() const;
    // Loads a node's children again, keeping the nodes (and their branches)
    // of the items that are still there.
    void FillChildren(TShellTreeNode* node);
    // The folders the watcher follows: every loaded folder of the tree.
    QStringList WatchedFolders() const;
    TShDirWatcher* Watcher() const { return m_watcher.data(); }
    // What a context-menu answer does to the node (the answers of the popup menu).
    void ContextMenuAnswered(TShellTreeNode* node, int answer, bool wasSelected);
    // Ends a label edit with text.
    void FinishRename(TShellTreeNode* node, const QString& text);
    // The node shown with the drop highlight (pressed, or under a drag).
    TShellTreeNode* DropHighlight() const { return m_dropHighlight; }
    int PressState() const { return m_pressState; }

    // A volume came or went.
    void ShDeviceChanged(const TDeviceChangeData& data) override;
    // The watcher's reports (the user-interface thread).
    void DeviceEvent(std::unique_ptr<TDeviceChangeData> data);
    void FolderEvent();

signals:
    // The selection changed.
    void Changed();
    // A folder could not be read (its branch shows empty).
    void StatusMessage(const QString& text);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void settingsChanged();
    void deleteChild(TShellTreeNode* parent, int index);
    bool canOpenDuringDrag(TShellTreeNode* node) const;
    TShellTreeNode* makeNode(const PItemIDList& folder, const PItemIDList& relative);
    TShellTreeNode* findChild(TShellTreeNode* node, const PItemIDList& item) const;
    void refreshNode(TShellTreeNode* node);
    void stopWatching();
    void resumeWatching();
    bool canEdit(TShellTreeNode* node) const;
    void setDropHighlight(TShellTreeNode* node);
    void startDrag(TShellTreeNode* node);
    void doContextPopup(TShellTreeNode* node, QPoint globalPos);
    QString dropFolder(TShellTreeNode* node) const;
    void selectionChanged(QTreeWidgetItem* current);
    void forEachNode(const std::function<void(TShellTreeNode*)>& fn);

    bool m_checkboxes = false;
    bool m_includeHidden = true;
    TShVirtuaItems m_virtuaItems{itBitBucket, itNetWork};
    QPointer<TShellComboBox> m_combo;
    QPointer<TShellListView> m_list;
    QPointer<TShellPopupMenu> m_popup;

    int m_pressState = 0;
    QPoint m_pressPoint;
    std::unique_ptr<TShellDragObject> m_dragObject;
    bool m_rightButtonDrag = false;
    int m_hoverCount = 0;
    TShellTreeNode* m_hoverNode = nullptr;
    TShellTreeNode* m_dropHighlight = nullptr;
    QPointer<TShDirWatcher> m_watcher;
    int m_watchStops = 0;
    bool m_rebuilding = false;
    TShellIDList m_menuIDList;
};
