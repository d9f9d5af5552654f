/*
 * Checks how the profile, program, data and special folders are resolved, and how file sizes and
 * links are looked up. The fixture supplies temporary program and home folders. Tests steer the
 * lookup through ProfileName and UseHomeFolder, which must be set before GetProfileFolder is
 * called, then compare paths or the content of small files they have written. The last two tests
 * run without the fixture.
 */
#include "foundation/folders.h"
#include "platform/sys/sysenv.h"
#include "tests/foundation/core/casename.h"
#include "tests/support/profileenv.h"

#include <QDir>
#include <QFileInfo>
#include <ostream>

namespace {

using FoldersTest = ProfileFoldersTest;

struct ProfileCase {
    const char* name;
    QString profileName;
    bool useHome;
    const char* expectedBelowRoot;  // "program/..." or "home/..."
};

// GoogleTest finds this by argument type and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ProfileFolder : public FoldersTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileFolder, ResolvesAndCreatesTheFolder)
{
    const ProfileCase& c = GetParam();
    ProfileName = c.profileName;
    UseHomeFolder = c.useHome;
    const QString expected = tempPath(QString::fromUtf8(c.expectedBelowRoot));
    EXPECT_EQ(GetProfileFolder(), expected);
    // Nothing in this test makes the folder, so it must have come from GetProfileFolder.
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

// A name that could lead out of Profiles is replaced as a whole by Default, not trimmed:
// "../../etc" does not become "etc". "a..b" stays, because its dots do not form a path part.
INSTANTIATE_TEST_SUITE_P(
    Names, ProfileFolder,
    ::testing::Values(
        ProfileCase{"Default", QStringLiteral("Default"), false, "program/Profiles/Default/"},
        ProfileCase{"Named", QStringLiteral("Work"), false, "program/Profiles/Work/"},
        ProfileCase{"Japanese", QStringLiteral("仕事"), false, "program/Profiles/仕事/"},
        ProfileCase{"Empty", QString(), false, "program/Profiles/Default/"},
        ProfileCase{"Dot", QStringLiteral("."), false, "program/Profiles/Default/"},
        ProfileCase{"DotDot", QStringLiteral(".."), false, "program/Profiles/Default/"},
        ProfileCase{"Slash", QStringLiteral("../../etc"), false, "program/Profiles/Default/"},
        ProfileCase{"Backslash", QStringLiteral("a\\b"), false, "program/Profiles/Default/"},
        ProfileCase{"DotsInside", QStringLiteral("a..b"), false, "program/Profiles/a..b/"},
        ProfileCase{"HomeFolder", QStringLiteral("Work"), true, "home/.config/Quorvane Creator/Profiles/Work/"},
        ProfileCase{"HomeFolderBadName", QStringLiteral(".."), true, "home/.config/Quorvane Creator/Profiles/Default/"}),
    CaseName());

TEST_F(FoldersTest, ProgramFolderEndsWithASlash)
{
    EXPECT_EQ(GetExeFolder(), programDir() + QLatin1Char('/'));
}

TEST_F(FoldersTest, DataFilesComeFromTheProfileFolderFirst)
{
    ProfileName = QStringLiteral("P");
    UseHomeFolder = false;
    const QString profile = GetProfileFolder();
    // programDir() has no slash at its end while the profile folder has one, hence the different
    // joins.
    writeAll(programDir() + QStringLiteral("/Datas/Doctype.dic"), "program\r\n");
    writeAll(profile + QStringLiteral("Datas/Doctype.dic"), "profile\r\n");
    // Not valid UTF-8: the two bytes must come back unchanged, with no decoding on the way.
    writeAll(programDir() + QStringLiteral("/Datas/Only.dic"), "\x95\x5C");
    writeAll(programDir() + QStringLiteral("/Datas/Dictionaries/HTML.dic"), "dict");
    EXPECT_EQ(ReadDataText(QStringLiteral("Doctype.dic")), SjisString("profile\r\n"));
    EXPECT_EQ(ReadDataText(QStringLiteral("Only.dic")), SjisString("\x95\x5C"));
    EXPECT_EQ(ReadDataText(QStringLiteral("Missing.dic")), SjisString());
    EXPECT_EQ(ReadDictionaryText(QStringLiteral("HTML.dic")), SjisString("dict"));
    // Doctype.dic exists in Datas but not in Datas/Dictionaries, and the dictionary lookup does
    // not fall back to the folder above.
    EXPECT_EQ(ReadDictionaryText(QStringLiteral("Doctype.dic")), SjisString());
    // A folder of the same name is no data file.
    QDir().mkpath(profile + QStringLiteral("Datas/Folder.dic"));
    EXPECT_EQ(FindDataFile(QStringLiteral("Folder.dic")), QString());
}

TEST_F(FoldersTest, FileSizeAndLinks)
{
    const QString file = tempPath(QStringLiteral("f.txt"));
    writeAll(file, "12345");
    EXPECT_EQ(FileSizeOf(file), 5);
    EXPECT_EQ(FileSizeOf(tempPath(QStringLiteral("none"))), 0);
    const QString link = tempPath(QStringLiteral("l.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    // The canonical path is compared because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(ResolveShellLink(link), QFileInfo(file).canonicalFilePath());
    EXPECT_EQ(ResolveShellLink(file), file);
    const QString dangling = tempPath(QStringLiteral("d.txt"));
    ASSERT_TRUE(QFile::link(tempPath(QStringLiteral("gone")), dangling));
    // A link with no target gives back its own path, just as an ordinary file does.
    EXPECT_EQ(ResolveShellLink(dangling), dangling);
}

TEST_F(FoldersTest, SpecialFoldersUnderTheHome)
{
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), homeDir() + QStringLiteral("/Documents"));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP), homeDir() + QStringLiteral("/Desktop"));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA), homeDir() + QStringLiteral("/.config"));
    EXPECT_EQ(GetSpecialFolderPath(0x0036 /* no meaning here */), QString());
    EXPECT_EQ(sys::LoginUserName(), QStringLiteral("tester"));
}

TEST(SanitizeProfileName, KeepsOrdinaryNames)
{
    EXPECT_EQ(SanitizeProfileName(QStringLiteral("Work")), QStringLiteral("Work"));
    EXPECT_EQ(SanitizeProfileName(QStringLiteral("/")), QStringLiteral("Default"));
}

TEST(SystemEnvironment, RealValuesAreThere)
{
    // These values depend on the machine, so the test asks no more than that they are not empty.
    EXPECT_FALSE(sys::ProgramFolder().isEmpty());
    EXPECT_FALSE(sys::HomeFolder().isEmpty());
    EXPECT_FALSE(sys::TempFolder().isEmpty());
}

} // namespace
