/*
 * Drives the folder tree, and the combo and popup menu linked to it, with real widget events on a
 * temporary home folder. Nodes load their children when they are opened, so most tests go through
 * homeNode(), which opens the home branch before looking up a folder in it. Actions that run a
 * loop of their own, such as menus and message boxes, need their answer arranged beforehand: a
 * timer picks the menu item and a responder answers the message box. Changes on disk reach the
 * tree through its watcher and are waited for, not expected at once.
 */
#include "explorer/shellcombobox.h"
#include "explorer/shellcontextmenu.h"
#include "platform/shell/pathbytes.h"
#include "platform/sys/beep.h"
#include "platform/ui/messagebox.h"
#include "tests/explorer/explorertest.h"

#include <QDir>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class ShellTree : public ShellEnvironmentTest {
protected:
    // The folders are made before the tree, so the home branch finds Desktop, docs and site when
    // it is first opened.
    void SetUp() override
    {
        ShellEnvironmentTest::SetUp();
        sys::SetBeepMuted(true);
        QDir().mkpath(homeDir() + "/site/img");
        QDir().mkpath(homeDir() + "/docs");
        window = std::make_unique<QWidget>();
        window->resize(300, 500);
        // The window owns the tree; the raw pointer is valid until TearDown.
        tree = new TShellTreeView(window.get());
        tree->resize(300, 500);
        window->show();
    }
    void TearDown() override
    {
        // Deletes the tree as well, along with a popup or combo that a test gave to the window,
        // while the folders still exist.
        window.reset();
        ShellEnvironmentTest::TearDown();
    }
    // Looked up by its caption on each call, so it stays right after the root's children are
    // rebuilt; null when there is no such node.
    TShellTreeNode* computer() { return childNamed(tree->RootNode(), QStringLiteral("コンピュータ")); }
    // Opens the home branch first, because its children are not there before that.
    TShellTreeNode* homeNode()
    {
        TShellTreeNode* home = childNamed(tree->RootNode(), QStringLiteral("ホーム"));
        home->setExpanded(true);
        return home;
    }
    // A point in the viewport, 30 pixels in from the left of the node's row. Scrolling comes
    // first, as it changes where the row lies.
    QPoint labelPoint(TShellTreeNode* node)
    {
        tree->scrollToItem(node);
        const QRect r = tree->visualItemRect(node);
        return QPoint(r.left() + 30, r.center().y());
    }

    std::unique_ptr<QWidget> window;
    TShellTreeView* tree = nullptr;
};

TEST_F(ShellTree, TheDesktopOpensOnTheComputerWithItsVolumes)
{
    TShellTreeNode* root = tree->RootNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), QStringLiteral("デスクトップ"));
    EXPECT_EQ(tree->SelectedNode(), root);
    EXPECT_EQ(childTexts(root), (QStringList{"コンピュータ", "ホーム", "デスクトップ", "ごみ箱"}));
    ASSERT_TRUE(computer()->isExpanded());
    EXPECT_EQ(childTexts(computer()),
              (QStringList{QStringLiteral("ファイル システム (/)"), QStringLiteral("USBDISK (") + mountDir() + ")"}));
    // Without the trash among the special items it is not listed.
    tree->SetShVirtuaItems({itNetWork});
    EXPECT_EQ(childTexts(root), (QStringList{"コンピュータ", "ホーム", "デスクトップ"}));
    // Branches load when they open: folders only.
    writeAll(homeDir() + "/file.txt", "x");
    // file.txt is on disk before the branch opens and must still be left out.
    EXPECT_EQ(childTexts(homeNode()), (QStringList{"Desktop", "docs", "site"}));
}

TEST_F(ShellTree, SelectPathFindsNewFoldersAndStopsAtTheDeepestExistingOne)
{
    EXPECT_EQ(tree->SelectedNode(), tree->RootNode());
    // Made after the tree was built; SelectPath has to open each branch on the way down to find
    // it.
    QDir().mkpath(homeDir() + "/site/img/new");
    tree->SelectPath(homeDir() + "/site/img/new");
    EXPECT_EQ(tree->GetSelectedPath(), homeDir() + "/site/img/new");
    // "missing" does not exist, so the walk ends at its parent, site.
    tree->SelectPath(homeDir() + "/site/missing/deeper");
    EXPECT_EQ(tree->GetSelectedPath(), homeDir() + "/site");
    // Text that is no absolute path leaves the selection where it was.
    tree->SelectPath(QStringLiteral("not a path"));
    EXPECT_EQ(tree->GetSelectedPath(), homeDir() + "/site");
    // The computer is a node without a file-system path, so the answer is empty.
    tree->setCurrentItem(computer());
    EXPECT_EQ(tree->GetSelectedPath(), QString());
    // A folder that went away shows no children and says why.
    QString told;
    QObject::connect(tree, &TShellTreeView::StatusMessage, [&](const QString& t) { told = t; });
    TShellTreeNode* img = tree->FindNode(shell::IDListOfPath(homeDir() + "/site/img"));
    ASSERT_EQ(img->Item()->ItemPath(), homeDir() + "/site/img");
    QDir(homeDir() + "/site/img").removeRecursively();
    // Reads the folder again by hand. img had the child "new" from the first selection, which must
    // go.
    tree->FillChildren(img);
    EXPECT_EQ(img->childCount(), 0);
    EXPECT_TRUE(told.contains(QStringLiteral("img"))) << told.toStdString();
    // Names that look like patterns are names.
    QDir().mkpath(homeDir() + "/site/[a]*");
    tree->SelectPath(homeDir() + "/site/[a]*");
    EXPECT_EQ(tree->GetSelectedPath(), homeDir() + "/site/[a]*");
}

TEST_F(ShellTree, AFolderMadeInAnOpenBranchAppearsWithoutMovingTheSelection)
{
    // Through the home folder: the busy /tmp is not loaded.
    tree->setCurrentItem(childNamed(homeNode(), QStringLiteral("docs")));
    TShellTreeNode* site = childNamed(homeNode(), QStringLiteral("site"));
    site->setExpanded(true);
    ASSERT_EQ(childTexts(site), QStringList{"img"});
    ASSERT_TRUE(tree->Watcher());
    // Exactly the two opened folders are watched, each written with a closing slash; docs is
    // selected but not open.
    EXPECT_EQ(tree->Watcher()->Folders(), (QStringList{homeDir() + "/", homeDir() + "/site/"}));
    waitFor([] { return false; }, 200);  // the watcher opens the new folders on its own thread
    QDir().mkpath(homeDir() + "/site/fresh");
    ASSERT_TRUE(waitFor([&] { return childTexts(site).contains(QStringLiteral("fresh")); }, 4000));
    EXPECT_EQ(tree->GetSelectedPath(), homeDir() + "/docs");
    QDir(homeDir() + "/site/fresh").removeRecursively();
    // The same node pointer is used again, so an update of the branch must keep the node itself.
    ASSERT_TRUE(waitFor([&] { return !childTexts(site).contains(QStringLiteral("fresh")); }, 4000));
}

// A press only highlights the node, because it could still turn into a drag; the selection moves
// when the button is released.
TEST_F(ShellTree, APressSelectsOnReleaseAndAMoveBeginsADragInstead)
{
    TShellTreeNode* docs = childNamed(homeNode(), QStringLiteral("docs"));
    TShellTreeNode* site = childNamed(homeNode(), QStringLiteral("site"));
    QWidget* vp = tree->viewport();
    uitest::mousePress(vp, Qt::LeftButton, labelPoint(docs));
    // Still the root: the pressed node is only marked as DropHighlight.
    EXPECT_EQ(tree->SelectedNode(), tree->RootNode());
    EXPECT_EQ(tree->DropHighlight(), docs);
    uitest::mouseRelease(vp, Qt::LeftButton, labelPoint(docs));
    EXPECT_EQ(tree->SelectedNode(), docs);

    int drags = 0;
    // Called when a drag is about to start; the last argument is the answer, and false stops the
    // drag.
    tree->OnShBeginDrag = [&](TShellTreeView*, TShellTreeNode* node, QPoint, int, int, bool& can) {
        ++drags;
        EXPECT_EQ(node, site);
        can = false;  // the drag itself would run a loop of its own
    };
    const QPoint p = labelPoint(site);
    uitest::mousePress(vp, Qt::LeftButton, p);
    // Three pixels are still a shaky click; eight pixels from the press count as a drag.
    uitest::mouseEvent(QEvent::MouseMove, vp, Qt::NoButton, p + QPoint(3, 0));
    EXPECT_EQ(drags, 0);
    uitest::mouseEvent(QEvent::MouseMove, vp, Qt::NoButton, p + QPoint(8, 0));
    EXPECT_EQ(drags, 1);
    uitest::mouseRelease(vp, Qt::LeftButton, p + QPoint(8, 0));
    // With the drag refused, the release selects the node as after a plain press.
    EXPECT_EQ(tree->SelectedNode(), site);
}

TEST_F(ShellTree, FilesDroppedOnAFolderAreCopiedOrMovedIntoIt)
{
    writeAll(homeDir() + "/site/page.html", "P");
    TShellTreeNode* docs = childNamed(homeNode(), QStringLiteral("docs"));
    TShellTreeNode* site = childNamed(homeNode(), QStringLiteral("site"));
    QWidget* vp = tree->viewport();
    // Sends the enter, move and drop events in the order a real drag does and answers whether the
    // move was accepted. Only the enter event carries the chosen button; the other two say left,
    // so the tree must remember the button from the enter.
    auto dropAt = [&](TShellTreeNode* node, Qt::KeyboardModifiers mods, Qt::MouseButton button = Qt::LeftButton) {
        QMimeData data;
        // A text/uri-list ends each line with CR and LF.
        data.setData(QStringLiteral("text/uri-list"), shell::FileUriOf(homeDir() + "/site/page.html") + "\r\n");
        const QPoint p = labelPoint(node);
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, button, mods);
        QApplication::sendEvent(vp, &enter);
        QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QApplication::sendEvent(vp, &move);
        // Read before the drop, since it tells whether the node would take the files at all.
        const bool accepted = move.isAccepted();
        QDropEvent drop(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QApplication::sendEvent(vp, &drop);
        return accepted;
    };
    // Into the folder the file is in: nothing to do.
    EXPECT_FALSE(dropAt(site, Qt::NoModifier));
    // With Control held the file is copied, so it is in both folders afterwards.
    EXPECT_TRUE(dropAt(docs, Qt::ControlModifier));
    EXPECT_EQ(readAll(homeDir() + "/docs/page.html"), "P");
    EXPECT_EQ(readAll(homeDir() + "/site/page.html"), "P");
    // Clears the way for the move below, which would otherwise meet a file of the same name.
    QFile::remove(homeDir() + "/docs/page.html");
    EXPECT_TRUE(dropAt(docs, Qt::NoModifier));  // one volume: a move
    EXPECT_EQ(readAll(homeDir() + "/docs/page.html"), "P");
    EXPECT_FALSE(QFileInfo::exists(homeDir() + "/site/page.html"));
    EXPECT_EQ(tree->DropHighlight(), nullptr);
    // With the right button a menu asks; here the copy is chosen.
    QFile::rename(homeDir() + "/docs/page.html", homeDir() + "/site/page.html");
    QStringList offered;
    // Set before the drop, because the menu runs its own loop inside the drop event.
    chooseFromNextMenu(QStringLiteral("ここにコピー(&C)"), &offered);
    EXPECT_TRUE(dropAt(docs, Qt::NoModifier, Qt::RightButton));
    EXPECT_TRUE(offered.contains(QStringLiteral("ここに移動(&M)")));
    EXPECT_EQ(readAll(homeDir() + "/docs/page.html"), "P");
    // Without a modifier the left button moved the file; the choice in the menu decides here, so
    // the original stays.
    EXPECT_EQ(readAll(homeDir() + "/site/page.html"), "P");
}

TEST_F(ShellTree, RenamingAFolderRenamesItAndAClashIsRefused)
{
    TShellTreeNode* docs = childNamed(homeNode(), QStringLiteral("docs"));
    tree->setCurrentItem(docs);
    tree->editItem(docs, 0);
    // The tree's editor is a child of its viewport and exists only while the name is being edited.
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("docs"));
    editor->selectAll();
    uitest::keyClicks(editor, QStringLiteral("papers"));
    ASSERT_EQ(editor->text(), QStringLiteral("papers"));
    uitest::keyClick(editor, Qt::Key_Return);
    // The result is not used: the checks below report a rename that did not happen.
    waitFor([&] { return QFileInfo(homeDir() + "/papers").exists(); }, 500);
    EXPECT_TRUE(QFileInfo(homeDir() + "/papers").isDir());
    EXPECT_FALSE(QFileInfo(homeDir() + "/docs").exists());
    EXPECT_EQ(docs->text(0), QStringLiteral("papers"));
    EXPECT_EQ(tree->GetSelectedPath(), homeDir() + "/papers");
    // The node keeps the folder's order among its siblings.
    EXPECT_EQ(childTexts(homeNode()), (QStringList{"Desktop", "papers", "site"}));

    // Answers the message box with OK and keeps its request; without it FinishRename would wait
    // for a user.
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    // Called directly with a name that is taken; site must stay as it was and the node must keep
    // its old text.
    tree->FinishRename(docs, QStringLiteral("site"));
    ASSERT_EQ(answer.requests().size(), 1u);
    EXPECT_TRUE(answer.requests().front().content.contains(QStringLiteral("既にあります")));
    EXPECT_EQ(docs->text(0), QStringLiteral("papers"));
    EXPECT_TRUE(QFileInfo(homeDir() + "/site/img").isDir());
}

TEST_F(ShellTree, TheContextMenuTrashesTheSelectedFolderAndSelectsItsParent)
{
    auto* popup = new TShellPopupMenu(window.get());
    tree->SetShellPopupMenu(popup);
    TShellTreeNode* home = homeNode();
    TShellTreeNode* docs = childNamed(home, QStringLiteral("docs"));
    tree->setCurrentItem(docs);
    // Answers the question asked before a folder goes to the trash.
    ui::ScopedMessageResponder yes(QMessageBox::Yes);
    QStringList offered;
    // Arranged first, since the menu opens and closes within the context menu event sent below.
    chooseFromNextMenu(QStringLiteral("ごみ箱へ移動(&D)"), &offered);
    QWidget* vp = tree->viewport();
    const QPoint p = labelPoint(docs);
    // Press, context menu event and release follow each other as they would from a mouse.
    uitest::mousePress(vp, Qt::RightButton, p);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, p, vp->mapToGlobal(p));
    QApplication::sendEvent(vp, &menuEvent);
    uitest::mouseRelease(vp, Qt::RightButton, p);
    EXPECT_TRUE(offered.contains(QStringLiteral("プロパティ(&R)")));
    EXPECT_FALSE(offered.contains(QStringLiteral("名前の変更(&M)")));  // read-only menu
    EXPECT_FALSE(QFileInfo(homeDir() + "/docs").exists());
    // The trash keeps its contents in the subfolder "files".
    EXPECT_TRUE(QFileInfo(trashDir() + "/files/docs").isDir());
    // The selected node is gone, so the selection moves up to its parent.
    EXPECT_EQ(tree->SelectedNode(), home);
    EXPECT_EQ(childTexts(home), (QStringList{".local", "Desktop", "site"}));  // the trash is in .local
}

TEST_F(ShellTree, ARemovedVolumePrunesOnlyItsOwnBranch)
{
    // Captured by reference below, so removing an entry later changes what the mount source
    // reports. The third entry makes the site folder a volume of its own, to have one that must
    // survive.
    QList<shell::MountEntry> table{{QStringLiteral("/"), QString()},
                                   {mountDir(), QStringLiteral("USBDISK")},
                                   {homeDir() + "/site", QStringLiteral("SITE")}};
    shell::ScopedMountSource mounts([&] { return table; });
    // The computer was filled before the new table was in place and has to be read again.
    tree->FillChildren(computer());
    ASSERT_EQ(computer()->childCount(), 3);
    QDir().mkpath(mountDir() + "/inside");
    // Both are looked up only after the refill, which may have replaced the earlier nodes.
    TShellTreeNode* usb = childNamed(computer(), QStringLiteral("USBDISK (") + mountDir() + ")");
    TShellTreeNode* siteVolume = childNamed(computer(), QStringLiteral("SITE (") + homeDir() + "/site)");
    ASSERT_TRUE(usb && siteVolume);
    siteVolume->setExpanded(true);
    usb->setExpanded(true);
    // The selection sits inside the volume that is about to go, to see where it ends up.
    tree->setCurrentItem(childNamed(usb, QStringLiteral("inside")));
    ASSERT_EQ(tree->GetSelectedPath(), mountDir() + "/inside");

    // Entry 1 is the USB disk. It leaves the table before the event, as a volume that is gone is
    // no longer mounted when the news arrives.
    table.removeAt(1);
    TDeviceChangeData gone;
    gone.EventType = DBT_DEVICEREMOVECOMPLETE;
    gone.PIDL = shell::KindItem(shell::ItemKind::Computer).Combined(shell::MountItem(mountDir()));
    // Matches the end of the node's caption, "USBDISK (" + path + ")", without the label.
    gone.Caption = QStringLiteral(" (") + mountDir() + ")";
    // The tree takes over the event data, so it is given a copy of its own.
    tree->DeviceEvent(std::make_unique<TDeviceChangeData>(gone));
    EXPECT_EQ(computer()->childCount(), 2);
    EXPECT_EQ(tree->SelectedNode(), computer());
    // The other volume keeps its loaded branch.
    EXPECT_EQ(siteVolume->childCount(), 1);
    EXPECT_TRUE(siteVolume->isExpanded());
}

TEST_F(ShellTree, TheComboFollowsTheTreeWithTheChainOfFolders)
{
    auto* combo = new TShellComboBox(window.get());
    tree->SetShellComboBox(combo);
    // Counted before a path is selected, while the combo has only its fixed rows.
    const int fixed = combo->RowCount();
    QDir().mkpath(homeDir() + "/site/img/deep");
    tree->SelectPath(homeDir() + "/site/img/deep");
    EXPECT_EQ(combo->FieldText(combo->currentIndex()), homeDir() + "/site/img/deep");
    // Counts the rows of the chain, which come and go with the selection. One is expected for each
    // slash in the path, so "/a/b" would give 2.
    int temporary = 0;
    for (int i = 0; i < combo->RowCount(); ++i)
        temporary += combo->Row(i)->Temporary() ? 1 : 0;
    // Computer, "/", and one row per folder below the volume.
    EXPECT_EQ(temporary, QDir::cleanPath(homeDir() + "/site/img/deep").count(QLatin1Char('/')));
    EXPECT_EQ(combo->RowCount(), fixed + temporary);
    // Choosing a fixed row takes the chain away again and moves the tree.
    int computerRow = -1;
    // Searched by name, with -1 left when the row is missing; the assertion below stops the test
    // then.
    for (int i = 0; i < combo->RowCount(); ++i) {
        if (combo->Row(i)->DisplayName() == QStringLiteral("コンピュータ"))
            computerRow = i;
    }
    ASSERT_GE(computerRow, 0);
    // Setting the index alone does not emit activated, which Qt sends only for a choice by the
    // user, so the test emits it.
    combo->setCurrentIndex(computerRow);
    emit combo->activated(computerRow);
    EXPECT_EQ(combo->RowCount(), fixed);
    EXPECT_EQ(tree->SelectedNode(), computer());
    EXPECT_EQ(combo->FieldText(combo->currentIndex()), QStringLiteral("コンピュータ"));
}

TEST_F(ShellTree, APopupMenuThatIsRefusedShowsNothingAndOwnItemsAnswerTheirNumber)
{
    // A local object with the window as parent: it is destroyed at the end of the test, before
    // TearDown deletes the window.
    TShellPopupMenu popup(window.get());
    TShellIDList ids;
    ids.Folder = shell::KindItem(shell::ItemKind::Home);
    ids.Items.push_back(shell::FsItem("docs", true));
    // Refusing here has to end PopupFor with 0 before a menu opens; no timer is waiting to close
    // one.
    popup.OnShBeforPopup = [](TShellPopupMenu*, const TShellIDList&, QPoint, bool& allow) { allow = false; };
    EXPECT_EQ(popup.PopupFor(ids, QPoint(10, 10)), 0);
    // Taken off again, or the popups below would be refused too.
    popup.OnShBeforPopup = nullptr;

    int clicks = 0;
    QAction* own = popup.OwnMenu()->addAction(QStringLiteral("独自の項目"));
    QObject::connect(own, &QAction::triggered, [&] { ++clicks; });
    QAction* after = nullptr;
    // Told which action was chosen, so the test can compare it with the one it added.
    popup.OnShAfterPopup = [&](TShellPopupMenu*, QAction* a, const TShellIDList&) { after = a; };
    QStringList offered;
    chooseFromNextMenu(QStringLiteral("独自の項目"), &offered);
    // The menu's only own item answers 1, and its triggered signal fires once.
    EXPECT_EQ(popup.PopupFor(ids, QPoint(10, 10)), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, own);
    // At position 0 the namespace's items come first.
    EXPECT_EQ(offered.front(), QStringLiteral("開く(&O)"));
    EXPECT_EQ(offered.back(), QStringLiteral("独自の項目"));

    // A menu that may rename offers it, and leaves the renaming to the caller.
    popup.ReadOnly = false;
    chooseFromNextMenu(QStringLiteral("名前の変更(&M)"));
    // Only the command's number comes back: docs keeps its name on disk, since the caller is the
    // one to start the renaming.
    EXPECT_EQ(popup.PopupFor(ids, QPoint(10, 10)), 19);
    EXPECT_TRUE(QFileInfo(homeDir() + "/docs").isDir());
}

} // namespace
