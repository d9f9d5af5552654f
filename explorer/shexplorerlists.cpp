/*
 * Implements four linked controls for browsing files: a box of root folders, a box of file types,
 * a folder list and a file list. They find each other through one shared member list, which each
 * joins on construction and leaves on destruction. A chosen folder travels through BroadcastFolder
 * to ShSetFolder of the members with the same group number, and a chosen file type travels through
 * TShFilterComboBox::ApplyMask to their ShSetMask. The two lists get their contents in batches
 * from m_loader, whose finished signal then restores the position saved by a Refresh.
 */
#include "explorer/shexplorerlists.h"

#include "platform/shell/mounts.h"
#include "platform/shell/shellfolder.h"
#include "platform/shell/shellicons.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QThreadPool>

#include <algorithm>
#include <iterator>

namespace {

// Every living control of the four kinds.
QList<IShGroupMember*>& members()
{
    // A function-local static is built on first use, so the list exists before the first control
    // registers, whatever the order of static initialisation.
    static QList<IShGroupMember*> list;
    return list;
}

void enter(IShGroupMember* m)
{
    members().append(m);
}

// Called from the destructors; after this a broadcast in progress skips the control, because the
// loops look it up again before each call.
void leave(IShGroupMember* m)
{
    members().removeAll(m);
}

int iconIndexOf(const QString& path, bool open)
{
    return shell::SystemIconIndex(shell::IDListOfPath(path), open);
}

QString displayNameOf(const QString& path)
{
    // QFileInfo gives an empty file name for "/", so the root needs its own case.
    if (path == QLatin1String("/"))
        return QStringLiteral("/");
    return QFileInfo(path).fileName();
}

// Draws a list item's icon and text at an indent (the folder list's levels).
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kLevelRole = Qt::UserRole + 1;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option is const, so a copy is shifted. Each level moves the left edge by 6 pixels:
        // an item at level 3 starts 18 pixels in, and its right edge stays put.
        QStyleOptionViewItem o = option;
        o.rect.setLeft(o.rect.left() + index.data(kLevelRole).toInt() * 6);
        QStyledItemDelegate::paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width grows by the same 6 pixels per level that paint() takes away, so deep items
        // are not measured too narrow. Both places must use the same step.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.rwidth() += index.data(kLevelRole).toInt() * 6;
        s.setHeight(std::max(s.height(), 18));
        return s;
    }
};

} // namespace

// Gives paths one spelling so that they can be compared as strings: "/a//b/../c/" becomes "/a/c".
// The work is purely textual, so symbolic links are not resolved. An empty path stays empty.
QString ShCanonicalPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString p = QDir::cleanPath(path);
    // The length test keeps "/" itself from being cut to an empty string.
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// The mask is upper-cased once here, so a test object can be reused over many names. A "*.*"
// anywhere in the mask, even beside other patterns, lets every name through.
TShMaskTest::TShMaskTest(const QString& mask)
    : m_all(mask.contains(QLatin1String("*.*"))), m_upperMask(mask.toUpper())
{
}

// Takes the name from its last dot and searches for that text in the whole mask, without splitting
// the mask into patterns. With "*.jpg;*.png", "photo.JPG" yields ".JPG", which is found. Without
// "*.*" in the mask, a name with no dot fails.
bool TShMaskTest::operator()(const QString& name) const
{
    if (m_all)
        return true;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView ext = QStringView(name).mid(dot);
    // A lone dot at the end of a name would be found in nearly any mask, and a "*" or "?" in the
    // name would match the mask's own wildcards, so such names are refused.
    if (ext.size() < 2 || ext.contains(u'*') || ext.contains(u'?'))
        return false;
    // A plain ASCII extension (nearly every one) is compared in place; a
    // folder of many files is filtered without making a string per name.
    if (std::all_of(ext.begin(), ext.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return m_upperMask.contains(ext, Qt::CaseInsensitive);
    // Upper-casing can change the length of a text ("ß" becomes "SS"), so a non-ASCII extension
    // goes through the same conversion as the mask before the search.
    return m_upperMask.contains(ext.toString().toUpper());
}

bool ShPassesMask(const QString& name, const QString& mask)
{
    return TShMaskTest(mask)(name);
}

// Group 0 means unlinked: only the sender changes folder. In any other group the sender gets no
// separate call; it is reached as a member like the rest. The path is passed on as given, so
// callers clean it first.
void BroadcastFolder(IShGroupMember* sender, const QString& path, int group)
{
    if (group == 0) {
        if (sender)
            sender->ShSetFolder(path);
        return;
    }
    // Handlers may create or destroy controls, so the loop runs over a copy. Membership is checked
    // in the live list before a pointer is used, since a control deleted by an earlier handler is
    // still in the copy.
    const QList<IShGroupMember*> list = members();
    for (IShGroupMember* m : list)
        if (members().contains(m) && m->GroupIndex() == group)
            m->ShSetFolder(path);
}

void ShowShellError(QWidget* owner, const EShellError& e)
{
    ui::MessageRequest r;
    r.owner = owner ? owner->window() : nullptr;
    r.content = e.Message();
    r.icon = QMessageBox::Critical;
    ui::ShowMessageBox(r);
}

// ---- the root box --------------------------------------------------------------

TShDriveComboBox::TShDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    enter(this);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so showing a
    // path in code does not start a broadcast.
    connect(this, &QComboBox::activated, this, &TShDriveComboBox::picked);
}

TShDriveComboBox::~TShDriveComboBox()
{
    leave(this);
}

// Rebuilds the box and m_items together; an index into one must address the same entry in the
// other. The root shown before is selected again if it is still listed.
void TShDriveComboBox::ListDrives()
{
    m_showing = true;
    clear();
    m_items.clear();
    auto add = [this](const QString& root, const QString& caption) {
        TItemInfo info;
        info.Path = root;
        info.DisplayName = caption;
        info.SmallIcon = iconIndexOf(root, false);
        info.LargeIcon = info.SmallIcon;
        info.Folder = true;
        addItem(shell::SystemIcon(info.SmallIcon), caption);
        m_items.push_back(info);
    };
    // Home goes in first. As showPath replaces its best match only with a longer one, home wins
    // over a volume mounted at the same path.
    const QString home = ShCanonicalPath(QDir::homePath());
    add(home, QStringLiteral("ホーム (%1)").arg(home));
    for (const shell::MountEntry& m : shell::UserMounts()) {
        // "/" stays bare, a volume without a label shows its mount path, and a labelled one shows
        // both, as in "Data (/mnt/data)".
        const QString caption = m.root == QLatin1String("/") ? QStringLiteral("/")
                                : m.label.isEmpty()          ? m.root
                                                             : QStringLiteral("%1 (%2)").arg(m.label, m.root);
        add(m.root, caption);
    }
    // Adding the first item to an empty combo box makes it current by itself, so the selection is
    // taken back until showPath picks one.
    setCurrentIndex(-1);
    m_showing = false;
    if (!m_root.isEmpty())
        showPath(m_root);
}

void TShDriveComboBox::Refresh()
{
    // The root is copied first because ListDrives clears m_root when no listed root holds it any
    // more. The broadcast then takes the group to this root, not to a deeper folder it was
    // showing.
    const QString root = m_root;
    ListDrives();
    if (!root.isEmpty())
        BroadcastFolder(this, root, m_group);
}

void TShDriveComboBox::showPath(const QString& path)
{
    m_emptyLabel = false;
    // The root that holds the path, the longest one.
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const QString& root = m_items[size_t(i)].Path;
        // The added slash keeps "/home/ann" from claiming "/home/anna". For "/home/ann/docs", both
        // "/" (length 1) and "/home/ann" (length 9) hold the path, and the longer one is chosen.
        const bool holds = root == QLatin1String("/") ? path.startsWith(u'/')
                                                      : path == root || path.startsWith(root + u'/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = int(root.size());
        }
    }
    m_showing = true;
    // With no matching root the box has no current item, and paintEvent draws EmptyLabel instead.
    // The explicit update() matters when the index was already -1, since setting it again repaints
    // nothing.
    if (best < 0) {
        m_emptyLabel = true;
        m_root.clear();
        setCurrentIndex(-1);
        update();
    } else {
        m_root = m_items[size_t(best)].Path;
        setCurrentIndex(best);
    }
    m_showing = false;
}

void TShDriveComboBox::picked(int index)
{
    if (m_showing || index < 0 || index >= int(m_items.size()))
        return;
    const QString root = m_items[size_t(index)].Path;
    // A control in group 0 passes the choice on unchecked; a linked one first makes sure that the
    // root is a readable directory entry, so the group is not sent to an unmounted volume.
    if (m_group == 0 || QFileInfo(root).isDir()) {
        BroadcastFolder(this, root, m_group);
        return;
    }
    // Not ready: the root shown before stays.
    showPath(m_root);
}

// Moving between folders below the same root emits nothing. A path that no root holds emits
// changed() each time, even if the box was already empty.
void TShDriveComboBox::ShSetFolder(const QString& path)
{
    if (m_items.empty())
        ListDrives();
    const QString before = m_root;
    showPath(path);
    if (m_root != before || m_emptyLabel)
        emit changed();
}

void TShDriveComboBox::showEvent(QShowEvent* e)
{
    // Only a box that no folder has reached yet fills itself. It shows the current directory for
    // itself, without a broadcast or changed().
    if (m_items.empty() && AutoInitial) {
        ListDrives();
        showPath(QDir::currentPath());
    }
    QComboBox::showEvent(e);
}

void TShDriveComboBox::paintEvent(QPaintEvent* e)
{
    // The base class draws everything except the state without a matching root; there the same two
    // style elements are drawn with EmptyLabel as the text.
    if (!(m_emptyLabel && currentIndex() < 0)) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText = EmptyLabel;
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

// ---- the file-type box ------------------------------------------------------------

TShFilterComboBox::TShFilterComboBox(QWidget* parent) : QComboBox(parent)
{
    enter(this);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // m_building is set while the code itself fills the box or moves its selection, so only a
    // user's choice gets through here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_building || index < 0 || index >= int(m_items.size()))
            return;
        ApplyMask(m_items[size_t(index)].Mask);
        emit changed();
    });
    build();
}

TShFilterComboBox::~TShFilterComboBox()
{
    leave(this);
}

// The filter text is a run of caption and mask pairs: "Text|*.txt|All|*.*" gives two entries. A
// last caption without a mask is dropped by the loop condition. The first entry's mask is applied
// at once, which also sends it to the group.
void TShFilterComboBox::build()
{
    m_building = true;
    clear();
    m_items.clear();
    const QStringList parts = m_filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        TItemInfo info;
        info.DisplayName = parts[i];
        info.Mask = parts[i + 1];
        info.Path = info.Mask.section(u';', 0, 0).section(u',', 0, 0).trimmed();
        info.SmallIcon = iconIndexOf(QStringLiteral("/") + info.Path, false);
        info.LargeIcon = info.SmallIcon;
        addItem(shell::SystemIcon(info.SmallIcon), info.DisplayName);
        m_items.push_back(info);
    }
    m_building = false;
    if (!m_items.empty())
        ApplyMask(m_items.front().Mask);
}

void TShFilterComboBox::SetFilter(const QString& text)
{
    // Empty text, or text differing only in case, keeps the present entries and selection.
    if (text.isEmpty() || text.compare(m_filter, Qt::CaseInsensitive) == 0)
        return;
    m_filter = text;
    // Cleared before the rebuild so that the old mask does not survive a filter text that yields
    // no entries.
    m_mask.clear();
    build();
}

// Selects the entry with this mask and sends m_mask to the group. The loop runs on after a match,
// so the last of several equal masks is selected. If no entry matches, m_mask keeps its value and
// that value is sent. In group 0 nothing is sent.
void TShFilterComboBox::ApplyMask(const QString& mask)
{
    m_building = true;
    for (int i = 0; i < int(m_items.size()); ++i)
        if (m_items[size_t(i)].Mask.compare(mask, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            m_mask = m_items[size_t(i)].Mask;
        }
    m_building = false;
    if (m_group == 0)
        return;
    const QList<IShGroupMember*> list = members();
    for (IShGroupMember* m : list)
        if (members().contains(m) && m->GroupIndex() == m_group)
            m->ShSetMask(m_mask);
}

void TShFilterComboBox::Refresh()
{
    // build() applies the first entry's mask and overwrites m_mask, so the chosen one is saved
    // first. A linked group therefore receives the first mask and then the restored one.
    const QString mask = m_mask;
    build();
    if (!mask.isEmpty())
        ApplyMask(mask);
}

// ---- the folder list ----------------------------------------------------------------

TShFolderListBox::TShFolderListBox(QWidget* parent) : QListWidget(parent)
{
    enter(this);
    setItemDelegate(new IndentDelegate(this));
    setIconSize(QSize(16, 16));
    // Item widths differ with the indent, so one measured size cannot stand for all rows.
    setUniformItemSizes(false);
    // A single click only reports the path; changing folder takes a double click or Enter.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit itemClickedPath(item->data(Qt::UserRole).toString());
    });
    m_loader.OnBatch = [this](std::vector<TItemInfo>& batch, bool) { addSubfolders(batch); };
    connect(&m_loader, &TShFolderLoader::finished, this, &TShFolderListBox::loadEnded);
}

TShFolderListBox::~TShFolderListBox()
{
    leave(this);
}

// Each row carries its full path in UserRole. An index outside the list gives a null item and so
// an empty string.
QString TShFolderListBox::GetItemPath(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

int TShFolderListBox::ItemLevel(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(IndentDelegate::kLevelRole).toInt() : -1;
}

// Accepts a file as well as a folder: "/home/ann/a.txt" shows "/home/ann". An empty or missing
// path throws before anything has changed, so callers must be ready to catch.
void TShFolderListBox::SetFolder(const QString& path)
{
    const QString canonical = ShCanonicalPath(path);
    const QFileInfo info(canonical);
    if (!canonical.isEmpty() && info.isDir())
        BroadcastFolder(this, canonical, m_group);
    else if (!canonical.isEmpty() && info.exists())
        BroadcastFolder(this, ShCanonicalPath(info.absolutePath()), m_group);
    else
        throw EFileAccessError(QStringLiteral("%1 にはアクセスできません.").arg(canonical));
}

void TShFolderListBox::ShSetFolder(const QString& path)
{
    // Stops a reload when the group is sent the folder already shown. The comparison is by exact
    // text, and Refresh has to clear m_folder to get past it.
    if (path == m_folder)
        return;
    showFolder(path);
    emit changed();
}

// Reloads by clearing m_folder and broadcasting the same folder; group members that still hold it
// ignore the call. The top row and current path are noted first, because showFolder empties the
// list.
void TShFolderListBox::Refresh()
{
    const QString folder = m_folder;
    if (folder.isEmpty())
        return;
    const QListWidgetItem* top = itemAt(QPoint(1, 1));
    const int topRow = top ? row(top) : -1;
    const QString current = GetItemPath(currentRow());
    m_folder.clear();
    BroadcastFolder(this, folder, m_group);
    // A handler of the broadcast may have moved the list to another folder; the saved position
    // would then be meaningless.
    if (m_folder != folder)
        return;
    // Set only after the broadcast, because showFolder resets m_restore. If the loader has already
    // finished by now, its signal will not come again, so loadEnded is called by hand.
    m_restore = true;
    m_restoreTop = topRow;
    m_restorePath = current;
    if (!Loading())
        loadEnded();
}

void TShFolderListBox::showFolder(const QString& path)
{
    m_restore = false;
    clear();
    // The chain from the root down to the folder.
    QStringList chain;
    // Walks up by cutting at the last slash: "/home/ann" gives "/", "/home", "/home/ann" at levels
    // 0, 1 and 2. A slash at position 0, or none at all, leads to "/", which ends the loop.
    for (QString p = path; !p.isEmpty();) {
        chain.prepend(p);
        if (p == QLatin1String("/"))
            break;
        const int slash = p.lastIndexOf(u'/');
        p = slash <= 0 ? QStringLiteral("/") : p.left(slash);
    }
    auto add = [this](const QString& p, const QString& caption, int level, bool open, bool current) {
        auto* it = new QListWidgetItem(shell::SystemIcon(iconIndexOf(p, open)), caption, this);
        it->setData(Qt::UserRole, p);
        it->setData(IndentDelegate::kLevelRole, level);
        if (current) {
            QFont f = font();
            f.setBold(true);
            it->setFont(f);
        }
        return it;
    };
    QListWidgetItem* current = nullptr;
    for (int i = 0; i < chain.size(); ++i) {
        QListWidgetItem* it = add(chain[i], displayNameOf(chain[i]), i, true, i == chain.size() - 1);
        if (i == chain.size() - 1)
            current = it;
    }
    if (current)
        setCurrentItem(current);
    m_folder = path;
    // Subfolders sit one level below the chain: three chain items use levels 0 to 2, so they get
    // 3. This must be set before the loader starts, since addSubfolders reads it.
    m_subfolderLevel = int(chain.size());
    updateLabel();
    // The subfolders follow from the worker.
    m_loader.Start(path, true, false, true);
}

// Rows are added behind the chain in the order the loader delivers them; nothing is sorted here.
void TShFolderListBox::addSubfolders(std::vector<TItemInfo>& batch)
{
    for (const TItemInfo& f : batch) {
        auto* it = new QListWidgetItem(shell::SystemIcon(shell::FileIconIndex(f.Path, true)), f.DisplayName, this);
        it->setData(Qt::UserRole, f.Path);
        it->setData(IndentDelegate::kLevelRole, m_subfolderLevel);
    }
}

void TShFolderListBox::loadEnded()
{
    // The selection is found by path, as rows may have shifted, while the scroll position is a
    // plain row number. Scrolling comes last because selecting a row can itself scroll. If the old
    // path is gone, the selection from showFolder stays.
    if (m_restore) {
        m_restore = false;
        for (int i = 0; i < count(); ++i)
            if (GetItemPath(i) == m_restorePath) {
                setCurrentRow(i);
                break;
            }
        if (m_restoreTop >= 0 && m_restoreTop < count())
            scrollToItem(item(m_restoreTop), QAbstractItemView::PositionAtTop);
    }
    emit loaded();
}

void TShFolderListBox::updateLabel()
{
    if (!FolderLabel)
        return;
    // A label normally asks for room for its whole text; the small minimum lets the layout shrink
    // it. The text is shortened to the list's width, so resizeEvent calls this again, and the
    // tooltip keeps the full path.
    FolderLabel->setMinimumWidth(1);
    FolderLabel->setText(FolderLabel->fontMetrics().elidedText(m_folder, Qt::ElideMiddle, width()));
    FolderLabel->setToolTip(m_folder);
}

void TShFolderListBox::openItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // Callers are Qt event handlers, which an exception must not leave, so a refused folder ends
    // in a message box.
    try {
        SetFolder(GetItemPath(index));
    } catch (const EShellError& e) {
        ShowShellError(this, e);
    }
}

void TShFolderListBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        openItem(currentRow());
        return;
    }
    QListWidget::keyPressEvent(e);
}

void TShFolderListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    // Opening a folder clears the list and deletes its items, so the item pointer must not be used
    // after this call.
    if (QListWidgetItem* it = itemAt(e->position().toPoint()))
        openItem(row(it));
}

void TShFolderListBox::showEvent(QShowEvent* e)
{
    // Shows the current directory in this list alone, without a broadcast or changed().
    if (m_folder.isEmpty() && AutoInitial)
        showFolder(ShCanonicalPath(QDir::currentPath()));
    QListWidget::showEvent(e);
}

void TShFolderListBox::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    updateLabel();
}

// ---- the file list ---------------------------------------------------------------------

int TShFileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant TShFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    // Rows index m_shown, which holds positions in m_items. With items a.txt, b.jpg, c.txt and the
    // mask "*.txt", m_shown is {0, 2} and row 1 reads m_items[2]. The reference is writable so
    // that an icon found below is kept.
    TItemInfo& item = m_items[size_t(m_shown[size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        return item.DisplayName;
    case Qt::DecorationRole:
        // Icons are found when an item is first drawn, so a large folder shows at once.
        if (item.SmallIcon < 0)
            item.SmallIcon = item.LargeIcon = shell::FileIconIndex(item.Path, item.Folder);
        return shell::SystemIcon(item.SmallIcon);
    case Qt::ToolTipRole:
        return item.Path;
    default:
        return {};
    }
}

// The first batch replaces all items, and later ones are appended. Items are moved out of the
// batch, so the caller must not read them afterwards.
void TShFileListModel::AddBatch(std::vector<TItemInfo>& batch, bool first)
{
    if (first) {
        beginResetModel();
        // A large folder's items are freed on a worker: that alone would hold
        // up typing for a moment.
        if (m_items.size() > 1000) {
            // The shared pointer makes the task copyable and keeps the vector alive until it runs.
            // The explicit clear() frees the items on the worker, whichever thread drops the last
            // pointer.
            auto old = std::make_shared<std::vector<TItemInfo>>(std::move(m_items));
            ShWorkerPool()->start([old] { old->clear(); });
        }
        m_items = std::move(batch);
        m_shown.clear();
        pickShown();
        endResetModel();
        return;
    }
    // Only items from here on are tested against the mask. The matches are collected first because
    // beginInsertRows needs the exact range: 3 shown rows and 2 matches announce rows 3 to 4. An
    // empty range may not be announced, hence the early return.
    const size_t from = m_items.size();
    std::move(batch.begin(), batch.end(), std::back_inserter(m_items));
    const int rows = int(m_shown.size());
    std::vector<int> added;
    const TShMaskTest passes(m_mask);
    for (size_t i = from; i < m_items.size(); ++i)
        if (passes(m_items[i].DisplayName))
            added.push_back(int(i));
    if (added.empty())
        return;
    beginInsertRows({}, rows, rows + int(added.size()) - 1);
    m_shown.insert(m_shown.end(), added.begin(), added.end());
    endInsertRows();
}

// Filters the loaded items again without reading the folder, so icons already found are kept. The
// reset makes attached views drop their selection and current row.
void TShFileListModel::ApplyMask(const QString& mask)
{
    beginResetModel();
    m_mask = mask;
    m_shown.clear();
    pickShown();
    endResetModel();
}

// Appends to m_shown, so callers empty it first and call this inside a model reset.
void TShFileListModel::pickShown()
{
    const TShMaskTest passes(m_mask);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (passes(m_items[i].DisplayName))
            m_shown.push_back(int(i));
}

void TShFileListModel::Clear()
{
    beginResetModel();
    m_items.clear();
    m_shown.clear();
    endResetModel();
}

TShFileListBox::TShFileListBox(QWidget* parent) : QListView(parent), m_model(new TShFileListModel(this))
{
    enter(this);
    setModel(m_model);
    m_model->ApplyMask(m_mask);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each touch restarts the timer, so a burst of changes causes one reload, 300 ms after the
    // last of them.
    m_touched.setSingleShot(true);
    m_touched.setInterval(300);
    connect(&m_touched, &QTimer::timeout, this, &TShFileListBox::folderTouched);
    connect(&m_watch, &TShFolderWatch::touched, this, [this] { m_touched.start(); });
    m_loader.OnBatch = [this](std::vector<TItemInfo>& batch, bool first) { batchArrived(batch, first); };
    connect(&m_loader, &TShFolderLoader::finished, this, &TShFileListBox::loadEnded);
}

TShFileListBox::~TShFileListBox()
{
    leave(this);
}

QString TShFileListBox::GetItemPath(int index) const
{
    return index >= 0 && index < m_model->rowCount() ? m_model->Item(index).Path : QString();
}

QString TShFileListBox::CurrentPath() const
{
    return GetItemPath(currentIndex().row());
}

// Sorted because the selection model does not promise row order. The result refers to m_selected,
// which the next call refills, so a caller that keeps it needs a copy.
const QStringList& TShFileListBox::GetSelectedFiles()
{
    m_selected.clear();
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& i : rows)
        m_selected << GetItemPath(i.row());
    return m_selected;
}

void TShFileListBox::SelectAll()
{
    selectAll();
}

void TShFileListBox::SetFileAttributes(unsigned attributes)
{
    if (attributes == m_attributes)
        return;
    m_attributes = attributes;
    if (!m_folder.isEmpty())
        fill(m_folder);
}

void TShFileListBox::SetMask(const QString& mask)
{
    if (mask.compare(m_mask, Qt::CaseInsensitive) == 0)
        return;
    // The new mask filters the items already loaded. With a folder shown, the chosen file is
    // dropped and the edit field shows the mask, but changed() is not emitted.
    m_mask = mask;
    m_model->ApplyMask(mask);
    if (!m_folder.isEmpty()) {
        m_fileName.clear();
        if (FileEdit)
            FileEdit->setText(m_mask);
    }
}

// Files are requested whatever the attributes say; the attribute bits decide about folders and
// hidden entries.
void TShFileListBox::fill(const QString& folder)
{
    // What was shown stays until the new items come (a folder that cannot be
    // read leaves the list as it was).
    m_loader.Start(folder, m_attributes & faFolder, true, m_attributes & faHidden);
}

// ShSetFolder has already cleared the file name, but the old rows stay clickable until the first
// batch arrives. A click in that time picks a file of the previous folder, which is undone here.
void TShFileListBox::batchArrived(std::vector<TItemInfo>& batch, bool first)
{
    m_model->AddBatch(batch, first);
    // A file chosen among the previous folder's items is not a file of this one.
    if (first && !m_fileName.isEmpty() && ShCanonicalPath(QFileInfo(m_fileName).absolutePath()) != m_folder) {
        m_fileName.clear();
        changeStep();
    }
}

void TShFileListBox::loadEnded(bool ok)
{
    // A failed load leaves the old rows in place, so there is nothing to restore. The request is
    // dropped either way, and loaded() is emitted even on failure.
    if (ok && m_restore) {
        for (int i = 0; i < m_model->rowCount(); ++i)
            if (m_model->Item(i).Path == m_restorePath) {
                setCurrentIndex(m_model->index(i));
                break;
            }
        if (m_restoreTop >= 0 && m_restoreTop < m_model->rowCount())
            scrollTo(m_model->index(m_restoreTop), QAbstractItemView::PositionAtTop);
    }
    m_restore = false;
    emit loaded();
}

void TShFileListBox::ShSetFolder(const QString& path)
{
    // The path is compared and stored as given, and batchArrived later compares it with a cleaned
    // path, so callers should pass the form ShCanonicalPath returns.
    if (path == m_folder)
        return;
    m_restore = false;
    fill(path);
    m_folder = path;
    m_fileName.clear();
    m_watch.Watch(m_folder);
    changeStep();
}

void TShFileListBox::Refresh()
{
    if (m_folder.isEmpty())
        return;
    // Unlike the folder list, this one reloads itself without a broadcast, and the position can be
    // saved right before fill() because nothing in between resets m_restore. An empty view gives
    // row -1, which loadEnded skips.
    m_restoreTop = indexAt(QPoint(1, 1)).row();
    m_restorePath = CurrentPath();
    m_restore = true;
    fill(m_folder);
}

void TShFileListBox::folderTouched()
{
    if (m_folder.isEmpty())
        return;
    if (QFileInfo(m_folder).isDir()) {
        Refresh();
        return;
    }
    // The shown folder went away: its nearest parent that still exists.
    const QString gone = m_folder;
    // Cuts one name at a time: if "/a/b/c" and "/a/b" are both gone, "/a" is taken. The walk stops
    // at "/" at the latest. The old path is kept in a copy because the broadcast changes m_folder,
    // and folderGone needs both.
    QString parent = gone;
    while (parent != QLatin1String("/") && !QFileInfo(parent).isDir()) {
        const int slash = parent.lastIndexOf(u'/');
        parent = slash <= 0 ? QStringLiteral("/") : parent.left(slash);
    }
    BroadcastFolder(this, parent, m_group);
    emit folderGone(gone, parent);
}

void TShFileListBox::changeStep()
{
    // The edit field shows the chosen file's name, or the mask while no file is chosen.
    if (FileEdit)
        FileEdit->setText(m_fileName.isEmpty() ? m_mask : QFileInfo(m_fileName).fileName());
    emit changed();
}

void TShFileListBox::openItem(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QString path = ShCanonicalPath(m_model->Item(row).Path);
    const QFileInfo info(path);
    try {
        // exists() follows links and is false for one whose target is gone; the extra isSymLink()
        // test still reports such a link as a file instead of an error.
        if (info.isDir())
            BroadcastFolder(this, path, m_group);
        else if (info.exists() || info.isSymLink())
            emit fileOpened(path);
        else
            throw EFileAccessError(QStringLiteral("%1 にはアクセスできません.").arg(path));
    } catch (const EShellError& e) {
        ShowShellError(this, e);
    }
}

void TShFileListBox::mousePressEvent(QMouseEvent* e)
{
    QListView::mousePressEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid())
        return;
    const QString path = GetItemPath(index.row());
    // Pressing the same file again emits nothing, and a press on empty space keeps the file chosen
    // before.
    if (path != m_fileName) {
        m_fileName = path;
        changeStep();
    }
}

void TShFileListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    if (index.isValid())
        openItem(index.row());
}

void TShFileListBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Without a current item the row is -1, which openItem ignores. The key is not passed to
        // the base class in either case.
        openItem(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(e);
}
