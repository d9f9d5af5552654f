/*
 * Reads and writes text files as plain lists of lines. Reading decodes the whole file first and
 * then splits it by hand, so that the three kinds of line break are handled alike; writing builds
 * all the bytes in memory before the file is replaced.
 */
#include "foundation/linelistfile.h"

#include "foundation/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ReadLineListFile(const QString& path, QStringList& lines)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // readAll reports no failure itself, so a partly read file is noticed only here.
    if (f.error() != QFileDevice::NoError)
        return false;
    const QString text = DecodeSettingsText(bytes);

    QStringList out;
    QString line;
    bool open = false; // a line has started and not ended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one break; otherwise each such line would be followed by an empty
            // one.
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
    // Keeps a last line without a break: "a\r\nb" gives a and b, as does "a\r\nb\r\n".
    if (open)
        out << line;
    lines = out;
    return true;
}

bool WriteLineListFile(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // Write through a link to its target, so that the link stays a link.
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so the early
    // returns leave the old file alone.
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
