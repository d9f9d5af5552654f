/*
 * Settles which profile the program uses and whether the splash window appears. ReadProfileIni and
 * the parsed command line feed ChooseProfile, whose result ApplyProfileChoice stores in the global
 * ProfileName and UseHomeFolder. SplashWanted works from paths passed to it, not from those
 * globals, so it can be asked before the choice is applied.
 */
#include "frame/startup/profilechoice.h"

#include "foundation/folders.h"
#include "foundation/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

namespace {

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

ProfileIni ReadProfileIni(const QString& programFolder)
{
    ProfileIni result;
    const QString path = WithSlash(programFolder) + QStringLiteral("Profile.ini");
    // A missing file, or a folder of that name, leaves the defaults: no home folder and an empty
    // name, which ChooseProfile takes as no name given.
    if (!QFileInfo(path).isFile())
        return result;
    const TMemIniFile ini(path);
    result.useHomeFolder = ini.ReadBool(QStringLiteral("Profile"), QStringLiteral("UseHomeFolder"), false);
    result.profileName = ini.ReadString(QStringLiteral("Profile"), QStringLiteral("ProfileName"), QString());
    return result;
}

// A later switch replaces an earlier name: "/prof work /pdef" ends with "Default", the reverse
// order with "work". No switch turns useHomeFolder off, so a true value from Profile.ini stays.
void ApplyProfileSwitches(const CommandLine& commandLine, QString& profileName, bool& useHomeFolder)
{
    for (const CommandArg& a : commandLine.args) {
        switch (a.kind) {
        case ArgKind::ProfileDefault:
            profileName = QStringLiteral("Default");
            break;
        case ArgKind::ProfileHome:
            useHomeFolder = true;
            break;
        case ArgKind::ProfileName:
            profileName = a.text;
            break;
        default:
            break;
        }
    }
}

// Each source overrides the one before: login name, Profile.ini, command line. With login "ann",
// ProfileName "work" and "/phome", the program runs with "work" in the home folder, while
// userProfileName stays "ann" for the splash.
ProfileChoice ChooseProfile(const QString& loginName, const ProfileIni& ini,
                            const CommandLine& commandLine)
{
    ProfileChoice choice;
    const QString user = loginName.isEmpty() ? QStringLiteral("Default") : loginName;
    choice.userProfileName = SanitizeProfileName(user);
    QString name = user;
    bool useHome = false;
    if (ini.useHomeFolder)
        useHome = true;
    if (!ini.profileName.isEmpty())
        name = ini.profileName;
    ApplyProfileSwitches(commandLine, name, useHome);
    // Sanitized last, so that a name from any of the three sources passes through the same check
    // before it becomes a folder name.
    choice.profileName = SanitizeProfileName(name);
    choice.useHomeFolder = useHome;
    return choice;
}

QString SplashSettingsFile(const QString& programFolder, const QString& appDataFolder,
                           const QString& userProfileName, bool useHomeFolder)
{
    // Without a known appDataFolder the home setting has no effect here and the path falls back to
    // the program folder.
    const QString base = useHomeFolder && !appDataFolder.isEmpty()
                             ? WithSlash(appDataFolder) + QStringLiteral("Quorvane Creator/")
                             : WithSlash(programFolder);
    return base + QStringLiteral("Profiles/") + SanitizeProfileName(userProfileName)
           + QStringLiteral("/Vandrel.ini");
}

bool SplashWanted(const QString& programFolder, const QString& userProfileName, bool useHomeFolder,
                  const QString& appDataFolder)
{
    const QString path = SplashSettingsFile(programFolder, appDataFolder, userProfileName, useHomeFolder);
    // With no settings file yet, as for a new user, the splash is shown, matching the default of
    // true used below.
    if (!QFileInfo(path).isFile())
        return true;
    // Read ahead: when the program then runs with this profile, the main
    // window takes what was read here instead of reading the file again.
    return TMemIniFile::ReadAhead(path)->ReadBool(QStringLiteral("Special"), QStringLiteral("BootSprash"), true);
}

void ApplyProfileChoice(const ProfileChoice& choice)
{
    ProfileName = choice.profileName;
    UseHomeFolder = choice.useHomeFolder;
}

} // namespace startup
