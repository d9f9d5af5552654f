/*
 * Checks the file list view and the folder dialog built around the tree, the combo and a path
 * edit. The list tests share a small work folder whose contents are known, set it on the list and
 * read the rows back through the model right away, so they count on the list being filled when
 * SetFolder returns. Only changes made on disk afterwards are waited for in the event loop. The
 * dialog tests change one control and check that the others follow.
 */
#include "explorer/formfolderdialog.h"
#include "explorer/shellcombobox.h"
#include "explorer/shelllistview.h"
#include "platform/shell/pathbytes.h"
#include "platform/sys/beep.h"
#include "tests/explorer/explorertest.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ShellListSizes, KilobytesAreRoundedUpWithSeparators)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0KB"}, {1, "1KB"}, {1024, "1KB"}, {1025, "2KB"}, {2000000, "1,954KB"}, {1024LL * 1024 * 1024, "1,048,576KB"}};
    for (const auto& c : cases)
        EXPECT_EQ(TShellFileList::SizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

class ShellList : public ShellEnvironmentTest {
protected:
    // The base class goes first, since homeDir() belongs to its environment. The files' sizes rise
    // with their names (1, 1025 and 2000000 bytes for a, b and c), so the orders by name and by
    // size agree.
    void SetUp() override
    {
        ShellEnvironmentTest::SetUp();
        // Muted beeps are still counted, which the pipe test relies on.
        sys::SetBeepMuted(true);
        QDir().mkpath(dir() + "/sub");
        writeAll(dir() + "/b.txt", QByteArray(1025, 'b'));
        writeAll(dir() + "/a.html", QByteArray(1, 'a'));
        writeAll(dir() + "/c.bin", QByteArray(2000000, 'c'));
        list = std::make_unique<TShellListView>();
        list->resize(600, 400);
        list->show();
    }
    void TearDown() override
    {
        // The list goes before the environment whose folders it shows.
        list.reset();
        ShellEnvironmentTest::TearDown();
    }
    QString dir() const { return homeDir() + "/work"; }
    // The texts of column c in the order the rows are shown, so that one comparison checks both
    // content and sorting.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < list->Model()->rowCount(); ++r)
            out << list->Model()->index(r, c).data().toString();
        return out;
    }
    void show(const QString& path) { list->SetFolder(shell::IDListOfPath(path)); }

    std::unique_ptr<TShellListView> list;
};

TEST_F(ShellList, AFolderShowsFiveColumnsFoldersFirstWithSizesInKilobytes)
{
    show(dir());
    ASSERT_EQ(list->Model()->columnCount(), 5);
    EXPECT_EQ(list->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("サイズ"));
    EXPECT_EQ(column(0), (QStringList{"sub", "a.html", "b.txt", "c.bin"}));
    // A folder has no size text, so the first entry is empty.
    EXPECT_EQ(column(1), (QStringList{"", "1KB", "2KB", "1,954KB"}));
    EXPECT_EQ(column(2).front(), QStringLiteral("ファイル フォルダ"));
    EXPECT_FALSE(column(3).at(1).isEmpty());
    // The computer has no file-system path: one column of names.
    list->SetFolder(shell::KindItem(shell::ItemKind::Computer));
    EXPECT_EQ(list->Model()->columnCount(), 1);
    // One row for each volume of the test environment: the root file system and the USB disk.
    EXPECT_EQ(list->Model()->rowCount(), 2);
}

TEST_F(ShellList, ClickingAColumnTwiceReversesTheOrder)
{
    show(dir());
    // Row 2 is b.txt. The first sort moves it to row 1 and the second back to row 2, and the
    // selection has to go with the file.
    list->selectionModel()->setCurrentIndex(list->Model()->index(2, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The first click reverses the size column's direction: the folder's
    // whole order turns round, folders last.
    list->SortByColumn(1);
    EXPECT_EQ(column(0), (QStringList{"c.bin", "b.txt", "a.html", "sub"}));
    list->SortByColumn(1);
    EXPECT_EQ(column(0), (QStringList{"sub", "a.html", "b.txt", "c.bin"}));
    // The selected row stays selected.
    EXPECT_EQ(list->Model()->index(list->currentIndex().row(), 0).data().toString(), QStringLiteral("b.txt"));
    EXPECT_EQ(list->SelectedPaths(), QStringList{dir() + "/b.txt"});
}

// The arguments are the typed text, the row to start from and whether to go on from the top. The
// rows are sub, a.html, b.txt and c.bin, so "s" from row 1 finds nothing until the search wraps
// round to row 0. Case is ignored.
TEST_F(ShellList, TypeAheadFindsNamesFromTheTopAgain)
{
    show(dir());
    EXPECT_EQ(list->FindRow(QStringLiteral("B"), 0, false), 2);
    EXPECT_EQ(list->FindRow(QStringLiteral("s"), 1, false), -1);
    EXPECT_EQ(list->FindRow(QStringLiteral("s"), 1, true), 0);
    // With this set the text may stand anywhere in the name: "TXT" matches the end of b.txt.
    list->PartialSearch = true;
    EXPECT_EQ(list->FindRow(QStringLiteral("TXT"), 0, false), 2);
}

TEST_F(ShellList, APipeIsListedButNeverOpened)
{
    // mkfifo takes a path in bytes, hence the conversion; without a pipe the rest would test
    // nothing.
    ASSERT_EQ(::mkfifo(shell::PathToBytes(dir() + "/pipe").constData(), 0644), 0);
    show(dir());
    const int row = int(column(0).indexOf(QStringLiteral("pipe")));
    // indexOf answers -1 for a missing name, which must not be used as a row below.
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->Model()->index(row, 2).data().toString(), QStringLiteral("名前付きパイプ"));
    EXPECT_EQ(list->Model()->index(row, 4).data().toString(), QStringLiteral("S"));
    // Drops beeps counted earlier, so the 1 expected below can only come from OpenRow.
    sys::ResetBeepCount();
    list->OpenRow(row);  // would block on a reader otherwise
    EXPECT_EQ(sys::BeepCount(), 1);
}

TEST_F(ShellList, TheListFollowsFilesMadeInItsFolderAndOpensFolders)
{
    show(dir());
    // Gives the list time to begin watching the folder before the file is made.
    waitFor([] { return false; }, 200);
    writeAll(dir() + "/new.html", "x");
    ASSERT_TRUE(waitFor([&] { return column(0).contains(QStringLiteral("new.html")); }, 5000));
    // Folders come first, so sub is still row 0 after new.html was added.
    list->OpenRow(0);  // the folder "sub"
    EXPECT_EQ(PathOfIDList(list->Folder()), dir() + "/sub");
    EXPECT_EQ(list->Model()->rowCount(), 0);
}

TEST_F(ShellList, AFolderThatCannotBeReadShowsEmptyWithTheReason)
{
    QString told;
    // The reason is sent out as a signal and also kept in StatusText; the two must agree.
    QObject::connect(list.get(), &TShellListView::StatusMessage, [&](const QString& t) { told = t; });
    show(dir() + "/gone");  // the list of a folder that is no longer there
    EXPECT_EQ(list->Model()->rowCount(), 0);
    EXPECT_FALSE(list->StatusText().isEmpty());
    EXPECT_EQ(told, list->StatusText());
    // Showing a readable folder again clears the old reason.
    show(dir());
    EXPECT_TRUE(list->StatusText().isEmpty());
}

TEST_F(ShellList, AListLinkedToATreeShowsItsSelection)
{
    // A local object, so it is gone before TearDown deletes the list it is linked to.
    TShellTreeView tree;
    tree.SetShellListView(list.get());
    tree.SelectPath(dir());
    EXPECT_EQ(PathOfIDList(list->Folder()), dir());
    EXPECT_EQ(list->Model()->rowCount(), 4);
}

class FolderDialog : public ShellEnvironmentTest {};

TEST_F(FolderDialog, TheEditAndTheTreeFollowEachOther)
{
    QDir().mkpath(homeDir() + "/site/img");
    TFormFolderDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("フォルダの参照"));
    // Nothing can be chosen until the edit names an existing folder.
    EXPECT_FALSE(dialog.ButtonSelect()->isEnabled());
    dialog.SetFolder(homeDir() + "/site");
    EXPECT_EQ(dialog.EditFolder()->text(), homeDir() + "/site");
    EXPECT_EQ(dialog.ShellTreeView()->GetSelectedPath(), homeDir() + "/site");
    EXPECT_TRUE(dialog.ButtonSelect()->isEnabled());
    EXPECT_EQ(dialog.ShellComboBox()->FieldText(dialog.ShellComboBox()->currentIndex()), homeDir() + "/site");
    // Typing: an existing folder is selected in the tree, the caret stays.
    dialog.EditFolder()->setFocus();
    // Puts the caret at the end without selecting, so the typed keys extend the path and do not
    // replace it.
    dialog.EditFolder()->end(false);
    uitest::keyClicks(dialog.EditFolder(), QStringLiteral("/im"));
    // "/site/im" does not exist yet: the button goes off while the tree stays on the last folder
    // found.
    EXPECT_FALSE(dialog.ButtonSelect()->isEnabled());
    EXPECT_EQ(dialog.ShellTreeView()->GetSelectedPath(), homeDir() + "/site");
    uitest::keyClicks(dialog.EditFolder(), QStringLiteral("g"));
    EXPECT_TRUE(dialog.ButtonSelect()->isEnabled());
    EXPECT_EQ(dialog.ShellTreeView()->GetSelectedPath(), homeDir() + "/site/img");
    // Selecting in the tree writes the edit, so this shows that the write does not come back and
    // move the caret while the user types.
    EXPECT_EQ(dialog.EditFolder()->cursorPosition(), dialog.EditFolder()->text().size());
    // A selection in the tree writes the edit.
    dialog.ShellTreeView()->SelectPath(homeDir());
    EXPECT_EQ(dialog.EditFolder()->text(), homeDir());
    // The trash is not among the dialog's items.
    EXPECT_FALSE(childTexts(dialog.ShellTreeView()->RootNode()).contains(QStringLiteral("ごみ箱")));
    EXPECT_GE(dialog.minimumWidth(), 370);
}

TEST_F(FolderDialog, SelectingAFolderAnswersIt)
{
    QDir().mkpath(homeDir() + "/chosen");
    // Passed by reference: the folder to start from goes in and the chosen one comes out.
    QString folder = homeDir();
    // Set before the call below, which blocks in the dialog's loop. ASSERT_TRUE leaves only this
    // lambda, not the test.
    QTimer::singleShot(100, [this] {
        auto* d = qobject_cast<TFormFolderDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        // Setting the text selects the folder and so enables the button; a click on a disabled
        // button would do nothing.
        d->EditFolder()->setText(homeDir() + "/chosen");
        d->ButtonSelect()->click();
    });
    ASSERT_TRUE(SelectFolderDialog(nullptr, folder));
    EXPECT_EQ(folder, homeDir() + "/chosen");
}

} // namespace
