/*
 * Shows the namespace as an indented drop-down and keeps it in step with a tree. The rows live in
 * m_rows in parent-before-child order, parallel to the combo's own entries, which hold empty
 * texts; the delegate and paintEvent draw from m_rows. Permanent rows come from Refill, while
 * FindRow adds temporary ones for the folders leading down to a deeper selection, and these go
 * again when the selection moves elsewhere. A user's choice runs through chosen to the tree, and
 * outside selections arrive through SelectPIDL. Drops go to the folder of the current row.
 */
#include "explorer/shellcombobox.h"

#include "explorer/shellcontextmenu.h"
#include "explorer/shellerror.h"
#include "explorer/shelltreeview.h"
#include "platform/shell/pathbytes.h"
#include "platform/shell/shellicons.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <cmath>

namespace {

// Pixels of indentation for each level of depth.
constexpr int kIndent = 12;

class ComboDelegate : public QStyledItemDelegate {
public:
    explicit ComboDelegate(TShellComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A font height of 20 gives 24 pixels; one of 14 gives 17, which is raised to 18 so that
        // the 16-pixel icon keeps a margin.
        s.setHeight(std::max(18, int(std::lround(option.fontMetrics.height() * 1.2))));
        return s;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view's row number is used directly as an index into m_rows, which holds just as long
        // as both lists change together.
        TShellComboItem* row = m_combo->Row(index.row());
        if (!row)
            return;
        const bool selected = option.state & QStyle::State_Selected;
        // A row at depth 2 starts its icon 2 + 24 = 26 pixels from the left edge.
        const int x = option.rect.left() + 2 + kIndent * row->Depth();
        const QIcon icon = shell::SystemIcon(selected ? row->OpenIconIndex() : row->IconIndex());
        const QRect iconRect(x, option.rect.top() + (option.rect.height() - 16) / 2, 16, 16);
        icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
        const QString text = row->DisplayName();
        // The 4 extra pixels leave room on both sides of the text, which is drawn 2 pixels in from
        // the highlight's edge.
        QRect textRect(iconRect.right() + 5, option.rect.top(), option.fontMetrics.horizontalAdvance(text) + 4,
                       option.rect.height());
        if (selected) {
            // The highlight lies behind the text only.
            painter->fillRect(textRect, option.palette.brush(QPalette::Highlight));
            painter->setPen(option.palette.color(QPalette::HighlightedText));
        } else {
            painter->setPen(option.palette.color(QPalette::Text));
        }
        painter->drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

private:
    TShellComboBox* m_combo;
};

} // namespace

// parentRow is a plain pointer to a row owned by the combo's m_rows. It stays valid when the
// vector moves its elements, since the row objects themselves do not move, but a parent must not
// be deleted before its children.
TShellComboItem::TShellComboItem(const PItemIDList& relative, const PItemIDList& absolute, TShellComboItem* parentRow,
                                 bool temporary)
    : TShellDataItem(relative, absolute), m_parentRow(parentRow), m_temporary(temporary)
{
}

TShellComboBox::TShellComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("ShellComboBox"));
    setMaxVisibleItems(8);
    setItemDelegate(new ComboDelegate(this));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated is emitted for the user's choice and not for setCurrentIndex, so selecting a row
    // from code does not run chosen.
    connect(this, qOverload<int>(&QComboBox::activated), this, &TShellComboBox::chosen);
    setAcceptDrops(true);
    Refill();
}

TShellComboBox::~TShellComboBox() = default;

TShellTreeView* TShellComboBox::Tree() const
{
    return m_tree.data();
}

// Just stores the values; the rows follow at the next fill, so a caller who wants them at once
// calls Refill afterwards.
void TShellComboBox::SetSettings(bool includeHidden, const TShVirtuaItems& items)
{
    m_includeHidden = includeHidden;
    m_virtuaItems = items;
}

// An index outside the rows, such as the -1 of a combo without a current entry, gives null;
// callers rely on that instead of checking first.
TShellComboItem* TShellComboBox::Row(int index) const
{
    return index >= 0 && index < int(m_rows.size()) ? m_rows[std::size_t(index)].get() : nullptr;
}

QString TShellComboBox::FieldText(int index) const
{
    TShellComboItem* row = Row(index);
    if (!row)
        return QString();
    const QString path = row->ItemPath();
    return path.isEmpty() ? row->DisplayName() : shell::ShowableName(path);
}

void TShellComboBox::insertRow(int index, std::unique_ptr<TShellComboItem> row)
{
    // The row goes into m_rows first: inserting into an empty combo makes the new entry current at
    // once, and anything reacting to that has to find the row.
    m_rows.insert(m_rows.begin() + index, std::move(row));
    insertItem(index, QString());
}

// Removes a single row and leaves its children alone. Callers therefore delete a subtree from its
// end backwards, so that no remaining row points to a deleted parent.
void TShellComboBox::deleteRow(int index)
{
    removeItem(index);
    m_rows.erase(m_rows.begin() + index);
}

// Gives the index just after the row's last descendant. With depths 0, 1, 2, 2, 1 the subtree of
// index 1 ends at 4, and that of index 0 at 5.
int TShellComboBox::endOfSubtree(int index) const
{
    const int depth = m_rows[std::size_t(index)]->Depth();
    int i = index + 1;
    while (i < int(m_rows.size()) && m_rows[std::size_t(i)]->Depth() > depth)
        ++i;
    return i;
}

QList<int> TShellComboBox::childRows(int index) const
{
    QList<int> out;
    const int end = endOfSubtree(index);
    for (int i = index + 1; i < end; ++i) {
        // The subtree also holds deeper rows; comparing the parent pointer keeps the direct
        // children alone.
        if (m_rows[std::size_t(i)]->ParentRow() == m_rows[std::size_t(index)].get())
            out.push_back(i);
    }
    return out;
}

// Merges the folder's current items into the existing child rows, both being in the folder's
// order, so that unchanged rows keep their objects and subtrees. With rows A, C and items B, C,
// row A sorts before B and is deleted, B is inserted before C, and C is kept.
void TShellComboBox::fillRow(int index)
{
    TShellComboItem* parent = Row(index);
    if (!parent)
        return;
    const PItemIDList folderList = parent->AbsoluteList();
    const std::vector<PItemIDList> items = EnumFolderItems(folderList, m_includeHidden, m_virtuaItems, false);
    const IShellFolder folder(folderList);
    std::size_t j = 0;
    int i = index + 1;
    // Rows made while m_filled is false are permanent. Refill and FindRow clear the flag before
    // they call this.
    const bool temporary = m_filled;
    auto isChild = [&](int at) { return at < int(m_rows.size()) && m_rows[std::size_t(at)]->ParentRow() == parent; };
    while (isChild(i) && j < items.size()) {
        const auto c = folder.CompareIDs(m_rows[std::size_t(i)]->RelativeList(), items[j]);
        if (c && *c == 0) {
            // A kept child may have rows below it, so the next sibling starts after its subtree.
            i = endOfSubtree(i);
            ++j;
        } else if (c && *c > 0) {
            insertRow(i, std::make_unique<TShellComboItem>(items[j], CombinePIDLs(folderList, items[j]), parent, temporary));
            ++i;
            ++j;
        } else {
            // This row has no matching item, or the comparison failed. It goes with its subtree,
            // and j stays put so that the same item is compared with the next row.
            const int end = endOfSubtree(i);
            for (int k = end - 1; k >= i; --k)
                deleteRow(k);
        }
    }
    // The items have run out, so child rows still left here no longer exist in the folder.
    while (isChild(i)) {
        const int end = endOfSubtree(i);
        for (int k = end - 1; k >= i; --k)
            deleteRow(k);
    }
    // Items left over sort after the last child, and i already stands behind that child's subtree.
    for (; j < items.size(); ++j) {
        insertRow(i, std::make_unique<TShellComboItem>(items[j], CombinePIDLs(folderList, items[j]), parent, temporary));
        ++i;
    }
}

void TShellComboBox::Refill()
{
    m_filled = false;
    // Read before the temporary rows go, because the current row may be one of them.
    const PItemIDList selected = SelectedPIDL();
    RemoveTemporary();
    if (m_rows.empty()) {
        PItemIDList desktopDir;
        GetSpecialFolderPIDL(SpecialDesktopDirectory, desktopDir);
        // The root row has no parent and is not temporary. It is created once and outlives later
        // refills.
        insertRow(0, std::make_unique<TShellComboItem>(desktopDir, PItemIDList::Desktop(), nullptr, false));
    }
    fillRow(0);
    if (m_rows.size() > 1)
        fillRow(1);
    m_filled = true;
    // FindRow may add a temporary chain again, so a deep selection survives the refill.
    if (!selected.IsNone())
        setCurrentIndex(FindRow(selected));
    if (currentIndex() < 0)
        setCurrentIndex(0);
    update();
}

void TShellComboBox::RemoveTemporary()
{
    // Going backwards keeps the indexes still to be visited valid and removes a temporary child
    // before its parent.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (m_rows[std::size_t(i)]->Temporary())
            deleteRow(i);
    }
}

// Walks the list item by item from the root row and returns the deepest row reached, or 0 for an
// empty or desktop list. This is more than a lookup: it can reload fixed rows and insert temporary
// ones, so indexes held from before the call may no longer fit.
int TShellComboBox::FindRow(const PItemIDList& absolute)
{
    if (absolute.IsNone() || absolute.IsDesktop() || m_rows.empty())
        return 0;
    int parent = 0;
    int answer = 0;
    const int count = absolute.Count();
    for (int k = 0; k < count; ++k) {
        const PItemIDList item = absolute.Mid(k, 1);
        const IShellFolder folder(m_rows[std::size_t(parent)]->AbsoluteList());
        auto find = [&]() -> int {
            for (int i : childRows(parent)) {
                const auto c = folder.CompareIDs(m_rows[std::size_t(i)]->RelativeList(), item);
                // -2 means that the comparison failed, -1 that there is no such row. After -2
                // nothing is reloaded or inserted, and the walk stops at the last match.
                if (!c)
                    return -2;
                if (*c == 0)
                    return i;
            }
            return -1;
        };
        int found = find();
        // The children of the root and of the computer row are complete, permanent sets. An item
        // missing there is looked for by reloading, and no temporary row is made for it.
        const bool fixedLevel = parent == 0 || m_rows[std::size_t(parent)]->ItemType() == itMyComputer;
        if (found == -1 && fixedLevel) {
            // The item may be new: the fixed rows are loaded again, once.
            const bool wasFilled = m_filled;
            // Cleared so that fillRow creates permanent rows, then put back to what the caller
            // had.
            m_filled = false;
            fillRow(parent);
            m_filled = wasFilled;
            found = find();
        }
        if (found == -1 && !fixedLevel) {
            // A folder on the way down: a temporary row in the folder's order.
            const QList<int> children = childRows(parent);
            // Used when no sibling sorts after the new item: it then goes behind all of the
            // parent's rows. The position is in any case greater than parent, so that index stays
            // right after the insertion.
            int at = endOfSubtree(parent);
            for (int i : children) {
                const auto c = folder.CompareIDs(m_rows[std::size_t(i)]->RelativeList(), item);
                if (c && *c > 0) {
                    at = i;
                    break;
                }
            }
            // The row's absolute list is the part of the path walked so far; at k = 2 it holds the
            // first three items.
            insertRow(at, std::make_unique<TShellComboItem>(item, absolute.Mid(0, k + 1), m_rows[std::size_t(parent)].get(),
                                                            true));
            found = at;
        }
        if (found < 0)
            break;
        answer = found;
        parent = found;
    }
    return answer;
}

PItemIDList TShellComboBox::SelectedPIDL() const
{
    TShellComboItem* row = Row(currentIndex());
    return row ? row->AbsoluteList() : PItemIDList();
}

void TShellComboBox::SelectPIDL(const PItemIDList& absolute)
{
    // While Refill is at work the rows are incomplete, so selections arriving then are ignored.
    if (!m_filled || absolute.IsNone())
        return;
    // If the current row already stands for this list, the temporary chain is left as it is
    // instead of being torn down and rebuilt.
    if (TShellComboItem* row = Row(currentIndex())) {
        if (row->Depth() == GetIDCount(absolute) && ComparePIDLs(DesktopFolder(), row->AbsoluteList(), absolute) == 0)
            return;
    }
    RemoveTemporary();
    setCurrentIndex(FindRow(absolute));
    update();
}

void TShellComboBox::SetRowCaption(const PItemIDList& absolute, const QString& caption)
{
    for (auto& row : m_rows) {
        if (row->AbsoluteList() == absolute) {
            row->ForgetIcons();
            row->SetDisplayName(caption);
        }
    }
    update();
}

void TShellComboBox::chosen(int index)
{
    TShellComboItem* row = Row(index);
    if (!row || !row->Valid())
        return;
    const PItemIDList list = row->AbsoluteList();
    // RemoveTemporary would delete the chosen row itself and the temporary parents it hangs from,
    // so just the rows below it are cleared.
    if (row->Temporary()) {
        // Below a temporary row only its own chain goes.
        const QList<int> children = childRows(index);
        if (!children.isEmpty() && Row(children.front())->Temporary()) {
            const int end = endOfSubtree(index);
            for (int k = end - 1; k > index; --k)
                deleteRow(k);
        }
    } else {
        RemoveTemporary();
    }
    // Removing temporary rows above the chosen one shifts its position, so index may be stale and
    // the row is found again by its list.
    for (int i = 0; i < RowCount(); ++i) {
        if (m_rows[std::size_t(i)]->AbsoluteList() == list) {
            setCurrentIndex(i);
            break;
        }
    }
    // The tree is told last, when the combo already shows the chosen row.
    if (m_tree)
        m_tree->SelectPIDL(list);
}

void TShellComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the frame and the arrow; icon and text are painted below from the row.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    TShellComboItem* row = Row(currentIndex());
    if (!row)
        return;
    // In the field a row is not indented and shows its path.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QRect iconRect(field.left() + 2, field.top() + (field.height() - 16) / 2, 16, 16);
    shell::SystemIcon(row->IconIndex()).paint(&painter, iconRect);
    painter.setPen(palette().color(QPalette::Text));
    // The text starts 24 pixels in, past the gap and the 16-pixel icon, and the same 24 come off
    // the width available. Eliding in the middle keeps both the start of a path and its last
    // folder readable.
    painter.drawText(field.adjusted(24, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(FieldText(currentIndex()), Qt::ElideMiddle, field.width() - 24));
}

// ---- drops ---------------------------------------------------------------------

QString TShellComboBox::dropFolder() const
{
    TShellComboItem* row = Row(currentIndex());
    // The desktop is accepted without asking for the drop attribute; other rows must have it. An
    // empty result means that there is no folder to drop into.
    if (!row || (!row->AbsoluteList().IsDesktop() && !row->HasAttribute(shell::SFGAO_DROPTARGET)))
        return QString();
    return IShellFolder(row->AbsoluteList()).ContentsPath();
}

void TShellComboBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!HasShellData(event->mimeData())) {
        event->ignore();
        return;
    }
    // m_dragObject marks a drag that was let in. A refused one leaves it null, and the move and
    // drop handlers ignore events while it is.
    m_dragObject = std::make_unique<TShellDragObject>(event->mimeData());
    bool accept = true;
    if (OnShDragEnter)
        OnShDragEnter(this, *m_dragObject, event->modifiers(), event->position().toPoint(), accept);
    if (!accept) {
        m_dragObject.reset();
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TShellComboBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dragObject) {
        event->ignore();
        return;
    }
    if (OnShDragOver)
        OnShDragOver(this, *m_dragObject, Row(currentIndex()), event->modifiers(), event->position().toPoint().x(),
                     event->position().toPoint().y());
    // Worked out anew for each move, since the keys held down can change the action during the
    // drag.
    const Qt::DropAction a =
        ShellDropAction(dropFolder(), m_dragObject->Files(), event->modifiers(), event->possibleActions());
    if (a == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(a);
    event->accept();
}

void TShellComboBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dragObject.reset();
    if (OnShDragLeave)
        OnShDragLeave(this);
    QComboBox::dragLeaveEvent(event);
}

void TShellComboBox::dropEvent(QDropEvent* event)
{
    // Taking the object out of the member ends the drag state on every way out of this function.
    std::unique_ptr<TShellDragObject> drag = std::move(m_dragObject);
    if (!drag) {
        event->ignore();
        return;
    }
    bool defaultAction = true;
    if (OnShDragDrop)
        OnShDragDrop(this, *drag, Row(currentIndex()), event->modifiers(), event->position().toPoint().x(),
                     event->position().toPoint().y(), defaultAction);
    // The handler has dealt with the drop itself. Reporting IgnoreAction keeps the drag's source
    // from finishing a move by removing its originals.
    if (!defaultAction) {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    const QString target = dropFolder();
    const QStringList files = drag->Files();
    // Decided again here, not carried over from the last move, because the keys or the current row
    // may have changed.
    const Qt::DropAction a = ShellDropAction(target, files, event->modifiers(), event->possibleActions());
    if (a == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    const bool ok = ShellDropFiles(this, target, files, a);
    // A failed transfer is reported as IgnoreAction, so the source does not take a move as done.
    event->setDropAction(ok ? a : Qt::IgnoreAction);
    event->accept();
}
