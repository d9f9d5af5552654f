#pragma once

#include <QString>
#include <optional>

// The facts of the running system that the program's folders are built from:
// the folder of the executable, the user's home and login name, and the
// freedesktop special folders. Tests replace them with ScopedEnvironment.
namespace sys {

// The real folder of the executable (no trailing slash).
QString ProgramFolder();
// The user's home folder (no trailing slash).
QString HomeFolder();
// The login name of the current user (getpwuid), empty when it cannot be found.
QString LoginUserName();
// The per-user application-data folder: $XDG_CONFIG_HOME or ~/.config
// (no trailing slash); empty when unknown.
QString AppDataFolder();
// The folder for temporary files (no trailing slash).
QString TempFolder();

enum class SpecialFolder {
    Desktop,       // the user's desktop folder
    Documents,     // the user's documents folder
    Pictures,
    Music,
    Videos,
    Templates,
    Fonts,         // the user's font folder
    AppData,       // same as AppDataFolder()
    LocalAppData,  // $XDG_DATA_HOME or ~/.local/share
    Cache,         // $XDG_CACHE_HOME or ~/.cache
    Temp,
    Home,
    Root,          // "/"
};

// The path of a special folder (no trailing slash), empty when it has none.
QString SpecialFolderPath(SpecialFolder kind);

// Replacements for the facts above. A field left empty keeps the real value;
// userName may be set to an empty string to stand for an unknown user.
struct Environment {
    std::optional<QString> programFolder;
    std::optional<QString> homeFolder;   // also moves AppData, Desktop, ... below it
    std::optional<QString> userName;
};

// Installs an environment for the lifetime of the object and restores the one
// before it afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const Environment& env);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    Environment m_previous;
};

} // namespace sys
