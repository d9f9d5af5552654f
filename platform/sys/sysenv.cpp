/*
 * Answers where the program, the user and the special folders are, looking at a replaceable
 * Environment before asking Qt or the system. The functions read the one shared object behind
 * current(), so installing a ScopedEnvironment changes their answers at once, with nothing cached
 * in between. A replaced home also moves the folders derived from it, while the temporary folder
 * and the root stay as they are.
 */
#include "platform/sys/sysenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace sys {
namespace {

Environment& current()
{
    static Environment env;
    return env;
}

// A lone "/" is kept, since removing it would leave an empty path, and an empty path stays empty.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString standardPath(QStandardPaths::StandardLocation location)
{
    return withoutTrailingSlash(QStandardPaths::writableLocation(location));
}

// An XDG folder under an overridden home: the variable is ignored so that a
// test's home is not mixed with the real user's folders.
QString underHome(const char* relative)
{
    return *current().homeFolder + QLatin1Char('/') + QLatin1String(relative);
}

} // namespace

QString ProgramFolder()
{
    if (current().programFolder)
        return withoutTrailingSlash(*current().programFolder);
    // applicationDirPath() needs the application object, so this is asked only once one exists.
    if (QCoreApplication::instance())
        return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    // Before the application object exists: the executable's real folder.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // The link names the executable itself, so absolutePath() takes its folder: "/usr/bin/app"
    // gives "/usr/bin". The working folder is the last resort if the link cannot be read.
    const QString target = exe.symLinkTarget();
    if (!target.isEmpty())
        return withoutTrailingSlash(QFileInfo(target).absolutePath());
    return withoutTrailingSlash(QDir::currentPath());
}

QString HomeFolder()
{
    if (current().homeFolder)
        return withoutTrailingSlash(*current().homeFolder);
    return withoutTrailingSlash(QDir::homePath());
}

QString LoginUserName()
{
    if (current().userName)
        return *current().userName;
    const uid_t uid = getuid();
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no limit to give; that and very small sizes are replaced by
    // 16384 bytes.
    if (size < 1024)
        size = 16384;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error for getpwuid_r: it returns 0 and leaves found null, so
    // both are tested.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QString();
    // pw_name points into buffer, so the text is converted to a QString before buffer goes away.
    return QString::fromLocal8Bit(found->pw_name);
}

QString AppDataFolder()
{
    if (current().homeFolder)
        return underHome(".config");
    return standardPath(QStandardPaths::GenericConfigLocation);
}

QString TempFolder()
{
    return withoutTrailingSlash(QDir::tempPath());
}

QString SpecialFolderPath(SpecialFolder kind)
{
    // Only a replaced home matters here; replacing just the user name or program folder leaves
    // these paths real.
    const bool fakeHome = current().homeFolder.has_value();
    switch (kind) {
    case SpecialFolder::Desktop:
        return fakeHome ? underHome("Desktop") : standardPath(QStandardPaths::DesktopLocation);
    case SpecialFolder::Documents:
        return fakeHome ? underHome("Documents") : standardPath(QStandardPaths::DocumentsLocation);
    case SpecialFolder::Pictures:
        return fakeHome ? underHome("Pictures") : standardPath(QStandardPaths::PicturesLocation);
    case SpecialFolder::Music:
        return fakeHome ? underHome("Music") : standardPath(QStandardPaths::MusicLocation);
    case SpecialFolder::Videos:
        return fakeHome ? underHome("Videos") : standardPath(QStandardPaths::MoviesLocation);
    case SpecialFolder::Templates:
        return fakeHome ? underHome("Templates") : withoutTrailingSlash(HomeFolder() + QStringLiteral("/Templates"));
    case SpecialFolder::Fonts:
        return fakeHome ? underHome(".local/share/fonts") : standardPath(QStandardPaths::FontsLocation);
    case SpecialFolder::AppData:
        // No fakeHome test is needed, as AppDataFolder() makes the same check itself.
        return AppDataFolder();
    case SpecialFolder::LocalAppData:
        return fakeHome ? underHome(".local/share") : standardPath(QStandardPaths::GenericDataLocation);
    case SpecialFolder::Cache:
        return fakeHome ? underHome(".cache") : standardPath(QStandardPaths::GenericCacheLocation);
    case SpecialFolder::Temp:
        return TempFolder();
    case SpecialFolder::Home:
        return HomeFolder();
    case SpecialFolder::Root:
        return QStringLiteral("/");
    }
    return QString();
}

// The initializer copies the old environment before the body overwrites it. Nested objects must
// end in reverse order, as scopes do, or an outer environment would be restored too early.
ScopedEnvironment::ScopedEnvironment(const Environment& env) : m_previous(current())
{
    current() = env;
}

ScopedEnvironment::~ScopedEnvironment()
{
    current() = m_previous;
}

} // namespace sys
