/*
 * Checks how a start settles on a profile and whether it shows the splash. ChooseProfile is tested
 * as a plain function over a table of login names, Profile.ini contents and switches. The later
 * tests write real ini files and go through ReadProfileIni, SplashWanted or a StartupController.
 * Two names matter throughout: the chosen profile decides the settings folder, while the
 * user-named profile decides the splash. The splash window is the global FormSprash, which is null
 * when none is shown.
 */
#include "frame/startup/formsprash.h"
#include "frame/startup/profilechoice.h"
#include "frame/startup/startupcontroller.h"
#include "foundation/folders.h"
#include "platform/sys/sysenv.h"
#include "tests/frame/startup/startupfixture.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

using startup::ProfileChoice;
using startup::ProfileIni;

namespace {

struct ChoiceCase {
    const char* name;
    QString login;
    // Written in the table as the home folder flag followed by the profile name; empty braces mean
    // no Profile.ini.
    ProfileIni ini;
    QStringList args;
    ProfileChoice expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. A failure then prints the case name instead of raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ProfileChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ProfileChoiceTest, ChoosesNameAndFolderPlace)
{
    const ChoiceCase& c = GetParam();
    const ProfileChoice got =
        startup::ChooseProfile(c.login, c.ini, startup::ParseCommandLine(c.args, QStringLiteral("/w")));
    EXPECT_EQ(got.profileName, c.expected.profileName);
    EXPECT_EQ(got.useHomeFolder, c.expected.useHomeFolder);
    EXPECT_EQ(got.userProfileName, c.expected.userProfileName);
}

// The name starts as the login name, gives way to a name from Profile.ini, and that gives way to
// the switches, of which the later wins. A name unfit for a folder becomes "Default" instead of
// falling back to the previous choice: "alice" with "/prof .." gives "Default". The third expected
// value ignores ini and switches, so "Work" with /PDEF still leaves "alice" there. A /prof at the
// end has no name and changes nothing. The case names become test names, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileChoiceTest,
    ::testing::Values(
        ChoiceCase{"login_name", "alice", {}, {}, {"alice", false, "alice"}},
        ChoiceCase{"no_login_name_is_Default", "", {}, {}, {"Default", false, "Default"}},
        ChoiceCase{"profile_ini_names_and_moves_home", "alice", {true, "Work"}, {}, {"Work", true, "alice"}},
        ChoiceCase{"profile_ini_empty_name_keeps_the_user", "alice", {true, ""}, {}, {"alice", true, "alice"}},
        ChoiceCase{"pdef_overrides_profile_ini", "alice", {false, "Work"}, {"/PDEF"}, {"Default", false, "alice"}},
        ChoiceCase{"prof_name", "alice", {}, {"/prof", "Team", "a.html"}, {"Team", false, "alice"}},
        ChoiceCase{"later_switch_wins_pdef_last", "alice", {}, {"/prof", "Team", "/pdef"}, {"Default", false, "alice"}},
        ChoiceCase{"later_switch_wins_prof_last", "alice", {}, {"/pdef", "/prof", "Team"}, {"Team", false, "alice"}},
        ChoiceCase{"phome_moves_the_folder", "alice", {}, {"/PHome"}, {"alice", true, "alice"}},
        ChoiceCase{"bad_ini_name_dotdot", "alice", {false, ".."}, {}, {"Default", false, "alice"}},
        ChoiceCase{"bad_ini_name_dot", "alice", {false, "."}, {}, {"Default", false, "alice"}},
        ChoiceCase{"bad_ini_name_with_slash", "alice", {false, "../../etc"}, {}, {"Default", false, "alice"}},
        ChoiceCase{"bad_ini_name_with_backslash", "alice", {false, "a\\b"}, {}, {"Default", false, "alice"}},
        ChoiceCase{"bad_prof_name", "alice", {}, {"/prof", "..", "x.html"}, {"Default", false, "alice"}},
        ChoiceCase{"bad_login_name", "a/b", {}, {}, {"Default", false, "Default"}},
        ChoiceCase{"prof_without_name_keeps_the_choice", "alice", {false, "Work"}, {"/prof"}, {"Work", false, "alice"}},
        ChoiceCase{"japanese_name_is_fine", "alice", {}, {"/prof", "作業"}, {"作業", false, "alice"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ProfileFilesTest : public StartupFoldersTest {
protected:
    // The socket path is empty because the tests of this fixture never call RunGuard.
    startup::StartupInputs inputs(const QStringList& args) const { return startupInputs(args, QString()); }
};

// An absent file reads as the defaults. The last file has lower-case names, bare line feeds, a
// zero flag and no profile name, and must equal the defaults again, which also shows that the file
// is read anew at each call.
TEST_F(ProfileFilesTest, ProfileIniIsReadFromTheProgramFolder)
{
    EXPECT_EQ(startup::ReadProfileIni(programDir()), ProfileIni{});
    writeAll(programDir() + "/Profile.ini", "[Profile]\r\nUseHomeFolder=1\r\nProfileName=Work\r\n");
    EXPECT_EQ(startup::ReadProfileIni(programDir()), (ProfileIni{true, QStringLiteral("Work")}));
    writeAll(programDir() + "/Profile.ini", "[profile]\nusehomefolder=0\n");
    EXPECT_EQ(startup::ReadProfileIni(programDir()), ProfileIni{});
}

// The two sources mix: /prof replaces the name "Work" by "Team", but the home folder flag from
// Profile.ini stays in force. The folder path ends in a slash, which callers need when they append
// a file name.
TEST_F(ProfileFilesTest, ChosenProfileBecomesTheProgramsFolder)
{
    writeAll(programDir() + "/Profile.ini", "[Profile]\nUseHomeFolder=1\nProfileName=Work\n");
    startup::StartupController c(inputs({QStringLiteral("/prof"), QStringLiteral("Team")}));
    const ProfileChoice choice = c.ChooseProfileAndSplash(false);
    EXPECT_EQ(choice.profileName, QStringLiteral("Team"));
    EXPECT_TRUE(choice.useHomeFolder);
    EXPECT_EQ(GetProfileFolder(), homeDir() + QStringLiteral("/.config/Quorvane Creator/Profiles/Team/"));
}

// The splash follows the user-named profile under the program folder, even
// when Profile.ini moves the settings to another profile.
TEST_F(ProfileFilesTest, SplashFollowsTheUserNamedProfile)
{
    writeAll(programDir() + "/Profile.ini", "[Profile]\nProfileName=Other\n");
    // The two profiles hold opposite values, so the outcome tells which file was read. No splash
    // means alice's 0 counted, although the settings come from Other.
    writeAll(programDir() + "/Profiles/Other/Vandrel.ini", "[Special]\nBootSprash=1\n");
    writeAll(programDir() + "/Profiles/alice/Vandrel.ini", "[Special]\nBootSprash=0\n");
    {
        startup::StartupController c(inputs({}));
        c.ChooseProfileAndSplash();
        EXPECT_FALSE(c.SplashShown());
        EXPECT_EQ(FormSprash, nullptr);
        EXPECT_EQ(c.Profile().profileName, QStringLiteral("Other"));
    }
    // Only alice's file changes, so the splash that now appears is due to it alone. The first
    // controller has already gone with its block.
    writeAll(programDir() + "/Profiles/alice/Vandrel.ini", "[Special]\nBootSprash=1\n");
    startup::StartupController c(inputs({}));
    c.ChooseProfileAndSplash();
    EXPECT_TRUE(c.SplashShown());
    ASSERT_NE(FormSprash, nullptr);
    EXPECT_EQ(FormSprash->size(), QSize(330, 185));
    EXPECT_EQ(FormSprash->LabelMessage->text(), QStringLiteral("ウインドウを作成しています..."));
    ShowSplashMessage(QStringLiteral("起動しています..."));
    EXPECT_EQ(FormSprash->LabelMessage->text(), QStringLiteral("起動しています..."));
}

// An installed copy keeps its profiles in the per-user settings folder: the
// user-named profile there decides.
TEST_F(ProfileFilesTest, SplashFollowsTheUserNamedProfileInTheHomeFolder)
{
    // Of the three settings files below only alice's in the home folder says 0. The absence of a
    // splash therefore rules out both the folder beside the program and the chosen profile Other.
    writeAll(programDir() + "/Profile.ini", "[Profile]\nUseHomeFolder=1\nProfileName=Other\n");
    writeAll(programDir() + "/Profiles/alice/Vandrel.ini", "[Special]\nBootSprash=1\n");
    writeAll(homeDir() + "/.config/Quorvane Creator/Profiles/Other/Vandrel.ini", "[Special]\nBootSprash=1\n");
    writeAll(homeDir() + "/.config/Quorvane Creator/Profiles/alice/Vandrel.ini", "[Special]\nBootSprash=0\n");
    startup::StartupController c(inputs({}));
    c.ChooseProfileAndSplash();
    EXPECT_FALSE(c.SplashShown());
    EXPECT_EQ(FormSprash, nullptr);
    EXPECT_EQ(GetProfileFolder(), homeDir() + QStringLiteral("/.config/Quorvane Creator/Profiles/Other/"));
}

// The splash is on when the file is absent and when it lacks the key; only BootSprash=0 turns it
// off, whatever the case of the section and key names.
TEST_F(ProfileFilesTest, SplashIsOnWithoutSettingsAndOffOnlyByTheKey)
{
    EXPECT_TRUE(startup::SplashWanted(programDir(), QStringLiteral("alice")));
    writeAll(programDir() + "/Profiles/alice/Vandrel.ini", "[Special]\nOther=0\n");
    EXPECT_TRUE(startup::SplashWanted(programDir(), QStringLiteral("alice")));
    writeAll(programDir() + "/Profiles/alice/Vandrel.ini", "[special]\nbootsprash=0\n");
    EXPECT_FALSE(startup::SplashWanted(programDir(), QStringLiteral("alice")));
    // A name that is no folder name looks at "Default", never outside.
    writeAll(programDir() + "/Profiles/Default/Vandrel.ini", "[Special]\nBootSprash=0\n");
    // Taken literally, this name would lead to a folder the test never fills, and the answer would
    // be true.
    EXPECT_FALSE(startup::SplashWanted(programDir(), QStringLiteral("../alice")));
}

// Closing first gives a known state, since FormSprash is global and may outlive another test. Both
// calls must accept that there is no window, and a message must not create one.
TEST(SplashMessage, WithoutSplashWindowNothingHappens)
{
    CloseSplashWindow();
    ShowSplashMessage(QStringLiteral("基本設定をロード中です..."));
    EXPECT_EQ(FormSprash, nullptr);
}

} // namespace
