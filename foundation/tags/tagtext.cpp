#include "foundation/tags/tagtext.h"

#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cstring>

SjisString ApplyLetterCase(int mode, const SjisString& name)
{
    if (name.empty())
        return name;
    if (mode == 0)
        return tagscan::upper(name);
    if (mode == 1)
        return tagscan::lower(name);
    const std::size_t first = tagscan::charLen(name.view(), 0);
    return tagscan::upper(name.mid(0, first)) + tagscan::lower(name.mid(first));
}

SjisString ApplyTagCase(const TTagTextSettings& s, int kind, const SjisString& name)
{
    if (s.XHTML)
        return ApplyLetterCase(1, name);
    switch (kind) {
    case 1:
        return ApplyLetterCase(s.TagCase1, name);
    case 2:
        return ApplyLetterCase(s.TagCase2, name);
    case 3:
        return ApplyLetterCase(s.TagCase3, name);
    default:
        return name;
    }
}

SjisString ApplyTagCase(int kind, const SjisString& name) { return ApplyTagCase(CurrentTagTextSettings(), kind, name); }

SjisString EventNameCase(const TTagTextSettings& s, const SjisString& name)
{
    return s.XHTML ? tagscan::lower(name) : name;
}

SjisString EventNameCase(const SjisString& name) { return EventNameCase(CurrentTagTextSettings(), name); }

char GetQuoteChar(const TTagTextSettings& s) { return s.SingleQuote ? '\'' : '"'; }
char GetQuoteChar() { return GetQuoteChar(CurrentTagTextSettings()); }

SjisString EscapeHTML(const TTagTextSettings& s, const SjisString& text)
{
    if (!s.AutoMeta)
        return text;
    SjisString t = tagscan::replaceAll(text, "&", "&amp;");
    t = tagscan::replaceAll(t, "<", "&lt;");
    t = tagscan::replaceAll(t, ">", "&gt;");
    return tagscan::replaceAll(t, "\"", "&quot;");
}

SjisString EscapeHTML(const SjisString& text) { return EscapeHTML(CurrentTagTextSettings(), text); }

SjisString UnescapeHTML(const TTagTextSettings& s, const SjisString& text)
{
    if (!s.AutoMeta)
        return text;
    SjisString t = tagscan::replaceAllNoCase(text, "&lt;", "<");
    t = tagscan::replaceAllNoCase(t, "&gt;", ">");
    t = tagscan::replaceAllNoCase(t, "&quot;", "\"");
    t = tagscan::replaceAllNoCase(t, "&#39;", "'");
    return tagscan::replaceAllNoCase(t, "&amp;", "&");
}

SjisString UnescapeHTML(const SjisString& text) { return UnescapeHTML(CurrentTagTextSettings(), text); }

SjisString AttributeText(const TTagTextSettings& s, const SjisString& name, const SjisString& value,
                         bool caseValue, bool caseName)
{
    const SjisString n = caseName ? ApplyTagCase(s, 2, name) : name;
    SjisString v = EscapeHTML(s, caseValue ? ApplyTagCase(s, 3, value) : value);
    const char q = GetQuoteChar(s);
    // A value in "'" must not end at an apostrophe of its own.
    if (q == '\'' && s.AutoMeta)
        v = tagscan::replaceAll(v, "'", "&#39;");
    SjisString r(" ");
    r.append(n);
    r.append('=');
    r.append(q);
    r.append(v);
    r.append(q);
    return r;
}

SjisString AttributeText(const SjisString& name, const SjisString& value, bool caseValue, bool caseName)
{
    return AttributeText(CurrentTagTextSettings(), name, value, caseValue, caseName);
}

SjisString BooleanAttributeText(const TTagTextSettings& s, const SjisString& name)
{
    if (s.XHTML)
        return AttributeText(s, name, name, true, true);
    return SjisString(" ") + ApplyTagCase(s, 2, name);
}

SjisString BooleanAttributeText(const SjisString& name) { return BooleanAttributeText(CurrentTagTextSettings(), name); }

SjisString EmptyElementSuffix(const TTagTextSettings& s) { return s.XHTML ? SjisString(" /") : SjisString(); }
SjisString EmptyElementSuffix() { return EmptyElementSuffix(CurrentTagTextSettings()); }

namespace {

constexpr std::array<const char*, 18> kEmptyElements = {
    "AREA", "BASE", "BASEFONT", "BGSOUND", "BR", "EMBED", "FRAME", "HR", "IMG",
    "INPUT", "ISINDEX", "KEYGEN", "LINK", "META", "NEXTID", "PARAM", "SPACER", "WBR",
};

} // namespace

bool EndTagOmitted(const TTagTextSettings& s, const SjisString& elementName)
{
    const SjisString name = tagscan::upper(elementName);
    if (name == SjisString("LI"))
        return !(s.EndLI || s.XHTML);
    if (name == SjisString("DT") || name == SjisString("DD"))
        return !(s.EndDT || s.XHTML);
    if (name == SjisString("OPTION"))
        return !(s.EndOPTION || s.XHTML);
    for (const char* e : kEmptyElements) {
        if (name.view() == e)
            return true;
    }
    return false;
}

bool EndTagOmitted(const SjisString& elementName) { return EndTagOmitted(CurrentTagTextSettings(), elementName); }

SjisString GetTagIndent(const TTagTextSettings& s)
{
    const int count = s.TagIndentCnt > 0 ? s.TagIndentCnt : 0;
    if (s.TagIndent == 1)
        return SjisString(static_cast<std::size_t>(count), '\t');
    if (s.TagIndent == 2)
        return SjisString(static_cast<std::size_t>(count), ' ');
    return {};
}

SjisString GetTagIndent() { return GetTagIndent(CurrentTagTextSettings()); }

// ---------------------------------------------------------------------------
// Link paths

namespace {

QString asciiLower(QString s)
{
    for (QChar& c : s) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return s;
}

// Code page 932 bytes for the text; a character the code page lacks becomes
// the percent-escapes of its UTF-8 bytes.
SjisString encodeLinkText(const QString& text)
{
    SjisString out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, n);
        if (n == 1 && cp932::canEncode(ch)) {
            out.append(cp932::fromUnicode(ch));
        } else {
            const QByteArray utf8 = ch.toUtf8();
            static const char hex[] = "0123456789ABCDEF";
            for (char c : utf8) {
                const auto b = static_cast<unsigned char>(c);
                out.append('%');
                out.append(hex[b >> 4]);
                out.append(hex[b & 0xF]);
            }
        }
        i += n;
    }
    return out;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

int escapedByteAt(const QString& s, qsizetype i)
{
    if (i + 2 >= s.size() || s.at(i) != QLatin1Char('%'))
        return -1;
    const int hi = hexValue(s.at(i + 1));
    const int lo = hexValue(s.at(i + 2));
    if (hi < 0 || lo < 0)
        return -1;
    return hi * 16 + lo;
}

// The inverse of encodeLinkText's escapes: a run of %XX that spells one UTF-8
// character that code page 932 lacks becomes that character; every other
// escape stays as written.
QString decodeLinkEscapes(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size();) {
        const int lead = escapedByteAt(s, i);
        int need = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
            need = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            need = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            need = 3;
        if (need > 0) {
            QByteArray bytes(1, static_cast<char>(lead));
            bool ok = true;
            for (int k = 1; k <= need; ++k) {
                const int b = escapedByteAt(s, i + 3 * k);
                if (b < 0x80 || b > 0xBF) {
                    ok = false;
                    break;
                }
                bytes.append(static_cast<char>(b));
            }
            if (ok) {
                const QString ch = QString::fromUtf8(bytes);
                if (!ch.isEmpty() && !ch.contains(QChar(0xFFFD)) && !cp932::canEncode(ch)) {
                    out.append(ch);
                    i += 3 * (need + 1);
                    continue;
                }
            }
        }
        out.append(s.at(i));
        ++i;
    }
    return out;
}

} // namespace

QString DocumentFolderOf(const QString& documentPath)
{
    const qsizetype slash = documentPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return documentPath.left(slash + 1);
}

SjisString MakeLinkPath(const TTagTextSettings& s, const QString& filePath)
{
    if (filePath.isEmpty())
        return {};
    const QString folder = DocumentFolderOf(s.DocumentPath);
    QString link;
    if (!folder.isEmpty() && s.AutoRelative) {
        const QString base = QDir::cleanPath(folder);
        const QString file = QDir::cleanPath(QDir(base).absoluteFilePath(filePath));
        QStringList baseItems = base.split(QLatin1Char('/'));
        QStringList fileItems = file.split(QLatin1Char('/'));
        if (base == QLatin1String("/"))
            baseItems = QStringList { QString() };
        const QString fileName = fileItems.takeLast();
        qsizetype common = 0;
        while (common < baseItems.size() && common < fileItems.size() && baseItems.at(common) == fileItems.at(common))
            ++common;
        for (qsizetype k = common; k < baseItems.size(); ++k)
            link += QStringLiteral("../");
        for (qsizetype k = common; k < fileItems.size(); ++k)
            link += fileItems.at(k) + QLatin1Char('/');
        link += fileName;
    } else {
        link = QFileInfo(filePath).fileName();
    }
    if (s.AutoLower)
        link = asciiLower(link);
    return encodeLinkText(link);
}

SjisString MakeLinkPath(const QString& filePath) { return MakeLinkPath(CurrentTagTextSettings(), filePath); }

QString LinkPathToFileName(const SjisString& linkText, const QString& baseFolder)
{
    const QString link = decodeLinkEscapes(cp932::toUnicode(linkText));
    if (link.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(link);
    const QString base = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
    return QDir::cleanPath(QDir(base).absoluteFilePath(link));
}

QString LinkPathToFileName(const SjisString& linkText)
{
    return LinkPathToFileName(linkText, DocumentFolderOf(CurrentTagTextSettings().DocumentPath));
}

// ---------------------------------------------------------------------------
// Letter case of all tags

SjisString ConvertTagCase(const SjisString& text, bool toLower)
{
    SjisString r(text);
    const std::string_view v = text.view();
    const std::size_t size = v.size();
    auto startsAt = [&](std::size_t i, const char* what) { return v.substr(i, std::strlen(what)) == what; };
    auto isBlank = [](std::uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; };
    int state = 0;
    for (std::size_t i = 0; i < size;) {
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 2) {
            i += 2; // a double-byte character never changes the state
            continue;
        }
        const std::uint8_t b = static_cast<std::uint8_t>(v[i]);
        switch (state) {
        case 0:
            if (b == '<')
                state = startsAt(i, "<!--") ? 1 : startsAt(i, "<!") ? 6 : 2;
            break;
        case 1:
            if (b == '-' && startsAt(i, "-->"))
                state = 0;
            break;
        case 2:
            if (b == '>')
                state = 0;
            else if (b == '"')
                state = 4;
            else if (b == '\'')
                state = 3;
            else if (b == '=')
                state = 5;
            else if (tagscan::isAsciiUpper(b) && toLower)
                r.set(i, static_cast<std::uint8_t>(b + 32));
            else if (tagscan::isAsciiLower(b) && !toLower)
                r.set(i, static_cast<std::uint8_t>(b - 32));
            break;
        case 3:
            if (b == '\'')
                state = 2;
            break;
        case 4:
            if (b == '"')
                state = 2;
            break;
        case 5:
            // An unquoted value ends at any white space, a line break included.
            if (isBlank(b))
                state = 2;
            else if (b == '"')
                state = 4;
            else if (b == '\'')
                state = 3;
            else if (b == '>')
                state = 0;
            break;
        case 6:
            if (b == '>')
                state = 0;
            break;
        }
        i += 1;
    }
    return r;
}
