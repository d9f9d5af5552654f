#include "foundation/inifile.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

const QString S = QStringLiteral("S");

class MemIniFileTest : public TempFoldersTest {};

TEST_F(MemIniFileTest, SectionsAndKeysMatchWithoutCaseAndKeepTheirOrder)
{
    TMemIniFile ini;
    ini.SetStrings({QStringLiteral("; comment"), QStringLiteral("orphan=1"), QStringLiteral("[Alpha]"),
                    QStringLiteral("  b = x y "), QStringLiteral("a=1"), QStringLiteral("A=dup"),
                    QStringLiteral("[beta]"), QStringLiteral("k=v")});
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("ALPHA")), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("alpha"), QStringLiteral("A"), QString()), QStringLiteral("1"));
    // Everything after the first "=" is the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Alpha"), QStringLiteral("b"), QString()), QStringLiteral(" x y "));
    ini.WriteString(QStringLiteral("BETA"), QStringLiteral("K"), QStringLiteral("w"));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("beta")), QStringList{QStringLiteral("k=w")});
}

TEST_F(MemIniFileTest, EraseAndDeleteTouchOnlyTheirTarget)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("3"));
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("y")));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("A")));
}

TEST_F(MemIniFileTest, AnUnreadableFileIsNotOverwritten)
{
    // A FIFO is not read (nothing blocks on it) and never replaced.
    const QString path = tempPath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    TMemIniFile ini(path);
    EXPECT_FALSE(ini.LoadError().isEmpty());
    ini.WriteString(S, QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(QFileInfo(path).isFile());
}

TEST_F(MemIniFileTest, WritingThroughALinkKeepsTheLink)
{
    const QString target = tempPath(QStringLiteral("real.ini"));
    const QString link = tempPath(QStringLiteral("link.ini"));
    writeAll(target, "[S]\nK=old\n");
    ASSERT_TRUE(QFile::link(target, link));
    TMemIniFile ini(link);
    ini.WriteString(S, QStringLiteral("K"), QStringLiteral("new"));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("[S]\nK=new\n"));
}

TEST_F(MemIniFileTest, MissingFoldersAreCreatedOnWrite)
{
    const QString path = tempPath(QStringLiteral("Editor/Color.ini"));
    TMemIniFile ini(path);
    ini.WriteInteger(S, QStringLiteral("N"), 5);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TMemIniFile(path).ReadInteger(S, QStringLiteral("N"), 0), 5);
}

TEST_F(MemIniFileTest, SharedObjectsAreOnePerPath)
{
    const QString path = tempPath(QStringLiteral("Misc.ini"));
    auto a = TMemIniFile::Shared(path);
    auto b = TMemIniFile::Shared(tempPath(QStringLiteral("./Misc.ini")));
    EXPECT_EQ(a.get(), b.get());
    a->WriteString(QStringLiteral("SearchHist"), QStringLiteral("His0"), QStringLiteral("x"));
    b->WriteString(QStringLiteral("History"), QStringLiteral("MRU1"), QStringLiteral("/a.html"));
    ASSERT_TRUE(b->UpdateFile());
    TMemIniFile reread(path);
    EXPECT_TRUE(reread.ValueExists(QStringLiteral("SearchHist"), QStringLiteral("His0")));
    EXPECT_TRUE(reread.ValueExists(QStringLiteral("History"), QStringLiteral("MRU1")));
    TMemIniFile::ForgetShared();
}

} // namespace
