/*
 * Runs the shell namespace against real files in the temporary home and mount that
 * ShellEnvironmentTest sets up. A ShellFolder is built from a full list that starts at the
 * desktop; its methods then take one-item lists relative to that folder, which is why the tests
 * pass FsItem or Last() to them. IDListOfPath and PathOfIDList translate between paths and full
 * lists. Failures come back as false or a None list, with an errno value in the optional last
 * argument.
 */
#include "platform/shell/pathbytes.h"
#include "platform/shell/shellfolder.h"
#include "tests/platform/shell/shellenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace shell;

class ShellNamespace : public ShellEnvironmentTest {
protected:
    // Returns the display names in the order CompareIDs defines, so the tests do not depend on the
    // order in which EnumObjects delivers items.
    std::vector<QString> names(const ShellFolder& folder, unsigned flags)
    {
        std::vector<ItemIDList> items;
        // ASSERT_TRUE cannot be used here, because it returns without a value; a failure is
        // recorded and the sort goes on.
        EXPECT_TRUE(folder.EnumObjects(flags, items));
        std::sort(items.begin(), items.end(), [&](const ItemIDList& a, const ItemIDList& b) {
            // CompareIDs gives an optional, and the dereference needs it to hold a value. It has
            // none when a list is None, so both items must be real children of the folder.
            return *folder.CompareIDs(a, b) < 0;
        });
        std::vector<QString> out;
        for (const ItemIDList& i : items)
            out.push_back(folder.DisplayNameOf(i, SHGDN_INFOLDER));
        return out;
    }
};

TEST_F(ShellNamespace, TheDesktopHoldsComputerHomeDesktopAndTrashInThatOrder)
{
    const ShellFolder desktop(ItemIDList::Desktop());
    EXPECT_EQ(names(desktop, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (std::vector<QString>{QStringLiteral("コンピュータ"), QStringLiteral("ホーム"),
                                    QStringLiteral("デスクトップ"), QStringLiteral("ごみ箱")}));
    const ShellFolder computer(KindItem(ItemKind::Computer));
    EXPECT_EQ(names(computer, SHCONTF_FOLDERS),
              (std::vector<QString>{QStringLiteral("ファイル システム (/)"), QStringLiteral("USBDISK (") + mountDir() + ")"}));
}

TEST_F(ShellNamespace, HomeRootMountAndTrashHaveTheirPathsAndAttributes)
{
    const ItemIDList computer = KindItem(ItemKind::Computer);
    // Each list is a full one from the desktop. An empty path marks a folder that has no place in
    // the file system, such as the trash or the computer.
    const struct {
        const char* name;
        ItemIDList list;
        QString path;
        QString display;
        unsigned mustHave;
        unsigned mustLack;
    } cases[] = {
        {"home", KindItem(ItemKind::Home), homeDir(), QStringLiteral("ホーム"),
         SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_DROPTARGET, SFGAO_CANRENAME | SFGAO_CANDELETE},
        {"root", computer.Combined(KindItem(ItemKind::FsRoot)), QStringLiteral("/"),
         QStringLiteral("ファイル システム (/)"), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR,
         SFGAO_CANRENAME | SFGAO_CANDELETE},
        {"mount", computer.Combined(MountItem(mountDir())), mountDir(),
         QStringLiteral("USBDISK (") + mountDir() + ")", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR,
         SFGAO_CANRENAME},
        {"trash", KindItem(ItemKind::Trash), QString(), QStringLiteral("ごみ箱"), SFGAO_FOLDER | SFGAO_DROPTARGET,
         SFGAO_FILESYSTEM | SFGAO_CANRENAME},
        {"computer", computer, QString(), QStringLiteral("コンピュータ"), SFGAO_FOLDER | SFGAO_HASSUBFOLDER,
         SFGAO_FILESYSTEM},
    };
    const unsigned all = 0xFFFFFFFFu;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Name and attributes belong to an item inside its parent, so the list is split: for the
        // root, the parent is the computer and Last() is the FsRoot item.
        const ShellFolder parent(c.list.Parent());
        ASSERT_TRUE(parent.IsValid());
        EXPECT_EQ(PathOfIDList(c.list), c.path);
        EXPECT_EQ(parent.DisplayNameOf(c.list.Last(), SHGDN_INFOLDER), c.display);
        const unsigned attrs = parent.AttributesOf(c.list.Last(), all);
        // Comparing with the whole mask fails if a single required bit is absent; a plain nonzero
        // test would pass with one bit set.
        EXPECT_EQ(attrs & c.mustHave, c.mustHave);
        EXPECT_EQ(attrs & c.mustLack, 0u);
        EXPECT_TRUE(ShellFolder(c.list).IsValid());
    }
}

TEST_F(ShellNamespace, APathBecomesComputerVolumeAndOneItemPerComponent)
{
    QDir().mkpath(mountDir() + "/site/img");
    writeAll(mountDir() + "/site/index.html", "x");
    const ItemIDList l = IDListOfPath(mountDir() + "/site/index.html");
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(KindOf(l.Mid(0, 1)), ItemKind::Computer);
    // The path lies under both "/" and the mount, and the mount has to win. Otherwise media and
    // usb would appear as items of their own and the count would exceed 4.
    EXPECT_EQ(l.Mid(1, 1), MountItem(mountDir()));
    EXPECT_EQ(l.Mid(2, 1), FsItem("site", true));
    EXPECT_EQ(l.Mid(3, 1), FsItem("index.html", false));
    EXPECT_EQ(PathOfIDList(l), mountDir() + "/site/index.html");
    // Outside the volume the path goes through "/".
    const ItemIDList h = IDListOfPath(homeDir());
    // The home folder given as a path is reached through the computer and "/", not turned into the
    // Home item.
    EXPECT_EQ(h.Mid(1, 1), KindItem(ItemKind::FsRoot));
    EXPECT_EQ(PathOfIDList(h), homeDir());
    // Not an absolute path: no list.
    EXPECT_TRUE(IDListOfPath(QStringLiteral("relative/x")).IsNone());
    EXPECT_TRUE(ShellFolder(ItemIDList::Desktop()).ParseDisplayName(QStringLiteral("relative")).IsNone());
}

TEST_F(ShellNamespace, OddNamesAreListedAndRenamedWithEveryByte)
{
    const QString dir = mountDir();
    // 8E is not a valid start of a UTF-8 character. The name also holds wildcard characters and a
    // line break, which must be taken literally.
    const QByteArray odd("\x8E\x91*?[1]\nx");
    const QByteArray full = PathToBytes(dir) + "/" + odd;
    // The POSIX call hands the raw bytes to the file system, with no text conversion in between.
    const int fd = ::open(full.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    writeAll(dir + "/plain", "x");
    const ShellFolder folder(IDListOfPath(dir));
    std::vector<ItemIDList> items;
    ASSERT_TRUE(folder.EnumObjects(SHCONTF_NONFOLDERS, items));
    ASSERT_EQ(items.size(), 2u);
    const auto it = std::find(items.begin(), items.end(), FsItem(odd, false));
    ASSERT_NE(it, items.end());
    // The display name is escaped for reading, while PathOf must still lead to the exact bytes on
    // disk.
    EXPECT_EQ(folder.DisplayNameOf(*it, SHGDN_INFOLDER), QStringLiteral("\\x8E\\x91*?[1]\\nx"));
    EXPECT_EQ(PathToBytes(folder.PathOf(*it)), full);

    const ItemIDList renamed = folder.SetNameOf(*it, PathFromBytes(QByteArray("\x8E\x91 2")));
    ASSERT_FALSE(renamed.IsNone());
    struct stat st {};
    // Both names are checked by bytes: the new one must exist and the old one must be gone, so a
    // copy would not pass.
    EXPECT_EQ(::lstat((PathToBytes(dir) + "/\x8E\x91 2").constData(), &st), 0);
    EXPECT_NE(::lstat(full.constData(), &st), 0);
}

// A plain POSIX rename would silently replace b.txt. Here the call must fail with EEXIST and leave
// the contents of both files as they were.
TEST_F(ShellNamespace, RenameNeverReplacesAnExistingName)
{
    writeAll(homeDir() + "/a.txt", "A");
    writeAll(homeDir() + "/b.txt", "B");
    const ShellFolder home(KindItem(ItemKind::Home));
    int err = 0;
    EXPECT_TRUE(home.SetNameOf(FsItem("a.txt", false), QStringLiteral("b.txt"), &err).IsNone());
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(readAll(homeDir() + "/a.txt"), "A");
    EXPECT_EQ(readAll(homeDir() + "/b.txt"), "B");
    // A slash would point into another folder, and "." and ".." already stand for folders, so
    // these are refused with EINVAL along with the empty name.
    for (const char* bad : {"", "x/y", ".", ".."}) {
        EXPECT_TRUE(home.SetNameOf(FsItem("a.txt", false), QString::fromLatin1(bad), &err).IsNone()) << bad;
        EXPECT_EQ(err, EINVAL);
    }
}

TEST_F(ShellNamespace, FoldersSortBeforeFilesAndLetterCaseIsIgnored)
{
    QDir().mkpath(homeDir() + "/zeta");
    writeAll(homeDir() + "/Beta.txt", "x");
    writeAll(homeDir() + "/alpha.txt", "x");
    writeAll(homeDir() + "/.hidden", "x");
    const ShellFolder home(KindItem(ItemKind::Home));
    // Desktop comes from the fixture's SetUp. By byte value "Beta.txt" would precede "alpha.txt",
    // because capitals have lower codes.
    EXPECT_EQ(names(home, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (std::vector<QString>{"Desktop", "zeta", "alpha.txt", "Beta.txt"}));
    EXPECT_EQ(names(home, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN).size(), 5u);
    EXPECT_EQ(names(home, SHCONTF_FOLDERS), (std::vector<QString>{"Desktop", "zeta"}));
    EXPECT_FALSE(home.CompareIDs(ItemIDList(), FsItem("a", false)).has_value());
}

TEST_F(ShellNamespace, AFolderThatCannotBeReadAnswersFalseWithTheReason)
{
    // Permission bits do not stop root from reading, so the expected EACCES would not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const QString dir = homeDir() + "/locked";
    QDir().mkpath(dir);
    ::chmod(PathToBytes(dir).constData(), 0);
    std::vector<ItemIDList> items;
    int err = 0;
    EXPECT_FALSE(ShellFolder(IDListOfPath(dir)).EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items, &err));
    EXPECT_EQ(err, EACCES);
    EXPECT_TRUE(items.empty());
    ::chmod(PathToBytes(dir).constData(), 0755);
}

TEST_F(ShellNamespace, TheTrashListsTheFilesOfTheHomeTrash)
{
    QDir().mkpath(trashDir() + "/files");
    writeAll(trashDir() + "/files/old.txt", "x");
    EXPECT_EQ(HomeTrashFolder(), trashDir());
    const ShellFolder trash(KindItem(ItemKind::Trash));
    EXPECT_EQ(names(trash, SHCONTF_NONFOLDERS), (std::vector<QString>{"old.txt"}));
    // The path gains the "files" level between the trash folder and the name, although the trash
    // itself has an empty path.
    EXPECT_EQ(trash.PathOf(FsItem("old.txt", false)), trashDir() + "/files/old.txt");
}

} // namespace
