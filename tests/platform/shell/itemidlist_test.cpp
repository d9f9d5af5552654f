/*
 * Checks item ID lists byte for byte, then how path names made of arbitrary bytes travel in a
 * QString. Lists are written as hex text, decoded by hx, parsed by list and compared through
 * Bytes(). An item is a two-byte little-endian count, which includes itself, followed by its data;
 * a zero count ends the list. The desktop is that bare terminator, which differs from None, the
 * result for malformed bytes.
 */
#include "platform/shell/itemidlist.h"
#include "platform/shell/pathbytes.h"

#include <gtest/gtest.h>

namespace {

using shell::ItemIDList;

QByteArray hx(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

ItemIDList list(const char* hex)
{
    return ItemIDList::FromBytes(hx(hex));
}

TEST(ItemIDList, KeepsTheBinaryFormOfCountsAndTerminator)
{
    EXPECT_EQ(ItemIDList::Desktop().Bytes(), hx("00 00"));
    EXPECT_EQ(ItemIDList::FromItemData("ab").Bytes(), hx("04 00 61 62 00 00"));
    // A count of 300 is little-endian: 2C 01.
    const ItemIDList big = ItemIDList::FromItemData(QByteArray(298, 'z'));
    EXPECT_EQ(big.Bytes().left(2), hx("2C 01"));
    // 298 data bytes and the two count bytes make 300; the terminator adds two more.
    EXPECT_EQ(big.Size(), 302);
    EXPECT_EQ(big.Count(), 1);
}

struct SplitCase {
    const char* name;
    const char* bytes;
    int count;
    // The parts are complete lists in hex, each with its own terminator.
    const char* first;
    const char* last;
    const char* parent;
};

class ItemIDListSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ItemIDListSplit, SplitsIntoFirstLastAndParent)
{
    const SplitCase& c = GetParam();
    const ItemIDList l = list(c.bytes);
    ASSERT_FALSE(l.IsNone());
    EXPECT_EQ(l.Count(), c.count);
    EXPECT_EQ(l.Size(), hx(c.bytes).size());
    EXPECT_EQ(l.First().Bytes(), hx(c.first));
    EXPECT_EQ(l.Last().Bytes(), hx(c.last));
    EXPECT_EQ(l.Parent().Bytes(), hx(c.parent));
    // Joining the parent and the last item gives the list back.
    if (c.count > 0) {
        EXPECT_EQ(l.Parent().Combined(l.Last()), l);
    }
}

// In three_items the counts 3, 3 and 5 step from offset 0 to 3, 6 and 11, where the zero count
// stops the walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemIDListSplit,
    ::testing::Values(
        SplitCase{"desktop", "00 00", 0, "00 00", "00 00", "00 00"},
        SplitCase{"one_item", "03 00 01 00 00", 1, "03 00 01 00 00", "03 00 01 00 00", "00 00"},
        SplitCase{"three_items", "03 00 01 03 00 05 05 00 10 61 62 00 00", 3, "03 00 01 00 00",
                  "05 00 10 61 62 00 00", "03 00 01 03 00 05 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemIDList, BytesWithoutTerminatorOrWithABadCountAreNone)
{
    EXPECT_TRUE(list("").IsNone());
    // The item is whole, but the bytes end where the next count should be.
    EXPECT_TRUE(list("03 00 01").IsNone());
    EXPECT_TRUE(list("01 00 00 00").IsNone());  // a count below 2 cannot step on
    // Bytes after the terminator are not part of the list.
    EXPECT_EQ(list("03 00 01 00 00 ff ff").Bytes(), hx("03 00 01 00 00"));
}

TEST(ItemIDList, JoiningWithNoneOrTheDesktopKeepsTheOther)
{
    const ItemIDList a = list("03 00 01 00 00");
    EXPECT_EQ(ItemIDList().Combined(a), a);
    EXPECT_EQ(a.Combined(ItemIDList()), a);
    EXPECT_EQ(ItemIDList::Desktop().Combined(a), a);
    EXPECT_EQ(a.Combined(ItemIDList::Desktop()), a);
    EXPECT_TRUE(ItemIDList().Parent().IsNone());
}

struct NameCase {
    const char* name;
    QByteArray bytes;
    QString shown;
};

class PathBytes : public ::testing::TestWithParam<NameCase> {};

TEST_P(PathBytes, EveryByteOfANameComesBack)
{
    const NameCase& c = GetParam();
    const QString path = shell::PathFromBytes(c.bytes);
    // The QString has to carry bytes that are not valid UTF-8 without loss, or the name would no
    // longer match the file.
    EXPECT_EQ(shell::PathToBytes(path), c.bytes);
    EXPECT_EQ(shell::ShowableName(path), c.shown);
}

// E8 B3 begins a three-byte character that is cut short, so both bytes are shown as hex escapes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathBytes,
    ::testing::Values(
        NameCase{"ascii", "index.html", QStringLiteral("index.html")},
        NameCase{"japanese_utf8", QString::fromUtf8("資料.html").toUtf8(), QStringLiteral("資料.html")},
        NameCase{"shift_jis_bytes", QByteArray("\x8E\x91\x97\xBF.txt"), QStringLiteral("\\x8E\\x91\\x97\\xBF.txt")},
        NameCase{"truncated_sequence", QByteArray("a\xE8\xB3"), QStringLiteral("a\\xE8\\xB3")},
        NameCase{"wildcards_and_newline", QByteArray("*?[a]\nb"), QStringLiteral("*?[a]\\nb")},
        NameCase{"emoji_beside_a_bad_byte", QByteArray("\xF0\x9F\x98\x80\xFF"), QStringLiteral("😀\\xFF")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
