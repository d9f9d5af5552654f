/*
 * Checks the free functions that measure, cut, join and compare ID lists and turn them into paths
 * and back. Two special values run through the tests: the desktop, a valid list of no items, and
 * None, which is no list at all. Functions that can fail answer false and hand their result back
 * through a reference argument.
 */
#include "explorer/shellhelpers.h"
#include "tests/platform/shell/shellenv.h"

#include <gtest/gtest.h>

namespace {

using shell::FsItem;
using shell::ItemKind;
using shell::KindItem;

class ShellHelpers : public ShellEnvironmentTest {};

TEST_F(ShellHelpers, ListFunctionsOnTheDesktopAndOnNone)
{
    const PItemIDList desktop = PItemIDList::Desktop();
    EXPECT_EQ(GetIDCount(desktop), 0);
    EXPECT_TRUE(IsDesktopPIDL(desktop));
    EXPECT_EQ(GetPIDLSize(desktop), 2);
    EXPECT_TRUE(GetNextID(desktop).IsNone());
    EXPECT_TRUE(IsDesktopPIDL(GetParentPIDL(desktop)));
    // None counts as -1, which keeps it apart from the desktop's 0.
    EXPECT_EQ(GetIDCount(PItemIDList()), -1);
    // Code 3 means that no comparison was possible, here for a None list and then for an empty
    // folder.
    EXPECT_EQ(ComparePIDLs(DesktopFolder(), PItemIDList(), desktop), 3);
    EXPECT_EQ(ComparePIDLs(IShellFolder(), desktop, desktop), 3);
    EXPECT_TRUE(IsDesktopPIDL(AllocPIDL(40)));
    EXPECT_EQ(GetPIDLSize(AllocPIDL(40)), 2);  // the zero count ends it at once

    PItemIDList l = KindItem(ItemKind::Home);
    // Takes the list by reference and leaves it None.
    FreePIDL(l);
    EXPECT_TRUE(l.IsNone());
}

TEST_F(ShellHelpers, JoinSplitAndParentOfAPath)
{
    QDir().mkpath(homeDir() + "/a/b");
    PItemIDList l;
    ASSERT_TRUE(PathToPIDL(homeDir() + "/a/b", l));
    const int n = GetIDCount(l);
    // Cutting off the last item and joining it on again must give back the same list.
    EXPECT_EQ(CombinePIDLs(GetParentPIDL(l), CopyLastID(l)), l);
    EXPECT_EQ(CopyLastID(l), FsItem("b", true));
    EXPECT_EQ(CopyFirstID(l), KindItem(ItemKind::Computer));
    // Dropping the first item, the computer, leaves one item fewer.
    EXPECT_EQ(GetIDCount(GetNextID(l)), n - 1);
    QString path;
    ASSERT_TRUE(PIDLToPath(GetParentPIDL(l), path));
    EXPECT_EQ(path, homeDir() + "/a");
    // path still holds the parent's path from the call above; the failed call must clear it.
    EXPECT_FALSE(PIDLToPath(KindItem(ItemKind::Computer), path));
    EXPECT_EQ(path, QString());
    EXPECT_FALSE(PathToPIDL(QStringLiteral("not/absolute"), l));
}

TEST_F(ShellHelpers, CompareAnswersTheFourCodes)
{
    const IShellFolder home(KindItem(ItemKind::Home));
    // 0 is equal, 1 means a comes after b, 2 means a comes before b, 3 is not comparable. Case is
    // ignored: by plain character codes "a" (97) would follow "B" (66) and give 1, but 2 is
    // expected.
    const struct {
        PItemIDList a, b;
        int expected;
    } cases[] = {
        {FsItem("x", false), FsItem("x", false), 0},
        {FsItem("b", false), FsItem("A", false), 1},
        {FsItem("a", false), FsItem("B", false), 2},
        {FsItem("z", true), FsItem("a", false), 2},  // folders first
        {FsItem("a", false), PItemIDList(), 3},
        {PItemIDList::FromItemData(QByteArray(1, char(0x7F))), FsItem("a", false), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparePIDLs(home, c.a, c.b), c.expected);
    // Two-item relative lists compare item by item.
    EXPECT_EQ(ComparePIDLs(home, CombinePIDLs(FsItem("d", true), FsItem("a", false)),
                           CombinePIDLs(FsItem("d", true), FsItem("b", false))),
              2);
}

TEST_F(ShellHelpers, SpecialFoldersAndVolumeNames)
{
    // The index is the helpers' own numbering and csidl the number it maps to. A known number does
    // not promise a folder: 18 has none here, and index 30 maps to -1.
    const struct {
        int index;
        int csidl;
        bool exists;
    } table[] = {{SpecialDesktop, 0, true}, {SpecialBitBucket, 10, true}, {SpecialDesktopDirectory, 16, true},
                 {SpecialDrives, 17, true}, {SpecialNetwork, 18, false}, {24, 29, false}, {30, -1, false}};
    for (const auto& t : table) {
        EXPECT_EQ(SpecialFolderCSIDL(t.index), t.csidl) << t.index;
        PItemIDList l;
        EXPECT_EQ(GetSpecialFolderPIDL(t.index, l), t.exists) << t.index;
    }
    EXPECT_EQ(GetVolumeName(mountDir() + "/"), QStringLiteral("Usbdisk"));
    EXPECT_EQ(GetVolumeName(homeDir()), QString());
    EXPECT_EQ(AddBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(AddBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
    // A zero time counts as no time and not as the start of 1970.
    EXPECT_FALSE(FileTimeToDateTime(timespec{0, 0}).isValid());
    // 86400 seconds are one day after the epoch; toUTC keeps the local time zone from shifting the
    // date.
    EXPECT_EQ(FileTimeToDateTime(timespec{86400, 0}).toUTC().date(), QDate(1970, 1, 2));
}

} // namespace
