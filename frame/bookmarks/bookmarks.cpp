/*
 * Keeps one bookmark table per main window and shows it twice, as a menu group and as a tree. Each
 * shown item carries a tag made of its category and its position there, and OpenBookmark turns
 * that tag back into a table entry. Tags are positions, so after the table changes
 * BuildBookmarkMenu has to rebuild both views before they are used again. The creation steps reset
 * the table, load it and build the views, while InstallBookmarks supplies the commands, the menu
 * filler and the side-bar page.
 */
#include "frame/bookmarks/bookmarks.h"

#include "foundation/folders.h"
#include "frame/bookmarks/bookmarkstore.h"
#include "frame/bookmarks/formbookmark.h"
#include "frame/bookmarks/formbookmarkedit.h"
#include "frame/chrome/commandstates.h"
#include "frame/chrome/statusbar.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"
#include "frame/linkcheck/linkcheckpages.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/sidebar.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Used both to register the filler and to find the menu again in BuildBookmarkMenu, so the two
// must agree.
const QString kMenuName = QStringLiteral("MenuCntBookmark");
const QString kTreeName = QStringLiteral("TreeViewBookmark");
// Tree nodes keep their tag under this role; -1 marks the root and the categories, which cannot be
// opened.
constexpr int kTagRole = Qt::UserRole;

// The table of the window and the submenus made from it.
class BookmarkStore : public QObject {
public:
    explicit BookmarkStore(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("BookmarkStore")); }
    TBookmarkTable table;
    // Guarded pointers, because a submenu is a child of its menu and may be destroyed along with
    // it; its entry then reads null and deleting it does nothing.
    QList<QPointer<QMenu>> submenus;
};

// Creates the store on first use, so callers get a table, possibly an empty one, whatever the
// order of the start steps. The form is its parent and frees it.
BookmarkStore* storeOf(TFormVandrelMain& form)
{
    auto* store = form.findChild<BookmarkStore*>(QStringLiteral("BookmarkStore"), Qt::FindDirectChildrenOnly);
    return store ? store : new BookmarkStore(&form);
}

QIcon mainImage(int index)
{
    return commands::ImageListIcon(commands::ImageIndex { index });
}

QAction* command(TFormVandrelMain& form, const QString& name)
{
    TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form);
    return catalogue ? catalogue->Action(name) : nullptr;
}

// The items of one category into a menu (when given) and under a tree node
// (when given).
void addItems(TFormVandrelMain& form, const TBookmarkTable& table, int category, QMenu* menu, QTreeWidgetItem* node)
{
    const TBookmark& b = table[category];
    TFormVandrelMain* f = &form;
    for (int i = 0; i < b.Names.size(); ++i) {
        // A separator is a row of the table like any other: the menu draws a line, the tree leaves
        // it out. It still uses up a position, so with the names A, separator, B the tag of B is
        // built from position 2 in both views.
        if (b.Names[i] == BookmarkSeparatorText()) {
            if (menu)
                menu->addSeparator();
            continue;
        }
        // value gives an empty path when the list of paths is shorter than the list of names,
        // where indexing would run past the end.
        const QString& path = b.Paths.value(i);
        const QIcon icon = mainImage(BookmarkMainImage(BookmarkKindOf(path)));
        const int tag = BookmarkTag(category, i);
        if (menu) {
            auto* item = new QAction(icon, b.Names[i], menu);
            // The tag travels with the action and is read when it is triggered, so the item looks
            // up the table as it is at that moment.
            item->setProperty("Tag", tag);
            item->setStatusTip(BookmarkHint(path));
            item->setToolTip(BookmarkHint(path));
            // BookmarkSelected: the item opens what its tag names.
            QObject::connect(item, &QAction::triggered, f, [f, item] { OpenBookmark(*f, item->property("Tag").toInt()); });
            menu->addAction(item);
        }
        if (node) {
            auto* leaf = new QTreeWidgetItem(node, {b.Names[i]});
            leaf->setIcon(0, icon);
            leaf->setData(0, kTagRole, tag);
        }
    }
}

// A disabled entry, so that an empty group or category still opens to something visible.
void addNone(QMenu* menu)
{
    menu->addAction(QStringLiteral("(なし)"))->setEnabled(false);
}

// The menu group: the add and edit commands and a separator head it, the
// categories as submenus and the root's items follow.
void fillMenu(TFormVandrelMain& form, QMenu* menu)
{
    BookmarkStore* store = storeOf(form);
    const TBookmarkTable& table = store->table;
    // The submenus have to be deleted by hand: clear removes their entries from the menu, but the
    // QMenu objects would live on as its children and pile up with each rebuild. This happens even
    // when no menu is given.
    for (const QPointer<QMenu>& sub : store->submenus)
        delete sub.data();
    store->submenus.clear();
    if (!menu)
        return;
    menu->clear();
    // These actions belong to the form, so clearing the menu takes them out without destroying
    // them and they can be added again.
    if (QAction* a = command(form, QStringLiteral("ActBookmarkAdd")))
        menu->addAction(a);
    if (QAction* a = command(form, QStringLiteral("ActBookmarkEdit")))
        menu->addAction(a);
    menu->addSeparator();
    if (table.Empty()) {
        addNone(menu);
        return;
    }
    // Categories run from 1 to LastBookmarkCategory inclusive; number 0 is the root, whose items
    // go in last, directly into the menu.
    for (int n = 1; n <= table.LastBookmarkCategory; ++n) {
        auto* sub = new QMenu(table[n].CategoryName, menu);
        sub->setIcon(mainImage(18));
        menu->addMenu(sub);
        store->submenus << sub;
        if (table[n].Names.isEmpty())
            addNone(sub);
        addItems(form, table, n, sub, nullptr);
    }
    addItems(form, table, 0, menu, nullptr);
}

// The tree: the root node, a node for each category with its items under
// it, the root's items last.
void fillTree(TFormVandrelMain& form, QTreeWidget* tree)
{
    if (!tree)
        return;
    const TBookmarkTable& table = BookmarkTable(form);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("ブックマーク")});
    root->setIcon(0, mainImage(17));
    root->setData(0, kTagRole, -1);
    QIcon categoryIcon;
    // The icon holds one picture for a normal node and another for a selected one, and the view
    // picks between them by itself.
    categoryIcon.addPixmap(mainImage(18).pixmap(16, 16), QIcon::Normal);
    categoryIcon.addPixmap(mainImage(20).pixmap(16, 16), QIcon::Selected);
    for (int n = 1; n <= table.LastBookmarkCategory; ++n) {
        auto* node = new QTreeWidgetItem(root, {table[n].CategoryName});
        node->setIcon(0, categoryIcon);
        node->setData(0, kTagRole, -1);
        addItems(form, table, n, nullptr, node);
    }
    addItems(form, table, 0, nullptr, root);
    // Clearing the tree loses which nodes were open. The root is opened again, the categories come
    // back closed.
    root->setExpanded(true);
}

// The tag of the tree's selected node; -1 for none, the root or a category.
int selectedTag(const TFormVandrelMain& form)
{
    QTreeWidget* tree = BookmarkTree(form);
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    // The current item can remain current after it has been deselected, so being current is not
    // enough.
    if (!item || !item->isSelected())
        return -1;
    return item->data(0, kTagRole).toInt();
}

// An empty string stands for no active tab and for a document that has no file yet, which lets
// AddBookmark test one condition.
QString activeDocumentPath(TFormVandrelMain& form)
{
    const int tab = form.ActiveTabIndex();
    const QStringList& paths = form.DocumentPathList();
    return tab >= 0 && tab < paths.size() && paths[tab] != kUntitled ? paths[tab] : QString();
}

} // namespace

TBookmarkTable& BookmarkTable(TFormVandrelMain& form)
{
    return storeOf(form)->table;
}

QTreeWidget* BookmarkTree(const TFormVandrelMain& form)
{
    return form.findChild<QTreeWidget*>(kTreeName);
}

void BuildBookmarkMenu(TFormVandrelMain& form)
{
    QMenu* menu = nullptr;
    if (TCommandCatalogue* catalogue = TCommandCatalogue::Of(&form))
        menu = catalogue->Menu(kMenuName);
    // Falls back to a search below the form when there is no catalogue or it does not know the
    // menu. If that fails too, fillMenu only drops the old submenus and the tree is still rebuilt.
    if (!menu)
        menu = form.findChild<QMenu*>(kMenuName);
    fillMenu(form, menu);
    fillTree(form, BookmarkTree(form));
    // Rebuilding the tree drops its selection, on which the open command's enabled state depends.
    form.UpdateCommandStates();
}

void OpenBookmark(TFormVandrelMain& form, int tag)
{
    const TBookmarkTable& table = BookmarkTable(form);
    // Turns away tags that name no entry before the table is indexed, among them the -1 that
    // selectedTag gives when no bookmark is selected.
    if (!table.ValidTag(tag))
        return;
    const TBookmark& b = table[BookmarkTagCategory(tag)];
    const int item = BookmarkTagItem(tag);
    // A separator has a valid position in the table but nothing to open.
    if (b.Names[item] == BookmarkSeparatorText())
        return;
    const QString path = b.Paths.value(item);
    switch (BookmarkKindOf(path)) {
    case TBookmarkKind::Folder:
        form.ShowFolder(WithoutTrailingSeparator(path));
        break;
    case TBookmarkKind::Template:
        form.OpenAsNewDocument(path);
        break;
    case TBookmarkKind::Component:
        form.InsertFileAtCaret(path);
        break;
    case TBookmarkKind::File:
        form.OpenFile(path, false);
        break;
    }
}

bool SaveBookmarks(TFormVandrelMain& form)
{
    if (BookmarkTable(form).SaveBookmarks(form.IniBookmark()))
        return true;
    // (A Bookmark.ini that could not be read at start is kept as it was.)
    ShowStatusMessage(&form, QStringLiteral("ブックマークを保存できませんでした。"));
    return false;
}

// Cancelling the dialog, or a refusal in ConfirmBookmarkRoom, leaves the table untouched. After
// the entry is added the result is true even if saving fails: the bookmark then exists in memory
// and SaveBookmarks has shown the message.
bool AddBookmark(TFormVandrelMain& form, QWidget* owner, int category)
{
    TBookmarkTable& table = BookmarkTable(form);
    TFormBookmark dialog(table, owner);
    dialog.setWindowTitle(QStringLiteral("ブックマークの追加"));
    dialog.EditName->setText(QStringLiteral("(新しいブックマーク)"));
    dialog.EditName->selectAll();
    // The places at hand: the document and its folder, and the explorer's folder.
    QStringList places;
    const QString document = activeDocumentPath(form);
    QString documentFolder;
    if (!document.isEmpty()) {
        documentFolder = WithTrailingSeparator(QFileInfo(document).absolutePath());
        places << document << documentFolder;
    }
    if (auto* explorer = form.findChild<TExplorerPage*>()) {
        // Until the explorer is ready its current folder is not used; the folder it is due to
        // start with is offered instead.
        const QString folder = explorer->ExplorerReady ? explorer->ExplorerFolder : explorer->ExplorerInitialFolder;
        // Both sides are compared with a trailing separator, so an explorer standing in the
        // document's own folder does not offer the same place twice.
        if (!folder.isEmpty() && WithTrailingSeparator(folder) != documentFolder)
            places << WithTrailingSeparator(folder);
    }
    dialog.ComboBoxPath->addItems(places);
    if (places.isEmpty())
        dialog.SetPath(QString());
    else
        dialog.ComboBoxPath->setCurrentIndex(0);
    // Box index and category number are the same thing, 0 being the root. With
    // LastBookmarkCategory at 3, a category of 7 selects 3 and -1 selects 0.
    dialog.ComboBoxCategory->setCurrentIndex(std::clamp(category, 0, table.LastBookmarkCategory));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Clamped again because a combo box answers -1 when nothing is selected; the bookmark then
    // goes to the root.
    const int chosen = std::clamp(dialog.ComboBoxCategory->currentIndex(), 0, table.LastBookmarkCategory);
    if (!ConfirmBookmarkRoom(table, chosen, owner))
        return false;
    // Name and path share one position in two parallel lists, so both are appended together;
    // adding just one would shift later names against their paths.
    table[chosen].Names << BookmarkStoredName(dialog.EditName->text());
    table[chosen].Paths << dialog.Path();
    BuildBookmarkMenu(form);
    SaveBookmarks(form);
    return true;
}

void AddBookmarkSteps(TFormVandrelMain& form, startup::CreationSteps& creation)
{
    // Chains onto the step already set: the earlier function is copied into the new one and runs
    // first, so other parts keep their work at this point. The table is reset here and filled in
    // the later bookmarks step.
    creation.bookmarkCategories = [&form, before = creation.bookmarkCategories] {
        if (before)
            before();
        BookmarkTable(form).Reset();
    };
    creation.bookmarks = [&form, before = creation.bookmarks] {
        if (before)
            before();
        BookmarkTable(form).LoadBookmarks(form.IniBookmark());
        BuildBookmarkMenu(form);
    };
}

void InstallBookmarks(TFormVandrelMain& form, TCommandCatalogue& catalogue)
{
    TFormVandrelMain* f = &form;
    auto newCommand = [&form](const char* name, const char* caption) {
        auto* a = new QAction(QString::fromUtf8(caption), &form);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction* addCommand = newCommand("ActBookmarkAdd", "ブックマークを追加(&A)...");
    QObject::connect(addCommand, &QAction::triggered, f, [f] { AddBookmark(*f, f, 0); });
    QAction* editCommand = newCommand("ActBookmarkEdit", "ブックマークを編集(&E)...");
    // The views are rebuilt however the organiser was closed, since its result is not looked at.
    QObject::connect(editCommand, &QAction::triggered, f, [f] {
        TFormBookmarkEdit organiser(*f);
        organiser.exec();
        BuildBookmarkMenu(*f);
    });
    QAction* openCommand = newCommand("ActBookmarkOpen", "開く(&O)");
    QObject::connect(openCommand, &QAction::triggered, f, [f] { OpenBookmark(*f, selectedTag(*f)); });
    catalogue.RegisterActions({addCommand, editCommand, openCommand});
    // Lets the catalogue have the group built into a menu it supplies, with the same contents
    // BuildBookmarkMenu makes.
    catalogue.RegisterMenuFiller(kMenuName, [f](QMenu* menu) { fillMenu(*f, menu); });

    // Without a side bar no tree is made. BookmarkTree then gives null, which fillTree and
    // selectedTag both accept.
    if (TSideBar* bar = TSideBar::Of(&form)) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tools = new QToolBar(page);
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addAction(openCommand);
        tools->addAction(addCommand);
        tools->addAction(editCommand);
        auto* tree = new QTreeWidget(page);
        tree->setObjectName(kTreeName);
        tree->setHeaderHidden(true);
        tree->setExpandsOnDoubleClick(true);
        layout->addWidget(tools);
        layout->addWidget(tree);
        InstallListKeys(tree, openCommand, false);
        QObject::connect(tree, &QTreeWidget::itemDoubleClicked, f, [f](QTreeWidgetItem* item) {
            const int tag = item->data(0, kTagRole).toInt();
            // A double-click on the root or a category carries -1 and just opens or closes the
            // node.
            if (tag >= 0)
                OpenBookmark(*f, tag);
        });
        // The open command is enabled by what is selected in the tree, so each change of selection
        // has to bring the command states up to date.
        QObject::connect(tree, &QTreeWidget::itemSelectionChanged, f, [f] { f->UpdateCommandStates(); });
        bar->SetPageContents(spBookmark, page);
    }
    // Shows the table as it stands now, perhaps with nothing but the root node; the bookmarks
    // creation step rebuilds the tree once the file has been read.
    fillTree(form, BookmarkTree(form));

    // Tags of real items are 0 or more, so the command is enabled exactly when selectedTag finds a
    // bookmark and not the root, a category or nothing.
    TCommandStates::Of(&form).Register({
        {{"ActBookmarkOpen"}, TCommandStateKind::Enabled, [f](const TCommandContext&) { return selectedTag(*f) >= 0; }},
    });
    TCommandStates::Of(&form).Invalidate();
}
