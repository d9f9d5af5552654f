/*
 * Converts Linux file names between raw bytes and QString without losing a byte, and builds
 * display text and file URIs on top of that. PathFromBytes decides what counts as valid UTF-8 and
 * marks the rest, and PathToBytes must undo precisely that choice, so the two have to change
 * together. The URI functions go through this pair, so names that are not UTF-8 survive there too.
 */
#include "platform/shell/pathbytes.h"

namespace shell {
namespace {

// Length of the valid UTF-8 sequence at p (1 to 4), 0 when it is not one.
int validSequence(const unsigned char* p, qsizetype left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int n;
    unsigned min;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
        n = 2; min = 0x80; cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3; min = 0x800; cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4; min = 0x10000; cp = c & 0x07;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are refused, since encoding them again
    // would not give back the same bytes. For C0 AF, cp is 0x2F, below the minimum of 0x80, so the
    // result is 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString PathFromBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // Runs of plain ASCII, the common case, go in one step.
        qsizetype j = i;
        while (j < size && p[j] < 0x80)
            ++j;
        if (j > i) {
            out += QLatin1String(reinterpret_cast<const char*>(p + i), j - i);
            i = j;
            continue;
        }
        const int n = validSequence(p + i, size - i);
        if (n == 0) {
            // A byte that reaches this point is at least 0x80, so the result lies in U+DC80 to
            // U+DCFF: 0xFF becomes U+DCFF.
            out += QChar(char16_t(0xDC00 + p[i]));
            ++i;
        } else {
            out += QString::fromUtf8(reinterpret_cast<const char*>(p + i), n);
            i += n;
        }
    }
    return out;
}

QByteArray PathToBytes(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    const qsizetype size = path.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t u = path.at(i).unicode();
        if (u < 0x80) {
            out += char(u);
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += char(u - 0xDC00);
            ++i;
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            // Both halves are consumed together, so a low half in U+DC80 to U+DCFF is not mistaken
            // for a held byte.
            out += path.mid(i, 2).toUtf8();
            i += 2;
        } else {
            out += QString(QChar(u)).toUtf8();
            ++i;
        }
    }
    return out;
}

QString ShowableName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        if (u >= 0xDC80 && u <= 0xDCFF && !(i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode())))
            out += QStringLiteral("\\x") + QString::number(unsigned(u - 0xDC00), 16).toUpper();
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else
            out += QChar(u);
    }
    return out;
}

} // namespace shell

namespace shell {

QByteArray FileUriOf(const QString& path)
{
    return "file://" + PathToBytes(path).toPercentEncoding("/");
}

QString PathOfFileUri(const QByteArray& input)
{
    QByteArray uri = input.trimmed();
    if (uri.startsWith("file://localhost/"))
        uri.remove(7, 9);
    if (!uri.startsWith("file:///"))
        return QString();
    return PathFromBytes(QByteArray::fromPercentEncoding(uri.mid(7)));
}

} // namespace shell
