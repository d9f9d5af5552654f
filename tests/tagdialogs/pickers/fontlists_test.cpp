/*
 * Checks how the font lists are read from FontList.ini in the profile folder and written back to
 * it. Loading and saving both work on the shared list FontLists, one entry per line of the file. A
 * missing or unreadable file gives the built-in lists, while an empty file gives none, so the two
 * cases must stay apart. A save that fails has to raise an error and leave what was there before.
 */
#include "tagdialogs/pickers/fontlists.h"

#include "foundation/folders.h"
#include "platform/text/cp932codec.h"
#include "tests/support/profileenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Puts FontLists aside for the length of a test, since it outlives the fixture.
class FontListFile : public ProfileFoldersTest {
protected:
    void SetUp() override
    {
        ProfileFoldersTest::SetUp();
        m_saved = FontLists;
        // With this entry in place, a load that changed nothing would be noticed.
        FontLists = { QStringLiteral("stale") };
    }
    void TearDown() override
    {
        FontLists = m_saved;
        ProfileFoldersTest::TearDown();
    }
    QString file() const { return FontListFileName(); }

    QStringList m_saved;
};

TEST_F(FontListFile, LivesInTheProfileFolder)
{
    EXPECT_EQ(file(), GetProfileFolder() + QStringLiteral("FontList.ini"));
    EXPECT_TRUE(file().startsWith(programDir()));
}

TEST_F(FontListFile, MissingFileGivesTheEightListsAndWritesNothing)
{
    LoadFontLists();
    ASSERT_EQ(FontLists.size(), 8);
    EXPECT_EQ(FontLists, DefaultFontLists());
    // Comparing with DefaultFontLists alone would accept a change in that function, so some
    // entries are spelled out.
    EXPECT_EQ(FontLists.first(), QStringLiteral("ＭＳ Ｐゴシック, Osaka"));
    EXPECT_EQ(FontLists.at(2), QStringLiteral("ＭＳ ゴシック, Osaka－等幅"));
    EXPECT_EQ(FontLists.last(), QStringLiteral("Verdana, Arial, Helvetica, sans-serif"));
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(FontListFile, AFolderInPlaceOfTheFileCountsAsUnreadable)
{
    // This creates a folder under the file's own name, so the path exists but cannot be read as a
    // file.
    ASSERT_TRUE(QDir().mkpath(file()));
    LoadFontLists();
    EXPECT_EQ(FontLists, DefaultFontLists());
}

TEST_F(FontListFile, EmptyFileGivesNoLists)
{
    writeAll(file(), QByteArray());
    LoadFontLists();
    EXPECT_TRUE(FontLists.isEmpty());
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

// GoogleTest finds this by the type of the argument and prints the row's name instead of its
// contents.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FontListRead : public FontListFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FontListRead, LinesAsTheyStand)
{
    const ReadCase& c = GetParam();
    writeAll(file(), c.bytes);
    LoadFontLists();
    EXPECT_EQ(FontLists, c.lines);
}

// A line break ends a line and does not start another: "a\r\nb" and "a\r\nb\r\n" would both give
// two entries. A lone break gives one empty entry. Apart from the row with a byte order mark,
// nothing in the file tells UTF-8 from code page 932, so the bytes themselves must decide.
INSTANTIATE_TEST_SUITE_P(Table, FontListRead,
    ::testing::Values(
        ReadCase { "crlf_with_final_break", QByteArray("Arial, sans-serif\r\nTimes, serif\r\n"),
            { QStringLiteral("Arial, sans-serif"), QStringLiteral("Times, serif") } },
        ReadCase { "no_final_break", QByteArray("a\r\nb"), { QStringLiteral("a"), QStringLiteral("b") } },
        ReadCase { "empty_lines_kept", QByteArray("a\r\n\r\n\r\nb\r\n\r\n"),
            { QStringLiteral("a"), QString(), QString(), QStringLiteral("b"), QString() } },
        ReadCase { "blanks_kept", QByteArray("  a ,b  \r\n"), { QStringLiteral("  a ,b  ") } },
        ReadCase { "lf_and_cr_breaks", QByteArray("a\nb\rc"), { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") } },
        ReadCase { "utf8", QByteArray("ＭＳ Ｐ明朝, 細明朝体\r\n"), { QStringLiteral("ＭＳ Ｐ明朝, 細明朝体") } },
        ReadCase { "utf8_bom_skipped", QByteArray("\xEF\xBB\xBFx\r\n"), { QStringLiteral("x") } },
        // A profile written by the Windows program holds code page 932.
        ReadCase { "cp932", QByteArray("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\r\n"),
            { QStringLiteral("ＭＳ ゴシック") } },
        ReadCase { "only_a_break", QByteArray("\r\n"), { QString() } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontListFile, WrittenByteExactWithCrlfAfterEveryLine)
{
    FontLists = { QStringLiteral("ＭＳ Ｐゴシック, Osaka"), QString(), QStringLiteral("Arial") };
    SaveFontLists();
    // The file is UTF-8 without a byte order mark, and the empty entry becomes an empty line.
    EXPECT_EQ(readAll(file()), QByteArray("ＭＳ Ｐゴシック, Osaka\r\n\r\nArial\r\n"));

    // Read back unchanged, the empty line included.
    FontLists.clear();
    LoadFontLists();
    EXPECT_EQ(FontLists, (QStringList { QStringLiteral("ＭＳ Ｐゴシック, Osaka"), QString(), QStringLiteral("Arial") }));

    FontLists.clear();
    // Saving an empty list must leave an empty file and not remove it, because a missing file
    // would bring back the eight built-in lists.
    SaveFontLists();
    EXPECT_EQ(readAll(file()), QByteArray());
    EXPECT_TRUE(QFileInfo(file()).isFile());
}

TEST_F(FontListFile, AFailedSaveRaises)
{
    // A folder where the file should be cannot be replaced by it.
    ASSERT_TRUE(QDir().mkpath(file()));
    FontLists = { QStringLiteral("new") };
    try {
        SaveFontLists();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("FontList.ini")), -1) << e.what();
    }
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

TEST_F(FontListFile, AFailedSaveKeepsTheOldFile)
{
    writeAll(file(), QByteArray("old\r\n"));
    const QString folder = GetProfileFolder();
    // The write permission is taken from the folder and not from the file. A save that wrote
    // straight into the old file would still succeed here and fail the test.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(folder).isWritable()) { // running as root
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "the folder stays writable";
    }
    FontLists = { QStringLiteral("new") };
    // EXPECT_THROW lets the test go on after a failure, so the permissions are restored in either
    // case.
    EXPECT_THROW(SaveFontLists(), std::runtime_error);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(file()), QByteArray("old\r\n"));
}

} // namespace
