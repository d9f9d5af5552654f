/*
 * Tests bookmarks from their storage up to the menu, tree and dialogs that show and edit them. The
 * first tests use a bookmark table without a window: saved to an ini file and loaded again, plus
 * the rules for kinds, names, tags and file filters. The later ones mostly start the main window
 * on a prepared Bookmark.ini, act through its commands, and compare both the live table and the
 * file. Modal dialogs are answered by a callback that has to be armed before the action that opens
 * them. Shared ini data is forgotten before a file is read again, so that the comparison is with
 * what was written.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "explorer/formfolderdialog.h"
#include "foundation/controls/listboxreorder.h"
#include "foundation/inigt.h"
#include "frame/app/mainwindowparts.h"
#include "frame/bookmarks/bookmarks.h"
#include "frame/bookmarks/bookmarkstore.h"
#include "frame/bookmarks/formbookmark.h"
#include "frame/bookmarks/formbookmarkedit.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/sidebar.h"
#include "platform/ui/idle.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs act on the next modal dialog of class T once it is shown.
template <class T>
void whenShown(std::function<void(T&)> act)
{
    // Arm this before triggering the action: a modal dialog blocks its caller, and the timer then
    // fires inside the dialog's own event loop. The timer has no parent and disposes of itself
    // once a matching dialog was found.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // A modal window of another class is passed over and the polling goes on, so callbacks for
        // different dialogs can wait at the same time.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before act runs, because act may open a further dialog whose event loop would
        // fire this timer again and run act twice. The deletion is deferred since this code runs
        // from the timer's own signal; Qt holds it back during nested event loops, so the captured
        // act stays alive until it returns.
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

QString readText(const QString& path)
{
    // A file that cannot be opened gives an empty string, so a save that wrote nothing shows up as
    // failed contains checks.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A fenced settings file as the main window binds it.
std::unique_ptr<TIniGT> bookmarkIni(const QString& path)
{
    // The double-quote fence is what puts stored strings between quotes, as in N0="記事"; numbers
    // such as CategoryNumber=2 stand without them.
    auto ini = std::make_unique<TIniGT>();
    ini->SetDefaultDir(ddNone);
    ini->SetFence(fnDoubleQuote);
    ini->SetFileName(path);
    return ini;
}

class BookmarkStoreTest : public TempFoldersTest {
protected:
    void TearDown() override
    {
        // The shared ini data outlives a single test, so it is dropped here before the next test
        // works with a file of the same name.
        TMemIniFile::ForgetShared();
        TempFoldersTest::TearDown();
    }
    TBookmarkTable reload(const QString& path)
    {
        // Without this the load could be answered from memory and would prove nothing about the
        // file. The temporary ini object below lives until the end of its statement, so the
        // reference handed to LoadBookmarks stays valid during the call.
        TMemIniFile::ForgetShared();
        TBookmarkTable back;
        back.LoadBookmarks(*bookmarkIni(path));
        return back;
    }
};

TEST_F(BookmarkStoreTest, TheTableGoesThroughBookmarkIniAndBackWhole)
{
    const QString path = tempPath(QStringLiteral("Bookmark.ini"));
    TBookmarkTable table;
    // Category 0 is the root. Names and Paths run in parallel, one entry each per item, and a
    // separator is stored as the same special text in both lists.
    table[0].Names = {QStringLiteral("トップ"), BookmarkSeparatorText()};
    table[0].Paths = {QStringLiteral("/site/index.html"), BookmarkSeparatorText()};
    // This is the index of the last category, not a count: 2 means the root and two more.
    table.LastBookmarkCategory = 2;
    table[1] = TBookmark {QStringLiteral("雛形"), {QStringLiteral("記事"), QStringLiteral("=\"引用\"=")},
                          {QStringLiteral("/t/記事.lmt"), QStringLiteral("/t/q.LMC")}};
    // An empty category has to come back as well, with its name and no items.
    table[2] = TBookmark {QStringLiteral("空"), {}, {}};
    ASSERT_TRUE(table.SaveBookmarks(*bookmarkIni(path)));

    const QString text = readText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Version=\"Quorvane Creator V1.20β2\""))) << text.toStdString();
    // The file holds the last index too, so the three categories 0 to 2 are written as 2.
    EXPECT_TRUE(text.contains(QStringLiteral("CategoryNumber=2")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Category1]")));
    EXPECT_TRUE(text.contains(QStringLiteral("CategoryName=\"雛形\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("N0=\"記事\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("P0=\"/t/記事.lmt\"")));

    const TBookmarkTable back = reload(path);
    ASSERT_EQ(back.LastBookmarkCategory, 2);
    for (int n = 0; n <= 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(back[n].CategoryName, table[n].CategoryName);
        EXPECT_EQ(back[n].Names, table[n].Names);
        EXPECT_EQ(back[n].Paths, table[n].Paths);
    }
}

TEST_F(BookmarkStoreTest, MissingAndOutOfRangeValuesReadAsTheTableAllows)
{
    // Each row is a damaged or partial file. A category number of -1 reads no section, so the item
    // in [Category0] is ignored, while 200 is cut to kMaxBookmarkCategory. A negative item count
    // gives no items but still lets the category's name be read. In the first row two items are
    // announced and one name is present, yet both lists get two entries and stay parallel.
    const struct {
        const char* name;
        const char* file;
        int last;
        QString rootName;
        int rootItems;
    } cases[] = {
        // No CategoryName: the root keeps its name; missing items are empty.
        {"missing keys", "[General]\nCategoryNumber=0\n[Category0]\nBookmarkNumber=2\nN0=\"a\"\n", 0,
         QStringLiteral("(ルート)"), 2},
        {"negative count reads nothing", "[General]\nCategoryNumber=-1\n[Category0]\nBookmarkNumber=1\nN0=\"a\"\n", 0,
         QStringLiteral("(ルート)"), 0},
        {"more categories than the table holds", "[General]\nCategoryNumber=200\n[Category64]\nCategoryName=\"last\"\n",
         kMaxBookmarkCategory, QStringLiteral("(ルート)"), 0},
        {"a negative item count", "[General]\nCategoryNumber=0\n[Category0]\nBookmarkNumber=-5\nCategoryName=\"r\"\n", 0,
         QStringLiteral("r"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QStringLiteral("Bookmark.ini"));
        // The rows reuse one path, so the reload below must not see the content of the row before;
        // reload forgets the shared data for that reason.
        writeAll(path, QByteArray(c.file));
        const TBookmarkTable table = reload(path);
        EXPECT_EQ(table.LastBookmarkCategory, c.last);
        EXPECT_EQ(table[0].CategoryName, c.rootName);
        EXPECT_EQ(table[0].Names.size(), c.rootItems);
        EXPECT_EQ(table[0].Paths.size(), c.rootItems);
    }
}

TEST(BookmarkRules, KindsNamesAndTags)
{
    // A trailing slash makes a folder, and the extension decides between the rest without regard
    // to case, so Page.LMT is a template. "/t/site" has neither slash nor extension and counts as
    // a file.
    const struct {
        const char* path;
        TBookmarkKind kind;
        const char* hint;
    } kinds[] = {
        {"/home/u/site/", TBookmarkKind::Folder, "[フォルダ] /home/u/site/"},
        {"/t/Page.LMT", TBookmarkKind::Template, "[テンプレート] /t/Page.LMT"},
        {"/t/nav.lmc", TBookmarkKind::Component, "[コンポーネント] /t/nav.lmc"},
        {"/t/index.html", TBookmarkKind::File, "[ファイル] /t/index.html"},
        {"/t/site", TBookmarkKind::File, "[ファイル] /t/site"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(BookmarkKindOf(QString::fromUtf8(k.path)), k.kind);
        EXPECT_EQ(BookmarkHint(QString::fromUtf8(k.path)), QString::fromUtf8(k.hint));
    }
    // Only a name that is exactly "-" is changed; "--" stays. A name equal to the separator text
    // is stored with different characters, so it cannot be mistaken for a real separator when the
    // table is read.
    EXPECT_EQ(BookmarkStoredName(QStringLiteral("-")), QStringLiteral("－"));
    EXPECT_EQ(BookmarkStoredName(QStringLiteral("--")), QStringLiteral("--"));
    EXPECT_EQ(BookmarkStoredName(BookmarkSeparatorText()), QStringLiteral("----- （セパレータ） -----"));
    EXPECT_EQ(CategoryStoredName(QStringLiteral("-")), QStringLiteral("－"));
    EXPECT_EQ(WithoutTrailingSeparator(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    // The root folder keeps its slash, since removing it would leave no path at all.
    EXPECT_EQ(WithoutTrailingSeparator(QStringLiteral("/")), QStringLiteral("/"));

    // Tags stay apart however many items a category holds.
    EXPECT_NE(BookmarkTag(0, 1000), BookmarkTag(1, 0));
    // Category and item are packed into one int. The largest pair is the one that would overflow
    // first, so it must still be positive and must split back into both of its parts.
    const int last = BookmarkTag(kMaxBookmarkCategory, kMaxBookmarkItems - 1);
    EXPECT_GT(last, 0);
    EXPECT_EQ(BookmarkTagCategory(last), kMaxBookmarkCategory);
    EXPECT_EQ(BookmarkTagItem(last), kMaxBookmarkItems - 1);
}

TEST(BookmarkFileFilter, EachPatternOfTheHtmlEntryStandsAlone)
{
    const QList<TFileFilterEntry> entries = ParseFileFilter(BookmarkFileFilter());
    ASSERT_EQ(entries.size(), 4);
    // The caption mixes semicolons and commas between its patterns. They must still come out as
    // four patterns, because "*.shtm*, *.php*" taken as one would match none of the files meant.
    EXPECT_EQ(entries[0].caption, QStringLiteral("HTML ファイル (*.htm*; *.shtm*, *.php*, *.asp)"));
    EXPECT_EQ(entries[0].patterns,
              QStringList({QStringLiteral("*.htm*"), QStringLiteral("*.shtm*"), QStringLiteral("*.php*"), QStringLiteral("*.asp")}));
    EXPECT_EQ(entries[1].patterns, QStringList({QStringLiteral("*.lmt")}));
    EXPECT_EQ(entries[3].patterns, QStringList({QStringLiteral("*.*")}));
}

// The program with its parts, started on a Bookmark.ini of the test's.
class BookmarksTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }

    QString iniPath() const { return GetProfileFolder() + QStringLiteral("Bookmark.ini"); }

    // Quits the program, writes the file and starts the program again.
    void restartWith(const TBookmarkTable& table)
    {
        // The old window goes first, so that nothing it does while closing can come after the save
        // below. The shared data is forgotten both before the save and before the new window loads
        // the file.
        window.reset();
        TMemIniFile::ForgetShared();
        ASSERT_TRUE(table.SaveBookmarks(*bookmarkIni(iniPath())));
        TMemIniFile::ForgetShared();
        window = std::make_unique<TFormVandrelMain>(nullptr, windowParts());
        window->resize(900, 600);
        window->FormShow({});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Looked up afresh on each call, because restartWith replaces the window and a kept pointer
    // would belong to the old one.
    QMenu* menu() const { return window->findChild<QMenu*>(QStringLiteral("MenuCntBookmark")); }
    // This is the running window's own table, so a test that writes to it changes the program's
    // data without saving it.
    TBookmarkTable& table() const { return BookmarkTable(*window); }
    QAction* action(const char* name) const
    {
        return TCommandCatalogue::Of(window.get())->Action(QString::fromLatin1(name));
    }
    // The table as the program reads it at its next start.
    TBookmarkTable stored() const
    {
        // Unlike table(), the result shows whether a change reached the file, not just the memory
        // of the running window.
        TMemIniFile::ForgetShared();
        TBookmarkTable back;
        back.LoadBookmarks(*bookmarkIni(iniPath()));
        return back;
    }
};

TEST_F(BookmarksTest, AnEmptyTableShowsNoneInTheMenuAndOnlyTheRootInTheTree)
{
    QMenu* m = menu();
    ASSERT_NE(m, nullptr);
    // The add command, the edit command and a separator always take the first three places in
    // these tests, so bookmarks and categories are looked for from index 3 on. The fourth entry
    // here is the disabled placeholder.
    const QList<QAction*> items = m->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], action("ActBookmarkAdd"));
    EXPECT_EQ(items[1], action("ActBookmarkEdit"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("(なし)"));
    EXPECT_FALSE(items[3]->isEnabled());
    // The group sits in the File menu, under its caption.
    EXPECT_EQ(m->title(), QStringLiteral("ブックマーク(&B)"));
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("MenuFile"))->actions().contains(m->menuAction()));

    QTreeWidget* tree = BookmarkTree(*window);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("ブックマーク"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

TEST_F(BookmarksTest, CategoriesBecomeSubmenusAndNodesAndSeparatorsStayOutOfTheTree)
{
    TBookmarkTable t;
    t.LastBookmarkCategory = 3;
    t[0].Names = {QStringLiteral("トップ")};
    t[0].Paths = {QStringLiteral("/site/index.html")};
    // A category holding nothing but separators is not an empty one: its submenu shows two
    // separators and no placeholder, while its tree node has no children.
    t[1] = TBookmark {QStringLiteral("区切りだけ"), {BookmarkSeparatorText(), BookmarkSeparatorText()},
                      {BookmarkSeparatorText(), BookmarkSeparatorText()}};
    t[2] = TBookmark {QStringLiteral("空"), {}, {}};
    t[3] = TBookmark {QStringLiteral("作業"), {QStringLiteral("サイト")}, {QStringLiteral("/site/")}};
    restartWith(t);

    const QList<QAction*> items = menu()->actions();
    // Three fixed entries, then the three categories, and the root's single item last.
    ASSERT_EQ(items.size(), 3 + 3 + 1);
    ASSERT_NE(items[3]->menu(), nullptr);
    EXPECT_EQ(items[3]->text(), QStringLiteral("区切りだけ"));
    const QList<QAction*> separators = items[3]->menu()->actions();
    ASSERT_EQ(separators.size(), 2);
    EXPECT_TRUE(separators[0]->isSeparator() && separators[1]->isSeparator());
    const QList<QAction*> none = items[4]->menu()->actions();
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0]->text(), QStringLiteral("(なし)"));
    EXPECT_FALSE(none[0]->isEnabled());
    QAction* site = items[5]->menu()->actions().value(0);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->text(), QStringLiteral("サイト"));
    EXPECT_EQ(site->statusTip(), QStringLiteral("[フォルダ] /site/"));
    // The action's Tag property carries category and item packed together, which is how a chosen
    // entry finds its bookmark.
    EXPECT_EQ(site->property("Tag").toInt(), BookmarkTag(3, 0));
    EXPECT_EQ(items[6]->text(), QStringLiteral("トップ"));
    // The root's first item has tag 0, so 0 is a valid bookmark; a category node in the tree is
    // marked with -1 instead.
    EXPECT_EQ(items[6]->property("Tag").toInt(), 0);

    // The tree keeps the menu's order, categories before the root's items: three category nodes
    // and one bookmark make four children.
    QTreeWidgetItem* root = BookmarkTree(*window)->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("区切りだけ"));
    EXPECT_EQ(root->child(0)->childCount(), 0);
    EXPECT_EQ(root->child(2)->child(0)->data(0, Qt::UserRole).toInt(), BookmarkTag(3, 0));
    EXPECT_EQ(root->child(3)->text(0), QStringLiteral("トップ"));
    EXPECT_EQ(root->child(0)->data(0, Qt::UserRole).toInt(), -1);
}

TEST_F(BookmarksTest, AnAddedBookmarkIsStoredShownAndOfferedTheDocumentsPlaces)
{
    const QString page = file(QStringLiteral("site/page.html"), "<p>");
    ASSERT_TRUE(window->OpenFile(page, false));
    QStringList offered;
    // The offered paths are copied out here because the dialog is gone by the time the trigger
    // below returns.
    whenShown<TFormBookmark>([&](TFormBookmark& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ブックマークの追加"));
        EXPECT_EQ(d.EditName->text(), QStringLiteral("(新しいブックマーク)"));
        for (int i = 0; i < d.ComboBoxPath->count(); ++i)
            offered << d.ComboBoxPath->itemText(i);
        EXPECT_EQ(d.Path(), page);
        d.EditName->selectAll();
        // Typed over the selected text, so the suggested name is replaced and not extended.
        QTest::keyClicks(d.EditName, QStringLiteral("-"));
        d.ButtonOK->click();
    });
    action("ActBookmarkAdd")->trigger();
    ASSERT_GE(offered.size(), 2);
    EXPECT_EQ(offered[0], page);
    // The document's folder is offered with a trailing slash, which is what makes a bookmark a
    // folder by the kind rules.
    EXPECT_EQ(offered[1], QFileInfo(page).absolutePath() + QLatin1Char('/'));

    // A name of "-" is stored as the full-width dash, and shown so.
    ASSERT_EQ(table()[0].Names, QStringList({QStringLiteral("－")}));
    // The live table was checked above; reading the file again shows that adding saves at once,
    // without closing the program.
    EXPECT_EQ(stored()[0].Names, QStringList({QStringLiteral("－")}));
    EXPECT_EQ(stored()[0].Paths, QStringList({page}));
    EXPECT_EQ(menu()->actions().value(3)->text(), QStringLiteral("－"));

    // One spelt like the separator becomes an ordinary item.
    whenShown<TFormBookmark>([&](TFormBookmark& d) {
        d.EditName->setText(BookmarkSeparatorText());
        d.ButtonOK->click();
    });
    action("ActBookmarkAdd")->trigger();
    EXPECT_EQ(stored()[0].Names.value(1), QStringLiteral("----- （セパレータ） -----"));
    QAction* item = menu()->actions().value(4);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isSeparator());
    // Separators are left out of the tree, so two children prove that the second bookmark counts
    // as an ordinary item.
    EXPECT_EQ(BookmarkTree(*window)->topLevelItem(0)->childCount(), 2);

    // Cancelled, or with an empty name, nothing is added.
    whenShown<TFormBookmark>([&](TFormBookmark& d) {
        d.EditName->clear();
        // An empty name disables OK, so cancelling is the way out and the table keeps its two
        // items.
        EXPECT_FALSE(d.ButtonOK->isEnabled());
        d.ButtonCancel->click();
    });
    action("ActBookmarkAdd")->trigger();
    EXPECT_EQ(table()[0].Names.size(), 2);
}

TEST_F(BookmarksTest, EachKindOpensThroughTheWindowsOwnOperation)
{
    QDir().mkpath(tempPath(QStringLiteral("folder")));
    const QString folder = tempPath(QStringLiteral("folder"));
    const QString templ = file(QStringLiteral("page.lmt"), "<html>T</html>");
    const QString component = file(QStringLiteral("nav.lmc"), "<nav>");
    const QString page = file(QStringLiteral("doc.html"), "<p>doc</p>");
    TBookmarkTable t;
    // The order matters below: menu entries 3 to 7 and the root's children 0 to 4 follow it. The
    // last path is not created, so that opening it fails.
    t[0].Names = {QStringLiteral("folder"), QStringLiteral("template"), QStringLiteral("component"), QStringLiteral("file"),
                  QStringLiteral("missing")};
    t[0].Paths = {folder + QLatin1Char('/'), templ, component, page, tempPath(QStringLiteral("gone.html"))};
    // Set on both sides of the restart, so the value holds whatever starting the window does to
    // the options.
    LumoOption.AutoExplorer = false;
    restartWith(t);
    LumoOption.AutoExplorer = false;
    const QList<QAction*> items = menu()->actions();
    ASSERT_EQ(items.size(), 3 + 5);

    // The folder: the open dialog, once, in that folder.
    dialogDirs.clear();
    items[3]->trigger();
    // A single entry shows that the dialog ran once. The bookmark's trailing slash is gone from
    // the folder it opened in.
    EXPECT_EQ(dialogDirs, QStringList({folder}));

    // The template: a new untitled document with its text.
    items[4]->trigger();
    // The tab has no path of its own, so editing the new document does not touch the template
    // file.
    EXPECT_EQ(paths().value(window->ActiveTabIndex()), kUntitled);
    EXPECT_EQ(active()->Text(), SjisString("<html>T</html>"));

    // The component goes in at the caret.
    active()->SetSelStart(ed::DocOffset(6));
    items[5]->trigger();
    EXPECT_EQ(active()->Text(), SjisString("<html><nav>T</html>"));

    // The file, from the tree with Enter, opens as a document.
    window->ShowExtraBarPage(5);
    QTreeWidget* tree = BookmarkTree(*window);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The root node stands for no bookmark, so the open command has to be off until a child is
    // selected.
    tree->setCurrentItem(root);
    window->UpdateCommandStates();
    EXPECT_FALSE(action("ActBookmarkOpen")->isEnabled());
    tree->setCurrentItem(root->child(3));
    EXPECT_TRUE(action("ActBookmarkOpen")->isEnabled());
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(paths().value(window->ActiveTabIndex()), page);

    // A missing file is told by the open operation.
    messages.clear();
    items[7]->trigger();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(BookmarksTest, ItemsPastTheThousandthKeepTagsOfTheirOwn)
{
    TBookmarkTable t;
    t.LastBookmarkCategory = 1;
    // The bound is inclusive: items 0 to 1000 make 1001 in the root. With tags built as category *
    // 1000 + item, the last of them would share tag 1000 with the first item of category 1.
    for (int i = 0; i <= 1000; ++i) {
        t[0].Names << QStringLiteral("r%1").arg(i);
        t[0].Paths << tempPath(QStringLiteral("r%1.html").arg(i));
    }
    const QString other = file(QStringLiteral("other.html"), "other");
    // This creates the file that the last name in the loop above points to; the other numbered
    // files do not exist and are not opened.
    const QString thousandth = file(QStringLiteral("r1000.html"), "root");
    t[1] = TBookmark {QStringLiteral("c"), {QStringLiteral("other")}, {other}};
    restartWith(t);

    QSet<int> tags;
    int count = 0;
    // A std::function, because the lambda calls itself for submenus. Entries without a Tag, such
    // as the commands and separators, are not counted.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (a->property("Tag").isValid()) {
                tags.insert(a->property("Tag").toInt());
                ++count;
            }
        }
    };
    walk(menu());
    // 1001 root items and one in the category. The set having the same size shows that no two tags
    // are equal.
    EXPECT_EQ(count, 1002);
    EXPECT_EQ(tags.size(), 1002);

    // Opening by tag must reach both sides of the possible clash: the root's item 1000 and the
    // first item of category 1.
    OpenBookmark(*window, BookmarkTag(0, 1000));
    EXPECT_EQ(paths().value(window->ActiveTabIndex()), thousandth);
    OpenBookmark(*window, BookmarkTag(1, 0));
    EXPECT_EQ(paths().value(window->ActiveTabIndex()), other);
}

TEST_F(BookmarksTest, TheFileAndFolderButtonsFillThePath)
{
    const QString chosen = file(QStringLiteral("pick/chosen.html"), "x");
    QDir().mkpath(tempPath(QStringLiteral("pick/sub")));
    QStringList filters;
    // Stands in for running the file dialog: it records what the dialog was set up with and then
    // accepts the chosen file. QFileDialog's accept is protected, so it is called by name, and the
    // direct connection makes the result ready before it is returned.
    TCoolOpenDialog::SetDialogRunner([&](TCoolOpenDialog&, QFileDialog& d) {
        filters = d.nameFilters();
        dialogDirs << d.directory().absolutePath();
        d.selectFile(chosen);
        QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
        return d.result();
    });
    TFormBookmark dialog(table(), window.get());
    // The old file does not exist; only its folder matters, because the dialog is expected to
    // start there.
    dialog.SetPath(tempPath(QStringLiteral("pick/old.html")));
    dialog.ButtonFile->click();
    EXPECT_EQ(dialog.Path(), chosen);
    EXPECT_EQ(dialogDirs.value(0), tempPath(QStringLiteral("pick")));
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.shtm*"))) << filters[0].toStdString();
    // Qt separates the patterns of a name filter by spaces, so a comma left in would become part
    // of a pattern and spoil the match.
    EXPECT_FALSE(filters[0].contains(QStringLiteral(","))) << filters[0].toStdString();

    whenShown<TFormFolderDialog>([&](TFormFolderDialog& d) {
        // The path is now the file chosen above, so the folder dialog starts in that file's
        // folder.
        EXPECT_EQ(d.EditFolder()->text(), tempPath(QStringLiteral("pick")));
        d.EditFolder()->setText(tempPath(QStringLiteral("pick/sub")));
        d.ButtonSelect()->click();
    });
    dialog.ButtonFolder->click();
    // The chosen folder gets a trailing slash, so the bookmark is recognised as a folder and not
    // as a file.
    EXPECT_EQ(dialog.Path(), tempPath(QStringLiteral("pick/sub/")));
}

// Shows a window and waits until it is the active one (the main window's
// own activation may still be on its way).
void activate(QWidget* w)
{
    w->show();
    // Activation is asynchronous, so it is requested again every 10 ms, up to 100 times or about
    // one second, before the test is failed.
    for (int i = 0; i < 100 && QApplication::activeWindow() != w; ++i) {
        w->activateWindow();
        QTest::qWait(10);
    }
    ASSERT_EQ(QApplication::activeWindow(), w);
}

// The organiser on a table of the test's, shown and active.
class OrganiserTest : public BookmarksTest {
protected:
    void SetUp() override
    {
        BookmarksTest::SetUp();
        TBookmarkTable t;
        t.LastBookmarkCategory = 3;
        t[0].Names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        t[0].Paths = {QStringLiteral("/x/a.html"), QStringLiteral("/x/b.lmt"), QStringLiteral("/x/")};
        t[1] = TBookmark {QStringLiteral("one"), {QStringLiteral("1a")}, {QStringLiteral("/1/a.html")}};
        t[2] = TBookmark {QStringLiteral("two"), {QStringLiteral("2a"), QStringLiteral("2b")},
                          {QStringLiteral("/2/a.html"), QStringLiteral("/2/b.html")}};
        t[3] = TBookmark {QStringLiteral("three"), {QStringLiteral("3a")}, {QStringLiteral("/3/a.html")}};
        // This replaces the window made by the base class, so the organiser must be built after
        // it, on the new one.
        restartWith(t);
        organiser = std::make_unique<TFormBookmarkEdit>(*window);
        activate(organiser.get());
        // Focus alone does not select a row: the tests begin with no category chosen, and key()
        // sends its keys to this list.
        organiser->ListBoxCategory->setFocus();
    }
    void TearDown() override
    {
        // The organiser was built on the window and goes before the base class tears that down.
        organiser.reset();
        BookmarksTest::TearDown();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // (The offscreen platform does not give a dialog's owner the focus back.)
        if (QApplication::activeWindow() != organiser.get()) {
            // Remembered before activating, since that may move the focus, and the key has to
            // reach the list the test had chosen.
            QWidget* focus = organiser->focusWidget();
            activate(organiser.get());
            if (focus)
                focus->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : organiser.get(), Qt::Key(k), mods);
        // The organiser brings its commands and labels up to date in idle time. Running one idle
        // step by hand makes the result of the key visible to the next check without waiting.
        ui::IdleDispatcher::Instance().RunOnce();
    }
    void selectCategory(int row)
    {
        organiser->ListBoxCategory->setCurrentRow(row);
        ui::IdleDispatcher::Instance().RunOnce();
    }
    QStringList categories() const
    {
        QStringList names;
        // Read from the list shown, not from the table. The root is row 0, so row numbers and
        // category indexes agree.
        for (int i = 0; i < organiser->ListBoxCategory->count(); ++i)
            names << organiser->ListBoxCategory->item(i)->text();
        return names;
    }
    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < organiser->ListBoxItem->count(); ++i)
            names << organiser->ListBoxItem->item(i)->text();
        return names;
    }
    // The point is in the coordinates of the list's viewport, which is where the mouse events are
    // sent; for use in another list it must be converted.
    QPoint rowCentre(QListWidget* list, int row) const { return list->visualItemRect(list->item(row)).center(); }

    std::unique_ptr<TFormBookmarkEdit> organiser;
};

TEST_F(OrganiserTest, WithoutACategoryOnlyAddingOneIsPossible)
{
    // While the organiser is open it holds the idle time for itself; the end of this test checks
    // that closing hands it back.
    EXPECT_TRUE(ui::IdleDispatcher::Instance().TakenOver());
    EXPECT_EQ(categories(), QStringList({QStringLiteral("(ルート)"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // With no category chosen the item list is hidden and a label stands in its place.
    EXPECT_FALSE(organiser->ListBoxItem->isVisible());
    EXPECT_TRUE(organiser->LabelSelect->isVisible());
    EXPECT_TRUE(organiser->Action(QStringLiteral("ActCategoryAdd"))->isEnabled());
    for (const char* name : {"ActCategoryDelete", "ActCategoryRename", "ActItemAdd", "ActItemSeparator", "ActItemOpen"})
        EXPECT_FALSE(organiser->Action(QString::fromLatin1(name))->isEnabled()) << name;

    selectCategory(0);
    EXPECT_TRUE(organiser->ListBoxItem->isVisible());
    EXPECT_EQ(items(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The root is never deleted, renamed or moved.
    for (const char* name : {"ActCategoryDelete", "ActCategoryRename", "ActCategoryUp", "ActCategoryDown"})
        EXPECT_FALSE(organiser->Action(QString::fromLatin1(name))->isEnabled()) << name;
    organiser->ListBoxItem->setCurrentRow(1);
    ui::IdleDispatcher::Instance().RunOnce();
    EXPECT_EQ(organiser->LabelName->text(), QStringLiteral("b"));
    EXPECT_EQ(organiser->LabelPath->text(), QStringLiteral("[テンプレート] /x/b.lmt"));
    selectCategory(1);
    // Category 1 cannot move up because place 0 belongs to the root, and category 3, the last,
    // cannot move down.
    EXPECT_FALSE(organiser->Action(QStringLiteral("ActCategoryUp"))->isEnabled());
    EXPECT_TRUE(organiser->Action(QStringLiteral("ActCategoryDown"))->isEnabled());
    selectCategory(3);
    EXPECT_TRUE(organiser->Action(QStringLiteral("ActCategoryUp"))->isEnabled());
    EXPECT_FALSE(organiser->Action(QStringLiteral("ActCategoryDown"))->isEnabled());

    // An idle step with nothing changed changes no command (a change would
    // repaint, and the repaint bring the next idle step at once).
    int changes = 0;
    for (QAction* a : organiser->actions())
        QObject::connect(a, &QAction::changed, organiser.get(), [&changes] { ++changes; });
    ui::IdleDispatcher::Instance().RunOnce();
    EXPECT_EQ(changes, 0);

    // Closed, the organiser gives the idle time back and writes the file.
    organiser->close();
    EXPECT_FALSE(ui::IdleDispatcher::Instance().TakenOver());
    EXPECT_EQ(stored().LastBookmarkCategory, 3);
}

TEST_F(OrganiserTest, CategoriesAreAddedRenamedMovedAndDeletedByTheirKeys)
{
    whenShown<TFormCategory>([](TFormCategory& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("カテゴリの追加"));
        EXPECT_EQ(d.EditName->text(), QStringLiteral("(新しいカテゴリ)"));
        d.EditName->setText(QStringLiteral("-"));
        d.ButtonOK->click();
    });
    // Alt+Insert adds a category. It goes to the end, index 4, and becomes the selected one, so
    // the keys that follow act on it.
    key(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(categories().value(4), QStringLiteral("－"));
    EXPECT_EQ(organiser->SelectedCategory(), 4);
    EXPECT_EQ(table().LastBookmarkCategory, 4);

    whenShown<TFormCategory>([](TFormCategory& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("カテゴリの名前変更"));
        EXPECT_EQ(d.EditName->text(), QStringLiteral("－"));
        d.EditName->setText(QStringLiteral("four"));
        d.ButtonOK->click();
    });
    key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(table()[4].CategoryName, QStringLiteral("four"));

    // Alt+Up swaps "four" with "three", and the selection follows it to index 3. The items travel
    // with their category, so "3a" is now found at index 4.
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(categories().mid(3), QStringList({QStringLiteral("four"), QStringLiteral("three")}));
    EXPECT_EQ(organiser->SelectedCategory(), 3);
    EXPECT_EQ(table()[4].Names, QStringList({QStringLiteral("3a")}));

    // Closed, the organiser writes what it did.
    organiser->close();
    const TBookmarkTable back = stored();
    EXPECT_EQ(back.LastBookmarkCategory, 4);
    EXPECT_EQ(back[3].CategoryName, QStringLiteral("four"));
    EXPECT_EQ(back[4].Names, QStringList({QStringLiteral("3a")}));
}

TEST_F(OrganiserTest, DeletingTheSecondOfThreeCategoriesLeavesAStaleSectionThatIsNotRead)
{
    // Answered No, the category stays.
    selectCategory(2);
    // The answers are queued ahead, for the question that the key brings up.
    answers.push_back(QMessageBox::No);
    key(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(categories().size(), 4);

    // It has items: a beep and the question first; then the rest moves up and the root is selected.
    answers.push_back(QMessageBox::Yes);
    messages.clear();
    sys::ResetBeepCount();
    key(Qt::Key_Delete, Qt::AltModifier);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("カテゴリを削除すると、中のアイテムもすべて無くなります。\r\n\r\n"
                                          "本当にこのカテゴリを削除してよろしいですか?"));
    EXPECT_EQ(sys::BeepCount(), 1);
    EXPECT_EQ(categories(), QStringList({QStringLiteral("(ルート)"), QStringLiteral("one"), QStringLiteral("three")}));
    EXPECT_EQ(organiser->SelectedCategory(), 0);
    // The rest moved down by one index, so the slot left over at the end has to be emptied in
    // memory.
    EXPECT_TRUE(table()[3].Names.isEmpty() && table()[3].CategoryName.isEmpty());

    organiser->close();
    const QString text = readText(iniPath());
    // The section of the former third category is still in the file. The lower CategoryNumber is
    // what keeps it from being read, so back[3] below stays empty.
    EXPECT_TRUE(text.contains(QStringLiteral("CategoryNumber=2")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Category3]")));
    EXPECT_TRUE(text.contains(QStringLiteral("CategoryName=\"three\"")));
    const TBookmarkTable back = stored();
    EXPECT_EQ(back.LastBookmarkCategory, 2);
    EXPECT_EQ(back[2].CategoryName, QStringLiteral("three"));
    EXPECT_EQ(back[2].Names, QStringList({QStringLiteral("3a")}));
    EXPECT_TRUE(back[3].CategoryName.isEmpty());

    // An empty category goes without a question.
    activate(organiser.get());
    // Emptied directly in the live table, before the category is selected, so that the delete key
    // finds it without items.
    table()[1].Names.clear();
    table()[1].Paths.clear();
    messages.clear();
    selectCategory(1);
    key(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(categories(), QStringList({QStringLiteral("(ルート)"), QStringLiteral("three")}));
}

TEST_F(OrganiserTest, ASixtyFifthCategoryIsRefused)
{
    // The organiser from SetUp is closed and destroyed first, so that the one built below is the
    // only one using the window.
    organiser->close();
    organiser.reset();
    // Raising the last index is enough to fill the table, since the limit is checked against it;
    // the categories in between may stay empty. It must be done before the new organiser is built.
    table().LastBookmarkCategory = kMaxBookmarkCategory;
    TFormBookmarkEdit full(*window);
    activate(&full);
    messages.clear();
    full.Action(QStringLiteral("ActCategoryAdd"))->trigger();
    EXPECT_EQ(messages, QStringList({QStringLiteral("カテゴリを64個以上作ることはできません。")}));
    EXPECT_EQ(table().LastBookmarkCategory, kMaxBookmarkCategory);
}

TEST_F(OrganiserTest, ItemsMoveGetSeparatorsAndAreDeletedByTheirKeys)
{
    selectCategory(0);
    organiser->ListBoxItem->setFocus();
    organiser->ListBoxItem->setCurrentRow(0);
    // Shift+Down swaps "a" with "b". Name and path must move together, and the selection stays
    // with the moved item at index 1.
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(table()[0].Names, QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(table()[0].Paths.value(1), QStringLiteral("/x/a.html"));
    EXPECT_EQ(organiser->SelectedItem(), 1);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(table()[0].Names.value(0), QStringLiteral("a"));

    organiser->ListBoxItem->setCurrentRow(2);
    // Shift+Space inserts the separator before the selected row and selects it: "c" moves on to
    // index 3.
    key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(table()[0].Names.value(2), BookmarkSeparatorText());
    EXPECT_EQ(table()[0].Paths.value(2), BookmarkSeparatorText());
    // A separator is neither opened nor edited.
    EXPECT_FALSE(organiser->Action(QStringLiteral("ActItemOpen"))->isEnabled());
    EXPECT_FALSE(organiser->Action(QStringLiteral("ActItemEdit"))->isEnabled());
    EXPECT_TRUE(organiser->LabelName->text().isEmpty());

    key(Qt::Key_Delete);
    EXPECT_EQ(items(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The selection keeps its row number after the deletion, which puts it on "c", the item that
    // moved up.
    EXPECT_EQ(organiser->SelectedItem(), 2);

    whenShown<TFormBookmark>([](TFormBookmark& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ブックマークの変更"));
        EXPECT_EQ(d.Path(), QStringLiteral("/x/"));
        // When changing a bookmark, just its own path is offered and its category cannot be
        // switched, unlike when adding one.
        EXPECT_EQ(d.ComboBoxPath->count(), 1);
        EXPECT_FALSE(d.ComboBoxCategory->isEnabled());
        d.EditName->setText(QStringLiteral("フォルダ"));
        d.ButtonOK->click();
    });
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(table()[0].Names.value(2), QStringLiteral("フォルダ"));

    // Added from the organiser, the new item goes into its category.
    selectCategory(2);
    whenShown<TFormBookmark>([](TFormBookmark& d) {
        // The organiser's selected category is preset, so accepting the dialog puts the item
        // behind "2a" and "2b", at index 2.
        EXPECT_EQ(d.ComboBoxCategory->currentIndex(), 2);
        d.SetPath(QStringLiteral("/2/c.html"));
        d.ButtonOK->click();
    });
    key(Qt::Key_Insert);
    EXPECT_EQ(table()[2].Paths.value(2), QStringLiteral("/2/c.html"));
    EXPECT_EQ(items().size(), 3);
}

TEST_F(OrganiserTest, DraggedItemsMoveInTheListOrIntoAnotherCategory)
{
    selectCategory(0);
    QListWidget* list = organiser->ListBoxItem;
    QWidget* view = list->viewport();
    list->setCurrentRow(0);
    // The item is taken out and put in at the marked row: dragging row 0 to row 2 turns a, b, c
    // into b, c, a.
    QTest::mousePress(view, Qt::LeftButton, {}, rowCentre(list, 0));
    QTest::mouseMove(view, rowCentre(list, 1));
    QTest::mouseMove(view, rowCentre(list, 2));
    EXPECT_EQ(ListBoxReorderMarkedRow(list), 2);
    QTest::mouseRelease(view, Qt::LeftButton, {}, rowCentre(list, 2));
    EXPECT_EQ(table()[0].Names, QStringList({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(organiser->SelectedItem(), 2);

    // Onto category "two": appended there, gone from the root.
    QListWidget* categoriesList = organiser->ListBoxCategory;
    // The events go to the viewport where the button was pressed, even over the other list, so
    // points in the category list are converted to that viewport's coordinates by way of the
    // screen.
    const QPoint onTwo = view->mapFromGlobal(categoriesList->viewport()->mapToGlobal(rowCentre(categoriesList, 2)));
    const QPoint onRoot = view->mapFromGlobal(categoriesList->viewport()->mapToGlobal(rowCentre(categoriesList, 0)));
    // After the first drag row 0 holds "b", so that is the item that changes category.
    QTest::mousePress(view, Qt::LeftButton, {}, rowCentre(list, 0));
    QTest::mouseMove(view, rowCentre(list, 0) + QPoint(0, 8));
    // The category the item is in refuses it.
    QTest::mouseMove(view, onRoot);
    EXPECT_EQ(ListBoxReorderMarkedRow(categoriesList), -1);
    QTest::mouseMove(view, onTwo);
    // The mark moves to a category only when it can take the item: -1 over the root, where the
    // item already is, and 2 over "two".
    EXPECT_EQ(ListBoxReorderMarkedRow(categoriesList), 2);
    QTest::mouseRelease(view, Qt::LeftButton, {}, onTwo);
    EXPECT_EQ(table()[0].Names, QStringList({QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(table()[2].Names.value(2), QStringLiteral("b"));
    EXPECT_EQ(table()[2].Paths.value(2), QStringLiteral("/x/b.lmt"));
    // The drop also has to clear the mark in the target list.
    EXPECT_EQ(ListBoxReorderMarkedRow(categoriesList), -1);
}

TEST_F(OrganiserTest, AFolderOpensInTheExplorerPage)
{
    QDir().mkpath(tempPath(QStringLiteral("shown")));
    // The third item of the root is pointed at a folder that exists; the change is made in the
    // live table, before the category is selected.
    table()[0].Paths[2] = tempPath(QStringLiteral("shown")) + QLatin1Char('/');
    // With this setting the bookmark menu opens a folder in the open dialog. From the organiser it
    // goes to the file explorer page instead, so no dialog folder may be recorded.
    LumoOption.AutoExplorer = false;
    selectCategory(0);
    organiser->ListBoxItem->setFocus();
    organiser->ListBoxItem->setCurrentRow(2);
    dialogDirs.clear();
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogDirs.isEmpty());
    TSideBar* bar = TSideBar::Of(window.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->BarVisible());
    EXPECT_EQ(bar->PageIndex(), spFileExplorer);
    auto* explorer = window->findChild<TExplorerPage*>();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->ExplorerFolder, tempPath(QStringLiteral("shown")));
}

// The edit command opens the organiser modally; the menu follows what it did.
TEST_F(BookmarksTest, TheEditCommandRebuildsTheMenuAfterTheOrganiser)
{
    // Two dialogs are nested here. The inner callback is armed from inside the outer one, before
    // the add command blocks on its dialog; that command returns once the category dialog has
    // closed, and only then is the organiser closed.
    whenShown<TFormBookmarkEdit>([](TFormBookmarkEdit& d) {
        whenShown<TFormCategory>([](TFormCategory& c) {
            c.EditName->setText(QStringLiteral("新しい"));
            c.ButtonOK->click();
        });
        d.Action(QStringLiteral("ActCategoryAdd"))->trigger();
        d.Action(QStringLiteral("ActClose"))->trigger();
    });
    action("ActBookmarkEdit")->trigger();
    EXPECT_FALSE(ui::IdleDispatcher::Instance().TakenOver());
    const QList<QAction*> items = menu()->actions();
    // Three fixed entries and the new category: the placeholder for an empty table is gone.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[3]->text(), QStringLiteral("新しい"));
    // The first category added to an empty table gets index 1, right after the root, and is found
    // in the file as well.
    EXPECT_EQ(stored()[1].CategoryName, QStringLiteral("新しい"));
}

} // namespace
