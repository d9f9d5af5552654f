/*
 * Builds the paths of the program's folders and reads the data files kept under them. ProfileName
 * and UseHomeFolder choose the profile folder at each lookup, so they must be set before the first
 * one. A data lookup tries the profile folder, then the program folder, and the path found goes on
 * to readRegularFile, whose bytes DictionaryLines can split into Unicode lines.
 */
#include "foundation/folders.h"

#include "platform/sys/sysenv.h"
#include "platform/text/cp932codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ProfileName = QStringLiteral("Default");
bool UseHomeFolder = false;

namespace {

// An empty path stays empty: with a slash added, "no folder" would turn into the root "/".
QString withSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString findIn(const QString& relative)
{
    // Both paths are built before either is tested, and GetProfileFolder calls mkpath, so even a
    // lookup that finds nothing may create the profile folder.
    const QString candidates[] = {GetProfileFolder() + relative, GetExeFolder() + relative};
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.exists() && info.isFile())
            return path;
    }
    return QString();
}

// A missing, an unreadable and an empty file all give the same empty text.
SjisString readRegularFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return SjisString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return SjisString();
    const QByteArray bytes = f.readAll();
    return SjisString::fromBytes(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

QString SanitizeProfileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QStringLiteral("Default");
    return name;
}

QString GetExeFolder()
{
    return withSlash(sys::ProgramFolder());
}

QString GetProfileFolderFor(const QString& profileName, bool useHomeFolder)
{
    const QString name = SanitizeProfileName(profileName);
    QString folder;
    // An unknown application-data folder leaves appData empty, which falls back to the program
    // folder even when the home folder was asked for.
    const QString appData = useHomeFolder ? sys::AppDataFolder() : QString();
    if (!appData.isEmpty())
        folder = withSlash(appData) + QStringLiteral("Quorvane Creator/Profiles/") + name + QLatin1Char('/');
    else
        folder = GetExeFolder() + QStringLiteral("Profiles/") + name + QLatin1Char('/');
    // The result of mkpath is not looked at: the path is answered even if the folder could not be
    // made.
    QDir().mkpath(folder);
    return folder;
}

QString GetProfileFolder()
{
    return GetProfileFolderFor(ProfileName, UseHomeFolder);
}

QString GetSpecialFolderPath(int csidl)
{
    using sys::SpecialFolder;
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return sys::SpecialFolderPath(SpecialFolder::Desktop);
    case CSIDL_PERSONAL:
        return sys::SpecialFolderPath(SpecialFolder::Documents);
    case CSIDL_MYMUSIC:
        return sys::SpecialFolderPath(SpecialFolder::Music);
    case CSIDL_MYVIDEO:
        return sys::SpecialFolderPath(SpecialFolder::Videos);
    case CSIDL_MYPICTURES:
        return sys::SpecialFolderPath(SpecialFolder::Pictures);
    case CSIDL_FONTS:
        return sys::SpecialFolderPath(SpecialFolder::Fonts);
    case CSIDL_TEMPLATES:
        return sys::SpecialFolderPath(SpecialFolder::Templates);
    case CSIDL_APPDATA:
        return sys::SpecialFolderPath(SpecialFolder::AppData);
    case CSIDL_LOCAL_APPDATA:
        return sys::SpecialFolderPath(SpecialFolder::LocalAppData);
    case CSIDL_INTERNET_CACHE:
        return sys::SpecialFolderPath(SpecialFolder::Cache);
    case CSIDL_PROFILE:
        return sys::SpecialFolderPath(SpecialFolder::Home);
    default:
        return QString();
    }
}

QString FindDataFile(const QString& fileName)
{
    return findIn(QStringLiteral("Datas/") + fileName);
}

QString FindDictionaryFile(const QString& fileName)
{
    return findIn(QStringLiteral("Datas/Dictionaries/") + fileName);
}

SjisString ReadDataText(const QString& fileName)
{
    return readRegularFile(FindDataFile(fileName));
}

SjisString ReadDictionaryText(const QString& fileName)
{
    return readRegularFile(FindDictionaryFile(fileName));
}

// For example "a\r\n\nb" gives "a", "" and "b": an empty line in the middle counts.
QStringList DictionaryLines(const SjisString& text)
{
    QStringList out;
    std::size_t start = 0;
    const std::string_view v = text.view();
    while (start < v.size()) {
        // Splitting before decoding works because the second byte of a code page 932 character is
        // never a line feed.
        const std::size_t end = v.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? v.size() : end + 1;
        std::size_t stop = end == std::string_view::npos ? v.size() : end;
        // The test against start keeps an empty line from looking at the byte before it, which at
        // offset 0 would lie outside the text.
        if (stop > start && v[stop - 1] == '\r')
            --stop;
        out << cp932::toUnicode(v.substr(start, stop - start));
        start = next;
    }
    return out;
}

qint64 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return 0;
    return info.size();
}

QString ResolveShellLink(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // canonicalFilePath is empty for a link whose target is missing; the link's own path is then
    // answered.
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? path : target;
}
