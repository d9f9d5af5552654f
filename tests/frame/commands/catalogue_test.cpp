/*
 * Exercises the command tables on their own, without a main window. Catalogue lines are parsed
 * into categories, rows and positions, and the built-in catalogue is checked for its ids, action
 * names and drawable icons. Bar lists go from comma text to ids and back. Shortcuts are converted
 * between Qt keys and a 16-bit stored form, then packed into the shortcut file, whose reader must
 * reject damaged bytes. The command id is what links these tables.
 */
#include "frame/commands/actioncatalogue.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/commands/imagelist.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetricsF>
#include <QSet>
#include <QWidget>

using namespace commands;

namespace {

// ---- parsing ---------------------------------------------------------------

struct ParseCase {
    const char* name;
    // The first line is skipped whatever it holds, so each case starts with one that must not
    // count.
    QStringList lines;
    QStringList categories;
    // A row turns the input round: id 3, image 7, "Three" becomes "Three",7,3, with the quotes
    // kept.
    QList<QStringList> rows;             // per category
    // The position is category * 50 + row, both from 0: id 9, first in the second category, gives
    // 50. An id that is absent gives 0, the same as the very first command, so 0 alone does not
    // show that a command is missing.
    QList<std::pair<int, int>> positions;  // id, position
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failing case is printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CatalogueParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CatalogueParse, GivesCategoriesRowsAndPositions)
{
    const ParseCase& c = GetParam();
    TActionCatalogue catalogue;
    BuildActionCatalogue(c.lines, catalogue);
    EXPECT_EQ(catalogue.CategoryNames, c.categories);
    EXPECT_EQ(catalogue.LastCategory, c.categories.size() - 1);
    // The number of lists is fixed and does not follow the number of categories. A mismatch stops
    // the test before the loop indexes the lists.
    ASSERT_EQ(catalogue.CategoryCommands.size(), kCategoryLists);
    for (int i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(catalogue.CategoryCommands[i], c.rows[i]) << i;
    for (const auto& [id, position] : c.positions)
        EXPECT_EQ(catalogue.CommandPosition[static_cast<std::size_t>(id)], position) << id;
}

INSTANTIATE_TEST_SUITE_P(Table, CatalogueParse,
    ::testing::Values(
        ParseCase { "categories_and_rows",
                    { "# LASTID : 9", "C, \"One\"", "  I, 3, 7, \"Three\"", "I,4,-1,\"Four, with comma\"",
                      "C,\"Two\"", "I , 9 , 2 , \"Nine\"" },
                    { "One", "Two" },
                    { { "\"Three\",7,3", "\"Four, with comma\",-1,4" }, { "\"Nine\",2,9" } },
                    { { 3, 0 }, { 4, 1 }, { 9, 50 }, { 5, 0 } } },
        ParseCase { "macro_lines_count_as_plain_ones",
                    { "C, \"skipped header\"", "MC, \"Macros\"", "MI, 28, 240, \"New\"", "I, 29, 246, \"Reload\"" },
                    { "Macros" },
                    { { "\"New\",240,28", "\"Reload\",246,29" } },
                    { { 28, 0 }, { 29, 1 } } },
        ParseCase { "other_lines_are_ignored",
                    { "", "C, \"A\"", "*ACTIONS", "#I, 5, 1, \"commented\"", "", "I, 6, 1, \"Six\"", "X, 7, 1, \"x\"" },
                    { "A" },
                    { { "\"Six\",1,6" } },
                    { { 5, 0 }, { 6, 0 }, { 7, 0 } } },
        ParseCase { "quoted_blanks_and_doubled_quotes",
                    { "#", "C, \"Sym bols\"", "I, 119, 96, \" ”\"", "I, 120, 95, \"a\"\"b\"" },
                    { "Sym bols" },
                    { { "\" ”\",96,119", "\"a\"\"b\",95,120" } },
                    { { 119, 0 }, { 120, 1 } } }));

TEST(ActionCatalogue, TheProgramsCatalogueHas27CategoriesAnd278Commands)
{
    const TActionCatalogue& c = ActionCatalogue();
    ASSERT_EQ(c.CategoryNames.size(), 27);
    EXPECT_EQ(c.LastCategory, 26);
    EXPECT_EQ(c.CategoryNames.first(), QStringLiteral("ファイル"));
    EXPECT_EQ(c.CategoryNames[23], QStringLiteral("カスタム マクロ"));
    EXPECT_EQ(c.CategoryNames.last(), QStringLiteral("サブ メニュー"));
    const QList<CatalogueCommand> all = CatalogueCommands();
    EXPECT_EQ(all.size(), 278);
    QSet<int> ids;
    for (const CatalogueCommand& cmd : all)
        ids.insert(cmd.id);
    EXPECT_EQ(ids.size(), 278);
    EXPECT_FALSE(ids.contains(151));
    // The ids are distinct by now, so this loop shows that 151 is the one gap in the range.
    for (int id = 1; id <= kLastCommandId; ++id)
        EXPECT_EQ(ids.contains(id), id != 151) << id;

    // Rows and positions of a few commands: the search category is index 3.
    EXPECT_EQ(c.CategoryCommands[3].value(8), QStringLiteral("\"クイック サーチで検索\",11,279"));
    EXPECT_EQ(c.CommandPosition[279], 3 * 50 + 8);
    EXPECT_EQ(c.CommandPosition[269], 26 * 50 + 14);
    // The leading blank belongs to the caption: text inside the quotes must not be trimmed.
    EXPECT_EQ(CatalogueEntry(119).caption, QStringLiteral(" ”"));
    EXPECT_EQ(CatalogueEntry(151).id, 0);
}

TEST(ActionCatalogue, IdsGiveTheirFixedActions)
{
    EXPECT_STREQ(ActionNameOfId(1), "ActFileNewOpen");
    EXPECT_STREQ(ActionNameOfId(27), "ActEditFindMarkClear");
    // Ids 27 and 279 share one action, so an action name does not always lead back to a single id.
    EXPECT_STREQ(ActionNameOfId(279), "ActEditFindMarkClear");
    EXPECT_STREQ(ActionNameOfId(65), "ActTagHead");
    EXPECT_STREQ(ActionNameOfId(67), "ActTagBody");
    EXPECT_STREQ(ActionNameOfId(68), "ActTagMeta");
    // An id with no action gives an empty string, not a null pointer; EXPECT_STREQ tells the two
    // apart. 269 has a place in the catalogue and still has no action.
    for (int id : { 0, 8, 151, 163, 176, 177, 192, 269, 280, 300 })
        EXPECT_STREQ(ActionNameOfId(id), "") << id;
}

TEST(ActionCatalogue, EveryImageTheCatalogueUsesHasAnIcon)
{
    const QList<int> indexes = ImageListIndexes();
    const QSet<int> images(indexes.begin(), indexes.end());
    for (const CatalogueCommand& c : CatalogueCommands()) {
        if (c.image.value < 0)
            continue;
        EXPECT_TRUE(images.contains(c.image.value)) << c.id;
        const QIcon icon = DrawnImageListIcon(c.image);
        ASSERT_FALSE(icon.isNull()) << c.id;
        // Something is drawn: not an empty square.
        const QImage pixels = icon.pixmap(16, 16).toImage();
        int painted = 0;
        // Counts the pixels that are not fully transparent; each comparison adds 0 or 1.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                painted += qAlpha(pixels.pixel(x, y)) > 0;
        EXPECT_GT(painted, 10) << c.id;
        EXPECT_FALSE(ImageListIcon(c.image).isNull()) << c.id;
        // Every character of the glyph is in the font (no box for a missing one).
        const QFontMetricsF metrics(ImageGlyphFont());
        // toUcs4 joins surrogate pairs, so a character above U+FFFF is looked up as one code
        // point, not as two halves.
        for (char32_t u : ImageGlyph(c.image).toUcs4())
            EXPECT_TRUE(metrics.inFontUcs4(u)) << c.id << " U+" << std::hex << unsigned(u);
    }
    EXPECT_FALSE(ProgramIcon().isNull());
    EXPECT_FALSE(ProgramIcon().pixmap(32, 32).isNull());
}

// ---- bar item lists --------------------------------------------------------

TEST(BarLists, ListsReadAndWriteAsCommaTexts)
{
    TBarLists bars;
    bars.SetToolbarItems(0, QStringLiteral("x"), QStringLiteral("-1, 5,0"));
    EXPECT_EQ(bars.GetToolbarItems(0), QStringLiteral("-1,5,0"));
    bars.SetToolbarItems(1, QStringLiteral("y"), QString());
    EXPECT_EQ(bars.GetToolbarItems(1), QString());
    // What no id can be is dropped, never stored as another command.
    bars.SetToolbarItems(2, QStringLiteral("z"), QStringLiteral("1,abc,301,-2,300,7.5,,-1,2"));
    // Items from -1 to 300 are kept: 301 and -2 lie outside, while abc, 7.5 and the empty item are
    // not whole numbers.
    EXPECT_EQ(bars.BarItems[2], (QList<int> { 1, 300, -1, 2 }));
    QStringList many;
    for (int i = 0; i < 130; ++i)
        many << QStringLiteral("1");
    bars.SetToolbarItems(3, QString(), many.join(QLatin1Char(',')));
    EXPECT_EQ(bars.BarItems[3].size(), kMaxBarItems);
}

// The index decides the kind of list: 0 to 15 are toolbars, 16 is the custom list, 17 the context
// menu and 18 to 27 the custom menus. Numbers in titles count from 1, so index 11 is titled 12 and
// index 18 is menu 1.
TEST(BarLists, BuiltInLists)
{
    TBarLists bars;
    bars.SetDefaultToolbarItems();
    EXPECT_EQ(bars.BarTitles[0], QStringLiteral("標準"));
    EXPECT_EQ(bars.GetToolbarItems(0), QStringLiteral("1,-1,176,5,6,7,8,-1,3,4,-1,31,32,-1,33,34,35,37,-1,40,42,41,43"));
    EXPECT_EQ(bars.GetToolbarItems(3), QStringLiteral("170,0,70,71,72,73,74,0,75,76,0,77,78"));
    EXPECT_EQ(bars.BarTitles[10], QStringLiteral("タグ操作"));
    EXPECT_EQ(bars.BarTitles[11], QStringLiteral("ツール バー 12"));
    EXPECT_TRUE(bars.BarItems[15].isEmpty());
    EXPECT_EQ(bars.BarTitles[16], QStringLiteral("カスタム"));
    EXPECT_EQ(bars.BarTitles[17], QStringLiteral("コンテキスト メニュー"));
    EXPECT_EQ(bars.GetToolbarItems(17), QStringLiteral("192,-1,57,58,181,-1,213,-1,31,32,-1,33,34,35,36,37,-1,39,-1,187,188,-1,186"));
    EXPECT_EQ(bars.BarTitles[18], QStringLiteral("カスタムメニュー 1"));
    EXPECT_EQ(bars.BarTitles[27], QStringLiteral("カスタムメニュー 10"));
}

// ---- stored shortcuts --------------------------------------------------------

struct KeyCase {
    const char* key;
    StoredShortcut stored;
};

TEST(StoredShortcuts, KeysConvertBothWays)
{
    // The low byte is the Windows virtual key code; 0x2000 adds Shift, 0x4000 Ctrl and 0x8000 Alt.
    // Ctrl+Alt+B is 0x4000 + 0x8000 + 0x42 = 0xC042.
    const KeyCase cases[] = {
        { "Ctrl+N", 0x404E },          { "F3", 0x0072 },           { "Shift+F3", 0x2072 },
        { "Ctrl+Alt+B", 0xC042 },      { "Shift+Return", 0x200D }, { "Ctrl+Shift+Tab", 0x6009 },
        { "Ctrl+1", 0x4031 },          { "Ctrl+Shift+,", 0x60BC }, { "Ctrl+Shift+.", 0x60BE },
        { "Ctrl+F4", 0x4073 },         { "Alt+Ins", 0x802D },      { "Ctrl+Home", 0x4024 },
    };
    for (const KeyCase& c : cases) {
        const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(c.key), QKeySequence::PortableText);
        EXPECT_EQ(StoredFromKey(key), c.stored) << c.key;
        EXPECT_EQ(KeyFromStored(c.stored), key) << c.key;
    }
    EXPECT_EQ(StoredFromKey(QKeySequence()), 0);
    EXPECT_EQ(KeyFromStored(0), QKeySequence());
    EXPECT_EQ(KeyFromStored(0x40FF), QKeySequence());  // no key of that code here
    // Qt reports Shift+Tab as Backtab, which has to be stored as Tab (9) with Shift.
    EXPECT_EQ(StoredFromKey(QKeySequence(Qt::SHIFT | Qt::Key_Backtab)), 0x2009);
}

// Slot 300 is the last one and holds the largest value, so a table one slot short or a sum kept in
// 16 bits shows up in the file tests.
TShortcutTable sampleTable()
{
    TShortcutTable t {};
    t[1] = 0x404E;
    t[41] = 0x0072;
    t[300] = 0xFFFF;
    return t;
}

TEST(ShortcutFile, WritesTheStoredLayout)
{
    const QByteArray bytes = ShortcutFileBytes(sampleTable());
    // 6 bytes of magic, 4 of sum and 301 slots of 2 bytes: 10 + 602 = 612.
    ASSERT_EQ(bytes.size(), 612);
    // "VQSDAT", the sum 0x404E + 0x72 + 0xFFFF = 0x140BF, then id 0 and id 1.
    EXPECT_EQ(bytes.left(16).toHex(' '), QByteArray("56 51 53 44 41 54 bf 40 01 00 00 00 4e 40 00 00"));
    // Slot n starts at byte 10 + 2 * n, low byte first, so slot 41 is at byte 92.
    EXPECT_EQ(bytes.mid(10 + 2 * 41, 2).toHex(), QByteArray("7200"));
    EXPECT_EQ(bytes.right(2).toHex(), QByteArray("ffff"));
    TShortcutTable back {};
    EXPECT_TRUE(ReadShortcutFileBytes(bytes, back));
    EXPECT_EQ(back, sampleTable());
}

struct BrokenFileCase {
    const char* name;
    QByteArray (*mangle)(QByteArray);
    // The slots are copied even when the sum turns out wrong, so a false result can leave the
    // caller's table overwritten. A caller that wants to keep its table must read into a separate
    // one.
    bool tableTouched;  // size and magic right: the entries were read
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }

class BrokenShortcutFile : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenShortcutFile, IsRejected)
{
    const BrokenFileCase& c = GetParam();
    TShortcutTable table {};
    // sampleTable() has 0 in slot 5, so this value tells a kept table from an overwritten one.
    table[5] = 0x1234;
    const TShortcutTable before = table;
    EXPECT_FALSE(ReadShortcutFileBytes(c.mangle(ShortcutFileBytes(sampleTable())), table));
    if (c.tableTouched)
        EXPECT_EQ(table, sampleTable());
    else
        EXPECT_EQ(table, before);
}

// Byte 6 is the low byte of the sum: raising it from 0xBF to 0xC0 leaves size, magic and slots
// right, so only the sum can reject that case.
INSTANTIATE_TEST_SUITE_P(Table, BrokenShortcutFile,
    ::testing::Values(
        BrokenFileCase { "sum_off_by_one", [](QByteArray b) { b[6] = char(b[6] + 1); return b; }, true },
        BrokenFileCase { "one_byte_too_long", [](QByteArray b) { return b + QByteArray(1, '\0'); }, false },
        BrokenFileCase { "one_byte_short", [](QByteArray b) { return b.left(611); }, false },
        BrokenFileCase { "wrong_magic", [](QByteArray b) { b[0] = 'X'; return b; }, false },
        BrokenFileCase { "empty", [](QByteArray) { return QByteArray(); }, false }));

} // namespace

namespace {

// The conventional keys are given to catalogue commands only, each key once;
// the window test of all commands checks them against the commands' own keys.
TEST(LinuxDefaultKeys, AreCatalogueCommandsWithOneKeyEach)
{
    QSet<QString> actions;
    for (int id = 1; id < kCommandSlots; ++id)
        actions.insert(QString::fromLatin1(ActionNameOfId(id)));
    QSet<QKeySequence> keys;
    for (const DefaultShortcut& d : LinuxDefaultShortcuts()) {
        EXPECT_TRUE(actions.contains(QString::fromLatin1(d.action))) << d.action;
        const QKeySequence key = LinuxDefaultShortcut(QString::fromLatin1(d.action));
        EXPECT_FALSE(key.isEmpty()) << d.action;
        // 0 is the stored form of no key, so such a default would be gone after one save and load.
        EXPECT_NE(StoredFromKey(key), 0) << d.action << " has a key the shortcut file cannot hold";
        // This also catches an action listed twice, because both entries look up the same key.
        EXPECT_FALSE(keys.contains(key)) << d.key;
        keys.insert(key);
    }
}

} // namespace
