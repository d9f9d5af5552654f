/*
 * Keeps the font lists in the shared global FontLists and moves them to and from FontList.ini in
 * the profile folder. The global starts out empty, so LoadFontLists has to run before it is used.
 */
#include "tagdialogs/pickers/fontlists.h"

#include "foundation/folders.h"
#include "foundation/linelistfile.h"
#include "platform/text/cp932codec.h"

#include <stdexcept>

QStringList FontLists;

QStringList DefaultFontLists()
{
    return {
        QStringLiteral("ＭＳ Ｐゴシック, Osaka"),
        QStringLiteral("ＭＳ Ｐ明朝, 細明朝体"),
        QStringLiteral("ＭＳ ゴシック, Osaka－等幅"),
        QStringLiteral("Arial, Helvetica, sans-serif"),
        QStringLiteral("Times New Roman, Times, serif"),
        QStringLiteral("Courier New, Courier, mono"),
        QStringLiteral("Georgia, Times New Roman, Times, serif"),
        QStringLiteral("Verdana, Arial, Helvetica, sans-serif"),
    };
}

QString FontListFileName()
{
    return GetProfileFolder() + QStringLiteral("FontList.ini");
}

bool ReadFontListFile(const QString& path, QStringList& lines)
{
    return ReadLineListFile(path, lines);
}

bool WriteFontListFile(const QString& path, const QStringList& lines)
{
    return WriteLineListFile(path, lines);
}

void LoadFontLists()
{
    QStringList lines;
    // The built-in lists stand in only when reading fails; a file read successfully without any
    // lines leaves FontLists empty.
    if (ReadFontListFile(FontListFileName(), lines))
        FontLists = lines;
    else
        FontLists = DefaultFontLists();
}

void SaveFontLists()
{
    const QString path = FontListFileName();
    // A failed write is reported by an exception, which callers must be ready to catch.
    if (!WriteFontListFile(path, FontLists))
        throw std::runtime_error(QStringLiteral("ファイル %1 を作成できません").arg(path).toStdString());
}
