/*
 * Holds the user tags of a window as encoded lines and makes everything that offers them: the menu
 * items, their keys and the side bar's list. InstallUserTags reads the file once and registers the
 * actions; BuildUserTagMenu then derives items and rows from the lines and has to run again after
 * the lines change, because items and rows hold only a line index. An item or the insert action
 * ends in InsertUserTag, which decodes the line at that index and inserts its text. Keys are
 * settled separately by applyUserTagKeys, both after a build and whenever the command keys are
 * applied.
 */
#include "frame/usertags/usertags.h"

#include "foundation/folders.h"
#include "foundation/linelistfile.h"
#include "foundation/messages.h"
#include "foundation/tags/taginsert.h"
#include "foundation/tags/usertagcodec.h"
#include "frame/chrome/commandstates.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/sidebar.h"
#include "frame/usertags/formshortcutview.h"
#include "frame/usertags/formusertagedit.h"
#include "frame/chrome/idlework.h"
#include "platform/text/cp932codec.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>


namespace {

// InstallUserTags gives the list this object name and listOf finds it again by it.
const QString kListName = QStringLiteral("ListUserTag");
const QString kMenuName = QStringLiteral("MenuCntUserTag");
// Each list row keeps the index of its line in UserTagLines here.
constexpr int kIndexRole = Qt::UserRole;

// The user tags of the window and the menu items made from them.
class UserTagStore : public QObject {
public:
    // storeOf finds the store by this name. The class has no Q_OBJECT, so the type alone would
    // match other child objects too.
    explicit UserTagStore(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("UserTagStore")); }
    // The encoded lines in menu order, separators included; a line's index is the only identity a
    // tag has.
    QList<SjisString> lines;
    // The menu items with the name and key of their tag.
    struct Item {
        // Becomes null if the action is deleted elsewhere, so a rebuild cannot delete it twice.
        QPointer<QAction> action;
        QString name;
        // The key the tag asks for, kept even while a command holds it and the action has none.
        QKeySequence key;
    };
    QList<Item> items;
};

UserTagStore* storeOf(TFormVandrelMain& form)
{
    // Creates the store on first use as a child of the window, which also deletes it.
    auto* store = form.findChild<UserTagStore*>(QStringLiteral("UserTagStore"), Qt::FindDirectChildrenOnly);
    return store ? store : new UserTagStore(&form);
}

QListWidget* listOf(TFormVandrelMain& form)
{
    return form.findChild<QListWidget*>(kListName);
}

// The line index of the list's selected line; -1 without one or on a separator.
int selectedTag(TFormVandrelMain& form)
{
    QListWidget* list = listOf(form);
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return -1;
    const int index = list->currentItem()->data(kIndexRole).toInt();
    // The editor changes the lines while the list still shows the old rows, so the index is
    // checked against the present lines.
    const QList<SjisString>& lines = UserTagLines(form);
    return index >= 0 && index < lines.size() && !IsUserTagSeparator(lines[index]) ? index : -1;
}

} // namespace

// Returns the byte offset of the first bar, or -1. It steps by whole characters because the second
// byte of a Shift_JIS character can equal the bar: ポ is 83 7C, and a search by bytes would split
// it.
std::ptrdiff_t UserTagCaretMark(const SjisString& text)
{
    const std::string_view v = text.view();
    for (std::size_t i = 0; i < v.size(); i += SjisCharLength(v, i))
        if (v[i] == '|')
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

QString UserTagFileName()
{
    return GetProfileFolder() + QStringLiteral("UserTag.ini");
}

// Empty lines are dropped, so an index in the result need not match the line number in the file.
QList<SjisString> ReadUserTagLines(const QStringList& fileLines)
{
    QList<SjisString> lines;
    for (const QString& line : fileLines)
        if (!line.isEmpty())
            lines << Sjis(line);
    return lines;
}

bool SaveUserTagLines(TFormVandrelMain& form)
{
    QStringList out;
    for (const SjisString& line : UserTagLines(form))
        out << FromSjis(line);
    return WriteLineListFile(UserTagFileName(), out);
}

// A failed write is reported and nothing more; the lines stay as they are in memory.
void SaveUserTagFile(TFormVandrelMain& form, QWidget* owner)
{
    if (!SaveUserTagLines(form))
        MessageDlg(QStringLiteral("ファイル %1 を作成できません").arg(UserTagFileName()), mtError, mbOK, owner);
}

SjisString UserTagSeparatorLine()
{
    // Has the form of a tag line with the caption as its name and the word Separator in the key
    // field, the two values IsUserTagSeparator compares.
    return SjisString("\"") + Sjis(SeparatorCaption()) + SjisString("\",\"Separator\"");
}

SjisString ApplyUserTagNameRules(const SjisString& name)
{
    // An unchanged name keeps its bytes.
    const QString n = FromSjis(name);
    // Only a name the rules really changed is encoded again, since CP932 has characters with more
    // than one code and a round trip could pick another.
    const QString stored = StoredItemName(n);
    return stored == n ? name : Sjis(stored);
}

QString UserTagDisplayName(const SjisString& name)
{
    QString n = FromSjis(name);
    // The pair goes first so that a CR LF becomes one space; replacing the single characters first
    // would give two.
    n.replace(QLatin1String("\r\n"), QLatin1String(" "));
    n.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return n;
}

QString UserTagKeyText(const QString& storedText)
{
    const QKeySequence key = TextToShortcut(storedText);
    // Text that does not parse as a key is shown as it was stored.
    return key.isEmpty() ? storedText : ShortcutToText(key);
}

namespace {

// Room for the 16 pixel picture with one pixel above and one below.
constexpr int kRowHeight = 18;
constexpr int kUserTagImage = 105;

class UserTagDelegate : public QStyledItemDelegate {
public:
    UserTagDelegate(QObject* parent, bool separatorAsLine) : QStyledItemDelegate(parent), m_line(separatorAsLine) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The 22 pixels are 2 of margin, 16 of picture and 4 of gap, the same offset at which
        // paint starts the text.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 22, kRowHeight);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        p->save();
        p->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        const QString text = index.data(Qt::DisplayRole).toString();
        // A row without text is drawn as a separator even if the role is not set.
        const bool separator = index.data(kUserTagSeparatorRole).toBool() || text.isEmpty();
        const QColor ink = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
        if (separator && m_line) {
            p->setPen(ink);
            // Nine pixels down is the middle of the 18 pixel row.
            p->drawLine(r.left() + 12, r.top() + 9, r.right() - 12, r.top() + 9);
        } else if (separator) {
            p->setPen(ink);
            p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        } else {
            ImageListIcon(commands::ImageIndex { kUserTagImage }).paint(p, QRect(r.left() + 2, r.top() + 1, 16, 16));
            p->setPen(ink);
            const QRect textRect(r.left() + 22, r.top() + 3, r.width() - 22, r.height() - 3);
            p->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        }
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(ink, 1, Qt::DotLine));
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    // True draws a separator as a line, false writes its caption.
    bool m_line;
};

} // namespace

QAbstractItemDelegate* CreateUserTagDelegate(QObject* parent, bool separatorAsLine)
{
    return new UserTagDelegate(parent, separatorAsLine);
}

bool IsUserTagSeparator(const SjisString& line)
{
    const TUserTagHead head = DecodeUserTagHead(line);
    // Both fields must match, so a tag that merely shares the caption as its name is still a tag.
    return head.Name == Sjis(SeparatorCaption()) && head.ShortcutText == QLatin1String("Separator");
}

// Gives the live list, not a copy: a change is seen at once by all who ask for it, but reaches the
// file only through SaveUserTagLines.
QList<SjisString>& UserTagLines(TFormVandrelMain& form)
{
    return storeOf(form)->lines;
}

// Does nothing for an index out of range, a separator or a window without an active editor, so
// callers may pass the -1 of selectedTag.
void InsertUserTag(TFormVandrelMain& form, int index)
{
    const QList<SjisString>& lines = UserTagLines(form);
    if (index < 0 || index >= lines.size() || IsUserTagSeparator(lines[index]) || !form.GetActiveEditor())
        return;
    const SjisString text = DecodeUserTagLine(lines[index]).Text;
    const std::ptrdiff_t mark = UserTagCaretMark(text);
    if (mark >= 0) {
        const auto at = static_cast<std::size_t>(mark);
        // The bar itself is left out. For "<b>|</b>" the mark is 3, giving "<b>" and "</b>"; any
        // later bar stays in the second part as plain text.
        InsertTagPair(SjisString(text.view().substr(0, at)), SjisString(text.view().substr(at + 1)), true, -1, false);
    } else {
        InsertSingleTag(text, true, false, -1);
    }
}

namespace {

// A key that a command holds as well would do nothing at all (two window
// shortcuts on one key only tell Qt it is ambiguous): the command keeps it,
// and the tag's item shows the key in its caption without taking it. The
// tag's key comes back as soon as no command holds it.
void applyUserTagKeys(TFormVandrelMain& form)
{
    const TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form);
    for (const UserTagStore::Item& item : storeOf(form)->items) {
        if (!item.action)
            continue;
        // Without a catalogue no key counts as taken.
        const bool taken = catalogue && catalogue->ActionWithKey(item.key);
        item.action->setShortcut(taken ? QKeySequence() : item.key);
        // Qt menus show what follows the tab in the shortcut column, so the key is visible
        // although it is not set on the action.
        item.action->setText(taken ? item.name + QLatin1Char('\t') + ShortcutToText(item.key) : item.name);
        // A button (the palette's user-tag page) shows the name alone.
        item.action->setIconText(taken ? item.name : QString());
        item.action->setToolTip(taken ? item.name : QString());
    }
}

} // namespace

// Rebuilds everything from the lines. The old actions are deleted first, which also takes them out
// of the menu and the window; clearing the menu then removes separators and the placeholder. Menu
// and list may each be absent.
void BuildUserTagMenu(TFormVandrelMain& form)
{
    UserTagStore* store = storeOf(form);
    for (const UserTagStore::Item& item : store->items)
        delete item.action.data();
    store->items.clear();
    QMenu* menu = form.findChild<QMenu*>(kMenuName);
    QListWidget* list = listOf(form);
    if (menu)
        menu->clear();
    if (list)
        list->clear();
    TFormVandrelMain* f = &form;
    // Without tags the menu gets a disabled placeholder and the list stays empty; there are no
    // items left whose keys would need settling.
    if (store->lines.isEmpty()) {
        if (menu)
            menu->addAction(QStringLiteral("(なし)"))->setEnabled(false);
        return;
    }
    for (int i = 0; i < store->lines.size(); ++i) {
        const SjisString& line = store->lines[i];
        if (IsUserTagSeparator(line)) {
            if (menu)
                menu->addSeparator();
            if (list) {
                // A separator gets a row with its index too, but selectedTag refuses it, so it
                // cannot be inserted.
                auto* row = new QListWidgetItem(SeparatorCaption(), list);
                row->setData(kIndexRole, i);
                row->setData(kUserTagSeparatorRole, true);
            }
            continue;
        }
        const TUserTagLine tag = DecodeUserTagLine(line);
        const QString name = UserTagDisplayName(tag.Name);
        // The item belongs to the window, so its key works wherever the item is placed.
        auto* item = new QAction(name, &form);
        item->setProperty("Tag", i);
        // The item remembers the index, not the text. After lines are moved or removed it would
        // insert a different tag until the next build.
        QObject::connect(item, &QAction::triggered, &form, [f, i] { InsertUserTag(*f, i); });
        static_cast<QWidget&>(form).addAction(item);
        store->items << UserTagStore::Item { item, name, tag.Shortcut };
        if (menu)
            menu->addAction(item);
        if (list)
            (new QListWidgetItem(name, list))->setData(kIndexRole, i);
    }
    applyUserTagKeys(form);
}

// Sets up the user tags of a window. The file is read and the side bar list created before
// BuildUserTagMenu, which fills that list from those lines.
void InstallUserTags(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    UserTagStore* store = storeOf(form);
    // A missing or unreadable file leaves the list empty.
    QStringList fileLines;
    if (ReadLineListFile(UserTagFileName(), fileLines))
        store->lines = ReadUserTagLines(fileLines);

    TFormVandrelMain* f = &form;
    auto* insert = new QAction(QStringLiteral("挿入(&I)"), &form);
    insert->setObjectName(QStringLiteral("ActUserTagInsert"));
    QObject::connect(insert, &QAction::triggered, &form, [f] { InsertUserTag(*f, selectedTag(*f)); });
    auto* keyList = new QAction(QStringLiteral("ショートカット キー一覧(&L)..."), &form);
    keyList->setObjectName(QStringLiteral("ActHelpShortCutList"));
    QObject::connect(keyList, &QAction::triggered, &form, [f] { TFormShortcutView::ShowModeless(*f); });
    TIdleWork::Of(form).OnFreeShortcutView = [] { TFormShortcutView::FreeClosed(); };
    auto* edit = new QAction(QStringLiteral("ユーザー登録タグの設定(&U)..."), &form);
    edit->setObjectName(QStringLiteral("ActToolEditUserTag"));
    QObject::connect(edit, &QAction::triggered, &form, [f] { ShowUserTagEditor(*f); });
    catalogue.RegisterActions({insert, keyList, edit});
    // The menu passed in is not used, as BuildUserTagMenu looks it up by name and fills the list
    // in the same pass.
    catalogue.RegisterMenuFiller(kMenuName, [f](QMenu*) { BuildUserTagMenu(*f); });
    // When the command keys change, a tag may lose its key to a command or get it back.
    QObject::connect(&catalogue, &TCommandCatalogue::ShortcutsApplied, &form, [f] { applyUserTagKeys(*f); });

    // Without a side bar there is no list; the tags are then reached through the menu and their
    // keys.
    if (TSideBar* bar = TSideBar::Of(&form)) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tools = new QToolBar(page);
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addAction(insert);
        auto* list = new QListWidget(page);
        list->setObjectName(kListName);
        list->setUniformItemSizes(true);
        list->setItemDelegate(CreateUserTagDelegate(list, true));
        layout->addWidget(tools);
        layout->addWidget(list);
        InstallListKeys(list, insert, true);
        QObject::connect(list, &QListWidget::itemDoubleClicked, insert, [insert] { insert->trigger(); });
        // The insert action depends on the selected row, so its state is brought up to date on
        // each change.
        QObject::connect(list, &QListWidget::itemSelectionChanged, f, [f] { f->UpdateCommandStates(); });
        bar->SetPageContents(spUserTag, page);
    }
    // Comes after the page is in the side bar, because listOf searches the window's children.
    BuildUserTagMenu(form);

    TCommandStates::Of(&form).Register({
        {{"ActUserTagInsert"}, TCommandStateKind::Enabled,
         [f](const TCommandContext& c) { return c.editor && selectedTag(*f) >= 0; }},
    });
    TCommandStates::Of(&form).Invalidate();
}
