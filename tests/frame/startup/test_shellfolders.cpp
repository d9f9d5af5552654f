/*
 * Checks the mapping from folder kind numbers to paths below the user's home, and the user name
 * lookup. Both read the environment that a ScopedEnvironment puts in place, so that object must
 * exist before the call and stay alive during it.
 */
#include "frame/startup/shellfolders.h"
#include "platform/sys/sysenv.h"
#include "tests/support/testenv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FolderCase {
    const char* name;
    int kind;
    const char* underHome;  // nullptr: empty path
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ShellFolderTest : public TempFoldersTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ShellFolderTest, KindGivesTheUsersFolderOrNothing)
{
    const FolderCase& c = GetParam();
    sys::ScopedEnvironment env(sys::Environment{programDir(), homeDir(), QStringLiteral("alice")});
    // A null underHome stands for an empty path; Qt compares null and empty strings as equal.
    const QString expected = c.underHome ? homeDir() + QLatin1Char('/') + QLatin1String(c.underHome) : QString();
    EXPECT_EQ(GetShellFolderPath(c.kind), expected);
}

// Kinds without a folder here (0, 3, 13) and numbers outside the range (99, -1) give the same
// empty path instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellFolderTest,
    ::testing::Values(FolderCase{"documents", 9, "Documents"}, FolderCase{"desktop", 4, "Desktop"},
                      FolderCase{"settings", 1, ".config"}, FolderCase{"templates", 15, "Templates"},
                      FolderCase{"system_folder_has_no_meaning", 0, nullptr},
                      FolderCase{"cookies_have_no_folder", 3, nullptr},
                      FolderCase{"start_menu_has_no_folder", 13, nullptr},
                      FolderCase{"unknown_kind", 99, nullptr}, FolderCase{"negative_kind", -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class ShellFolderEnvTest : public TempFoldersTest {};

TEST_F(ShellFolderEnvTest, TemporaryFolderAndUserName)
{
    sys::ScopedEnvironment env(sys::Environment{programDir(), homeDir(), QStringLiteral("alice")});
    // This folder comes from Qt and not from the home folder set above. Cleaning the path makes
    // the comparison independent of a trailing slash.
    EXPECT_EQ(GetShellFolderPath(16), QDir::cleanPath(QDir::tempPath()));
    EXPECT_EQ(GetWindowsUserName(), QStringLiteral("alice"));
    // Overrides the first environment until the end of the test; the two are undone in reverse
    // order.
    sys::ScopedEnvironment unknown(sys::Environment{{}, {}, QString()});
    EXPECT_EQ(GetWindowsUserName(), QString());
}

} // namespace
