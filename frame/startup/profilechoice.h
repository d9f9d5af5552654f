#pragma once

#include "frame/startup/commandline.h"

#include <QString>

// Which profile (settings folder) the program runs with.
//
// The name starts as the login name ("Default" when there is none);
// Profile.ini beside the program may name another profile ([Profile]
// ProfileName) and move the profile folders into the per-user settings folder
// ([Profile] UseHomeFolder); then "/pdef", "/prof <name>" and "/phome" of the
// command line, in their order. A name that cannot be a folder name (empty,
// ".", "..", holding "/" or "\") gives "Default".
namespace startup {

// [Profile] of Profile.ini.
struct ProfileIni {
    bool useHomeFolder = false;
    QString profileName;

    bool operator==(const ProfileIni&) const = default;
};

// Profile.ini in the program folder; the defaults when it is missing or
// unreadable. The program never writes it.
ProfileIni ReadProfileIni(const QString& programFolder);

struct ProfileChoice {
    QString profileName;         // as a folder name
    bool useHomeFolder = false;
    // The profile named after the user (or "Default"), whose main ini in the
    // program folder decides about the splash window.
    QString userProfileName;

    bool operator==(const ProfileChoice&) const = default;
};

ProfileChoice ChooseProfile(const QString& loginName, const ProfileIni& ini,
                            const CommandLine& commandLine);

// The command line's profile switches, in order, over the choice so far.
void ApplyProfileSwitches(const CommandLine& commandLine, QString& profileName, bool& useHomeFolder);

// The main ini of the user-named profile, which decides about the splash:
// <program folder>/Profiles/<userProfileName>/Vandrel.ini, or, when the
// profiles lie in the per-user settings folder (useHomeFolder with a known
// appDataFolder), <appDataFolder>/Quorvane Creator/Profiles/<userProfileName>/Vandrel.ini.
QString SplashSettingsFile(const QString& programFolder, const QString& appDataFolder,
                           const QString& userProfileName, bool useHomeFolder);

// [Special] BootSprash (default on) of that file. Only reads.
bool SplashWanted(const QString& programFolder, const QString& userProfileName,
                  bool useHomeFolder = false, const QString& appDataFolder = QString());

// Makes the choice the program's: every settings file is looked up in its
// folder from now on.
void ApplyProfileChoice(const ProfileChoice& choice);

} // namespace startup
