#pragma once

#include "platform/text/sjisstring.h"

#include <QString>
#include <QStringList>

// The program's folders. Every folder path answered here ends with "/".
//
// Program folder: the real folder of the executable; it holds Profile.ini,
// Datas/, Tips.TXT and the help files.
// Profile folder: <program folder>Profiles/<ProfileName>/, or with
// UseHomeFolder <application-data folder>/Quorvane Creator/Profiles/<ProfileName>/
// when the application-data folder (~/.config) is known.

// The profile chosen at start-up; GetProfileFolder builds the folder from them.
extern QString ProfileName;
extern bool UseHomeFolder;

// The profile name as a folder name: empty, ".", ".." and names holding "/" or
// "\" give "Default"; others are returned unchanged.
QString SanitizeProfileName(const QString& name);

QString GetExeFolder();
// Creates every missing level of the folder on each call.
QString GetProfileFolder();
// The profile folder for a given choice (created as well).
QString GetProfileFolderFor(const QString& profileName, bool useHomeFolder);

// Kinds of special folders, by their Windows shell numbers.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_MYVIDEO = 0x000E;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_TEMPLATES = 0x0015;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;

// The file-system path of a special folder (no trailing slash); empty for a
// kind that has no folder here.
QString GetSpecialFolderPath(int csidl);

// Path of a data file (Datas/<name>, Datas/Dictionaries/<name>) in the profile
// folder when it is there, else in the program folder when it is there, else
// empty. Only regular files count.
QString FindDataFile(const QString& fileName);
QString FindDictionaryFile(const QString& fileName);

// The whole file found above, byte for byte (no byte-order-mark handling);
// empty when there is none or it cannot be read.
SjisString ReadDataText(const QString& fileName);
SjisString ReadDictionaryText(const QString& fileName);
// The lines of a dictionary text (CRLF or LF breaks), each converted from
// code page 932; the empty remainder after the last break is no line.
QStringList DictionaryLines(const SjisString& text);

// Size in bytes of a file, 0 when it is not found.
qint64 FileSizeOf(const QString& path);

// The target of a link (a symbolic link, resolved whole); the input path
// unchanged when it is no link or the target cannot be found.
QString ResolveShellLink(const QString& path);
