/*
 * Follows the command catalogue through the life of a main window. A test first puts files into
 * the profile folder, then calls install(), which builds the window parts and takes those files
 * up, and finally FormDestroy(), which writes shortcuts and bar lists back. The files must
 * therefore be in place before install(). In between, the shortcut table and the keys on the
 * actions are compared, since the table can hold a key that its action currently lacks. One test
 * needs no main window and registers a single action in a catalogue of its own.
 */
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "foundation/inigt.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>

using namespace commands;

namespace {

class CommandCatalogueTest : public MainWindowTest {
protected:
    // Creates the folder first, because opening a file for writing does not create missing
    // folders. The result is used as a prefix for file names, so it has to end with a separator.
    QString profile() const
    {
        QDir().mkpath(GetProfileFolder());
        return GetProfileFolder();
    }
    TCommandCatalogue* install()
    {
        InstallMainWindowParts(*window);
        return TCommandCatalogue::Of(window.get());
    }
    // A file that cannot be opened reads as empty, so compare the result only with content that is
    // not empty.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE leaves only this helper, not the calling test, and needs a void function. The
    // file is closed on return, so its bytes are on disk before install() reads them.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// A named command must be either registered or in the table of later commands, and an entry of
// that table must not be registered. Registering a new action therefore means removing its entry
// there.
TEST_F(CommandCatalogueTest, EveryIdHasItsActionOrIsListedAsComingLater)
{
    TCommandCatalogue* catalogue = install();
    ASSERT_NE(catalogue, nullptr);
    QSet<QString> later;
    for (const LaterCommand& c : LaterCommands()) {
        later.insert(QString::fromLatin1(c.action));
        // A command that has arrived leaves the table.
        EXPECT_EQ(catalogue->Action(QString::fromLatin1(c.action)), nullptr) << c.action << " is registered";
        EXPECT_STRNE(c.owner, "");
    }
    for (const CatalogueCommand& c : CatalogueCommands()) {
        const QString name = QString::fromLatin1(ActionNameOfId(c.id));
        if (name.isEmpty())
            continue;  // a submenu, combo or group
        EXPECT_TRUE(catalogue->GetActionById(c.id) || later.contains(name)) << c.id << " " << name.toStdString();
    }
    EXPECT_EQ(catalogue->GetActionById(70), catalogue->Action(QStringLiteral("ActTagB")));
    EXPECT_EQ(catalogue->GetActionById(151), nullptr);
}

TEST_F(CommandCatalogueTest, WithoutAShortcutFileTheActionsKeysBecomeTheTableAndAreWrittenAtExit)
{
    TCommandCatalogue* catalogue = install();
    EXPECT_EQ(catalogue->ShortcutTable[1], StoredFromKey(QKeySequence(Qt::CTRL | Qt::Key_N)));
    EXPECT_EQ(catalogue->ShortcutTable[70], StoredFromKey(QKeySequence(QStringLiteral("Ctrl+Alt+B"))));
    const QString path = ShortcutFilePath(profile());
    // A copy, so that the comparison does not rely on the catalogue after FormDestroy().
    const TShortcutTable table = catalogue->ShortcutTable;
    window->FormDestroy();
    TShortcutTable back {};
    EXPECT_TRUE(LoadShortcutFile(path, back));
    EXPECT_EQ(back, table);
}

TEST_F(CommandCatalogueTest, AStoredTableGivesTheActionsTheirKeys)
{
    TShortcutTable table {};
    table[70] = StoredFromKey(QKeySequence(QStringLiteral("Ctrl+J")));  // bold
    write(ShortcutFilePath(profile()), ShortcutFileBytes(table));
    TCommandCatalogue* catalogue = install();
    EXPECT_EQ(catalogue->Action(QStringLiteral("ActTagB"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    // A stored table replaces the default keys as a whole: slot 1 is 0 in it, so this action loses
    // its Ctrl+N.
    EXPECT_TRUE(catalogue->Action(QStringLiteral("ActFileNewOpen"))->shortcut().isEmpty());
}

TEST_F(CommandCatalogueTest, ABrokenShortcutFileIsIgnoredAndKeptUntilAKeyChanges)
{
    QByteArray broken = ShortcutFileBytes(TShortcutTable {});
    // All slots are 0, so the right sum is 0 and the file now says 1. Size and magic still match,
    // which means the zero slots can be read before the sum fails; the default keys checked below
    // show that they are not taken over.
    broken[6] = 1;  // the sum is off by one
    const QString path = ShortcutFilePath(profile());
    write(path, broken);
    TCommandCatalogue* catalogue = install();
    EXPECT_TRUE(catalogue->KeepsBrokenShortcutFile());
    EXPECT_EQ(catalogue->Action(QStringLiteral("ActTagB"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
    EXPECT_EQ(catalogue->ShortcutTable[70], StoredFromKey(QKeySequence(QStringLiteral("Ctrl+Alt+B"))));
    EXPECT_FALSE(catalogue->SaveShortcuts(profile()));
    EXPECT_EQ(read(path), broken);

    // Changing a key ends the protection of the broken file, so the exit below may replace it.
    catalogue->SetShortcut(70, StoredFromKey(QKeySequence(QStringLiteral("Ctrl+J"))));
    window->FormDestroy();
    TShortcutTable back {};
    ASSERT_TRUE(LoadShortcutFile(path, back));
    EXPECT_EQ(KeyFromStored(back[70]), QKeySequence(QStringLiteral("Ctrl+J")));
}

TEST_F(CommandCatalogueTest, ClearedKeysDoNothingUntilRestored)
{
    TCommandCatalogue* catalogue = install();
    QAction* bold = catalogue->Action(QStringLiteral("ActTagB"));
    IMainForm& form = *window;
    form.ClearShortcuts();
    EXPECT_TRUE(bold->shortcut().isEmpty());
    for (int id = 0; id < kCommandSlots; ++id) {
        if (QAction* a = catalogue->GetActionById(id)) {
            EXPECT_TRUE(a->shortcut().isEmpty()) << id;
        }
    }
    // Clearing touches only the actions. The table keeps the keys, and that is where restoring
    // gets them from.
    EXPECT_EQ(catalogue->ShortcutTable[70], StoredFromKey(QKeySequence(QStringLiteral("Ctrl+Alt+B"))));
    form.RestoreShortcuts();
    EXPECT_EQ(bold->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
}

// Ids 27 and 279 are one command: a key given to either is its key.
TEST(SharedCommandSlots, KeepOneKey)
{
    // The window owns the action and is declared before the catalogue, so it is destroyed after
    // it.
    QWidget window;
    TCommandCatalogue catalogue(&window);
    auto* clear = new QAction(&window);
    // This is the name that both ids map to, and nothing else here ties the action to them, so it
    // is set before registering.
    clear->setObjectName(QStringLiteral("ActEditFindMarkClear"));
    catalogue.RegisterAction(clear);
    const StoredShortcut key = StoredFromKey(QKeySequence(QStringLiteral("Ctrl+J")));
    for (int id : { 279, 27 }) {
        catalogue.SetShortcut(id, key);
        EXPECT_EQ(catalogue.ShortcutTable[27], key);
        EXPECT_EQ(catalogue.ShortcutTable[279], key);
        catalogue.RestoreShortcuts();
        EXPECT_EQ(clear->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
        // 0 removes the key from both slots. The second round then starts without one and cannot
        // pass on what the first round left.
        catalogue.SetShortcut(id, 0);
        catalogue.RestoreShortcuts();
        EXPECT_TRUE(clear->shortcut().isEmpty());
    }
    // A stored file where the two differ: the later slot wins for both.
    TShortcutTable table {};
    table[27] = StoredFromKey(QKeySequence(QStringLiteral("Ctrl+M")));
    table[279] = key;
    QTemporaryDir dir;
    ASSERT_TRUE(SaveShortcutFile(ShortcutFilePath(dir.path() + QLatin1Char('/')), table));
    // Takes the folder, not the file, and needs the trailing slash just as ShortcutFilePath() does
    // above.
    ASSERT_TRUE(catalogue.LoadShortcuts(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(clear->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_EQ(catalogue.ShortcutTable[27], key);
}

TEST_F(CommandCatalogueTest, WithoutToolCustTheBuiltInListsAreUsedAndAllAreWrittenAtExit)
{
    const QString path = profile() + QStringLiteral("ToolCust.ini");
    write(path, "[Other]\r\nKept=\"yes\"\r\n");
    TCommandCatalogue* catalogue = install();
    EXPECT_EQ(catalogue->Bars.BarTitles[0], QStringLiteral("標準"));
    window->FormDestroy();
    TIniGT ini;
    ini.SetDefaultDir(ddNone);
    // Stored values stand in double quotes; with this fence Kept="yes" is read as yes.
    ini.SetFence(fnDoubleQuote);
    ini.SetFileName(path);
    const QString s = QStringLiteral("Toolbar");
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("ToolbarDone"), false));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("ToolbarTitle1"), QString()), QStringLiteral("標準"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("ToolbarItems10"), QString()),
              QStringLiteral("248,249,250,-1,251,252,-1,253,254"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("ToolbarTitle16"), QString()), QStringLiteral("ツール バー 16"));
    // The last toolbar is empty, and reading it with an empty default would look the same if the
    // key were missing, so its existence is checked.
    EXPECT_TRUE(ini.ValueExists(s, QStringLiteral("ToolbarItems16")));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("TagPaletteTitle"), QString()), QStringLiteral("カスタム"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("ContextMenuItems"), QString()),
              QStringLiteral("192,-1,57,58,181,-1,213,-1,31,32,-1,33,34,35,36,37,-1,39,-1,187,188,-1,186"));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_TRUE(ini.ValueExists(s, QStringLiteral("UserMenu%1").arg(n))) << n;
        // The default x would come back for a missing key, so an empty result means an empty list
        // was stored.
        EXPECT_EQ(ini.ReadString(s, QStringLiteral("UserMenu%1").arg(n), QStringLiteral("x")), QString());
    }
    // Another section of the file stays.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Kept"), QString()), QStringLiteral("yes"));
}

// Once the file has stored lists, a missing key means an empty list and not the built-in one: the
// context menu at 17 stays empty. Missing titles still get their default names.
TEST_F(CommandCatalogueTest, StoredListsAreReadWithTheirOddItemsLeftOut)
{
    write(profile() + QStringLiteral("ToolCust.ini"),
          "[Toolbar]\r\nToolbarDone=1\r\nToolbarTitle1=\"Mine\"\r\nToolbarItems1=\"70,abc,301,-2,-1,0,71\"\r\n"
          "TagPaletteItems=\"88\"\r\nUserMenu3=\"1,2\"\r\n");
    TCommandCatalogue* catalogue = install();
    const TBarLists& bars = catalogue->Bars;
    EXPECT_EQ(bars.BarTitles[0], QStringLiteral("Mine"));
    EXPECT_EQ(bars.GetToolbarItems(0), QStringLiteral("70,-1,0,71"));
    EXPECT_EQ(bars.BarTitles[1], QStringLiteral("ツール バー 2"));
    EXPECT_TRUE(bars.BarItems[1].isEmpty());
    EXPECT_EQ(bars.BarTitles[16], QStringLiteral("カスタム"));
    EXPECT_EQ(bars.GetToolbarItems(16), QStringLiteral("88"));
    EXPECT_TRUE(bars.BarItems[17].isEmpty());
    EXPECT_EQ(bars.BarTitles[17], QStringLiteral("コンテキスト メニュー"));
    // UserMenu numbers count from 1 and start at index 18, so UserMenu3 is index 20.
    EXPECT_EQ(bars.GetToolbarItems(20), QStringLiteral("1,2"));
    EXPECT_EQ(bars.BarTitles[20], QStringLiteral("カスタムメニュー 3"));
}

} // namespace
