#include "tagdialogs/pickers/fontlists.h"

#include "foundation/folders.h"
#include "foundation/inifile.h"
#include "platform/text/cp932codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    QString text = DecodeSettingsText(bytes);

    QStringList out;
    QString line;
    bool open = false; // a line has started and not ended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out << line;
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        out << line;
    lines = out;
    return true;
}

bool WriteFontListFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void LoadFontLists()
{
    QStringList lines;
    if (ReadFontListFile(FontListFileName(), lines))
        FontLists = lines;
    else
        FontLists = DefaultFontLists();
}

void SaveFontLists()
{
    const QString path = FontListFileName();
    if (!WriteFontListFile(path, FontLists))
        throw std::runtime_error(QStringLiteral("ファイル %1 を作成できません").arg(path).toStdString());
}
