/*
 * Checks that the options record survives the way to the ini file and back. The tests walk
 * LumoOptionFields(), the table that ties a section and key to a field and its default, so a new
 * entry is covered without a new test. Files live in temporary folders, and a saving component is
 * normally destroyed before another one reads, which makes the file the sole link between them.
 * The last test uses the short overloads, which find their ini file through a live TFakeMainForm.
 */
#include "foundation/fakemainform.h"
#include "foundation/inigt.h"
#include "foundation/options.h"
#include "platform/sys/sysenv.h"
#include "tests/foundation/core/casename.h"
#include "tests/support/testenv.h"

#include <QFileInfo>
#include <set>

namespace {

class OptionsTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        // Replaces the program folder for the duration of a test, because a default such as
        // RefwebFolder is built from it. It has to be in place before a TLumoOption is
        // constructed.
        sys::Environment env;
        env.programFolder = programDir();
        m_env = std::make_unique<sys::ScopedEnvironment>(env);
    }
    void TearDown() override { m_env.reset(); }

    QString iniPath() const { return profileDir() + QStringLiteral("/Vandrel.ini"); }

    // Gives an independent component on the same path at each call. Values are fenced in double
    // quotes, which is why string values appear quoted on disk.
    std::unique_ptr<TIniGT> makeIni() const
    {
        auto ini = std::make_unique<TIniGT>();
        ini->SetFence(fnDoubleQuote);
        ini->SetDefaultDir(ddNone);
        ini->SetFileName(iniPath());
        return ini;
    }

private:
    std::unique_ptr<sys::ScopedEnvironment> m_env;
};

// A value for every field that differs from its default.
TLumoOption everyFieldChanged()
{
    // Bools are flipped. An int becomes its default less 1000 and less its position: default 8 at
    // position 5 gives -997. The position keeps two ints with equal defaults apart, so swapped
    // keys show up. Strings gain a blank, quotes, a comma, a percent sign and Japanese text, the
    // characters most likely to be damaged by quoting or encoding.
    TLumoOption o;
    int n = 0;
    for (const TLumoOptionField& f : LumoOptionFields()) {
        ++n;
        const auto def = f.defaultValue();
        if (std::holds_alternative<bool>(def))
            f.set(o, !std::get<bool>(def));
        else if (std::holds_alternative<int>(def))
            f.set(o, std::get<int>(def) - 1000 - n);
        else
            f.set(o, std::get<QString>(def) + QStringLiteral(" 値\"%1\",") + QString::number(n));
    }
    return o;
}

TEST_F(OptionsTest, TheTableHoldsEveryKeyOnce)
{
    // Keys are compared in lower case, so two entries of a section that differ in case alone count
    // as duplicates; insert() reports one through second.
    std::set<QString> keys;
    for (const TLumoOptionField& f : LumoOptionFields())
        EXPECT_TRUE(keys.insert(f.section + QLatin1Char('/') + f.key.toLower()).second) << f.key.toStdString();
    // General 21, Special 14, TagHelper 38, Explorer 16, Browser 4 * 8, ExtTool 3 * 3.
    EXPECT_EQ(LumoOptionFields().size(), 130u);
    // Each entry reaches a field of its own.
    TLumoOption o;
    // Collects the address of the field behind each entry within one record. Two entries that
    // point at the same field yield the same address, and the second insert fails.
    std::set<const void*> places;
    for (const TLumoOptionField& f : LumoOptionFields())
        EXPECT_TRUE(places.insert(std::visit([](auto* p) -> const void* { return p; }, f.ref(o))).second)
            << f.key.toStdString();
}

TEST_F(OptionsTest, SaveThenLoadGivesEveryFieldBack)
{
    const TLumoOption changed = everyFieldChanged();
    // Were the changed record equal to the defaults, a load that did nothing would pass too.
    ASSERT_NE(changed, TLumoOption());
    {
        auto ini = makeIni();
        ASSERT_TRUE(SaveOptions(changed, *ini, TLumoOptionExtras{}));
    }
    auto ini = makeIni();
    TLumoOption loaded;
    LoadOptions(loaded, *ini);
    // Compared field by field first, so that a failure names the section and key; the comparison
    // of whole records alone would not.
    for (const TLumoOptionField& f : LumoOptionFields())
        EXPECT_TRUE(f.get(loaded) == f.get(changed)) << f.section.toStdString() << "/" << f.key.toStdString();
    EXPECT_EQ(loaded, changed);
}

TEST_F(OptionsTest, AFreshProfileGivesEveryDefault)
{
    ASSERT_FALSE(QFileInfo::exists(iniPath()));
    auto ini = makeIni();
    // Starts from a record full of other values. The defaults can then come from LoadOptions
    // alone, which must write a field even when its key is absent.
    TLumoOption loaded = everyFieldChanged();
    LoadOptions(loaded, *ini);
    EXPECT_EQ(loaded, TLumoOption::Defaults());
    EXPECT_EQ(TLumoOption::Defaults(), TLumoOption());
}

struct DefaultCase {
    const char* name;
    const char* section;
    const char* key;
    QString onDisk;  // what saving the defaults writes
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultsOnDisk : public OptionsTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultsOnDisk, SavingTheDefaultsWritesThem)
{
    const DefaultCase& c = GetParam();
    {
        auto ini = makeIni();
        ASSERT_TRUE(SaveOptions(TLumoOption(), *ini, TLumoOptionExtras{}));
    }
    // Read with the plain TMemIniFile, which leaves the quotes in place, so the expected texts are
    // those on disk. The marker text tells an absent key from one stored as an empty string.
    TMemIniFile raw(iniPath());
    EXPECT_EQ(raw.ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("<missing>")), c.onDisk);
}

// In BrowserOpt3 and ExtToolOpt1 the outer quotes are the fence and the inner pair belongs to the
// value, which is \"%1\" with its quotes; inner quotes are not doubled. Dialog is not among the
// sections of the field table, yet its key is written as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, DefaultsOnDisk,
    ::testing::Values(
        DefaultCase{"Version", "General", "Version", QStringLiteral("\"Quorvane Creator V1.20β2\"")},
        DefaultCase{"LoadToConv", "General", "LoadToConv", QStringLiteral("1")},
        DefaultCase{"DlgFilter", "General", "DlgFilter", QStringLiteral("\"*.doc,*.txt,*.man\"")},
        DefaultCase{"DlgFolderEmpty", "General", "DlgFolder", QStringLiteral("\"\"")},
        DefaultCase{"HistoryNum", "General", "HistoryNum", QStringLiteral("8")},
        DefaultCase{"AutoExplorerInExplorer", "Explorer", "AutoExplorer", QStringLiteral("1")},
        DefaultCase{"AutoExtStr", "General", "AutoExtStr", QStringLiteral("\"html\"")},
        DefaultCase{"RefwebUse", "Special", "RefwebUse", QStringLiteral("1")},
        DefaultCase{"TagPalTabPos", "Special", "TagPalTabPos", QStringLiteral("1")},
        DefaultCase{"TagCase2", "TagHelper", "TagCase2", QStringLiteral("1")},
        DefaultCase{"DateFormat4", "TagHelper", "DateFormat4", QStringLiteral("\"hh:nn:ss\"")},
        DefaultCase{"TagDoubleClk", "TagHelper", "TagDoubleClk", QStringLiteral("1")},
        DefaultCase{"AutoExt", "Explorer", "AutoExt", QStringLiteral("\"lzh,zip,rar,cab\"")},
        DefaultCase{"IgnoreExt", "Explorer", "IgnoreExt", QStringLiteral("\"exe,com\"")},
        DefaultCase{"BrowserOpt3", "Browser", "BrowserOpt3", QStringLiteral("\"\"%1\"\"")},
        DefaultCase{"BrowserConv4_3", "Browser", "BrowserConv4-3", QStringLiteral("0")},
        DefaultCase{"ExtToolOpt1", "ExtTool", "ExtToolOpt1", QStringLiteral("\"\"%1\"\"")},
        DefaultCase{"DialogPreview", "Dialog", "OpenDlgPreview", QStringLiteral("0")}),
    CaseName());

TEST_F(OptionsTest, RefwebFolderFollowsTheProgramFolder)
{
    EXPECT_EQ(TLumoOption().RefwebFolder, programDir() + QStringLiteral("/www"));
}

TEST_F(OptionsTest, LoadingRecordsTheVersionAndMeaningfulValuesSurvive)
{
    // Values such as -1 are meaningful here and must not be replaced by defaults while loading.
    writeAll(iniPath(), "[General]\nBootAction=-1\nConvKindLoad=3\nConvKind=2\n");
    TLumoOption o;
    {
        auto ini = makeIni();
        LoadOptions(o, *ini);
        EXPECT_FALSE(ini->Saved());
    }
    EXPECT_EQ(o.BootAction, -1);
    EXPECT_EQ(o.ConvKindLoad, 3);
    EXPECT_EQ(o.ConvKind, 2);
    // Looked at after the scope above has destroyed the component. The file had no version before,
    // so the load is what added it.
    EXPECT_TRUE(readAll(iniPath()).contains("Version=\"Quorvane Creator V1.20β2\""));
}

TEST_F(OptionsTest, ExplorerFolderIsWrittenOnlyWhenThePageWasSetUp)
{
    writeAll(iniPath(), "[Explorer]\nFolder=\"/last/run\"\n");
    // The one-argument SaveOptions takes the ini file, the preview flag and the explorer state
    // from this form, so the form must exist before the call.
    TFakeMainForm form(profileDir());
    form.openDlgPreview = true;
    ASSERT_TRUE(SaveOptions(TLumoOption()));
    // With the explorer page not yet set up, the folder of the last run has to stay. Once
    // explorerReady is set, the current folder replaces it.
    EXPECT_EQ(form.Ini().ReadString(QStringLiteral("Explorer"), QStringLiteral("Folder"), QString()), QStringLiteral("/last/run"));
    EXPECT_TRUE(form.Ini().ReadBool(QStringLiteral("Dialog"), QStringLiteral("OpenDlgPreview"), false));
    form.explorerReady = true;
    form.explorerFolder = QStringLiteral("/now");
    ASSERT_TRUE(SaveOptions(TLumoOption()));
    EXPECT_EQ(TMemIniFile(iniPath()).ReadString(QStringLiteral("Explorer"), QStringLiteral("Folder"), QString()),
              QStringLiteral("\"/now\""));
    TLumoOption loaded;
    // The explorer folder and the preview flag are no part of the record, so after all these
    // changes it still equals the defaults.
    LoadOptions(loaded);
    EXPECT_EQ(loaded, TLumoOption());
}

} // namespace
