/*
 * Runs the bookmark organiser, a dialog with the categories on the left and the chosen category's
 * items on the right. The table is the source of truth: commands change it first, then rebuild the
 * lists from it and call OnIdle, which brings the labels, the visible panel and the enabled
 * commands into line with the selection. List rows equal table indices, so a rebuild must follow
 * each change of order or count. Showing the dialog takes over the idle work, and finishing it
 * saves the table and hands that work back. Items can also be dragged within their list or onto
 * another category through an event filter on the item list.
 */
#include "frame/bookmarks/formbookmarkedit.h"

#include "foundation/controls/listboxreorder.h"
#include "foundation/controls/zminmax.h"
#include "foundation/messages.h"
#include "frame/bookmarks/bookmarks.h"
#include "frame/bookmarks/bookmarkstore.h"
#include "frame/bookmarks/formbookmark.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/ui/idle.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The item's path travels with its list row, so the delegate can pick the picture and OnIdle can
// compare the row with the table.
constexpr int kPathRole = Qt::UserRole;
// How near the top or bottom edge the pointer scrolls a list while dragging.
constexpr int kScrollEdge = 12;

bool isSeparator(const QString& caption)
{
    // A separator is known by its caption alone, which is why names typed by the user go through
    // BookmarkStoredName before they enter the table.
    return caption == BookmarkSeparatorText();
}

QList<QKeySequence> keys(std::initializer_list<QKeyCombination> combos)
{
    QList<QKeySequence> list;
    for (const QKeyCombination& c : combos)
        list << QKeySequence(c);
    return list;
}

} // namespace

void TBookmarkItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // Only the background and selection are left to the style; the caption and picture are drawn
    // below at fixed offsets.
    plain.text.clear();
    plain.icon = QIcon();
    if (QStyle* style = plain.widget ? plain.widget->style() : nullptr)
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    const QRect r = option.rect;
    const QString caption = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(option.font);
    if (isSeparator(caption)) {
        // Drawing at a point sets the text's baseline, not its top, so the ascent is added to the
        // three pixel margin. A separator gets no picture and starts at the left edge.
        painter->drawText(QPoint(r.left() + 2, r.top() + 3 + metrics.ascent()), caption);
    } else {
        const TBookmarkKind kind = BookmarkKindOf(index.data(kPathRole).toString());
        BookmarkDialogImage(BookmarkOrganiserImage(kind)).paint(painter, QRect(r.left() + 2, r.top() + 2, 16, 16));
        painter->drawText(QPoint(r.left() + 22, r.top() + 3 + metrics.ascent()), caption);
    }
    painter->restore();
}

QSize TBookmarkItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    // 22 is where paint starts the caption of an ordinary item, after the picture; 4 more pixels
    // stay free at the right.
    const int width = 22 + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4;
    return QSize(width, std::max(20, metrics.height() + 6));
}

TFormBookmarkEdit::TFormBookmarkEdit(TFormVandrelMain& form)
    : QDialog(&form)
    , m_form(form)
    , m_table(BookmarkTable(form))
{
    setObjectName(QStringLiteral("FormBookmarkEdit"));
    setWindowTitle(QStringLiteral("ブックマークの編集"));

    // Each name given here is also the key by which Action and OnIdle find the command, so a
    // changed name has to be changed there too. The main Return key and the keypad's Enter are
    // different keys in Qt, hence the pairs of shortcuts.
    add("ActCategoryAdd", "カテゴリの追加(&A)...", keys({Qt::ALT | Qt::Key_Insert}), &TFormBookmarkEdit::ActCategoryAddExecute);
    add("ActCategoryDelete", "カテゴリの削除(&D)", keys({Qt::ALT | Qt::Key_Delete}), &TFormBookmarkEdit::ActCategoryDeleteExecute);
    add("ActCategoryRename", "カテゴリの名前変更(&R)...", keys({Qt::ALT | Qt::Key_Return, Qt::ALT | Qt::Key_Enter}),
        &TFormBookmarkEdit::ActCategoryRenameExecute);
    add("ActCategoryUp", "カテゴリをひとつ上へ(&U)", keys({Qt::ALT | Qt::Key_Up}), &TFormBookmarkEdit::ActCategoryUpExecute);
    add("ActCategoryDown", "カテゴリをひとつ下へ(&S)", keys({Qt::ALT | Qt::Key_Down}), &TFormBookmarkEdit::ActCategoryDownExecute);
    add("ActItemOpen", "アイテムを開く(&O)", keys({QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)}),
        &TFormBookmarkEdit::ActItemOpenExecute);
    add("ActItemAdd", "アイテムの追加(&A)...", keys({QKeyCombination(Qt::Key_Insert)}), &TFormBookmarkEdit::ActItemAddExecute);
    add("ActItemEdit", "アイテムの編集(&E)...", keys({Qt::SHIFT | Qt::Key_Return, Qt::SHIFT | Qt::Key_Enter}),
        &TFormBookmarkEdit::ActItemEditExecute);
    add("ActItemDelete", "アイテムの削除(&D)", keys({QKeyCombination(Qt::Key_Delete)}), &TFormBookmarkEdit::ActItemDeleteExecute);
    add("ActItemSeparator", "セパレータの挿入(&S)", keys({Qt::SHIFT | Qt::Key_Space}), &TFormBookmarkEdit::ActItemSeparatorExecute);
    add("ActItemUp", "アイテムをひとつ上へ(&U)", keys({Qt::SHIFT | Qt::Key_Up}), &TFormBookmarkEdit::ActItemUpExecute);
    add("ActItemDown", "アイテムをひとつ下へ(&P)", keys({Qt::SHIFT | Qt::Key_Down}), &TFormBookmarkEdit::ActItemDownExecute);
    QAction* closeAction = new QAction(QStringLiteral("閉じる(&C)"), this);
    closeAction->setObjectName(QStringLiteral("ActClose"));
    connect(closeAction, &QAction::triggered, this, &QDialog::close);
    m_actions << closeAction;

    // The menus: the categories, the items, and the same as the lists' own menus.
    auto* bar = new QMenuBar(this);
    QMenu* categoryMenu = bar->addMenu(QStringLiteral("カテゴリ(&G)"));
    categoryMenu->addAction(Action(QStringLiteral("ActCategoryAdd")));
    categoryMenu->addAction(Action(QStringLiteral("ActCategoryDelete")));
    categoryMenu->addAction(Action(QStringLiteral("ActCategoryRename")));
    categoryMenu->addSeparator();
    categoryMenu->addAction(Action(QStringLiteral("ActCategoryUp")));
    categoryMenu->addAction(Action(QStringLiteral("ActCategoryDown")));
    QMenu* itemMenu = bar->addMenu(QStringLiteral("アイテム(&I)"));
    itemMenu->addAction(Action(QStringLiteral("ActItemOpen")));
    itemMenu->addSeparator();
    itemMenu->addAction(Action(QStringLiteral("ActItemAdd")));
    itemMenu->addAction(Action(QStringLiteral("ActItemEdit")));
    itemMenu->addAction(Action(QStringLiteral("ActItemDelete")));
    itemMenu->addAction(Action(QStringLiteral("ActItemSeparator")));
    itemMenu->addSeparator();
    itemMenu->addAction(Action(QStringLiteral("ActItemUp")));
    itemMenu->addAction(Action(QStringLiteral("ActItemDown")));

    ListBoxCategory = new QListWidget(this);
    ListBoxCategory->setObjectName(QStringLiteral("ListBoxCategory"));
    // The delegate takes a category's index from its row, which holds because fillCategories adds
    // the rows in table order.
    ListBoxCategory->setItemDelegate(new TCategoryItemDelegate(ListBoxCategory));
    ListBoxCategory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBoxCategory, &QWidget::customContextMenuRequested, this,
            [this, categoryMenu](const QPoint& p) { categoryMenu->popup(ListBoxCategory->viewport()->mapToGlobal(p)); });
    ListBoxItem = new QListWidget(this);
    ListBoxItem->setObjectName(QStringLiteral("ListBoxItem"));
    ListBoxItem->setItemDelegate(new TBookmarkItemDelegate(ListBoxItem));
    ListBoxItem->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a list arrive at its viewport, not at the list widget itself, so the filter
    // that drives dragging sits there.
    ListBoxItem->viewport()->installEventFilter(this);
    connect(ListBoxItem, &QWidget::customContextMenuRequested, this,
            [this, itemMenu](const QPoint& p) { itemMenu->popup(ListBoxItem->viewport()->mapToGlobal(p)); });
    // Going through the action rather than calling the method keeps a double click on a separator
    // without effect, since trigger does nothing on a disabled action.
    connect(ListBoxItem, &QListWidget::itemDoubleClicked, this, [this] { Action(QStringLiteral("ActItemOpen"))->trigger(); });
    // A category chosen shows its items at once, not only at the next idle.
    connect(ListBoxCategory, &QListWidget::itemSelectionChanged, this, [this] { OnIdle(); });
    connect(ListBoxItem, &QListWidget::itemSelectionChanged, this, [this] { OnIdle(); });

    LabelSelect = new QLabel(QStringLiteral("カテゴリを選択してください"), this);
    LabelSelect->setObjectName(QStringLiteral("LabelSelect"));
    LabelSelect->setAlignment(Qt::AlignCenter);
    auto* itemPanel = new QWidget(this);
    auto* itemLayout = new QVBoxLayout(itemPanel);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    itemLayout->addWidget(ListBoxItem);
    itemLayout->addWidget(LabelSelect);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->addWidget(ListBoxCategory);
    Splitter->addWidget(itemPanel);
    // Neither side may be dragged shut; limitCategoryPanel sets the further limit on how wide the
    // categories can grow.
    Splitter->setChildrenCollapsible(false);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({140, 260});
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { limitCategoryPanel(); });

    LabelName = new QLabel(this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    LabelPath = new QLabel(this);
    LabelPath->setObjectName(QStringLiteral("LabelPath"));
    LabelPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* closeButton = new QPushButton(closeAction->text(), this);
    closeButton->setObjectName(QStringLiteral("ButtonClose"));
    // An auto-default button would answer Return while ActItemOpen is disabled, and the dialog
    // would close when the user meant to open an item.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, closeAction, &QAction::trigger);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(Splitter, 1);
    layout->addWidget(LabelName);
    layout->addWidget(LabelPath);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    resize(460, 380);
    auto* limits = new TZMinMax(this);
    limits->SetValueIsClient(true);
    limits->SetMinSizeX(226);
    limits->SetMinSizeY(283);
}

TFormBookmarkEdit::~TFormBookmarkEdit()
{
    // Covers a dialog destroyed while still holding the idle work: the callback captures this and
    // must not outlive it. After done the token is 0 and nothing is left to hand back.
    if (m_idleToken)
        ui::IdleDispatcher::Instance().HandBack(m_idleToken);
}

QAction* TFormBookmarkEdit::add(const char* name, const char* caption, const QList<QKeySequence>& shortcuts,
                                void (TFormBookmarkEdit::*run)())
{
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(shortcuts);
    // The shortcut works wherever the focus is in the dialog, but only because addAction below
    // attaches the action to the dialog itself.
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, run);
    addAction(a);
    m_actions << a;
    return a;
}

QAction* TFormBookmarkEdit::Action(const QString& name) const
{
    // A linear search over the few commands; an unknown name gives a null pointer, which the
    // callers here do not test, so they must pass a name registered in the constructor.
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

int TFormBookmarkEdit::SelectedCategory() const
{
    QListWidgetItem* item = ListBoxCategory->currentItem();
    // The current row can stay current after its selection is removed, so both are required before
    // a row counts as chosen.
    const int row = item && item->isSelected() ? ListBoxCategory->row(item) : -1;
    // During a change of the table the list may still hold more rows than there are categories;
    // such a row is reported as no selection rather than used as an index.
    return row <= m_table.LastBookmarkCategory ? row : -1;
}

int TFormBookmarkEdit::SelectedItem() const
{
    // A result of 0 or more implies a valid category as well, so callers that test only the item
    // may index the table with SelectedCategory.
    const int category = SelectedCategory();
    QListWidgetItem* item = ListBoxItem->currentItem();
    if (category < 0 || !item || !item->isSelected())
        return -1;
    const int row = ListBoxItem->row(item);
    return row < m_table[category].Names.size() ? row : -1;
}

void TFormBookmarkEdit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A second show event while the idle work is already held must not take it over twice or reset
    // the selection.
    if (m_idleToken)
        return;
    // Lets the same dialog object be shown again after it was finished, and saved again when it is
    // next closed.
    m_finished = false;
    fillCategories(-1);
    // The main window's idle work waits while the organiser is open.
    m_idleToken = ui::IdleDispatcher::Instance().TakeOver([this] { OnIdle(); });
    OnIdle();
}

void TFormBookmarkEdit::done(int result)
{
    // Guards the save and the hand-back so that they run once for each showing, even if done is
    // called again. The result plays no part: closing the dialog in whatever way keeps the edits.
    if (!m_finished) {
        m_finished = true;
        SaveBookmarks(m_form);
        ui::IdleDispatcher::Instance().HandBack(m_idleToken);
        // Zero marks the idle work as given back, which showEvent and the destructor both test.
        m_idleToken = 0;
    }
    QDialog::done(result);
}

void TFormBookmarkEdit::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    limitCategoryPanel();
}

void TFormBookmarkEdit::limitCategoryPanel()
{
    // The item list always keeps some room beside the categories.
    const int widest = Splitter->width() - Splitter->handleWidth() - 30;
    ListBoxCategory->setMaximumWidth(std::max(0, widest));
}

void TFormBookmarkEdit::fillCategories(int select)
{
    // Clearing and refilling would fire itemSelectionChanged and run OnIdle against a half-built
    // list. With the signals blocked, callers have to bring the rest up to date themselves.
    const QSignalBlocker block(ListBoxCategory);
    ListBoxCategory->clear();
    for (int n = 0; n <= m_table.LastBookmarkCategory; ++n)
        ListBoxCategory->addItem(m_table[n].CategoryName);
    // An index outside the list, such as -1, means that nothing is selected.
    if (select >= 0 && select < ListBoxCategory->count())
        ListBoxCategory->setCurrentRow(select);
    else
        ListBoxCategory->setCurrentRow(-1);
}

void TFormBookmarkEdit::selectCategory(int row)
{
    // The order counts: fillItems asks for the selected category, so the category row has to be
    // set before it, and OnIdle then works on two finished lists.
    fillCategories(row);
    fillItems(-1);
    OnIdle();
}

void TFormBookmarkEdit::fillItems(int select)
{
    const int category = SelectedCategory();
    // OnIdle calls this method, and the selection signal calls OnIdle; the blocker keeps the two
    // from running into each other.
    const QSignalBlocker block(ListBoxItem);
    ListBoxItem->clear();
    if (category < 0)
        return;
    const TBookmark& b = m_table[category];
    for (int i = 0; i < b.Names.size(); ++i) {
        // Giving the list as parent appends the item and hands its ownership to the list, whose
        // clear deletes it later.
        auto* item = new QListWidgetItem(b.Names[i], ListBoxItem);
        // A path list shorter than the names yields an empty string here instead of an index out
        // of range.
        item->setData(kPathRole, b.Paths.value(i));
    }
    if (select >= 0 && select < ListBoxItem->count())
        ListBoxItem->setCurrentRow(select);
    else
        ListBoxItem->setCurrentRow(-1);
}

void TFormBookmarkEdit::OnIdle()
{
    // Each state is set once a pass: a command switched off and on again at
    // every idle would repaint its menu item, and the repaint bring the next idle.
    QHash<QString, bool> enabled;
    // All commands start as disabled, so each branch below only names those it may switch on.
    // Without a category, only adding one and closing remain.
    for (QAction* a : m_actions)
        enabled.insert(a->objectName(), false);
    enabled[QStringLiteral("ActCategoryAdd")] = true;
    enabled[QStringLiteral("ActClose")] = true;
    QString name;
    QString hint;
    const int category = SelectedCategory();
    if (category < 0) {
        ListBoxItem->hide();
        LabelSelect->show();
    } else {
        LabelSelect->hide();
        ListBoxItem->show();
        const TBookmark& b = m_table[category];
        // The list is compared with the table by count, caption and path, and rebuilt only on a
        // difference. This picks up a category change or an edit made elsewhere, while an
        // unchanged list keeps its scroll position and is not repainted at every pass.
        bool same = ListBoxItem->count() == b.Names.size();
        for (int i = 0; same && i < b.Names.size(); ++i)
            same = ListBoxItem->item(i)->text() == b.Names[i]
                   && ListBoxItem->item(i)->data(kPathRole).toString() == b.Paths.value(i);
        // The row number is kept even if the contents changed; if the new list is too short for
        // it, fillItems selects nothing.
        if (!same)
            fillItems(ListBoxItem->currentRow());

        const int last = m_table.LastBookmarkCategory;
        enabled[QStringLiteral("ActCategoryDelete")] = category > 0;
        enabled[QStringLiteral("ActCategoryRename")] = category > 0;
        // The root stays at index 0, so category 1 cannot move up and the first that can is 2.
        // With 3 as the last index, 1 and 2 can move down, but 3 cannot.
        enabled[QStringLiteral("ActCategoryUp")] = category >= 2;
        enabled[QStringLiteral("ActCategoryDown")] = category >= 1 && category < last;

        const int item = SelectedItem();
        // The test on the index comes first, because -1 must not reach the name list.
        const bool separator = item >= 0 && isSeparator(b.Names[item]);
        if (item >= 0 && !separator) {
            name = b.Names[item];
            hint = BookmarkHint(b.Paths.value(item));
        }
        enabled[QStringLiteral("ActItemOpen")] = item >= 0 && !separator;
        enabled[QStringLiteral("ActItemEdit")] = item >= 0 && !separator;
        enabled[QStringLiteral("ActItemAdd")] = true;
        enabled[QStringLiteral("ActItemDelete")] = item >= 0;
        enabled[QStringLiteral("ActItemSeparator")] = true;
        enabled[QStringLiteral("ActItemUp")] = item >= 1;
        enabled[QStringLiteral("ActItemDown")] = item >= 0 && item < b.Names.size() - 1;
    }
    LabelName->setText(name);
    LabelPath->setText(hint);
    for (QAction* a : m_actions)
        a->setEnabled(enabled.value(a->objectName()));
}

void TFormBookmarkEdit::ActCategoryAddExecute()
{
    // The last valid index is 64. Going on from there would raise the count to 65 and write past
    // the end of the array.
    if (m_table.LastBookmarkCategory >= kMaxBookmarkCategory) {
        MessageDlg(QStringLiteral("カテゴリを") + QString::number(kMaxBookmarkCategory)
                       + QStringLiteral("個以上作ることはできません。"),
                   mtWarning, mbOK, this);
        return;
    }
    QString name = QStringLiteral("(新しいカテゴリ)");
    if (!ExecuteCategoryDialog(this, QStringLiteral("カテゴリの追加"), name))
        return;
    const int n = ++m_table.LastBookmarkCategory;
    // The whole slot is replaced, so nothing a former category left in it can show up in the new
    // one.
    m_table[n] = TBookmark { name, {}, {} };
    selectCategory(n);
}

void TFormBookmarkEdit::ActCategoryDeleteExecute()
{
    const int category = SelectedCategory();
    // Excludes both no selection (-1) and the root (0), which must always exist. The enabled state
    // is set by OnIdle, but the command does not rely on it.
    if (category <= 0)
        return;
    // An empty category goes without a question, as no items are lost with it.
    if (!m_table[category].Names.isEmpty()) {
        MessageBeep(MB_ICONWARNING);
        const QString question = QStringLiteral("カテゴリを削除すると、中のアイテムもすべて無くなります。\r\n\r\n")
                                 + QStringLiteral("本当にこのカテゴリを削除してよろしいですか?");
        if (MessageDlg(question, mtWarning, mbYesNo, this) != mrYes)
            return;
    }
    const int last = m_table.LastBookmarkCategory;
    // Closes the gap by moving the later categories down one. Deleting 2 with 4 as the last copies
    // 3 to 2 and 4 to 3, empties slot 4 and makes 3 the last. Tags of items in the moved
    // categories change with their category.
    for (int n = category; n < last; ++n)
        m_table[n] = m_table[n + 1];
    m_table[last] = TBookmark {};
    --m_table.LastBookmarkCategory;
    selectCategory(0);
}

void TFormBookmarkEdit::ActCategoryRenameExecute()
{
    const int category = SelectedCategory();
    if (category <= 0)
        return;
    // The present name is passed in as the start text, and the same variable brings the new one
    // back when the dialog is accepted.
    QString name = m_table[category].CategoryName;
    if (!ExecuteCategoryDialog(this, QStringLiteral("カテゴリの名前変更"), name))
        return;
    m_table[category].CategoryName = name;
    fillCategories(category);
    OnIdle();
}

void TFormBookmarkEdit::swapCategories(int a, int b)
{
    // Swaps names and items together, as a whole record. The selection then goes to b, so the
    // category that was moved stays selected and can be moved again at once.
    std::swap(m_table[a], m_table[b]);
    selectCategory(b);
}

void TFormBookmarkEdit::ActCategoryUpExecute()
{
    const int category = SelectedCategory();
    if (category >= 2)
        swapCategories(category, category - 1);
}

void TFormBookmarkEdit::ActCategoryDownExecute()
{
    const int category = SelectedCategory();
    if (category >= 1 && category < m_table.LastBookmarkCategory)
        swapCategories(category, category + 1);
}

void TFormBookmarkEdit::ActItemOpenExecute()
{
    const int category = SelectedCategory();
    const int item = SelectedItem();
    // Safe to index even when nothing is selected, because the item test before it stops the
    // evaluation.
    if (item < 0 || isSeparator(m_table[category].Names[item]))
        return;
    const QString path = m_table[category].Paths.value(item);
    // The callback may be unset; a folder then takes the ordinary way through OpenBookmark below.
    if (BookmarkKindOf(path) == TBookmarkKind::Folder && m_form.OnExplorerShowFolder) {
        // The organiser shows a folder in the explorer page, whatever the option says.
        m_form.ShowExtraBarPage(1);
        // The explorer gets the folder without the slash that marks its kind in the table: "/a/b/"
        // is passed as "/a/b", and the root stays "/".
        m_form.OnExplorerShowFolder(WithoutTrailingSeparator(path));
        return;
    }
    OpenBookmark(m_form, BookmarkTag(category, item));
}

void TFormBookmarkEdit::ActItemAddExecute()
{
    // With no category selected the root is used, so the index passed on is never negative.
    const int category = std::max(0, SelectedCategory());
    // Selects the last item after a successful add, but only if its category is the one on show;
    // otherwise the row would belong to another list.
    if (AddBookmark(m_form, this, category) && SelectedCategory() == category)
        fillItems(int(m_table[category].Names.size()) - 1);
    OnIdle();
}

void TFormBookmarkEdit::ActItemEditExecute()
{
    const int category = SelectedCategory();
    const int item = SelectedItem();
    if (item < 0)
        return;
    TBookmark& b = m_table[category];
    TFormBookmark dialog(m_table, this);
    dialog.setWindowTitle(QStringLiteral("ブックマークの変更"));
    dialog.EditName->setText(b.Names[item]);
    dialog.ComboBoxPath->addItem(b.Paths.value(item));
    dialog.ComboBoxPath->setCurrentIndex(0);
    dialog.ComboBoxCategory->setCurrentIndex(category);
    // The category is shown for information only: the code after the dialog writes the name and
    // path back to the same place and does not move the item.
    dialog.ComboBoxCategory->setEnabled(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The typed name is converted so that "-" or the separator's caption does not turn an ordinary
    // item into a separator.
    b.Names[item] = BookmarkStoredName(dialog.EditName->text());
    b.Paths[item] = dialog.Path();
    fillItems(item);
    OnIdle();
}

void TFormBookmarkEdit::ActItemDeleteExecute()
{
    const int category = SelectedCategory();
    const int item = SelectedItem();
    if (item < 0)
        return;
    TBookmark& b = m_table[category];
    b.Names.removeAt(item);
    b.Paths.removeAt(item);
    // The next item moves into the freed row and is selected. Deleting row 2 of three selects row
    // 1, and deleting the only item gives -1, no selection.
    fillItems(std::min(item, int(b.Names.size()) - 1));
    OnIdle();
}

void TFormBookmarkEdit::ActItemSeparatorExecute()
{
    const int category = SelectedCategory();
    // The limit applies to separators too, since each takes an item index and so a tag.
    if (category < 0 || !ConfirmBookmarkRoom(m_table, category, this))
        return;
    TBookmark& b = m_table[category];
    const int item = SelectedItem();
    // Goes in before the selected item, or at the end when none is selected.
    const int at = item >= 0 ? item : int(b.Names.size());
    b.Names.insert(at, BookmarkSeparatorText());
    // The caption is stored as the path as well, which keeps both lists the same length.
    b.Paths.insert(at, BookmarkSeparatorText());
    fillItems(at);
    OnIdle();
}

void TFormBookmarkEdit::swapItems(int a, int b)
{
    // Indexes without a check, so callers must first make sure that an item, and with it a
    // category, is selected.
    TBookmark& bm = m_table[SelectedCategory()];
    bm.Names.swapItemsAt(a, b);
    bm.Paths.swapItemsAt(a, b);
    // The selection follows the moved item to b, so repeated key presses carry it further.
    fillItems(b);
    OnIdle();
}

void TFormBookmarkEdit::ActItemUpExecute()
{
    const int item = SelectedItem();
    if (item >= 1)
        swapItems(item, item - 1);
}

void TFormBookmarkEdit::ActItemDownExecute()
{
    const int item = SelectedItem();
    if (item >= 0 && item < m_table[SelectedCategory()].Names.size() - 1)
        swapItems(item, item + 1);
}

// ---- dragging -------------------------------------------------------------

bool TFormBookmarkEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ListBoxItem->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            QListWidgetItem* under = ListBoxItem->itemAt(e->position().toPoint());
            // Only notes the row a drag could start from; a press on the empty area gives -1 and
            // rules one out. The event still goes on to the list, which selects the row as usual.
            m_dragRow = under ? ListBoxItem->row(under) : -1;
            m_pressPos = e->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragRow < 0 || !(e->buttons() & Qt::LeftButton))
            break;
        // Small movements during a click do not start a drag. The distance counts only for the
        // start: once dragging, the pointer may come back near the press point.
        if (!m_dragging && (e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            break;
        m_dragging = true;
        dragTo(e->globalPosition().toPoint());
        // Swallowing the move keeps the list from changing its own selection while the item is
        // dragged over other rows.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            // The drop has to come before endDrag, which clears the marker and the row number that
            // dropAt reads.
            dropAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            endDrag();
            return true;
        }
        // A release without a drag was a plain click; forgetting the row keeps it from being used
        // by a later move.
        m_dragRow = -1;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

QListWidget* TFormBookmarkEdit::listAt(const QPoint& global) const
{
    for (QListWidget* list : {ListBoxItem, ListBoxCategory}) {
        // The visibility test matters because OnIdle hides the item list when no category is
        // selected. Only the viewport counts, so the pointer over a scroll bar is over neither
        // list.
        if (list->isVisible() && list->viewport()->rect().contains(list->viewport()->mapFromGlobal(global)))
            return list;
    }
    return nullptr;
}

void TFormBookmarkEdit::dragTo(const QPoint& global)
{
    QListWidget* over = listAt(global);
    // Both lists are told about each move, the one not under the pointer with dsDragLeave, because
    // the pointer may have just crossed from one to the other.
    for (QListWidget* list : {ListBoxItem, ListBoxCategory}) {
        const QPoint p = list->viewport()->mapFromGlobal(global);
        bool accept = false;
        // Onto the category the item is in already is no move.
        QListWidgetItem* under = list->itemAt(p);
        const bool ownCategory = list == ListBoxCategory && under && list->row(under) == SelectedCategory();
        const TDragState state = list == over && !ownCategory ? dsDragMove : dsDragLeave;
        ListBoxReorderDragOver(list, ListBoxItem, p.x(), false, accept, state, p.y());
        if (list != over)
            continue;
        // Near an edge the list scrolls by a line.
        QScrollBar* scroll = list->verticalScrollBar();
        // With a viewport 200 high, positions below 12 scroll up and those from 188 on scroll
        // down. Each step needs a mouse move, so a pointer held still does not scroll.
        if (p.y() < kScrollEdge)
            scroll->setValue(scroll->value() - 1);
        else if (p.y() >= list->viewport()->height() - kScrollEdge)
            scroll->setValue(scroll->value() + 1);
    }
    // The cursor follows the marker, the same state that dropAt reads, so it shows whether a
    // release here would find a target row.
    const bool accepted = over && ListBoxReorderMarkedRow(over) >= 0;
    ListBoxItem->viewport()->setCursor(accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TFormBookmarkEdit::dropAt(const QPoint& global)
{
    QListWidget* over = listAt(global);
    const int target = over ? ListBoxReorderMarkedRow(over) : -1;
    const int category = SelectedCategory();
    // The row was noted at the press, so it is checked against the table again before it is used
    // as an index.
    if (target < 0 || category < 0 || m_dragRow < 0 || m_dragRow >= m_table[category].Names.size())
        return;
    TBookmark& from = m_table[category];
    if (over == ListBoxItem) {
        // fillItems clears the list and loses the scroll position, so it is read before and put
        // back afterwards.
        const int scroll = ListBoxItem->verticalScrollBar()->value();
        // The target is the item's final index: moving row 1 to 3 in A B C D gives A C D B. The
        // count stays the same, so no room check is needed here.
        from.Names.move(m_dragRow, target);
        from.Paths.move(m_dragRow, target);
        fillItems(target);
        ListBoxItem->verticalScrollBar()->setValue(scroll);
    } else if (target <= m_table.LastBookmarkCategory && ConfirmBookmarkRoom(m_table, target, this)) {
        TBookmark& to = m_table[target];
        // takeAt removes and returns the entry, so the item leaves one category as it joins the
        // end of the other. Name and path use the same row, which keeps both pairs of lists
        // parallel.
        to.Names << from.Names.takeAt(m_dragRow);
        to.Paths << from.Paths.takeAt(m_dragRow);
        fillItems(-1);
    }
    OnIdle();
}

void TFormBookmarkEdit::endDrag()
{
    // Both markers are cleared, whichever list the drag ended over, and the state returns to what
    // eventFilter expects before the next press.
    ListBoxReorderClearMarker(ListBoxItem);
    ListBoxReorderClearMarker(ListBoxCategory);
    ListBoxItem->viewport()->unsetCursor();
    m_dragging = false;
    m_dragRow = -1;
}
