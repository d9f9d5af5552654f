/*
 * Exercises TMemIniFile, which holds an INI file in memory and puts changes on disk when
 * UpdateFile is called. Tests write exact bytes to a temporary folder, bind an object to the path,
 * and then compare lookups or the bytes left on disk. A load can succeed, keep the file as it is
 * (KeptReason) or fail (LoadError); the last two make UpdateFile return false. Such problems
 * collect in a list outside the objects, and taking the list empties it. Objects read ahead or
 * shared are also held outside, found by path.
 */
#include "foundation/inifile.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString S = QStringLiteral("S");

class MemIniFileTest : public TempFoldersTest {};

TEST_F(MemIniFileTest, SectionsAndKeysMatchWithoutCaseAndKeepTheirOrder)
{
    TMemIniFile ini;
    // "orphan=1" stands before the first section and so belongs to none. "a=1" and "A=dup" are the
    // same key, given twice.
    ini.SetStrings({QStringLiteral("; comment"), QStringLiteral("orphan=1"), QStringLiteral("[Alpha]"),
                    QStringLiteral("  b = x y "), QStringLiteral("a=1"), QStringLiteral("A=dup"),
                    QStringLiteral("[beta]"), QStringLiteral("k=v")});
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    // The repeated key is listed once, under its first spelling, and the blanks around the name
    // "b" are gone.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("ALPHA")), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    // Of two equal keys the first one wins: "1", not "dup".
    EXPECT_EQ(ini.ReadString(QStringLiteral("alpha"), QStringLiteral("A"), QString()), QStringLiteral("1"));
    // Everything after the first "=" is the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Alpha"), QStringLiteral("b"), QString()), QStringLiteral(" x y "));
    ini.WriteString(QStringLiteral("BETA"), QStringLiteral("K"), QStringLiteral("w"));
    // Writing "K" changes the value of the existing "k" and leaves its spelling alone.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("beta")), QStringList{QStringLiteral("k=w")});
}

TEST_F(MemIniFileTest, EraseAndDeleteTouchOnlyTheirTarget)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("z"), QStringLiteral("4"));
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("Y"), QString()), QStringLiteral("2"));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("A")));
    // What stood behind the removed key and section is still found, in order.
    EXPECT_EQ(ini.ReadString(QStringLiteral("c"), QStringLiteral("Z"), QString()), QStringLiteral("4"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("5"));
    // A key written again after deletion goes to the end of its section, so x now follows y.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("A")), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

// The problems noted for one path since the last look.
std::vector<TSettingsFileProblem> problemsOf(const QString& path)
{
    std::vector<TSettingsFileProblem> mine;
    // Taking the list empties it for all paths, and entries for other paths are dropped here.
    // Asking about one path therefore loses what was noted for another.
    for (TSettingsFileProblem& p : TakeSettingsFileProblems())
        if (p.path == path)
            mine.push_back(std::move(p));
    return mine;
}

// Builds the bytes by hand, so the result does not depend on the byte order of the machine. "S"
// (U+0053) becomes 00 53 in big endian and 53 00 in little endian, after the matching mark.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

TEST_F(MemIniFileTest, Utf16WithAByteOrderMarkIsRead)
{
    const QString text = QStringLiteral("[General]\r\nDlgFolder=\"C:\\表示\"\r\nHistoryNum=12\r\n");
    for (const bool big : {false, true}) {
        const QString path = tempPath(big ? QStringLiteral("be.ini") : QStringLiteral("le.ini"));
        writeAll(path, utf16(text, big));
        TMemIniFile ini(path);
        EXPECT_TRUE(ini.KeptReason().isEmpty()) << ini.KeptReason().toStdString();
        // The quotes are part of the value at this level; taking them off is not the job of
        // TMemIniFile.
        EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("DlgFolder"), QString()),
                  QStringLiteral("\"C:\\表示\""));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("HistoryNum"), 0), 12);
        EXPECT_TRUE(problemsOf(path).empty());
    }
}

struct KeptCase {
    const char* name;
    QByteArray bytes;
};

// Files the reader cannot take as they stand: the object starts empty, never
// writes over the file, and the file is noted once.
TEST_F(MemIniFileTest, AFileNotReadCleanlyIsKeptAsItIs)
{
    // sliced(2) cuts off the byte order mark. The bytes 00 D8 are the little-endian unit D800, a
    // high surrogate with no partner. Lengths are given where the data holds zero bytes, since a
    // plain literal would end at the first one.
    const KeptCase cases[] = {
        {"utf16_without_mark", utf16(QStringLiteral("[S]\nK=v\n"), false).sliced(2)},
        {"utf16_lone_surrogate", utf16(QStringLiteral("[S]\nK=v"), false) + QByteArray("\x00\xD8", 2)},
        {"utf16_odd_length", utf16(QStringLiteral("[S]\nK=v"), false) + QByteArray("x")},
        {"binary", QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\rIHDR[S]\nK=v\n", 24)},
        {"text_without_section", QByteArray("K=v\nother line\n")},
        {"lossy_cp932", QByteArray("[S]\nK=\x85\x40\xA0\xFD\n")},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        const QByteArray& bytes = c.bytes;
        writeAll(path, bytes);
        TMemIniFile ini(path);
        // KeptReason is set and LoadError is not: the bytes could be fetched, but their content
        // was not accepted.
        EXPECT_FALSE(ini.KeptReason().isEmpty());
        EXPECT_TRUE(ini.LoadError().isEmpty());
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        ini.WriteString(S, QStringLiteral("K"), QStringLiteral("new"));
        // The write above changed the object in memory; the refusal comes here, and the next check
        // shows that no byte on disk moved.
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_EQ(readAll(path), bytes);
        const auto problems = problemsOf(path);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_FALSE(problems[0].unreadable);
        // problemsOf has already emptied the list, so a second note for this path would show up
        // here.
        TMemIniFile again(path);
        EXPECT_TRUE(problemsOf(path).empty()) << "each file is told once";
    }
}

TEST_F(MemIniFileTest, EmptyAndBlankFilesAreReadAsEmpty)
{
    // No bytes at all, nothing but blanks and line breaks, and a lone UTF-8 mark. None of them
    // holds anything that could be lost, so writing has to stay possible.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\r\n  \n"), QByteArray("\xEF\xBB\xBF")}) {
        const QString path = tempPath(QStringLiteral("blank.ini"));
        writeAll(path, bytes);
        TMemIniFile ini(path);
        EXPECT_TRUE(ini.KeptReason().isEmpty());
        ini.WriteString(S, QStringLiteral("K"), QStringLiteral("v"));
        EXPECT_TRUE(ini.UpdateFile());
    }
}

TEST_F(MemIniFileTest, AFolderInThePlaceOfTheFileIsUnreadableAndNoted)
{
    const QString path = tempPath(QStringLiteral("Vandrel.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    TMemIniFile ini(path);
    EXPECT_FALSE(ini.LoadError().isEmpty());
    ini.WriteString(S, QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(QFileInfo(path).isDir());
    const auto problems = problemsOf(path);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].unreadable);
}

TEST_F(MemIniFileTest, AFileWithoutReadPermissionIsUnreadable)
{
    // The permission bits do not stop root from reading, so the load would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "a privileged user reads every file";
    const QString path = tempPath(QStringLiteral("locked.ini"));
    writeAll(path, "[S]\nK=v\n");
    // Mode 0200 takes away reading but leaves writing, so a refused update stems from the failed
    // load and not from a file that cannot be written.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    TMemIniFile ini(path);
    EXPECT_FALSE(ini.LoadError().isEmpty());
    // False even though nothing was changed in memory.
    EXPECT_FALSE(ini.UpdateFile());
    ::chmod(QFile::encodeName(path).constData(), 0600);
    // The mode had to be restored first, or this read would fail as well.
    EXPECT_EQ(readAll(path), QByteArray("[S]\nK=v\n"));
    EXPECT_EQ(problemsOf(path).size(), 1u);
}

// A file read ahead is handed to the next object bound to it, unless the file
// changed in between.
TEST_F(MemIniFileTest, AFileReadAheadIsTakenOnceWhileUnchanged)
{
    const QString path = tempPath(QStringLiteral("Vandrel.ini"));
    writeAll(path, "[Special]\nBootSprash=0\n");
    // The default is true, so false can only come from the stored 0.
    EXPECT_FALSE(TMemIniFile::ReadAhead(path)->ReadBool(QStringLiteral("Special"), QStringLiteral("BootSprash"), true));
    // The "./" spelling names the same file, yet FileName still returns the path as it was given.
    TMemIniFile taken(tempPath(QStringLiteral("./Vandrel.ini")));
    EXPECT_EQ(taken.FileName(), tempPath(QStringLiteral("./Vandrel.ini")));
    EXPECT_FALSE(taken.ReadBool(QStringLiteral("Special"), QStringLiteral("BootSprash"), true));

    TMemIniFile::ReadAhead(path);
    // The new text also differs in length, 32 bytes against 23, so the change can be seen even
    // when both writes fall within the same clock tick.
    writeAll(path, "[Special]\nBootSprash=1\nTabPos=2\n");
    TMemIniFile reread(path);
    EXPECT_EQ(reread.ReadInteger(QStringLiteral("Special"), QStringLiteral("TabPos"), 0), 2);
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
    // Had the update put a new file in its place, this would be a regular file.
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
    // Replacing the path itself would have left a regular file here and the old text in the
    // target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("[S]\nK=new\n"));
}

TEST_F(MemIniFileTest, MissingFoldersAreCreatedOnWrite)
{
    const QString path = tempPath(QStringLiteral("Editor/Color.ini"));
    TMemIniFile ini(path);
    ini.WriteInteger(S, QStringLiteral("N"), 5);
    ASSERT_TRUE(ini.UpdateFile());
    // Read through a new object, so the value must come from disk and not from the memory of the
    // first one.
    EXPECT_EQ(TMemIniFile(path).ReadInteger(S, QStringLiteral("N"), 0), 5);
}

TEST_F(MemIniFileTest, SharedObjectsAreOnePerPath)
{
    const QString path = tempPath(QStringLiteral("Misc.ini"));
    auto a = TMemIniFile::Shared(path);
    auto b = TMemIniFile::Shared(tempPath(QStringLiteral("./Misc.ini")));
    // The same object is returned although the two paths are spelled differently.
    EXPECT_EQ(a.get(), b.get());
    a->WriteString(QStringLiteral("SearchHist"), QStringLiteral("His0"), QStringLiteral("x"));
    b->WriteString(QStringLiteral("History"), QStringLiteral("MRU1"), QStringLiteral("/a.html"));
    // One update stores both writes. With two separate objects, the later update would write its
    // own copy of the file and lose the section added by the other.
    ASSERT_TRUE(b->UpdateFile());
    TMemIniFile reread(path);
    EXPECT_TRUE(reread.ValueExists(QStringLiteral("SearchHist"), QStringLiteral("His0")));
    EXPECT_TRUE(reread.ValueExists(QStringLiteral("History"), QStringLiteral("MRU1")));
    // Drops the shared objects, so that later tests do not meet this one.
    TMemIniFile::ForgetShared();
}

} // namespace
