/*
 * Exercises the explorer page of the side bar inside a shown main window, using simulated clicks,
 * triggered actions and menu picks. The fixture builds a small site tree on disk, then the window,
 * then points the page at that tree, and its helpers read the folder and file lists only after
 * both have loaded. Dialogs run inside the triggered command, so a test installs its dialog runner
 * or queues its answers before the trigger and checks files, lists and history afterwards. The
 * derived fixture adds popup menus and small scripts that record the arguments they were started
 * with. A few plain tests check the mask and path functions without a window.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "explorer/shexplorerlists.h"
#include "foundation/controls/historycombobox.h"
#include "foundation/tags/tagtext.h"
#include "frame/app/mainwindowparts.h"
#include "frame/sidebar/explorerdialogs.h"
#include "frame/options/applyoptions.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/explorertoolbars.h"
#include "frame/sidebar/sidebar.h"
#include "frame/startup/shellfolders.h"
#include "foundation/tags/browser.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tests/explorer/explorertest.h"

#include <QDir>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {

class ExplorerPageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A global that outlives the window: a filter left by an earlier test would narrow the
        // file lists here and fail the exact name comparisons.
        OnetimeFilter.clear();
        // Puts the desktop trash below the test's own home. The delete test looks for its file
        // there, and the real trash of the user stays untouched. It has to be set before anything
        // is deleted.
        qputenv("XDG_DATA_HOME", (homeDir() + QStringLiteral("/.local/share")).toUtf8());
        root = tempPath(QStringLiteral("site"));
        QDir().mkpath(root + QStringLiteral("/img"));
        QDir().mkpath(root + QStringLiteral("/docs"));
        writeAll(root + QStringLiteral("/index.html"), "<html></html>");
        writeAll(root + QStringLiteral("/style.css"), "p{}");
        writeAll(root + QStringLiteral("/notes"), "x");
        writeAll(root + QStringLiteral("/img/画像 1.png"), "png");
        writeAll(root + QStringLiteral("/docs/a.htm"), "a");
        // The old window is destroyed first. Assigning straight from make_unique would build the
        // new window while the old one still exists, so two main windows would be alive for a
        // moment.
        window.reset();
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->resize(900, 600);
        window->FormShow({});
        window->show();
        // The helpers click at positions taken from the lists' item rectangles, so the window has
        // to be on screen and laid out before a test body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bar = TSideBar::Of(window.get());
        page = bar->findChild<TExplorerPage*>();
        ASSERT_NE(page, nullptr);
        // Set before the page is shown: ExplorerReady must be true right after that, and the tests
        // expect the lists to start in root.
        page->ExplorerInitialFolder = root;
        // Pages are numbered from 1 here, so this selects the page with index 0.
        window->ShowExtraBarPage(1);
        ASSERT_TRUE(page->ExplorerReady);
        settle();
    }
    void TearDown() override
    {
        // The runners are lambdas that capture locals of the test by reference. Dropping the last
        // one here keeps it from being called after those locals are gone.
        SetDialogRunner({});
        MainWindowTest::TearDown();
    }
    // Both lists have read the folder they show.
    void settle() const
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on and reports its own mismatches too.
        ASSERT_TRUE(waitLoaded(page->ShFolderListBox));
        ASSERT_TRUE(waitLoaded(page->ShFileListBox));
    }
    // Gives bare names in the order of the list, so the comparisons in the tests check the sorting
    // as well as the content.
    QStringList fileNames() const
    {
        settle();
        QStringList names;
        for (int i = 0; i < page->ShFileListBox->Count(); ++i)
            names << QFileInfo(page->ShFileListBox->GetItemPath(i)).fileName();
        return names;
    }
    // Compares whole paths, so path must be spelled exactly as the list spells it. Returns -1 when
    // the folder is not in the list.
    int folderRow(const QString& path) const
    {
        settle();
        for (int i = 0; i < page->ShFolderListBox->count(); ++i)
            if (page->ShFolderListBox->GetItemPath(i) == path)
                return i;
        return -1;
    }
    // Works only for a folder that the list shows at the moment, for example a child of the
    // current one; otherwise the test fails with the path.
    void clickFolder(const QString& path)
    {
        const int row = folderRow(path);
        ASSERT_GE(row, 0) << path.toStdString();
        TShFolderListBox* list = page->ShFolderListBox;
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list widget itself.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Clicks without a modifier, so the file replaces the earlier selection. The rename test
    // relies on this after SelectAll, since its second runner expects to be asked about style.css
    // alone.
    void selectFile(const QString& name)
    {
        settle();
        TShFileListBox* list = page->ShFileListBox;
        for (int i = 0; i < list->Count(); ++i)
            if (QFileInfo(list->GetItemPath(i)).fileName() == name) {
                const QRect r = list->visualRect(list->Model()->index(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                return;
            }
        FAIL() << name.toStdString();
    }
    QAction* action(const char* name) const { return page->Action(QString::fromLatin1(name)); }

    QString root;
    TSideBar* bar = nullptr;
    // Belongs to the window, like bar. Both pointers are found anew in SetUp and must not be used
    // once the window is reset.
    TExplorerPage* page = nullptr;
};

TEST_F(ExplorerPageTest, TheListsFollowTheChosenFolderAndFilter)
{
    EXPECT_EQ(page->ShFolderListBox->Folder(), root);
    EXPECT_EQ(page->ShFileListBox->Folder(), root);
    // The folders img and docs are missing from the result: the file list holds files only.
    EXPECT_EQ(fileNames(), (QStringList{ "index.html", "notes", "style.css" }));

    clickFolder(root + QStringLiteral("/img"));
    EXPECT_EQ(page->ShFolderListBox->Folder(), root + QStringLiteral("/img"));
    EXPECT_EQ(fileNames(), (QStringList{ "画像 1.png" }));
    EXPECT_FALSE(page->ShDriveComboBox->CurrentRoot().isEmpty());  // the root box follows too

    page->NavigateExplorer(root);
    // The HTML entry of the filter box: the file list shows only those files.
    TShFilterComboBox* filter = page->ShFilterComboBox;
    const int html = filter->findText(QStringLiteral("HTML"), Qt::MatchStartsWith);
    ASSERT_GE(html, 0);
    filter->setCurrentIndex(html);
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex, so the
    // test emits it to stand for the pick.
    emit filter->activated(html);
    EXPECT_EQ(fileNames(), (QStringList{ "index.html" }));
    // The filter stays in force across a change of folder.
    page->NavigateExplorer(root + QStringLiteral("/docs"));
    EXPECT_EQ(fileNames(), (QStringList{ "a.htm" }));  // .HTM occurs in the mask
}

TEST_F(ExplorerPageTest, HistoryGoesBackAndForwardAndANewFolderEndsTheForwardList)
{
    const QString img = root + QStringLiteral("/img"), docs = root + QStringLiteral("/docs");
    clickFolder(img);
    page->NavigateExplorer(docs);
    // The newest entry comes first: the click on img stored root, then the move to docs put img in
    // front of it.
    EXPECT_EQ(page->ExplorerBackList, (QStringList{ img, root }));
    action("ActExplorerBack")->trigger();
    action("ActExplorerBack")->trigger();
    EXPECT_EQ(page->ShFolderListBox->Folder(), root);
    EXPECT_EQ(page->ShFileListBox->Folder(), root);
    // Each step back puts the folder just left in front of the forward list: first docs, then img
    // before it. The back list is now empty, so its action is disabled.
    EXPECT_EQ(page->ExplorerForwardList, (QStringList{ img, docs }));
    EXPECT_FALSE(action("ActExplorerBack")->isEnabled());
    action("ActExplorerNext")->trigger();
    EXPECT_EQ(page->ShFolderListBox->Folder(), img);
    // One step forward left docs in the forward list. Going to a folder directly, even to that
    // same docs, drops the list.
    page->NavigateExplorer(docs);
    EXPECT_TRUE(page->ExplorerForwardList.isEmpty());
    EXPECT_FALSE(action("ActExplorerNext")->isEnabled());

    action("ActExpdirUp")->trigger();
    EXPECT_EQ(page->ShFolderListBox->Folder(), root);
    // Alternates between docs and img so that every step really changes the folder. Forty steps go
    // past the limit, and the list stays at 32 entries.
    for (int i = 0; i < 40; ++i)
        page->NavigateExplorer(i % 2 ? img : docs);
    EXPECT_EQ(page->ExplorerBackList.size(), 32);
}

// The link depends on the open document: index.html lies in root, so a file in img gets a link
// that starts with img/. The editor holds its text in code page 932, hence the conversions before
// comparing.
TEST_F(ExplorerPageTest, InsertsTheRelativeLinkOfTheChosenFileAtTheCaret)
{
    const QString doc = root + QStringLiteral("/index.html");
    ASSERT_TRUE(window->OpenFile(doc, true));
    page->NavigateExplorer(root + QStringLiteral("/img"));
    selectFile(QStringLiteral("画像 1.png"));
    action("ActExplorerRPath")->trigger();
    const QString inserted = cp932::toUnicode(active()->Text());
    const QString link = cp932::toUnicode(MakeLinkPath(root + QStringLiteral("/img/画像 1.png")));
    EXPECT_TRUE(link.startsWith(QStringLiteral("img/"))) << link.toStdString();
    EXPECT_TRUE(inserted.startsWith(link)) << inserted.toStdString();
    action("ActExplorerFileName")->trigger();
    // The name stands directly behind the link, which shows that the first insertion left the
    // caret after its text.
    EXPECT_TRUE(cp932::toUnicode(active()->Text()).startsWith(link + QStringLiteral("画像 1.png")));
}

TEST_F(ExplorerPageTest, RenameAsksForEachFileAndCancelStopsTheSeries)
{
    page->ShFileListBox->SelectAll();
    int asked = 0;
    // The runner takes the place of the user: it gets the dialog and returns its result. Three
    // files are selected, but after the first rejection no further dialog may come, so the count
    // stays at 1.
    SetDialogRunner([&](QDialog&) {
        ++asked;
        return int(QDialog::Rejected);
    });
    action("ActExplorerRenameAny")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/index.html")));

    selectFile(QStringLiteral("style.css"));
    SetDialogRunner([&](QDialog& d) {
        auto* rename = dynamic_cast<TFormRename*>(&d);
        EXPECT_NE(rename, nullptr);
        if (!rename)
            return int(QDialog::Rejected);
        EXPECT_EQ(rename->EditNowName->text(), QStringLiteral("style.css"));
        // An empty new name must disable the OK button. The new name is then typed by key events,
        // as a user would enter it.
        rename->EditNewName->clear();
        EXPECT_FALSE(rename->ButtonOK->isEnabled());
        QTest::keyClicks(rename->EditNewName, QStringLiteral("main.css"));
        return int(QDialog::Accepted);
    });
    action("ActExplorerRenameAny")->trigger();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/main.css")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/style.css")));

    // Reads the folder again after the rename, so that the next selection works on current
    // entries.
    page->ShFileListBox->Refresh();
    selectFile(QStringLiteral("notes"));
    action("ActExplorerRenameUpper")->trigger();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/NOTES")));
}

TEST_F(ExplorerPageTest, DeleteMovesTheSelectedFilesToTheTrash)
{
    selectFile(QStringLiteral("notes"));
    // The replies have to be in place before the trigger, because the command asks its questions
    // before it returns.
    answers = { QMessageBox::Yes, QMessageBox::Yes };
    action("ActExplorerDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/notes")));
    // Finding the file in the trash shows that it was moved there and not simply erased.
    EXPECT_TRUE(QFileInfo::exists(homeDir() + QStringLiteral("/.local/share/Trash/files/notes")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/index.html")));
}

TEST(ShPassesMask, ExtensionsOccurInTheMask)
{
    struct Case {
        const char* name;
        const char* mask;
        bool passes;
    };
    const Case cases[] = {
        { "a.htm", "*.html", true },      { "a.HTML", "*.htm; *.html", true }, { "README", "*.txt", false },
        { "README", "*.*", true },        { "a.css", "*.html", false },        { "x.*", "*.html;*.htm", false },
        { "b.txt", "*.txt,*.doc", true }, { "c.doc", "*.txt,*.doc", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShPassesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.passes) << c.name << " " << c.mask;
}

// The root folder keeps its slash, since without it the path would be empty, and an empty path
// stays empty.
TEST(ShCanonicalPath, DropsTheTrailingSlash)
{
    EXPECT_EQ(ShCanonicalPath(QString()), QString());
    EXPECT_EQ(ShCanonicalPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(ShCanonicalPath(QStringLiteral("/tmp/a/")), QStringLiteral("/tmp/a"));
}

} // namespace

namespace {

TEST_F(ExplorerPageTest, AFolderRemovedWhileShownMovesTheListsToItsNearestParent)
{
    const QString deep = root + QStringLiteral("/docs/old/inner");
    QDir().mkpath(deep);
    page->NavigateExplorer(deep);
    ASSERT_EQ(page->ShFileListBox->Folder(), deep);
    QString told;
    QObject::connect(page->ShFileListBox, &TShFileListBox::folderGone, [&](const QString&, const QString& f) { told = f; });
    // Removes old together with inner, so the direct parent of the shown folder is gone as well
    // and docs is the nearest folder left.
    ASSERT_TRUE(QDir(root + QStringLiteral("/docs/old")).removeRecursively());
    // The list learns of the removal through the event loop, so the test polls for up to five
    // seconds instead of checking once.
    QTRY_COMPARE_WITH_TIMEOUT(page->ShFileListBox->Folder(), root + QStringLiteral("/docs"), 5000);
    EXPECT_EQ(page->ShFolderListBox->Folder(), root + QStringLiteral("/docs"));
    // The second argument of the signal is the folder the list moved to, not the one that
    // vanished.
    EXPECT_EQ(told, root + QStringLiteral("/docs"));
}

// Opening a pipe for reading normally blocks until someone writes to it, so an attempt to load
// this one would hang the program. The command has to refuse it: no new tab, one beep.
TEST_F(ExplorerPageTest, APipeIsListedButOpeningItReadsNothingAndBeeps)
{
    const QString fifo = root + QStringLiteral("/pipe.html");
    // The owner may read and write the pipe, so missing permissions cannot be the reason for the
    // refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    page->ShFileListBox->Refresh();
    selectFile(QStringLiteral("pipe.html"));
    const int tabs = window->TabCount();
    // Reset only after the selection, so that the count covers the open command alone.
    sys::ResetBeepCount();
    action("ActExplorerOpen")->trigger();
    EXPECT_EQ(window->TabCount(), tabs);
    EXPECT_EQ(sys::BeepCount(), 1);
}

} // namespace

namespace {

TEST_F(ExplorerPageTest, TheOneTimeFilterEndsTheFilterBoxAndTheListFollowsIt)
{
    SetDialogRunner([&](QDialog& d) {
        auto* dialog = dynamic_cast<TFormOnetimeFilter*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        // An empty history offers the three examples.
        EXPECT_EQ(dialog->ComboFilter->count(), 3);
        dialog->ComboFilter->setEditText(QStringLiteral("*.css,*.txt"));
        return int(QDialog::Accepted);
    });
    action("ActExplorerOnetimeFilter")->trigger();
    EXPECT_EQ(OnetimeFilter, QStringLiteral("*.css,*.txt"));
    TShFilterComboBox* filter = page->ShFilterComboBox;
    // The one-time filter is the last entry of the box. Its caption shows the masks separated by a
    // semicolon and a space, while OnetimeFilter keeps the text as it was typed with a comma.
    EXPECT_EQ(filter->currentIndex(), filter->count() - 1);
    EXPECT_EQ(filter->currentText(), QStringLiteral("ワンタイム フィルタ (*.css; *.txt)"));
    // Of the three files only style.css fits; notes has no extension and index.html is in neither
    // mask.
    EXPECT_EQ(fileNames(), (QStringList{ "style.css" }));

    // Emptied again: the first entry, every file.
    SetDialogRunner([&](QDialog& d) {
        auto* dialog = dynamic_cast<TFormOnetimeFilter*>(&d);
        if (dialog) {
            // On the second call the dialog starts with the filter in force, which has also become
            // the first entry of its history.
            EXPECT_EQ(dialog->ComboFilter->currentText(), QStringLiteral("*.css,*.txt"));
            EXPECT_EQ(dialog->ComboFilter->findText(QStringLiteral("*.css,*.txt")), 0);  // in the history
            dialog->ComboFilter->setEditText(QString());
        }
        return int(QDialog::Accepted);
    });
    action("ActExplorerOnetimeFilter")->trigger();
    EXPECT_TRUE(OnetimeFilter.isEmpty());
    EXPECT_EQ(filter->currentIndex(), 0);
    EXPECT_EQ(fileNames().size(), 3);
}

// Two list controls made on their own are not linked to each other or to the page. Setting a
// folder in one leaves the other empty and the page at root. A folder that does not exist raises
// an exception.
TEST_F(ExplorerPageTest, ControlsOfGroupZeroFollowOnlyThemselves)
{
    TShFolderListBox alone;
    TShFileListBox other;
    alone.SetFolder(root + QStringLiteral("/img/"));
    EXPECT_EQ(alone.Folder(), root + QStringLiteral("/img"));
    EXPECT_TRUE(other.Folder().isEmpty());
    EXPECT_EQ(page->ShFolderListBox->Folder(), root);  // the page's group stays
    EXPECT_THROW(alone.SetFolder(root + QStringLiteral("/missing")), EFileAccessError);
}

} // namespace

namespace {

TEST_F(ExplorerPageTest, AStartFolderThatIsGoneFallsBackToTheDocumentsFolder)
{
    const QString documents = GetShellFolderPath(9);
    // The fallback folder must exist itself, or it would be no valid target either.
    QDir().mkpath(documents);
    // The fixture has already set the page up. With the flag still true, the check after
    // InitExplorer would prove nothing.
    page->ExplorerReady = false;
    page->ExplorerInitialFolder = root + QStringLiteral("/gone");
    page->InitExplorer();
    EXPECT_TRUE(page->ExplorerReady);
    EXPECT_EQ(page->ShFolderListBox->Folder(), ShCanonicalPath(documents));
    EXPECT_EQ(page->ExplorerFolder, ShCanonicalPath(documents));
}

} // namespace

namespace {

// The menu that is open now (a popup or the drop-down of a button).
QMenu* openMenu()
{
    // Gives null when no popup is open, and also when the popup is something other than a menu,
    // such as the list of a combo box.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Picks the item with caption in the open menu by the keyboard (a submenu opens).
bool pickInOpenMenu(const QString& caption)
{
    // The caption must match in full, including the mnemonic such as (&X). Right opens a submenu,
    // which becomes the active popup, so a second call picks from it. Returns false if no menu is
    // open or no visible, enabled item fits.
    QMenu* menu = openMenu();
    if (!menu)
        return false;
    for (QAction* a : menu->actions())
        if (a->text() == caption && a->isVisible() && a->isEnabled()) {
            menu->setActiveAction(a);
            QTest::keyClick(menu, a->menu() ? Qt::Key_Right : Qt::Key_Return);
            return true;
        }
    return false;
}

class ExplorerCommandsTest : public ExplorerPageTest {
protected:
    // Opens the file list's popup menu as a right click does.
    void rightClickFileList()
    {
        QWidget* viewport = page->ShFileListBox->viewport();
        const QPoint at(10, 10);
        // The event is sent directly, because a mouse click simulated by QTest does not produce a
        // context menu event. The menu must still be open when sendEvent returns.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &e);
        ASSERT_NE(openMenu(), nullptr);
    }
    // Adds the file to the selection. It does not wait for the lists, so call selectFile first,
    // which does.
    void ctrlClickFile(const QString& name)
    {
        TShFileListBox* list = page->ShFileListBox;
        for (int i = 0; i < list->Count(); ++i)
            if (QFileInfo(list->GetItemPath(i)).fileName() == name) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualRect(list->Model()->index(i)).center());
                return;
            }
        FAIL() << name.toStdString();
    }
    // A program that writes the arguments it was started with, one a line,
    // into <program>.args; answers its path.
    QString fakeProgram(const QString& name)
    {
        const QString path = tempPath(QStringLiteral("bin/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The arguments go to a temporary name that is then renamed, so a test polling for the
        // result sees either no file or a complete one. One argument a line shows whether a name
        // with spaces arrived in one piece.
        writeAll(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                       "mv \"$0.args.tmp\" \"$0.args\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static QStringList argumentsOf(const QString& program)
    {
        QFile f(program + QStringLiteral(".args"));
        // Until the script has finished there is no file. The marker never equals an expected
        // list, so the polling comparisons keep waiting.
        if (!f.open(QIODevice::ReadOnly))
            return { QStringLiteral("(not started)") };
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QToolButton* button(QToolBar* bar, const char* command) const
    {
        return qobject_cast<QToolButton*>(bar->widgetForAction(action(command)));
    }
};

TEST_F(ExplorerCommandsTest, TheToolbarsCarryThePageCommandsWithTheirStates)
{
    QToolBar* bars[] = { page->ToolbarExplorer, page->ToolbarExplorerFile };
    for (int b = 0; b < 2; ++b) {
        ASSERT_NE(bars[b], nullptr);
        for (const TExplorerToolButton& t : ExplorerToolButtons(b)) {
            // An entry without a command has no action by which its button could be found.
            if (!t.command)
                continue;
            QToolButton* tool = button(bars[b], t.command);
            ASSERT_NE(tool, nullptr) << t.command;
            EXPECT_FALSE(tool->icon().isNull()) << t.command;
            EXPECT_FALSE(tool->toolTip().contains(u'&')) << t.command;
            EXPECT_FALSE(tool->toolTip().endsWith(QLatin1String("..."))) << t.command;
            // A button has a drop-down exactly when its table entry names a menu.
            EXPECT_EQ(tool->menu() != nullptr, t.menu != nullptr) << t.command;
        }
    }
    // The tool tip is the caption without its mnemonic in brackets and without the trailing dots.
    EXPECT_EQ(ExplorerToolTip(QStringLiteral("フォルダを参照(&F)...")), QStringLiteral("フォルダを参照"));
    EXPECT_EQ(button(page->ToolbarExplorer, "ActExpdirUp")->toolTip(), QStringLiteral("ひとつ上へ移動"));

    // The history buttons follow the history; a click on one goes back.
    window->UpdateCommandStates();
    QToolButton* back = button(page->ToolbarExplorer, "ActExplorerBack");
    EXPECT_FALSE(back->isEnabled());
    clickFolder(root + QStringLiteral("/img"));
    window->UpdateCommandStates();
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(page->ShFolderListBox->Folder(), root);
    EXPECT_EQ(fileNames(), (QStringList{ "index.html", "notes", "style.css" }));
    window->UpdateCommandStates();
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(button(page->ToolbarExplorer, "ActExplorerNext")->isEnabled());

    // The folder button's drop-down holds the jumps.
    const QString documents = ShCanonicalPath(GetShellFolderPath(9));
    QDir().mkpath(documents);
    QToolButton* folder = button(page->ToolbarExplorer, "ActExpFolder");
    QStringList offered;
    // Has to be prepared before the press: QToolButton does not return from opening its menu until
    // the menu is closed.
    chooseFromNextMenu(QStringLiteral("マイ ドキュメント(&M)"), &offered);
    // Presses three pixels from the right edge, on the drop-down part; the rest of the button
    // would run its command.
    QTest::mousePress(folder, Qt::LeftButton, {}, QPoint(folder->width() - 3, folder->height() / 2));
    EXPECT_EQ(offered, (QStringList{ "マイ ドキュメント(&M)", "デスクトップ(&D)", "編集中文書のフォルダ(&W)" }));
    EXPECT_EQ(page->ShFolderListBox->Folder(), documents);

    // A command the options leave out leaves its button out too.
    LumoOption.IncDelete = false;
    ApplyOptionsToMainForm(*window);
    QApplication::processEvents();  // the bar lays its buttons out again
    // isVisibleTo asks about the button relative to its bar, so the answer does not depend on
    // whether the bar itself is on screen.
    EXPECT_FALSE(button(page->ToolbarExplorerFile, "ActExplorerDelete")->isVisibleTo(page->ToolbarExplorerFile));
    EXPECT_TRUE(button(page->ToolbarExplorerFile, "ActExplorerOpen")->isVisibleTo(page->ToolbarExplorerFile));
}

// The file name contains a space, a semicolon and a command substitution. It must reach both
// programs as one argument, whether %1 stands in quotes, as for the browser, or without them, as
// for the tool.
TEST_F(ExplorerCommandsTest, BrowserAndToolStartTheirProgramWithTheFileAsOneArgumentAndNoShell)
{
    // A name that a shell would read as a command.
    const QString odd = QStringLiteral("a b;$(touch pwned).html");
    writeAll(root + u'/' + odd, "x");
    const QString browser = fakeProgram(QStringLiteral("browser"));
    const QString tool = fakeProgram(QStringLiteral("tool"));
    LumoOption.BrowserName[1] = QStringLiteral("Fake Browser");
    LumoOption.BrowserPath[1] = browser;
    LumoOption.BrowserOpt[1] = QStringLiteral("-new \"%1\"");
    LumoOption.ExtToolName[2] = QStringLiteral("Fake Tool");
    LumoOption.ExtToolPath[2] = tool;
    LumoOption.ExtToolOpt[2] = QStringLiteral("--open %1");
    ApplyOptionsToMainForm(*window);
    page->ShFileListBox->Refresh();
    selectFile(odd);
    const QString path = root + u'/' + odd;

    // The browser button of the file bar.
    QToolButton* browse = button(page->ToolbarExplorerFile, "ActExplorerBrowseA");
    EXPECT_EQ(browse->toolTip(), QStringLiteral("Fake Browser"));
    // Clicks near the left edge to run the command itself and not open a drop-down.
    QTest::mouseClick(browse, Qt::LeftButton, {}, QPoint(4, browse->height() / 2));
    // The program runs as a separate process, so its result is polled for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(argumentsOf(browser), (QStringList{ "-new", BrowserAddress(path, 1) }), 10000);

    // The second tool from the popup menu.
    rightClickFileList();
    ASSERT_TRUE(pickInOpenMenu(QStringLiteral("外部ツールで開く(&X)")));
    ASSERT_TRUE(pickInOpenMenu(QStringLiteral("Fake Tool(&B)")));
    QTRY_COMPARE_WITH_TIMEOUT(argumentsOf(tool), (QStringList{ "--open", path }), 10000);
    // A shell would have created pwned in its working folder. That could be the folder of the file
    // or the current one, so both are checked.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
}

TEST_F(ExplorerCommandsTest, PropertiesShowTheSelectedFilesThatStillExist)
{
    selectFile(QStringLiteral("index.html"));
    ctrlClickFile(QStringLiteral("style.css"));
    ASSERT_EQ(page->ShFileListBox->GetSelectedFiles().size(), 2);
    QStringList seen;
    // Must be called before the menu pick, which returns only when the modal dialog is closed. The
    // timer fires inside the dialog's own event loop, collects its label texts and accepts it.
    auto readDialog = [&seen] {
        QTimer::singleShot(100, [&seen] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                for (QLabel* l : d->findChildren<QLabel*>())
                    seen << l->text();
                d->accept();
            }
        });
    };
    readDialog();
    rightClickFileList();
    ASSERT_TRUE(pickInOpenMenu(QStringLiteral("プロパティ(&P)")));
    EXPECT_TRUE(seen.contains(QStringLiteral("2 個"))) << seen.join(u'|').toStdString();
    EXPECT_TRUE(seen.contains(root)) << seen.join(u'|').toStdString();

    // A selected file that went away meanwhile is left out.
    seen.clear();
    // Deleted behind the back of the list, without a refresh, while the file is still selected.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/style.css")));
    readDialog();
    rightClickFileList();
    ASSERT_TRUE(pickInOpenMenu(QStringLiteral("プロパティ(&P)")));
    // With one file left the dialog shows its name instead of a count.
    EXPECT_TRUE(seen.contains(QStringLiteral("index.html"))) << seen.join(u'|').toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("2 個")));
}

} // namespace
