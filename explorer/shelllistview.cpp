/*
 * Shows the contents of one shell folder as a table and lets the user sort, search, open, rename,
 * drag and drop its items. The model owns one object per row; the view calls its Fill() to load a
 * folder, and two watchers report later changes, which lead to a refill or to a fresh read of the
 * file data. A fill destroys all row objects, so selections are carried across it by name, and row
 * pointers must not outlive it. While the view is itself filling, showing its menu or taking a
 * drop, m_busy makes it ignore the watchers.
 */
#include "explorer/shelllistview.h"

#include "explorer/shellcontextmenu.h"
#include "explorer/shelltreeview.h"
#include "platform/shell/pathbytes.h"
#include "platform/shell/shellicons.h"
#include "platform/sys/beep.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

enum Column { colName, colSize, colType, colDate, colAttributes };

QString typeName(TShellFileItem& item)
{
    // Folders are settled first, by whether they have a path, so neither the mode tests nor the
    // MIME lookup see them.
    if (item.IsFolder())
        return item.ItemPath().isEmpty() ? QStringLiteral("システム フォルダ") : QStringLiteral("ファイル フォルダ");
    const auto& data = item.FileData();
    if (data && S_ISFIFO(data->st_mode))
        return QStringLiteral("名前付きパイプ");
    if (data && S_ISSOCK(data->st_mode))
        return QStringLiteral("ソケット");
    if (data && (S_ISCHR(data->st_mode) || S_ISBLK(data->st_mode)))
        return QStringLiteral("デバイス");
    // By the name alone, one lookup per extension.
    static QHash<QString, QString> bySuffix;
    static QMimeDatabase db;
    const QString name = item.SortName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts a hidden name and not an extension: ".profile" gives an empty
    // suffix, "a.tar.gz" gives ".gz". Lower case lets "A.TXT" and "b.txt" share one cache entry.
    const QString suffix = dot > 0 ? name.mid(dot).toLower() : QString();
    auto it = bySuffix.find(suffix);
    // The made-up name "x" plus the suffix is matched by extension only, so no file is opened. The
    // result stays in the static table for the life of the program.
    if (it == bySuffix.end())
        it = bySuffix.insert(suffix, db.mimeTypeForFile(QStringLiteral("x") + suffix, QMimeDatabase::MatchExtension).comment());
    return *it;
}

QString attributeText(TShellFileItem& item)
{
    const auto& data = item.FileData();
    if (!data)
        return QString();
    QString s;
    // Asks whether this process may write the file, so the letter depends on the user and not on
    // the mode bits alone.
    if (::access(shell::PathToBytes(item.ItemPath()).constData(), W_OK) != 0)
        s += QLatin1Char('R');
    if (item.SortName().startsWith(QLatin1Char('.')))
        s += QLatin1Char('H');
    if (!S_ISREG(data->st_mode) && !S_ISDIR(data->st_mode) && !S_ISLNK(data->st_mode))
        s += QLatin1Char('S');
    return s;
}

int compareColumn(int column, TShellFileItem& a, TShellFileItem& b)
{
    // Folders stay before files whatever the column.
    if (a.IsFolder() != b.IsFolder())
        return a.IsFolder() ? -1 : 1;
    int c = 0;
    switch (column) {
    case colSize: {
        // An item without file data counts as -1 and so sorts apart from an empty file, which has
        // 0.
        const qint64 sa = a.FileData() ? a.FileData()->st_size : -1;
        const qint64 sb = b.FileData() ? b.FileData()->st_size : -1;
        c = sa < sb ? -1 : sa > sb ? 1 : 0;
        break;
    }
    case colType:
        c = typeName(a).compare(typeName(b), Qt::CaseInsensitive);
        break;
    case colDate: {
        // Times are compared in whole seconds; two files changed within the same second fall
        // through to the name comparison.
        const qint64 ta = a.FileData() ? a.FileData()->st_mtim.tv_sec : 0;
        const qint64 tb = b.FileData() ? b.FileData()->st_mtim.tv_sec : 0;
        c = ta < tb ? -1 : ta > tb ? 1 : 0;
        break;
    }
    case colAttributes:
        c = attributeText(a).compare(attributeText(b));
        break;
    default:
        break;
    }
    // Equal values are ordered by name, and for the name column, where c stays 0, this is the
    // whole comparison.
    return c != 0 ? c : shell::CompareNames(a.SortName(), b.SortName());
}

} // namespace

// ---- rows ------------------------------------------------------------------------------

TShellFileItem::TShellFileItem(const PItemIDList& relative, const PItemIDList& absolute, bool folder)
    : TShellDataItem(relative, absolute), m_folder(folder)
{
    m_sortName = shell::PathFromBytes(shell::ItemPayload(relative));
}

const std::optional<struct stat>& TShellFileItem::FileData()
{
    // The flag is set before the read, so a failure is remembered as well: an item without a path
    // or with a failing lstat is not tried again until ForgetFileData(). lstat describes a link
    // itself and not its target, which is what lets the callers recognise links.
    if (!m_dataRead) {
        m_dataRead = true;
        m_data.reset();
        const QString path = ItemPath();
        struct stat st {};
        if (!path.isEmpty() && ::lstat(shell::PathToBytes(path).constData(), &st) == 0)
            m_data = st;
    }
    return m_data;
}

// ---- the model ----------------------------------------------------------------------------

TShellFileList::TShellFileList(TShellListView* view) : QAbstractTableModel(view), m_view(view) {}

int TShellFileList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TShellFileList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_hasPaths ? 5 : 1);
}

TShellFileItem* TShellFileList::Row(int row) const
{
    // Any row outside the table gives null, including the -1 of an invalid index, so callers may
    // pass an index's row unchecked and test the result.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].get() : nullptr;
}

QString TShellFileList::SizeText(qint64 bytes)
{
    // Rounds up to whole kilobytes: 1 byte shows as 1KB, and 0 bytes as 0KB. 1234567 bytes become
    // 1206, and the loop puts a comma before the last three digits, giving "1,206KB".
    const qint64 kb = (bytes + 1023) / 1024;
    QString digits = QString::number(kb);
    // Working from the right keeps the positions still to come valid, since each insertion shifts
    // only the digits after it.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral("KB");
}

QVariant TShellFileList::data(const QModelIndex& index, int role) const
{
    TShellFileItem* item = Row(index.row());
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case colName:
            return item->DisplayName();
        case colSize: {
            if (item->IsFolder() || item->ItemPath().isEmpty())
                return QString();
            const auto& d = item->FileData();
            return d ? SizeText(d->st_size) : QString();
        }
        case colType:
            return typeName(*item);
        case colDate: {
            const auto& d = item->FileData();
            if (!d)
                return QString();
            return FileTimeToDateTime(d->st_mtim).toString(QStringLiteral("yyyy/MM/dd H:mm"));
        }
        case colAttributes:
            return attributeText(*item);
        default:
            return QVariant();
        }
    }
    if (role == Qt::DecorationRole && index.column() == colName) {
        const auto& d = item->FileData();
        // The link mark comes from the file data already cached for the row, which saves the
        // attribute query OverlayIndex() would make for each paint.
        return shell::SystemIconWithOverlay(item->IconIndex(), d && S_ISLNK(d->st_mode) ? 1 : -1);
    }
    if (role == Qt::TextAlignmentRole && index.column() == colSize)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant TShellFileList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The order must match the Column enum, as the section number is the index.
    static const char* const captions[] = {"名前", "サイズ", "ファイルの種類", "更新日時", "属性"};
    return section >= 0 && section < 5 ? QString::fromUtf8(captions[section]) : QString();
}

Qt::ItemFlags TShellFileList::flags(const QModelIndex& index) const
{
    // Asked for every row when the view lays out: nothing here reads the
    // file system (whether a name can change is asked when an edit begins).
    Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
    TShellFileItem* item = Row(index.row());
    // The invalid index stands for the empty area of the view; it accepts drops so that files can
    // be dropped into the shown folder itself.
    if (!item)
        return f | Qt::ItemIsDropEnabled;
    f |= Qt::ItemIsDragEnabled;
    if (item->IsFolder())
        f |= Qt::ItemIsDropEnabled;
    if (index.column() == colName && m_hasPaths)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TShellFileList::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != colName)
        return false;
    // A successful rename refills the model, so neither the index nor its row may be used after
    // this call.
    m_view->FinishRename(index.row(), value.toString());
    return true;
}

QStringList TShellFileList::mimeTypes() const
{
    return {QString::fromLatin1(CF_URILIST), QString::fromLatin1(CF_COPIEDFILES), QString::fromLatin1(CF_SHELLIDLIST)};
}

QMimeData* TShellFileList::mimeData(const QModelIndexList& indexes) const
{
    TShellIDList ids;
    ids.Folder = m_folder;
    QList<int> seen;
    for (const QModelIndex& i : indexes) {
        // A selected row arrives as one index per column, up to five, but its item must go into
        // the list once.
        if (seen.contains(i.row()))
            continue;
        seen.push_back(i.row());
        if (TShellFileItem* item = Row(i.row()))
            ids.Items.push_back(item->RelativeList());
    }
    return MakeFilesMimeData(ids, false);
}

bool TShellFileList::Fill(const PItemIDList& folder, bool includeHidden, const TShVirtuaItems& shown,
                          const std::function<bool(TShellFileItem&)>& filter, int* errorCode)
{
    // The column count can change along with the rows, from five to one or back, so both are
    // replaced inside the same model reset.
    beginResetModel();
    m_rows.clear();
    m_folder = folder;
    {
        // Only a folder of the file system has sizes, kinds, times and attributes.
        QString path;
        m_hasPaths = PIDLToPath(folder, path);
    }
    int error = 0;
    const std::vector<PItemIDList> items = EnumFolderItems(folder, includeHidden, shown, true, &error);
    m_rows.reserve(items.size());
    for (const PItemIDList& rel : items) {
        const auto kind = shell::KindOf(rel);
        auto row = std::make_unique<TShellFileItem>(rel, CombinePIDLs(folder, rel), kind != shell::ItemKind::FsFile);
        // A rejected row is destroyed here and never gets a row number. An empty filter lets every
        // item through.
        if (filter && !filter(*row))
            continue;
        m_rows.push_back(std::move(row));
    }
    // EnumFolderItems() already delivers the items by ascending name, so only another column or
    // direction needs a second sort.
    if (m_sortColumn != colName || m_direction[colName] != 1)
        Sort(m_sortColumn, m_direction[m_sortColumn]);
    endResetModel();
    if (errorCode)
        *errorCode = error;
    return error == 0;
}

void TShellFileList::Sort(int column, int direction)
{
    // The column and direction are stored so that the next Fill() sorts the same way. The column
    // indexes m_direction directly, so it must be a valid one; SortByColumn() checks this for
    // header clicks.
    m_sortColumn = column;
    m_direction[column] = direction;
    // A stable sort leaves rows that compare equal in their previous order. It moves only the
    // owning pointers, so the row objects keep their addresses and cached data.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
        return compareColumn(column, *a, *b) * direction < 0;
    });
}

void TShellFileList::Clear()
{
    beginResetModel();
    // The column count is left as it was, so the header keeps its columns while the list is empty.
    m_rows.clear();
    m_folder = PItemIDList();
    endResetModel();
}

void TShellFileList::RefreshFileData()
{
    // Only the cached data is dropped; the next paint reads it again for the rows it needs. Rows
    // keep their places even if the sort column's values changed.
    for (auto& row : m_rows)
        row->ForgetFileData();
    // An empty table has no last cell to name in the signal.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---- the view ------------------------------------------------------------------------------

TShellListView::TShellListView(QWidget* parent) : QTreeView(parent), m_model(new TShellFileList(this))
{
    setObjectName(QStringLiteral("ShellListView"));
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Double click is not among the triggers, as activating a row opens it.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    // Qt's own sorting stays off; header clicks go to SortByColumn(), which also keeps the
    // selection on its items.
    connect(header(), &QHeaderView::sectionClicked, this, &TShellListView::SortByColumn);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { OpenRow(i.row()); });
    // This has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { reportSelection(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (OnShClipboard)
            OnShClipboard(this, HasShellData(QApplication::clipboard()->mimeData()));
    });
    // The callbacks hold a guarded pointer, so a notification that arrives after the view is gone
    // does nothing. Both watchers start without a folder and are pointed at one by SetFolder().
    QPointer<TShellListView> self(this);
    m_namesWatcher = new TShFilesWatcher(QString(), shell::FILE_NOTIFY_CHANGE_FILE_NAME | shell::FILE_NOTIFY_CHANGE_DIR_NAME,
                                         [self](TShFilesWatcher*, const QString& folder) {
                                             if (self)
                                                 self->NamesChanged(folder);
                                         });
    m_attributesWatcher = new TShFilesWatcher(
        QString(),
        shell::FILE_NOTIFY_CHANGE_ATTRIBUTES | shell::FILE_NOTIFY_CHANGE_SIZE | shell::FILE_NOTIFY_CHANGE_LAST_WRITE,
        [self](TShFilesWatcher*, const QString& folder) {
            if (self)
                self->AttributesChanged(folder);
        });
    TShellCtrlList::Instance().Register(this);
}

TShellListView::~TShellListView()
{
    TShellCtrlList::Instance().Unregister(this);
    if (m_namesWatcher)
        m_namesWatcher->Stop();
    if (m_attributesWatcher)
        m_attributesWatcher->Stop();
}

void TShellListView::SetSettings(bool includeHidden, const TShVirtuaItems& items)
{
    const bool changed = includeHidden != m_includeHidden || items != m_virtuaItems;
    m_includeHidden = includeHidden;
    m_virtuaItems = items;
    // Before the first folder is set there is nothing to reload; the stored settings are then used
    // by the first SetFolder().
    if (changed && !m_model->Folder().IsNone())
        refill(true);
}

void TShellListView::SetTree(TShellTreeView* tree)
{
    m_tree = tree;
}

TShellPopupMenu* TShellListView::ShellPopupMenu() const
{
    return m_popup.data();
}

void TShellListView::SetShellPopupMenu(TShellPopupMenu* menu)
{
    m_popup = menu;
}

void TShellListView::setColumns()
{
    if (m_model->HasPaths()) {
        // The fixed widths below serve only until SetFolder() has once saved a set of widths.
        if (!m_widths.isEmpty()) {
            for (int i = 0; i < m_widths.size() && i < 5; ++i)
                setColumnWidth(i, m_widths.at(i));
        } else {
            setColumnWidth(colName, 220);
            setColumnWidth(colSize, 90);
            setColumnWidth(colType, 140);
            setColumnWidth(colDate, 130);
        }
    } else {
        // Without paths there is a single column; it takes half the view but at least 50 pixels,
        // so a view 600 wide gives 300.
        setColumnWidth(colName, std::max(50, viewport()->width() / 2));
    }
    header()->setSortIndicator(m_model->SortColumn(),
                               m_model->Direction(m_model->SortColumn()) > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TShellListView::SetFolder(const PItemIDList& folder)
{
    if (folder.IsNone())
        return;
    // Must run before Fill(), while the columns are still those of the folder being left. A folder
    // with a single column leaves the saved widths alone, so they return with the next file-system
    // folder.
    if (m_model->HasPaths()) {
        // The user's widths stay from folder to folder.
        m_widths.clear();
        for (int i = 0; i < m_model->columnCount(); ++i)
            m_widths.push_back(columnWidth(i));
    }
    // Keeps the watchers, still set to the previous folder, from starting a refill in the middle
    // of this one.
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int error = 0;
    auto filter = [this](TShellFileItem& item) { return !OnShFilter || OnShFilter(this, item); };
    const bool ok = m_model->Fill(folder, m_includeHidden, m_virtuaItems, filter, &error);
    QApplication::restoreOverrideCursor();
    m_busy = false;
    setColumns();
    // The message is kept as well as emitted, because paintEvent() draws it in place of the
    // missing rows. A successful fill clears it.
    m_status = ok ? QString()
                  : QStringLiteral("フォルダを読み込めません: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    if (!ok)
        emit StatusMessage(m_status);
    if (m_model->rowCount() > 0)
        scrollToTop();
    QString path;
    PIDLToPath(folder, path);
    const QString contents = IShellFolder(folder).ContentsPath();
    // The watchers follow the directory that holds the contents when the folder names one, and the
    // item's own path otherwise.
    if (m_namesWatcher)
        m_namesWatcher->SetFolder(contents.isEmpty() ? path : contents);
    if (m_attributesWatcher)
        m_attributesWatcher->SetFolder(contents.isEmpty() ? path : contents);
    viewport()->update();
    // Called last, so the handler finds the rows, columns, status and watchers already in their
    // new state.
    if (OnShListChange)
        OnShListChange(this);
}

TShellListView::SelectionNames TShellListView::selectionNames() const
{
    // Names are taken because row numbers and row pointers do not survive a fill or a sort.
    SelectionNames names;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        names.selected << m_model->Row(i.row())->SortName();
    if (TShellFileItem* c = m_model->Row(currentIndex().row()))
        names.current = c->SortName();
    return names;
}

void TShellListView::restoreSelection(const SelectionNames& names)
{
    if (names.selected.isEmpty() && names.current.isEmpty())
        return;
    QItemSelection sel;
    for (int r = 0; r < m_model->RowCountNow(); ++r) {
        const QString& name = m_model->Row(r)->SortName();
        if (names.selected.contains(name))
            sel.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
        // NoUpdate moves the current row without touching the selection, which is replaced in one
        // step after the loop.
        if (name == names.current)
            selectionModel()->setCurrentIndex(m_model->index(r, 0), QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

// Reloads the same folder in place. Unlike SetFolder() it leaves the column widths and watchers
// alone and does not call OnShListChange.
void TShellListView::refill(bool keepSelection)
{
    const SelectionNames names = keepSelection ? selectionNames() : SelectionNames();
    const int top = verticalScrollBar()->value();
    const PItemIDList folder = m_model->Folder();
    m_busy = true;
    int error = 0;
    auto filter = [this](TShellFileItem& item) { return !OnShFilter || OnShFilter(this, item); };
    m_model->Fill(folder, m_includeHidden, m_virtuaItems, filter, &error);
    m_busy = false;
    restoreSelection(names);
    // Set last, because making a row current in restoreSelection() can scroll the view.
    verticalScrollBar()->setValue(top);
}

void TShellListView::NamesChanged(const QString& folder)
{
    if (m_busy)
        return;
    if (WatchedFolderForm(folder).isEmpty()) {
        // The folder went: the list goes to the tree's selection.
        m_model->Clear();
        if (m_tree)
            SetFolder(m_tree->SelectedPIDL());
        return;
    }
    refill(true);
}

void TShellListView::AttributesChanged(const QString&)
{
    if (m_busy)
        return;
    m_model->RefreshFileData();
    viewport()->update();
}

void TShellListView::ShDeviceChanged(const TDeviceChangeData& data)
{
    if (data.EventType != DBT_DEVICEREMOVECOMPLETE || data.PIDL.IsNone())
        return;
    const PItemIDList folder = m_model->Folder();
    // True when the shown folder is the removed item or lies below it. With two IDs in the removed
    // list, a folder of four IDs is affected if its first two match; a folder with one ID never
    // is.
    if (GetIDCount(folder) >= GetIDCount(data.PIDL) && folder.Mid(0, data.PIDL.Count()) == data.PIDL) {
        m_model->Clear();
        if (m_tree)
            SetFolder(m_tree->SelectedPIDL());
    }
}

void TShellListView::SortByColumn(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Sort() reorders the rows without telling Qt where each one went, so the selection would stay
    // on the old row numbers; it is put back by name after layoutChanged.
    const SelectionNames names = selectionNames();
    emit m_model->layoutAboutToBeChanged();
    // A click reverses the direction stored for that column; each column keeps its own.
    m_model->Sort(column, -m_model->Direction(column));
    emit m_model->layoutChanged();
    restoreSelection(names);
    header()->setSortIndicator(column, m_model->Direction(column) > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    QApplication::restoreOverrideCursor();
}

void TShellListView::OpenRow(int row)
{
    TShellFileItem* item = m_model->Row(row);
    if (!item)
        return;
    if (item->IsFolder()) {
        // A copy is needed: SetFolder() destroys the row objects, and with them the item and its
        // list.
        const PItemIDList folder = item->AbsoluteList();
        SetFolder(folder);
        if (m_tree)
            m_tree->SelectPIDL(folder);
        return;
    }
    bool handled = false;
    // The handler can claim the file by setting the flag, and the default opening below is then
    // skipped.
    if (OnShExecute)
        OnShExecute(this, *item, handled);
    if (handled)
        return;
    const auto& data = item->FileData();
    if (!data || !S_ISREG(data->st_mode)) {
        // A pipe, a socket or a device is never opened.
        sys::Beep();
        return;
    }
    QDesktopServices::openUrl(QUrl::fromEncoded(shell::FileUriOf(item->ItemPath())));
}

int TShellListView::FindRow(const QString& text, int from, bool wrap) const
{
    const int n = m_model->RowCountNow();
    if (text.isEmpty() || n == 0)
        return -1;
    for (int k = 0; k < n; ++k) {
        // With wrap set each row is tried once, starting at from: five rows and from 3 give 3, 4,
        // 0, 1, 2. Without it the search ends at the last row.
        const int r = from + k;
        if (r >= n && !wrap)
            break;
        const QString name = m_model->Row(r % n)->DisplayName();
        if (PartialSearch ? name.contains(text, Qt::CaseInsensitive) : name.startsWith(text, Qt::CaseInsensitive))
            return r % n;
    }
    return -1;
}

bool TShellListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    TShellFileItem* item = m_model->Row(index.row());
    // flags() marks names as editable without asking the item; the costlier question is put here,
    // when an edit is really wanted. Calls without a trigger pass straight through, since Qt also
    // uses them to offer events to the delegate.
    if (trigger != QAbstractItemView::NoEditTriggers && (!item || !item->HasAttribute(shell::SFGAO_CANRENAME)))
        return false;
    return QTreeView::edit(index, trigger, event);
}

void TShellListView::keyboardSearch(const QString& search)
{
    // Typed letters gather for a moment, as in every list.
    static QString typed;
    static QElapsedTimer last;
    if (!last.isValid() || last.elapsed() > QApplication::keyboardInputInterval())
        typed.clear();
    last.start();
    typed += search;
    const int from = std::max(0, currentIndex().row());
    // A first letter looks beyond the current row, so typing it again after the pause moves to the
    // next match. Further letters start at the current row, which may still match the longer text.
    const int row = FindRow(typed, typed.size() == 1 ? from + 1 : from, true);
    if (row >= 0)
        setCurrentIndex(m_model->index(row, 0));
}

void TShellListView::keyPressEvent(QKeyEvent* event)
{
    // While a name is being edited, Enter belongs to the edit and must not open the row.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        OpenRow(currentIndex().row());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TShellListView::reportSelection()
{
    if (!OnShSelChange)
        return;
    qint64 total = 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex& i : rows) {
        TShellFileItem* item = m_model->Row(i.row());
        // Folders count as selected rows but add nothing to the size, and neither do items whose
        // file data cannot be read.
        if (item && !item->IsFolder() && item->FileData())
            total += item->FileData()->st_size;
    }
    OnShSelChange(this, int(rows.size()), total);
}

QStringList TShellListView::SelectedPaths() const
{
    QStringList out;
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        if (TShellFileItem* item = m_model->Row(i.row()))
            out << item->ItemPath();
    }
    return out;
}

void TShellListView::FinishRename(int row, const QString& text)
{
    TShellFileItem* item = m_model->Row(row);
    // An empty or unchanged name ends the edit quietly, without touching the file system.
    if (!item || text.isEmpty() || text == item->DisplayName())
        return;
    int error = 0;
    const PItemIDList renamed = IShellFolder(m_model->Folder()).SetNameOf(item->RelativeList(), text, &error);
    if (renamed.IsNone()) {
        ReportRenameFailure(window(), text, error);
        return;
    }
    item->SetLists(renamed, CombinePIDLs(m_model->Folder(), renamed));
    // The item is destroyed by this refill. The new name may sort elsewhere, so the row is then
    // looked up by its new list; if the filter hides it, no row is made current.
    refill(false);
    for (int r = 0; r < m_model->RowCountNow(); ++r) {
        if (m_model->Row(r)->RelativeList() == renamed) {
            setCurrentIndex(m_model->index(r, 0));
            break;
        }
    }
}

void TShellListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popup) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->pos());
    if (!at.isValid()) {
        event->ignore();
        return;
    }
    // A click on a row outside the selection moves to that row first, while a click inside it
    // keeps the whole selection for the menu.
    if (!selectionModel()->isRowSelected(at.row(), QModelIndex()))
        setCurrentIndex(at);
    TShellIDList ids;
    ids.Folder = m_model->Folder();
    for (const QModelIndex& i : selectionModel()->selectedRows())
        ids.Items.push_back(m_model->Row(i.row())->RelativeList());
    const int row = at.row();
    m_busy = true;
    QPointer<TShellListView> self(this);
    const int answer = m_popup->PopupFor(ids, event->globalPos());
    // The view can be destroyed while the menu is open; its members may not be touched then.
    if (!self)
        return;
    m_busy = false;
    // Menu answers are one higher than the command numbers. Rename is carried out here by starting
    // an edit, and the commands that add or remove items reload the list.
    if (answer == cmdRename + 1)
        edit(m_model->index(row, 0));
    else if (answer == cmdTrash + 1 || answer == cmdDeleteForever + 1 || answer == cmdPaste + 1 || answer == cmdNewFolder + 1)
        refill(true);
    event->accept();
}

QString TShellListView::dropTargetAt(QPoint pos) const
{
    const QModelIndex at = indexAt(pos);
    TShellFileItem* item = m_model->Row(at.row());
    // Over a folder that takes drops the target is that folder; one that refuses them gives an
    // empty path. Over a file or the empty area it is the shown folder.
    if (item && item->IsFolder())
        return item->HasAttribute(shell::SFGAO_DROPTARGET) ? IShellFolder(item->AbsoluteList()).ContentsPath() : QString();
    return IShellFolder(m_model->Folder()).ContentsPath();
}

void TShellListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (HasShellData(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TShellListView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction a = ShellDropAction(dropTargetAt(event->position().toPoint()), FilesOfMimeData(event->mimeData()),
                                             event->modifiers(), event->possibleActions());
    if (a == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
    // Set after the base class, which handles the event for its drop indicator and can change the
    // action or the acceptance.
    event->setDropAction(a);
    event->accept();
}

void TShellListView::dropEvent(QDropEvent* event)
{
    const QString target = dropTargetAt(event->position().toPoint());
    const QStringList files = FilesOfMimeData(event->mimeData());
    const Qt::DropAction a = ShellDropAction(target, files, event->modifiers(), event->possibleActions());
    if (a == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The watchers would otherwise refill the list while files are still being transferred; the
    // single refill at the end covers the changes.
    m_busy = true;
    const bool ok = ShellDropFiles(this, target, files, a);
    m_busy = false;
    // Reporting no action after a failure tells the drag's source that nothing was moved, so it
    // does not remove its files. The base class is not called, as the drop is done here and not by
    // the model.
    event->setDropAction(ok ? a : Qt::IgnoreAction);
    event->accept();
    refill(true);
}

void TShellListView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_status.isEmpty() && m_model->rowCount() == 0) {
        // A folder that cannot be read shows empty, with the reason.
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap, m_status);
    }
}
