#include "explorer/shexplorerlists.h"
#include "tests/explorer/explorertest.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// "n0000.txt", "N0001.html", "n0002.txt"...: the letter case differs by turns.
QString bigName(int i)
{
    return (i % 2 ? QStringLiteral("N") : QStringLiteral("n")) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))
           + (i % 2 ? QStringLiteral(".html") : QStringLiteral(".txt"));
}

// The folder list and the file list of one group, over a temporary tree.
class ExplorerLists : public ShellEnvironmentTest {
protected:
    void SetUp() override
    {
        ShellEnvironmentTest::SetUp();
        folders.SetGroupIndex(1);
        files.SetGroupIndex(1);
        files.resize(200, 300);
    }

    // A folder of count files named by bigName (the order must not follow
    // the letter case) and two subfolders.
    QString bigFolder(int count)
    {
        const QString dir = tempPath(QStringLiteral("big"));
        QDir().mkpath(dir + QStringLiteral("/Sub b"));
        QDir().mkpath(dir + QStringLiteral("/sub a"));
        for (int i = 0; i < count; ++i)
            writeAll(dir + u'/' + bigName(i), "x");
        return dir;
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < files.Count(); ++i)
            out << QFileInfo(files.GetItemPath(i)).fileName();
        return out;
    }
    void settle()
    {
        ASSERT_TRUE(waitLoaded(&folders));
        ASSERT_TRUE(waitLoaded(&files));
    }

    TShFolderListBox folders;
    TShFileListBox files;
};

TEST_F(ExplorerLists, ALargeFolderComesInBatchesInOrderAndFollowsAMaskSetMeanwhile)
{
    const QString dir = bigFolder(1300);  // more than the first screen's batch
    files.SetFileAttributes(faHidden | faFolder);
    QSignalSpy loaded(&files, &TShFileListBox::loaded);
    folders.SetFolder(dir);
    // Nothing was read on this thread: the folder is current, its items follow.
    EXPECT_EQ(files.Folder(), dir);
    EXPECT_TRUE(files.Loading());
    settle();
    EXPECT_EQ(loaded.count(), 1);
    QStringList expected{QStringLiteral("sub a"), QStringLiteral("Sub b")};
    for (int i = 0; i < 1300; ++i)
        expected << bigName(i);
    EXPECT_EQ(names(), expected);

    // Away and back, and a mask chosen before the items came: every batch follows it.
    folders.SetFolder(tempPath(QString()));
    settle();
    folders.SetFolder(dir);
    files.SetMask(QStringLiteral("*.html"));
    settle();
    EXPECT_EQ(files.Count(), 650);
    const QStringList shown = names();
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const QString& n) { return n.endsWith(QLatin1String(".html")); }));
    EXPECT_EQ(shown.first(), QStringLiteral("N0001.html"));
}

TEST_F(ExplorerLists, ALoadThatANewerFolderReplacedIsDroppedUnseen)
{
    const QString dir = bigFolder(600);
    const QString other = tempPath(QStringLiteral("other"));
    QDir().mkpath(other);
    writeAll(other + QStringLiteral("/only.txt"), "x");
    QSignalSpy loaded(&files, &TShFileListBox::loaded);
    folders.SetFolder(dir);
    folders.SetFolder(other);
    settle();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(names(), QStringList{QStringLiteral("only.txt")});
    EXPECT_EQ(folders.Folder(), other);
    // Nothing more of the first folder comes later.
    QTest::qWait(100);
    EXPECT_EQ(names(), QStringList{QStringLiteral("only.txt")});

    // A list that goes away while it reads leaves nothing behind that calls it.
    auto* gone = new TShFileListBox;
    gone->ShSetFolder(dir);
    delete gone;
    QTest::qWait(100);
}

TEST_F(ExplorerLists, AFolderThatCannotBeReadLeavesTheFileListAndOnlyTheChain)
{
    const QString dir = tempPath(QStringLiteral("site"));
    QDir().mkpath(dir + QStringLiteral("/img"));
    writeAll(dir + QStringLiteral("/index.html"), "x");
    folders.SetFolder(dir);
    settle();
    ASSERT_EQ(names(), QStringList{QStringLiteral("index.html")});

    const QString missing = dir + QStringLiteral("/missing");
    BroadcastFolder(&folders, missing, 1);
    settle();
    EXPECT_EQ(files.Folder(), missing);
    EXPECT_EQ(names(), QStringList{QStringLiteral("index.html")});
    // The folder list holds the path down to the folder and nothing below it.
    EXPECT_EQ(folders.GetItemPath(folders.count() - 1), missing);
    EXPECT_EQ(folders.ItemLevel(folders.count() - 1), folders.count() - 1);
}

TEST_F(ExplorerLists, TheFolderListShowsItsChainAtOnceAndItsSubfoldersOnceRead)
{
    const QString dir = bigFolder(10);
    folders.SetFolder(dir);
    const int chain = folders.count();
    EXPECT_EQ(folders.GetItemPath(chain - 1), dir);
    EXPECT_EQ(folders.currentRow(), chain - 1);
    settle();
    ASSERT_EQ(folders.count(), chain + 2);
    EXPECT_EQ(folders.GetItemPath(chain), dir + QStringLiteral("/sub a"));
    EXPECT_EQ(folders.GetItemPath(chain + 1), dir + QStringLiteral("/Sub b"));
    EXPECT_EQ(folders.ItemLevel(chain), chain);
    EXPECT_EQ(folders.currentRow(), chain - 1);
}

TEST_F(ExplorerLists, RefreshKeepsTheTopLineAndTheCurrentItemOnceTheFolderIsReadAgain)
{
    const QString dir = bigFolder(1300);
    files.show();
    folders.SetFolder(dir);
    settle();
    files.scrollTo(files.Model()->index(600), QAbstractItemView::PositionAtTop);
    files.setCurrentIndex(files.Model()->index(610));
    const QString current = files.CurrentPath();
    const int top = files.indexAt(QPoint(1, 1)).row();
    ASSERT_GT(top, 0);
    files.Refresh();
    settle();
    EXPECT_EQ(files.CurrentPath(), current);
    EXPECT_EQ(files.indexAt(QPoint(1, 1)).row(), top);

    // The folder list keeps its current line the same way.
    folders.setCurrentRow(folders.count() - 1);
    const QString folder = folders.GetItemPath(folders.currentRow());
    folders.Refresh();
    settle();
    EXPECT_EQ(folders.GetItemPath(folders.currentRow()), folder);
}

} // namespace
