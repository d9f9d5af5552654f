/*
 * Runs real copies, moves, renames and deletes through TSHFOP on a small tree in the test's home,
 * then reads the disk to see what happened. SetUp builds the tree afresh for each test, and most
 * tests go through run(), which fills in one operation and returns what Execute() answers. Prompts
 * are answered by a ScopedMessageResponder that has to be alive while the operation runs. Its list
 * of requests shows whether the user was asked, and how often.
 */
#include "explorer/shfop.h"
#include "platform/shell/pathbytes.h"
#include "platform/sys/beep.h"
#include "platform/ui/messagebox.h"
#include "tests/platform/shell/shellenv.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A tree under the test's home: site/index.html, site/img/a.png,
// site/img/b.png, and notes.txt.
class FileOperations : public ShellEnvironmentTest {
protected:
    // The base class goes first because p() builds its paths on homeDir(). The "out" folder starts
    // empty and serves as the target of most copies.
    void SetUp() override
    {
        ShellEnvironmentTest::SetUp();
        sys::SetBeepMuted(true);
        writeAll(p("site/index.html"), "<html>");
        writeAll(p("site/img/a.png"), "A");
        writeAll(p("site/img/b.png"), "B");
        writeAll(p("notes.txt"), "N");
        QDir().mkpath(p("out"));
    }
    QString p(const QString& rel) const { return homeDir() + QLatin1Char('/') + rel; }
    // Uses lstat so that a symbolic link counts by itself, even when its target is gone. The link
    // test depends on this.
    static bool exists(const QString& path)
    {
        struct stat st {};
        return ::lstat(shell::PathToBytes(path).constData(), &st) == 0;
    }
    // With the default ALLOWUNDO a delete goes to the trash; passing {} turns that off. For
    // wRENAME, 'to' is the bare new name and not a folder.
    bool run(TwFuncOption op, QStringList from, const QString& to, TfFlagsOptions options = {ALLOWUNDO})
    {
        TSHFOP fop;
        fop.OperationF = op;
        fop.FromFFList = from;
        fop.ToFolder = to;
        fop.Options = options;
        return fop.Execute();
    }
};

TEST_F(FileOperations, CopyAndMoveATreeIntoAFolder)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    ASSERT_TRUE(run(wCOPY, {p("site")}, p("out")));
    EXPECT_EQ(readAll(p("out/site/img/b.png")), "B");
    EXPECT_TRUE(exists(p("site/img/b.png")));
    ASSERT_TRUE(run(wMOVE, {p("notes.txt")}, p("out/site")));
    EXPECT_EQ(readAll(p("out/site/notes.txt")), "N");
    EXPECT_FALSE(exists(p("notes.txt")));
    // A copy into its own folder gets a name of its own.
    ASSERT_TRUE(run(wCOPY, {p("out/site/notes.txt")}, p("out/site")));
    EXPECT_EQ(readAll(p("out/site/notes (2).txt")), "N");
    // A folder is never copied into itself.
    EXPECT_FALSE(run(wCOPY, {p("site")}, p("site/img")));
    EXPECT_FALSE(exists(p("site/img/site")));
}

// Declining to replace a file still makes the copy return true, with the old content kept. A
// rename onto an existing name returns false and leaves both files as they were.
TEST_F(FileOperations, ClashesAskBeforeReplacingAndRenameNeverReplaces)
{
    writeAll(p("out/notes.txt"), "OLD");
    {
        ui::ScopedMessageResponder answer(QMessageBox::No);
        EXPECT_TRUE(run(wCOPY, {p("notes.txt")}, p("out")));
        EXPECT_EQ(readAll(p("out/notes.txt")), "OLD");
        ASSERT_EQ(answer.requests().size(), 1u);
        EXPECT_TRUE(answer.requests().front().content.contains(QStringLiteral("'notes.txt'")));
    }
    {
        ui::ScopedMessageResponder answer(QMessageBox::Yes);
        EXPECT_TRUE(run(wCOPY, {p("notes.txt")}, p("out")));
        EXPECT_EQ(readAll(p("out/notes.txt")), "N");
    }
    writeAll(p("other.txt"), "O");
    // Declared only after the two blocks above have ended, so its count starts at zero and covers
    // the renames alone.
    ui::ScopedMessageResponder answer(QMessageBox::Ok);
    EXPECT_FALSE(run(wRENAME, {p("other.txt")}, QStringLiteral("notes.txt")));
    EXPECT_EQ(readAll(p("notes.txt")), "N");
    EXPECT_EQ(readAll(p("other.txt")), "O");
    EXPECT_EQ(answer.requests().size(), 1u);  // the refusal is told
    EXPECT_TRUE(run(wRENAME, {p("other.txt")}, QStringLiteral("renamed.txt")));
    EXPECT_EQ(readAll(p("renamed.txt")), "O");
}

// A trashed file has two parts: the content under files/ and a matching .trashinfo under info/
// that records where it came from.
TEST_F(FileOperations, DeleteMovesIntoTheTrashOfThePrivateHome)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    ASSERT_TRUE(run(wDELETE, {p("notes.txt")}, QString()));
    EXPECT_FALSE(exists(p("notes.txt")));
    EXPECT_EQ(readAll(trashDir() + "/files/notes.txt"), "N");
    const QByteArray info = readAll(trashDir() + "/info/notes.txt.trashinfo");
    // Only the start of the record is compared, because the deletion time differs on every run.
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + shell::PathToBytes(p("notes.txt")) + "\nDeletionDate="))
        << info.toStdString();
    // A second file of the same name gets a name of its own in the trash.
    writeAll(p("notes.txt"), "N2");
    ASSERT_TRUE(run(wDELETE, {p("notes.txt")}, QString()));
    // The number goes after the extension here, "notes.txt.2", while a copy beside its original
    // becomes "notes (2).txt".
    EXPECT_EQ(readAll(trashDir() + "/files/notes.txt.2"), "N2");
    // One question for each of the two deletes. This is checked before the next responder takes
    // over the answers.
    EXPECT_EQ(answer.requests().size(), 2u);
    // No asks first: nothing is deleted.
    ui::ScopedMessageResponder no(QMessageBox::No);
    // Unlike a declined replacement, a declined delete makes Execute() return false.
    EXPECT_FALSE(run(wDELETE, {p("site")}, QString()));
    EXPECT_TRUE(exists(p("site/index.html")));
}

// The link points at the whole site tree, so a delete that followed it would take a.png along.
// Both ways of deleting are tried: first without ALLOWUNDO, then with it.
TEST_F(FileOperations, DeletingALinkedFolderLeavesTheTargetIntact)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    QDir().mkpath(p("holder"));
    ASSERT_EQ(::symlink(shell::PathToBytes(p("site")).constData(), shell::PathToBytes(p("holder/link")).constData()), 0);
    for (const TfFlagsOptions options : {TfFlagsOptions{}, TfFlagsOptions{ALLOWUNDO}}) {
        // The first pass finds the link made above. The second finds only the empty holder that
        // the end of the first pass made again, so the link has to be put back.
        if (!exists(p("holder/link")))
            ::symlink(shell::PathToBytes(p("site")).constData(), shell::PathToBytes(p("holder/link")).constData());
        // The folder that holds the link, and the link itself.
        ASSERT_TRUE(run(wDELETE, {p("holder")}, QString(), options));
        EXPECT_FALSE(exists(p("holder")));
        EXPECT_EQ(readAll(p("site/img/a.png")), "A");
        QDir().mkpath(p("holder"));
    }
}

// The same string is used twice: as a pattern while no file bears that name, and as a plain name
// once one does.
TEST_F(FileOperations, WildcardsExpandOnlyWhereNoFileHasTheName)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    const QString star = p("site/img/*.png");
    ASSERT_TRUE(run(wCOPY, {star}, p("out")));
    EXPECT_TRUE(exists(p("out/a.png")));
    EXPECT_TRUE(exists(p("out/b.png")));
    // A file really named "*.png" is that file, not a pattern.
    writeAll(star, "STAR");
    // Read as a pattern, "[a].png" would match a.png, so a.png surviving the delete shows that the
    // brackets were taken literally.
    writeAll(p("site/img/[a].png"), "BRACKET");
    ASSERT_TRUE(run(wDELETE, {star, p("site/img/[a].png")}, QString(), {}));
    EXPECT_FALSE(exists(star));
    EXPECT_FALSE(exists(p("site/img/[a].png")));
    EXPECT_TRUE(exists(p("site/img/a.png")));
    EXPECT_TRUE(exists(p("site/img/b.png")));
    // The "?" takes the "a" and the "*" takes "ng". Brackets have no special meaning to
    // MatchesWildcard, so the next check fails to match.
    EXPECT_TRUE(MatchesWildcard(QStringLiteral("a.png"), QStringLiteral("?.p*")));
    EXPECT_FALSE(MatchesWildcard(QStringLiteral("a.png"), QStringLiteral("[a].png")));
}

TEST_F(FileOperations, AMissingTargetFolderIsCreatedOnlyWhenTheUserAgrees)
{
    {
        ui::ScopedMessageResponder cancel(QMessageBox::Cancel);
        EXPECT_FALSE(run(wCOPY, {p("notes.txt")}, p("new/deep")));
        ASSERT_EQ(cancel.requests().size(), 1u);
        EXPECT_EQ(cancel.requests().front().content, p("new/deep") + QStringLiteral(" は存在しません. 作成しますか？"));
        // Checks the upper of the two missing levels, so not even "new" may be left behind after
        // Cancel.
        EXPECT_FALSE(exists(p("new")));
    }
    ui::ScopedMessageResponder ok(QMessageBox::Ok);
    EXPECT_TRUE(run(wCOPY, {p("notes.txt")}, p("new/deep")));
    EXPECT_EQ(readAll(p("new/deep/notes.txt")), "N");
    EXPECT_TRUE(run(wCOPY, {p("notes.txt")}, p("auto/made"), {NOCONFIRMMKDIR}));
    // Still the one request from the copy before: NOCONFIRMMKDIR creates the folder without
    // asking.
    EXPECT_EQ(ok.requests().size(), 1u);
    EXPECT_TRUE(exists(p("auto/made/notes.txt")));
}

// The responder would say Yes to any question, so the empty request list at the end proves that
// each refusal came before a prompt. The cases are an empty target, an empty source list, a
// pattern that matches nothing, and a veto from OnPrepared.
TEST_F(FileOperations, RefusalsAnswerFalseAndTouchNothing)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    EXPECT_FALSE(run(wCOPY, {p("notes.txt")}, QString()));
    EXPECT_FALSE(run(wDELETE, {}, QString()));
    EXPECT_FALSE(run(wDELETE, {p("site/*.none")}, QString()));
    TSHFOP fop;
    fop.OperationF = wDELETE;
    fop.FromFFList = {p("notes.txt")};
    // The handler gets exec by reference; setting it to false stops the operation, and Aborted()
    // then reports it.
    fop.OnPrepared = [](TSHFOP*, bool& exec) { exec = false; };
    EXPECT_FALSE(fop.Execute());
    EXPECT_TRUE(fop.Aborted());
    EXPECT_TRUE(exists(p("notes.txt")));
    EXPECT_TRUE(answer.requests().empty());
}

TEST_F(FileOperations, TheFileListCountsEveryFileInsideAFolder)
{
    ui::ScopedMessageResponder answer(QMessageBox::Yes);
    TSHFOP fop;
    fop.GetFileList = true;
    fop.OperationF = wCOPY;
    fop.FromFFList = {p("site"), p("notes.txt")};
    fop.ToFolder = p("out");
    ASSERT_TRUE(fop.Execute());
    QStringList names;
    for (const TSHFOPFile& f : fop.FileList())
        names << f.displayName;
    // Folders have no entry of their own. The sources keep their given order, and within site the
    // files of img come before index.html.
    EXPECT_EQ(names, (QStringList{"a.png", "b.png", "index.html", "notes.txt"}));
    // The last entry is notes.txt, whose content "N" is one byte long.
    EXPECT_EQ(fop.FileList().back().data.st_size, 1);
}

} // namespace
