/*
 * Loads a folder tree branch by branch and keeps it in step with the file system, an optional
 * combo box and an optional list. Expanding a node or walking to a path calls FillChildren, which
 * merges a fresh enumeration into the existing nodes. A change of the current node goes through
 * selectionChanged to the combo, then the list, then Changed. Mouse and drag handlers share
 * m_pressState: 0 idle, 1 left press, 2 right press, 3 drag; while it is not 0, folder events and
 * label edits wait aside. Calls to stopWatching nest and must be balanced before the watcher gets
 * folders again.
 */
#include "explorer/shelltreeview.h"

#include "explorer/shellcombobox.h"
#include "explorer/shellcontextmenu.h"
#include "explorer/shellerror.h"
#include "explorer/shelllistview.h"
#include "explorer/shfop.h"
#include "platform/shell/pathbytes.h"
#include "platform/shell/shellicons.h"
#include "platform/sys/sysenv.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStorageInfo>
#include <QStyledItemDelegate>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Draws the drop highlight and ends label edits through the tree's rename.
class TreeDelegate : public QStyledItemDelegate {
public:
    explicit TreeDelegate(TShellTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // The highlighted node is painted as selected through a copy of the option, so the real
    // selection, and with it the combo and the list, stays as it is while a node is pressed or
    // dragged over.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        auto* node = static_cast<TShellTreeNode*>(m_tree->itemFromIndex(index));
        if (node && node == m_tree->DropHighlight())
            o.state |= QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, o, index);
    }
    // The editor starts from the item's display name, the same text FinishRename compares with to
    // see whether anything was changed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* node = static_cast<TShellTreeNode*>(m_tree->itemFromIndex(index));
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && node)
            edit->setText(node->Item()->DisplayName());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            return;
        // The rename moves the node among its siblings: it runs once the
        // editor has closed.
        const QPersistentModelIndex at(index);
        // The text is copied now because the editor is gone by the time the queued call runs.
        const QString text = edit->text();
        QPointer<TShellTreeView> tree(m_tree);
        QMetaObject::invokeMethod(
            m_tree,
            [tree, at, text] {
                // Both guards matter because the call is delayed: the tree may have been
                // destroyed, and a refresh may have deleted the row. The persistent index follows
                // the row if siblings were inserted or removed above it.
                if (tree && at.isValid())
                    tree->FinishRename(static_cast<TShellTreeNode*>(tree->itemFromIndex(at)), text);
            },
            Qt::QueuedConnection);
    }

private:
    TShellTreeView* m_tree;
};

} // namespace

// ---- nodes -------------------------------------------------------------------

TShellFolderItem::TShellFolderItem(const PItemIDList& relative, const PItemIDList& absolute, TShellTreeNode* node)
    : TShellDataItem(relative, absolute), m_node(node)
{
}

// Items at depth 0 or 1 answer with the desktop list directly; deeper ones derive it from their
// absolute list.
PItemIDList TShellFolderItem::MakeParentList() const
{
    if (Depth() <= 1)
        return PItemIDList::Desktop();
    return AbsoluteList().Parent();
}

// Counts nodes in depth-first order, children of collapsed nodes included. With a root holding A
// and B, and A holding A1, the positions are root 0, A 1, A1 2, B 3. An item without a node, or
// whose node is outside a tree, gives -1.
int TShellFolderItem::Position() const
{
    if (!m_node || !m_node->treeWidget())
        return -1;
    int index = 0;
    for (QTreeWidgetItemIterator it(m_node->treeWidget()); *it; ++it, ++index) {
        if (*it == m_node)
            return index;
    }
    return -1;
}

// Sets the overlay and the expand arrow from the item's attributes without enumerating the folder.
// It runs for new nodes, after a rename, and in refreshNode for branches that are not loaded.
void TShellFolderItem::Attach(TShellTreeNode* node)
{
    m_node = node;
    node->Overlay = OverlayIndex();
    node->setChildIndicatorPolicy(HasAttribute(shell::SFGAO_HASSUBFOLDER) ? QTreeWidgetItem::ShowIndicator
                                                                          : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// On failure the lists stay untouched and errorCode tells why. On success only this item's lists
// change: nodes below still carry absolute lists with the old name, so FinishRename throws them
// away.
bool TShellFolderItem::Rename(const QString& newName, int* errorCode)
{
    const PItemIDList renamed = ParentFolder().SetNameOf(RelativeList(), newName, errorCode);
    if (renamed.IsNone())
        return false;
    SetLists(renamed, CombinePIDLs(ParentList(), renamed));
    return true;
}

TShellTreeNode::TShellTreeNode(const PItemIDList& relative, const PItemIDList& absolute)
    : m_item(std::make_unique<TShellFolderItem>(relative, absolute, this))
{
    setFlags(flags() | Qt::ItemIsEditable);
}

// Selection and the Cut mark are looked at on each call, so changing Cut needs a viewport update
// to show. A cut node gets a disabled icon and the disabled text colour.
QVariant TShellTreeNode::data(int column, int role) const
{
    if (column == 0 && role == Qt::DecorationRole) {
        // Icons are found when the node is first drawn.
        const int index = isSelected() ? m_item->OpenIconIndex() : m_item->IconIndex();
        QIcon icon = shell::SystemIconWithOverlay(index, Overlay);
        if (Cut && !icon.isNull())
            return icon.pixmap(16, QIcon::Disabled);
        return icon;
    }
    if (column == 0 && role == Qt::ForegroundRole && Cut)
        return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return QTreeWidgetItem::data(column, role);
}

// Refuses a null pointer by throwing; dragEnterEvent catches this and ignores the drag. The
// pointer is kept without a copy of the data.
TShellDragObject::TShellDragObject(const QMimeData* data) : m_data(data)
{
    if (!data)
        throw EShellError(QStringLiteral("パラメータが不正です。"));
}

QStringList TShellDragObject::Files() const
{
    return FilesOfMimeData(m_data);
}

// ---- the tree ------------------------------------------------------------------

TShellTreeView::TShellTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ShellTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setItemDelegate(new TreeDelegate(this));
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setAutoScroll(true);
    // Connected before build, which relies on this handler to load the root and its first child
    // when it expands them.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        auto* node = static_cast<TShellTreeNode*>(item);
        // Expansion during a drag, for example by resting over a node, is undone here before the
        // folder is read.
        if (m_pressState == 3 && !canOpenDuringDrag(node)) {
            node->setExpanded(false);
            return;
        }
        // A loaded node without children is read again too, since subfolders may have appeared
        // since the last look.
        if (!node->Filled || node->childCount() == 0)
            FillChildren(node);
    });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });
    build();
    // The watcher follows the loaded folders for folders made, removed or renamed.
    QPointer<TShellTreeView> self(this);
    // Created after build, so WatchedFolders already finds the root and first branch loaded. Until
    // then resumeWatching returns early because there is no watcher. Both callbacks hold a guarded
    // pointer, as a report may arrive after the tree is gone.
    m_watcher = new TShDirWatcher(
        WatchedFolders(), shell::FILE_NOTIFY_CHANGE_DIR_NAME,
        [self](TShDirWatcher*, std::unique_ptr<TDeviceChangeData> data) {
            if (self)
                self->DeviceEvent(std::move(data));
        },
        [self](TShDirWatcher*) {
            if (self)
                self->FolderEvent();
        });
    TShellCtrlList::Instance().Register(this);
}

TShellTreeView::~TShellTreeView()
{
    TShellCtrlList::Instance().Unregister(this);
    if (m_watcher)
        m_watcher->Stop();
    // The nodes go while this tree still exists: deleting them changes the
    // selection, and nobody is to hear of it.
    m_rebuilding = true;
    // Drops the tree's connections to itself, so the handlers for expansion and current item do
    // not run while clear deletes the nodes.
    disconnect(this, nullptr, this, nullptr);
    clear();
}

// m_rebuilding silences selectionChanged while the old nodes go and the root is added. It must be
// off again before setCurrentItem, which then reports the root as the new selection.
void TShellTreeView::build()
{
    m_rebuilding = true;
    clear();
    PItemIDList desktopDir;
    GetSpecialFolderPIDL(SpecialDesktopDirectory, desktopDir);
    // The root carries the desktop directory as its relative list but the desktop itself as its
    // absolute list, and the absolute one is what FillChildren enumerates.
    auto* root = new TShellTreeNode(desktopDir, PItemIDList::Desktop());
    root->setText(0, root->Item()->DisplayName());
    // The arrow is forced on because the root has no children yet and does not go through Attach.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (m_checkboxes)
        root->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(root);
    m_rebuilding = false;
    root->setExpanded(true);
    if (root->childCount() > 0)
        root->child(0)->setExpanded(true);
    setCurrentItem(root);
}

TShellTreeNode* TShellTreeView::RootNode() const
{
    return topLevelItemCount() > 0 ? static_cast<TShellTreeNode*>(topLevelItem(0)) : nullptr;
}

TShellTreeNode* TShellTreeView::SelectedNode() const
{
    return static_cast<TShellTreeNode*>(currentItem());
}

// Switching off writes an empty value rather than Unchecked: an item view draws a check box for
// any valid check state, so only removing the value makes the box disappear. Nodes made later get
// theirs in makeNode.
void TShellTreeView::SetCheckboxes(bool on)
{
    if (m_checkboxes == on)
        return;
    m_checkboxes = on;
    forEachNode([on](TShellTreeNode* n) {
        if (on)
            n->setCheckState(0, Qt::Unchecked);
        else
            n->setData(0, Qt::CheckStateRole, QVariant());
    });
}

void TShellTreeView::SetIncludeHidden(bool on)
{
    if (m_includeHidden == on)
        return;
    m_includeHidden = on;
    settingsChanged();
}

void TShellTreeView::SetShVirtuaItems(const TShVirtuaItems& items)
{
    if (m_virtuaItems == items)
        return;
    m_virtuaItems = items;
    settingsChanged();
}

// The combo and list receive the settings before the tree refreshes, because the refresh can move
// the selection and so make them load a folder. The combo's selection is set last, after its rows
// have been filled again.
void TShellTreeView::settingsChanged()
{
    // The combo and the list show what the tree shows.
    if (m_combo)
        m_combo->SetSettings(m_includeHidden, m_virtuaItems);
    if (m_list)
        m_list->SetSettings(m_includeHidden, m_virtuaItems);
    RefreshTree();
    if (m_combo) {
        m_combo->Refill();
        m_combo->SelectPIDL(SelectedPIDL());
    }
}

TShellComboBox* TShellTreeView::ShellComboBox() const
{
    return m_combo.data();
}

// The combo needs its tree and settings before Refill, and its rows before SelectPIDL. Passing
// null just detaches it.
void TShellTreeView::SetShellComboBox(TShellComboBox* combo)
{
    m_combo = combo;
    if (!combo)
        return;
    combo->SetTree(this);
    combo->SetSettings(m_includeHidden, m_virtuaItems);
    combo->Refill();
    combo->SelectPIDL(SelectedPIDL());
}

TShellListView* TShellTreeView::ShellListView() const
{
    return m_list.data();
}

// SetFolder comes last so that the first load already uses the tree's settings.
void TShellTreeView::SetShellListView(TShellListView* list)
{
    m_list = list;
    if (!list)
        return;
    list->SetTree(this);
    list->SetSettings(m_includeHidden, m_virtuaItems);
    list->SetFolder(SelectedPIDL());
}

TShellPopupMenu* TShellTreeView::ShellPopupMenu() const
{
    return m_popup.data();
}

void TShellTreeView::SetShellPopupMenu(TShellPopupMenu* menu)
{
    m_popup = menu;
}

void TShellTreeView::forEachNode(const std::function<void(TShellTreeNode*)>& fn)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        fn(static_cast<TShellTreeNode*>(*it));
}

// ---- filling ---------------------------------------------------------------------

TShellTreeNode* TShellTreeView::makeNode(const PItemIDList& folder, const PItemIDList& relative)
{
    // The relative list names the child inside its folder and is what siblings are compared by;
    // the absolute list is built from both and is used to open the child.
    auto* node = new TShellTreeNode(relative, CombinePIDLs(folder, relative));
    node->setText(0, node->Item()->DisplayName());
    node->Item()->Attach(node);
    if (m_checkboxes)
        node->setCheckState(0, Qt::Unchecked);
    return node;
}

// Brings a node's children in line with the folder by merging, not by clearing, so nodes that
// still exist keep their branches, expansion, check state and selection. It may be called again at
// any time, but child nodes held by the caller can be deleted by it. A read error is reported, and
// the merge then goes on with whatever items were returned.
void TShellTreeView::FillChildren(TShellTreeNode* node)
{
    if (!node)
        return;
    const PItemIDList folderList = node->Item()->AbsoluteList();
    int error = 0;
    const std::vector<PItemIDList> items = EnumFolderItems(folderList, m_includeHidden, m_virtuaItems, false, &error);
    if (error != 0) {
        emit StatusMessage(QStringLiteral("フォルダ '%1' を読み込めません: %2")
                               .arg(node->Item()->DisplayName(), QString::fromLocal8Bit(std::strerror(error))));
    }
    const IShellFolder folder(folderList);
    // Both lists are in the folder's order: walk them together.
    int i = 0;
    // Old children A, C against new items B, C: A sorts before B and is deleted; C sorts after B,
    // so B is inserted before it and both indexes advance; C then equals C and its node is kept. A
    // comparison without a result also deletes the old node, and its item is added afresh.
    std::size_t j = 0;
    while (i < node->childCount() && j < items.size()) {
        auto* old = static_cast<TShellTreeNode*>(node->child(i));
        const auto c = folder.CompareIDs(old->Item()->RelativeList(), items[j]);
        if (c && *c == 0) {
            ++i;
            ++j;
        } else if (c && *c > 0) {
            node->insertChild(i, makeNode(folderList, items[j]));
            ++i;
            ++j;
        } else {
            deleteChild(node, i);
        }
    }
    // Whatever is left over on one side is settled here: old nodes past the last item are gone
    // from the folder, and items past the last node are new.
    while (i < node->childCount())
        deleteChild(node, i);
    for (; j < items.size(); ++j)
        node->addChild(makeNode(folderList, items[j]));
    // Set even for an empty folder, so that it is watched and a first subfolder can be noticed.
    node->Filled = true;
    if (node->childCount() == 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // The set of loaded folders may have changed, so the watcher gets a new list, unless watching
    // is stopped at the moment.
    resumeWatching();
}

void TShellTreeView::deleteChild(TShellTreeNode* parent, int index)
{
    // A node that goes takes its branch with it; nothing may point into it.
    auto* child = static_cast<TShellTreeNode*>(parent->child(index));
    // Walks up from the highlighted node to see whether the child is the node itself or one of its
    // ancestors. In both cases the pointer would dangle after the delete. The hover node below
    // gets the same test.
    for (QTreeWidgetItem* p = m_dropHighlight; p; p = p->parent()) {
        if (p == child)
            m_dropHighlight = nullptr;
    }
    for (QTreeWidgetItem* p = m_hoverNode; p; p = p->parent()) {
        if (p == child)
            m_hoverNode = nullptr;
    }
    // takeChild unlinks the node before it is deleted. If the current node was in this branch, the
    // view picks another one and selectionChanged hears of it.
    delete parent->takeChild(index);
}

// Only loaded nodes count: a folder that was never read has no child nodes that could go out of
// date. Folders without a contents path are left out.
QStringList TShellTreeView::WatchedFolders() const
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<TShellTreeView*>(this)); *it; ++it) {
        auto* node = static_cast<TShellTreeNode*>(*it);
        if (!node->Filled)
            continue;
        const QString contents = IShellFolder(node->Item()->AbsoluteList()).ContentsPath();
        if (!contents.isEmpty())
            out.push_back(contents);
    }
    return out;
}

// Stops nest by counting. With two stops in force, one decrement leaves 1 and resumeWatching still
// does nothing; the second brings it to 0 and the folders are handed over again. Callers lower the
// count themselves before resuming.
void TShellTreeView::stopWatching()
{
    ++m_watchStops;
    if (m_watcher)
        m_watcher->SetFolders({});
}

void TShellTreeView::resumeWatching()
{
    if (m_watchStops > 0 || !m_watcher)
        return;
    const QStringList folders = WatchedFolders();
    if (!folders.isEmpty())
        m_watcher->SetFolders(folders);
}

// Compares within the node's folder, so the item must be a single relative one. It looks at loaded
// children and does not fill the node; a comparison without a result counts as no match.
TShellTreeNode* TShellTreeView::findChild(TShellTreeNode* node, const PItemIDList& item) const
{
    const IShellFolder folder(node->Item()->AbsoluteList());
    for (int i = 0; i < node->childCount(); ++i) {
        auto* child = static_cast<TShellTreeNode*>(node->child(i));
        const auto c = folder.CompareIDs(child->Item()->RelativeList(), item);
        if (c && *c == 0)
            return child;
    }
    return nullptr;
}

// Walks from the root one item at a time, loading folders on the way. For a list of three items
// the first two nodes are expanded and the last is left as it was. An empty list gives the root,
// and a null result means the tree has no nodes. The result can be an ancestor of what was asked
// for, so a caller that needs an exact hit must compare.
TShellTreeNode* TShellTreeView::FindNode(const PItemIDList& absolute)
{
    TShellTreeNode* node = RootNode();
    if (!node || absolute.IsNone())
        return node;
    const int count = absolute.Count();
    for (int k = 0; k < count; ++k) {
        const PItemIDList item = absolute.Mid(k, 1);
        if (!node->Filled)
            FillChildren(node);
        TShellTreeNode* child = findChild(node, item);
        if (!child) {
            // The item may be new: load the folder again, once; a path that
            // is still not there ends the walk at its deepest folder.
            if (m_combo && k == 0)
                m_combo->Refill();
            FillChildren(node);
            child = findChild(node, item);
        }
        if (!child)
            break;
        node = child;
        if (k + 1 < count)
            node->setExpanded(true);
    }
    return node;
}

void TShellTreeView::SelectPIDL(const PItemIDList& absolute)
{
    if (absolute.IsNone())
        return;
    TShellTreeNode* current = SelectedNode();
    // Already selected: return before the scroll, so the view does not jump. The cheap depth test
    // comes first and spares the comparison for lists of different length.
    if (current && current->Item()->Depth() == GetIDCount(absolute)
        && ComparePIDLs(DesktopFolder(), current->Item()->AbsoluteList(), absolute) == 0)
        return;
    TShellTreeNode* node = FindNode(absolute);
    if (node) {
        setCurrentItem(node);
        // The folder chosen from outside stands in the middle, among its neighbours.
        scrollToItem(node, QAbstractItemView::PositionAtCenter);
    }
}

// A path that cannot be turned into an item list leaves the selection alone.
void TShellTreeView::SelectPath(const QString& path)
{
    PItemIDList list;
    if (PathToPIDL(path, list))
        SelectPIDL(list);
}

QString TShellTreeView::GetSelectedPath() const
{
    TShellTreeNode* node = SelectedNode();
    if (!node || !node->Item()->Valid())
        return QString();
    return node->Item()->ItemPath();
}

// Falls back to the root when nothing is current, so the combo and list get a folder to show; the
// result is an empty list only when the tree has no nodes.
PItemIDList TShellTreeView::SelectedPIDL() const
{
    if (TShellTreeNode* node = SelectedNode())
        return node->Item()->AbsoluteList();
    if (TShellTreeNode* root = RootNode())
        return root->Item()->AbsoluteList();
    return PItemIDList();
}

void TShellTreeView::refreshNode(TShellTreeNode* node)
{
    // Recurses through loaded branches. A collapsed node that was never read, or was read and
    // found empty, gets only its arrow and overlay renewed; that way an empty folder that gained a
    // subfolder shows an arrow, and expanding it reads the folder.
    if (node->isExpanded() || (node->Filled && node->childCount() > 0)) {
        FillChildren(node);
        for (int i = 0; i < node->childCount(); ++i)
            refreshNode(static_cast<TShellTreeNode*>(node->child(i)));
    } else if (node != RootNode()) {
        node->Item()->Attach(node);
    }
}

void TShellTreeView::RefreshTree()
{
    if (TShellTreeNode* root = RootNode())
        refreshNode(root);
}

// The order lets receivers of Changed find the combo and list already pointed at the new folder.
// Code that moves nodes about sets m_rebuilding to keep passing selections from reaching them.
void TShellTreeView::selectionChanged(QTreeWidgetItem* current)
{
    if (m_rebuilding || !current)
        return;
    auto* node = static_cast<TShellTreeNode*>(current);
    if (m_combo)
        m_combo->SelectPIDL(node->Item()->AbsoluteList());
    if (m_list)
        m_list->SetFolder(node->Item()->AbsoluteList());
    emit Changed();
}

// ---- watching ----------------------------------------------------------------------

void TShellTreeView::FolderEvent()
{
    // A refresh can delete nodes, among them the one being pressed or dragged, so nothing is
    // reloaded during a mouse action.
    if (m_pressState != 0)
        return;
    if (m_combo)
        m_combo->Refill();
    RefreshTree();
    if (m_combo)
        m_combo->SelectPIDL(SelectedPIDL());
}

// The watcher takes ownership of what it is given, while the caller keeps its data, hence the
// copy.
void TShellTreeView::ShDeviceChanged(const TDeviceChangeData& data)
{
    if (m_watcher)
        m_watcher->DeviceChanged(std::make_unique<TDeviceChangeData>(data));
}

// For media events the list holds the computer first and the volume second, so First finds the
// parent node and Mid(1, 1) the child. An event other than an arrival is treated as a removal.
void TShellTreeView::DeviceEvent(std::unique_ptr<TDeviceChangeData> data)
{
    if (!data || data->Kind != DBTF_MEDIA)
        return;
    TShellTreeNode* root = RootNode();
    TShellTreeNode* computer = root ? findChild(root, data->PIDL.First()) : nullptr;
    if (!computer)
        return;
    const PItemIDList volume = data->PIDL.Mid(1, 1);
    if (data->EventType == DBT_DEVICEARRIVAL) {
        // The refill comes before the caption, since a node it creates starts with the item's own
        // display name. A computer node that was not loaded stays so and reads its volumes when
        // opened.
        if (computer->Filled)
            FillChildren(computer);
        if (TShellTreeNode* node = findChild(computer, volume)) {
            node->Item()->ForgetIcons();
            node->Item()->SetDisplayName(data->Caption);
            node->setText(0, data->Caption);
        }
        if (m_combo) {
            m_combo->Refill();
            m_combo->SetRowCaption(data->PIDL, data->Caption);
        }
        return;
    }
    // A volume that went takes only its own branch with it.
    if (TShellTreeNode* node = findChild(computer, volume)) {
        // If the selection is the volume or lies below it, it moves to the computer first;
        // otherwise deleting the branch would leave the choice of the next current node to the
        // view.
        for (QTreeWidgetItem* s = SelectedNode(); s; s = s->parent()) {
            if (s == node) {
                setCurrentItem(computer);
                break;
            }
        }
        deleteChild(computer, computer->indexOfChild(node));
        resumeWatching();
    }
    if (m_combo) {
        m_combo->Refill();
        m_combo->SelectPIDL(SelectedPIDL());
    }
}

// Items remember icon indexes, which may not fit the reloaded icons. They are forgotten here and
// looked up again in TShellTreeNode::data at the next paint.
void TShellTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange) {
        shell::ReloadSystemIcons();
        forEachNode([](TShellTreeNode* n) { n->Item()->ForgetIcons(); });
        viewport()->update();
    }
    QTreeWidget::changeEvent(event);
}

// ---- renaming ------------------------------------------------------------------------

bool TShellTreeView::canEdit(TShellTreeNode* node) const
{
    return m_pressState == 0 && node && node != RootNode() && node->Item()->HasAttribute(shell::SFGAO_CANRENAME);
}

// A user's click or key is checked by canEdit. An edit started by code, as by editItem for the
// rename command, arrives with NoEditTriggers and goes directly to the base class.
bool TShellTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != QAbstractItemView::NoEditTriggers && !canEdit(static_cast<TShellTreeNode*>(itemFromIndex(index))))
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

// Renames the item, then moves its node to its new sorted place. Watching is stopped throughout,
// so the tree's own rename does not come back as a folder event while nodes are being moved. Empty
// or unchanged text ends it before anything is stopped.
void TShellTreeView::FinishRename(TShellTreeNode* node, const QString& text)
{
    if (!node || text.isEmpty() || text == node->Item()->DisplayName())
        return;
    stopWatching();
    // Taken before the node leaves its parent, because the view forgets the expansion of a removed
    // row.
    const bool wasOpen = node->isExpanded();
    int error = 0;
    if (node->Item()->Rename(text, &error)) {
        // The node keeps its place in the folder's order and loads again.
        while (node->childCount() > 0)
            deleteChild(node, node->childCount() - 1);
        node->Filled = false;
        if (auto* parent = static_cast<TShellTreeNode*>(node->parent())) {
            const bool current = SelectedNode() == node;
            // Removing the current node makes the view choose another for a moment; the flag keeps
            // the combo and list from following it.
            m_rebuilding = true;
            parent->removeChild(node);
            const IShellFolder folder(parent->Item()->AbsoluteList());
            int at = 0;
            while (at < parent->childCount()) {
                const auto c = folder.CompareIDs(static_cast<TShellTreeNode*>(parent->child(at))->Item()->RelativeList(),
                                                 node->Item()->RelativeList());
                // Stops at the first sibling that sorts after the new name. Renamed to B among A
                // and C: A does not stop the search, C does, and the node goes in at index 1. With
                // no greater sibling it ends up last.
                if (c && *c > 0)
                    break;
                ++at;
            }
            parent->insertChild(at, node);
            m_rebuilding = false;
            if (current)
                setCurrentItem(node);
        }
        node->Item()->Attach(node);
        // Filling before expanding gives the expansion handler a loaded node, so a folder with
        // children is not read twice.
        if (wasOpen) {
            FillChildren(node);
            node->setExpanded(true);
        }
        if (m_combo && node->Item()->Depth() == 1)
            m_combo->Refill();
        if (m_combo && SelectedNode() == node)
            m_combo->SelectPIDL(node->Item()->AbsoluteList());
        if (m_list && SelectedNode() == node)
            m_list->SetFolder(node->Item()->AbsoluteList());
    } else {
        ReportRenameFailure(window(), text, error);
    }
    // Runs after success and failure alike: it shows the new name, or puts the old one back.
    node->setText(0, node->Item()->DisplayName());
    --m_watchStops;
    if (m_watchStops < 0)
        m_watchStops = 0;
    resumeWatching();
    if (SelectedNode() == node)
        emit Changed();
}

// ---- mouse and selection ---------------------------------------------------------------

void TShellTreeView::setDropHighlight(TShellTreeNode* node)
{
    // The whole viewport is repainted because two rows change, the one losing the highlight and
    // the one gaining it.
    if (m_dropHighlight == node)
        return;
    m_dropHighlight = node;
    viewport()->update();
}

void TShellTreeView::mousePressEvent(QMouseEvent* event)
{
    auto* node = static_cast<TShellTreeNode*>(itemAt(event->position().toPoint()));
    // A press left of the label, such as on the expand arrow, is no press on the item and goes to
    // the base class, as do presses with Ctrl or Shift.
    const bool onItem = node && event->position().x() >= visualItemRect(node).left();
    if (onItem && event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // The selection changes when the button comes up; a drag may begin first.
        if (node == SelectedNode() && state() != EditingState) {
            QTreeWidget::mousePressEvent(event);  // a click on the selected label may start an edit
        }
        setDropHighlight(node);
        m_pressState = 1;
        m_pressPoint = event->position().toPoint();
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    if (onItem && event->button() == Qt::RightButton && node != RootNode()) {
        // A right press highlights the node without selecting it; contextMenuEvent later takes its
        // target from this highlight.
        setDropHighlight(node);
        m_pressState = 2;
        m_pressPoint = event->position().toPoint();
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TShellTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // While a node is pressed, moves do not reach the base class, which would otherwise start its
    // own selection or drag.
    if ((m_pressState == 1 || m_pressState == 2) && m_dropHighlight) {
        const QPoint d = event->position().toPoint() - m_pressPoint;
        const Qt::MouseButton button = m_pressState == 1 ? Qt::LeftButton : Qt::RightButton;
        const bool canMove = m_dropHighlight->Item()->HasAttribute(shell::SFGAO_CANCOPY)
                             || m_dropHighlight->Item()->HasAttribute(shell::SFGAO_CANMOVE)
                             || m_dropHighlight->Item()->HasAttribute(shell::SFGAO_CANLINK);
        // A drag needs more than 5 pixels on one axis: a move of 5 stays a click, 6 starts it. The
        // item must allow copying, moving or linking, the pressed button must still be down, and
        // OnShBeginDrag can refuse by clearing canDrag.
        if (canMove && (std::abs(d.x()) > 5 || std::abs(d.y()) > 5) && (event->buttons() & button)) {
            bool canDrag = true;
            if (OnShBeginDrag)
                OnShBeginDrag(this, m_dropHighlight, m_pressPoint, event->position().toPoint().x(),
                              event->position().toPoint().y(), canDrag);
            if (canDrag) {
                startDrag(m_dropHighlight);
                return;
            }
        }
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressState == 1 && event->button() == Qt::LeftButton) {
        TShellTreeNode* node = m_dropHighlight;
        // Reset before the base class is called: canEdit demands state 0, so a click on the
        // selected label could not open the editor otherwise.
        m_pressState = 0;
        setDropHighlight(nullptr);
        if (node && node != SelectedNode())
            setCurrentItem(node);
        else
            QTreeWidget::mouseReleaseEvent(event);  // the click that may start a label edit
        return;
    }
    if (m_pressState == 2 && event->button() == Qt::RightButton) {
        m_pressState = 0;
        setDropHighlight(nullptr);
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

// Offers the actions the item's attributes permit, with copy as the default. exec returns when the
// drag has ended, so state 3 covers the whole drag and holds back folder events meanwhile.
void TShellTreeView::startDrag(TShellTreeNode* node)
{
    TShellIDList ids;
    ids.Folder = node->Item()->ParentList();
    ids.Items.push_back(node->Item()->RelativeList());
    Qt::DropActions actions;
    if (node->Item()->HasAttribute(shell::SFGAO_CANCOPY))
        actions |= Qt::CopyAction;
    if (node->Item()->HasAttribute(shell::SFGAO_CANMOVE))
        actions |= Qt::MoveAction;
    if (node->Item()->HasAttribute(shell::SFGAO_CANLINK))
        actions |= Qt::LinkAction;
    m_pressState = 3;
    auto* drag = new QDrag(this);
    drag->setMimeData(MakeFilesMimeData(ids, false));
    drag->setPixmap(shell::SystemIcon(node->Item()->IconIndex()).pixmap(16));
    drag->exec(actions, Qt::CopyAction);
    m_pressState = 0;
    setDropHighlight(nullptr);
}

// ---- context menu ------------------------------------------------------------------------

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    TShellTreeNode* node = m_dropHighlight;
    // The menu opens only for a right press on a node. A request from the keyboard finds the state
    // at 0 and is ignored, as is one for the root or without a popup menu.
    if (m_pressState != 2 || !node || !m_popup || node == RootNode()) {
        event->ignore();
        return;
    }
    doContextPopup(node, event->globalPos());
    event->accept();
}

// Watching is stopped while the menu is up, so that a folder event does not rebuild nodes under
// it. The guarded pointer is needed because a command may destroy the tree before PopupFor
// returns; no member may be touched then.
void TShellTreeView::doContextPopup(TShellTreeNode* node, QPoint globalPos)
{
    stopWatching();
    m_menuIDList = TShellIDList();
    m_menuIDList.Folder = node->Item()->ParentList();
    m_menuIDList.Items.push_back(node->Item()->RelativeList());
    const bool wasSelected = node == SelectedNode();
    QPointer<TShellTreeView> self(this);
    const int answer = m_popup->PopupFor(m_menuIDList, globalPos);
    if (!self)
        return;
    --m_watchStops;
    resumeWatching();
    setDropHighlight(nullptr);
    m_pressState = 0;
    ContextMenuAnswered(node, answer, wasSelected);
}

// Answers are compared with the command number plus one. wasSelected is the state from before the
// menu opened.
void TShellTreeView::ContextMenuAnswered(TShellTreeNode* node, int answer, bool wasSelected)
{
    if (answer == cmdTrash + 1 || answer == cmdDeleteForever + 1) {
        // The selection goes to the parent first, so the combo and list leave the folder that was
        // removed. RefreshTree may then delete the node, so it is not used after that.
        if (wasSelected && node->parent())
            setCurrentItem(node->parent());
        if (m_combo)
            m_combo->Refill();
        RefreshTree();
        if (m_combo)
            m_combo->SelectPIDL(SelectedPIDL());
    } else if (answer == cmdRename + 1) {
        editItem(node, 0);
    } else if (answer == cmdCut + 1) {
        // Marks from an earlier cut are cleared, so at most this one node is drawn as cut.
        forEachNode([](TShellTreeNode* n) { n->Cut = false; });
        node->Cut = true;
        viewport()->update();
    } else if (answer == cmdNewFolder + 1 || answer == cmdPaste + 1) {
        // The command changed the folder's contents, so the children are read again before the
        // node is opened to show them.
        FillChildren(node);
        node->setExpanded(true);
    }
}

bool TShellTreeView::canOpenDuringDrag(TShellTreeNode* node) const
{
    // A volume that is not ready, or a virtual item below the first level,
    // is not opened while something is dragged over it.
    const TShItemIDType type = node->Item()->ItemType();
    if (type == itRootDrive)
        return QStorageInfo(node->Item()->ItemPath()).isReady();
    return !(type == itVirtual && node->Item()->Depth() > 1);
}

// ---- drop target ------------------------------------------------------------------------------

QString TShellTreeView::dropFolder(TShellTreeNode* node) const
{
    if (!node)
        return QString();
    if (node == RootNode()) {
        // The desktop takes drops into the desktop folder, else the home folder.
        const QString desk = sys::SpecialFolderPath(sys::SpecialFolder::Desktop);
        struct stat st {};
        if (!desk.isEmpty() && ::stat(shell::PathToBytes(desk).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return desk;
        return sys::HomeFolder();
    }
    if (!node->Item()->HasAttribute(shell::SFGAO_DROPTARGET))
        return QString();
    return IShellFolder(node->Item()->AbsoluteList()).ContentsPath();
}

// Begins the drag state that dragMoveEvent and dropEvent depend on. m_dragObject lives until the
// drag leaves or drops, and its absence marks a drag that was refused. Setting state 3 puts drags
// from other programs under the same rules as the tree's own.
void TShellTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!HasShellData(event->mimeData())) {
        event->ignore();
        return;
    }
    try {
        m_dragObject = std::make_unique<TShellDragObject>(event->mimeData());
    } catch (const EShellError&) {
        event->ignore();
        return;
    }
    bool accept = true;
    if (OnShDragEnter)
        OnShDragEnter(this, *m_dragObject, event->modifiers(), event->position().toPoint(), accept);
    if (!accept) {
        m_dragObject.reset();
        event->ignore();
        return;
    }
    // Remembered for dropEvent, which shows a menu of actions after a drag with the right button.
    m_rightButtonDrag = event->buttons() & Qt::RightButton;
    m_hoverCount = 0;
    m_hoverNode = nullptr;
    m_pressState = 3;
    event->acceptProposedAction();
}

void TShellTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragObject) {
        event->ignore();
        return;
    }
    auto* node = static_cast<TShellTreeNode*>(itemAt(event->position().toPoint()));
    if (!node) {
        setDropHighlight(nullptr);
        event->ignore();
        return;
    }
    setDropHighlight(node);
    // Counts move events, not time. The first event over a node sets the count to 0 and the 31st
    // after it passes the limit and opens the node. Moving to another node starts again.
    if (node != m_hoverNode) {
        m_hoverNode = node;
        m_hoverCount = 0;
    } else if (++m_hoverCount > 30) {
        // Resting over a folder opens it.
        m_hoverCount = 0;
        // Expanding goes through the itemExpanded handler, which closes the node again if
        // canOpenDuringDrag says no.
        if (node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || node->childCount() > 0)
            node->setExpanded(true);
    }
    const Qt::DropAction a =
        ShellDropAction(dropFolder(node), m_dragObject->Files(), event->modifiers(), event->possibleActions());
    if (OnShDragOver)
        OnShDragOver(this, *m_dragObject, node, event->modifiers(), event->position().toPoint().x(),
                     event->position().toPoint().y());
    if (a == Qt::IgnoreAction) {
        event->ignore(visualItemRect(node));
        return;
    }
    event->setDropAction(a);
    event->accept(visualItemRect(node));
    QTreeWidget::dragMoveEvent(event);  // scrolls near the edges
    // The base class may put its own answer into the event, so the action and acceptance are set
    // once more after it.
    event->setDropAction(a);
    event->accept(visualItemRect(node));
}

void TShellTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(nullptr);
    m_pressState = 0;
    m_dragObject.reset();
    if (OnShDragLeave)
        OnShDragLeave(this);
    QTreeWidget::dragLeaveEvent(event);
}

void TShellTreeView::dropEvent(QDropEvent* event)
{
    // The target and the drag object are taken over before the state is cleared; the drag object
    // is then released on whichever path the function ends.
    TShellTreeNode* node = m_dropHighlight;
    std::unique_ptr<TShellDragObject> drag = std::move(m_dragObject);
    setDropHighlight(nullptr);
    m_pressState = 0;
    if (!node || !drag) {
        event->ignore();
        return;
    }
    bool defaultAction = true;
    if (OnShDragDrop)
        OnShDragDrop(this, *drag, node, event->modifiers(), event->position().toPoint().x(),
                     event->position().toPoint().y(), defaultAction);
    if (!defaultAction) {
        // OnShDragDrop dealt with the drop itself. Reporting IgnoreAction tells the source that no
        // move took place here, so it does not remove its originals.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    const QStringList files = drag->Files();
    const QString target = dropFolder(node);
    Qt::DropAction a = ShellDropAction(target, files, event->modifiers(), event->possibleActions());
    if (a == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    if (m_rightButtonDrag) {
        // Dragged with the right button: the user says what the drop does.
        QMenu menu(this);
        QAction* copy = menu.addAction(QStringLiteral("ここにコピー(&C)"));
        QAction* move = menu.addAction(QStringLiteral("ここに移動(&M)"));
        QAction* link = menu.addAction(QStringLiteral("ここにリンクを作成(&S)"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("キャンセル"));
        // Actions the source does not offer are greyed out. The action a left-button drop would
        // have taken is the default entry.
        copy->setEnabled(event->possibleActions() & Qt::CopyAction);
        move->setEnabled(event->possibleActions() & Qt::MoveAction);
        link->setEnabled(event->possibleActions() & Qt::LinkAction);
        menu.setDefaultAction(a == Qt::MoveAction ? move : a == Qt::LinkAction ? link : copy);
        QAction* chosen = menu.exec(mapToGlobal(event->position().toPoint()));
        // Cancel and a menu closed without a choice match none of the three and become
        // IgnoreAction, which ends the drop without touching files.
        a = chosen == copy ? Qt::CopyAction : chosen == move ? Qt::MoveAction : chosen == link ? Qt::LinkAction
                                                                                                 : Qt::IgnoreAction;
        m_rightButtonDrag = false;
        if (a == Qt::IgnoreAction) {
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            return;
        }
    }
    const bool ok = ShellDropFiles(this, target, files, a);
    // A failed drop is reported as IgnoreAction, so the source does not take it for a finished
    // move.
    event->setDropAction(ok ? a : Qt::IgnoreAction);
    event->accept();
    // A node that was never loaded needs nothing here, as it reads its folder when first opened.
    if (ok && node->Filled)
        FillChildren(node);
}
