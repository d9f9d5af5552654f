#include "foundation/tags/tagtext.h"

#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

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

namespace {

bool isAsciiDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
bool isHexDigit(std::uint8_t b) { return isAsciiDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }

// Whether the "&" at i begins a well-formed character reference: a name
// ("&copy;"), a decimal number ("&#12354;") or a hexadecimal one ("&#x3042;"),
// each closed by ";".
bool beginsReference(std::string_view v, std::size_t i)
{
    std::size_t j = i + 1;
    std::size_t digits = 0;
    if (j < v.size() && v[j] == '#') {
        ++j;
        const bool hex = j < v.size() && (v[j] == 'x' || v[j] == 'X');
        if (hex)
            ++j;
        while (j < v.size() && (hex ? isHexDigit(static_cast<std::uint8_t>(v[j]))
                                    : isAsciiDigit(static_cast<std::uint8_t>(v[j])))) {
            ++j;
            ++digits;
        }
    } else {
        if (j >= v.size() || !tagscan::isAsciiLetter(static_cast<std::uint8_t>(v[j])))
            return false;
        while (j < v.size() && (tagscan::isAsciiLetter(static_cast<std::uint8_t>(v[j]))
                                || isAsciiDigit(static_cast<std::uint8_t>(v[j])))) {
            ++j;
            ++digits;
        }
    }
    return digits > 0 && j < v.size() && v[j] == ';';
}

} // namespace

SjisString EscapeHTML(const TTagTextSettings& s, const SjisString& text)
{
    if (!s.AutoMeta)
        return text;
    // A reference the text already holds stays as written, so that a value
    // read from a tag and written back keeps "&copy;" rather than "&amp;copy;".
    const std::string_view v = text.view();
    std::string out;
    out.reserve(v.size() + 8);
    for (std::size_t i = 0; i < v.size();) {
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 1) {
            switch (v[i]) {
            case '&':
                out.append(beginsReference(v, i) ? "&" : "&amp;");
                ++i;
                continue;
            case '<':
                out.append("&lt;");
                ++i;
                continue;
            case '>':
                out.append("&gt;");
                ++i;
                continue;
            case '"':
                out.append("&quot;");
                ++i;
                continue;
            default:
                break;
            }
        }
        out.append(v.substr(i, len));
        i += len;
    }
    return SjisString(std::move(out));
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
    // A value in "'" must not end at an apostrophe of its own, whether or
    // not the other characters are escaped.
    if (q == '\'')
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

// Whether lower-casing the file path from offset spelled on still names the
// file: true when the file does not exist (nothing to keep), or when the
// lower-cased path is the same file (a file system that ignores letter case).
bool sameFileWhenLowered(const QString& file, qsizetype spelled)
{
    const QString lowered = file.left(spelled) + asciiLower(file.mid(spelled));
    const std::filesystem::path original(QFile::encodeName(file).toStdString());
    const std::filesystem::path target(QFile::encodeName(lowered).toStdString());
    std::error_code error;
    if (!std::filesystem::exists(original, error))
        return true;
    return std::filesystem::equivalent(original, target, error);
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
    // The file as a full path, and where in it the part the link spells begins.
    QString file;
    qsizetype spelled = 0;
    if (!folder.isEmpty() && s.AutoRelative) {
        const QString base = QDir::cleanPath(folder);
        file = QDir::cleanPath(QDir(base).absoluteFilePath(filePath));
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
        spelled = file.size() - fileName.size();
        for (qsizetype k = common; k < fileItems.size(); ++k) {
            link += fileItems.at(k) + QLatin1Char('/');
            spelled -= fileItems.at(k).size() + 1;
        }
        link += fileName;
    } else {
        file = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
        link = QFileInfo(filePath).fileName();
        spelled = file.size() - link.size();
    }
    if (s.AutoLower) {
        // File names are case-sensitive here: a lower-cased link must still
        // name the file it was made for.
        const QString lowered = asciiLower(link);
        if (lowered == link || sameFileWhenLowered(file, spelled))
            link = lowered;
    }
    return encodeLinkText(link);
}

SjisString MakeLinkPath(const QString& filePath) { return MakeLinkPath(CurrentTagTextSettings(), filePath); }

namespace {

QString linkFileIn(const QString& link, const QString& baseFolder)
{
    if (link.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(link);
    const QString base = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
    return QDir::cleanPath(QDir(base).absoluteFilePath(link));
}

// The link with every %XX read as a byte of the text in one encoding (the
// characters written as they are in the same encoding); empty when the
// escapes do not spell text in that encoding.
QString decodeAllEscapes(const QString& link, bool utf8)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < link.size();) {
        const int b = escapedByteAt(link, i);
        if (b >= 0) {
            bytes.append(static_cast<char>(b));
            i += 3;
            continue;
        }
        qsizetype end = i + 1;
        while (end < link.size() && escapedByteAt(link, end) < 0)
            ++end;
        const QStringView run = QStringView(link).mid(i, end - i);
        if (utf8)
            bytes.append(run.toUtf8());
        else
            bytes.append(QByteArray::fromStdString(cp932::fromUnicode(run).bytes()));
        i = end;
    }
    if (utf8) {
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decode(bytes);
        return decode.hasError() ? QString() : text;
    }
    int lost = 0;
    const QString text = cp932::toUnicode(std::string_view(bytes.constData(), std::size_t(bytes.size())), &lost);
    return lost == 0 ? text : QString();
}

} // namespace

QString LinkPathToFileName(const SjisString& linkText, const QString& baseFolder)
{
    return linkFileIn(decodeLinkEscapes(cp932::toUnicode(linkText)), baseFolder);
}

QStringList LinkFileCandidates(const SjisString& linkText, const QString& baseFolder)
{
    QStringList files{LinkPathToFileName(linkText, baseFolder)};
    const QString link = cp932::toUnicode(linkText);
    if (!link.contains(QLatin1Char('%')))
        return files;
    for (const bool utf8 : {true, false}) {
        const QString decoded = decodeAllEscapes(link, utf8);
        if (decoded.isEmpty() || decoded == link)
            continue;
        const QString file = linkFileIn(decoded, baseFolder);
        if (!files.contains(file))
            files << file;
    }
    return files;
}

QString LinkPathToFileName(const SjisString& linkText)
{
    return LinkPathToFileName(linkText, DocumentFolderOf(CurrentTagTextSettings().DocumentPath));
}

// ---------------------------------------------------------------------------
// Letter case of all tags

namespace {

// Whether the element named at i (just after "<") is one whose body is
// script or style text rather than markup.
bool namesRawTextElement(std::string_view v, std::size_t i)
{
    for (const char* name : { "script", "style" }) {
        const std::size_t n = std::strlen(name);
        if (v.size() - i < n)
            continue;
        bool same = true;
        for (std::size_t k = 0; k < n && same; ++k)
            same = (static_cast<std::uint8_t>(v[i + k]) | 0x20) == static_cast<std::uint8_t>(name[k]);
        if (!same)
            continue;
        const std::size_t after = i + n;
        if (after >= v.size())
            return true;
        const auto b = static_cast<std::uint8_t>(v[after]);
        if (!tagscan::isAsciiLetter(b) && !isAsciiDigit(b) && b != '-' && b != '_' && b != ':')
            return true;
    }
    return false;
}

// Where the end tag of the raw-text element named at nameAt begins, at or
// after from (the "<" of "</script"); npos when the text has none.
std::size_t rawTextEnd(std::string_view v, std::size_t nameAt, std::size_t from)
{
    std::size_t nameLength = 0;
    while (nameAt + nameLength < v.size() && tagscan::isAsciiLetter(static_cast<std::uint8_t>(v[nameAt + nameLength])))
        ++nameLength;
    for (std::size_t i = from; i + 1 < v.size(); ++i) {
        // "<" and "/" lie below 0x40, so they are never trail bytes.
        if (v[i] != '<' || v[i + 1] != '/')
            continue;
        const std::size_t at = i + 2;
        if (v.size() - at < nameLength || !namesRawTextElement(v, at))
            continue;
        bool same = true;
        for (std::size_t k = 0; k < nameLength && same; ++k)
            same = (static_cast<std::uint8_t>(v[at + k]) | 0x20) == (static_cast<std::uint8_t>(v[nameAt + k]) | 0x20);
        if (same)
            return i;
    }
    return std::string_view::npos;
}

} // namespace

SjisString ConvertTagCase(const SjisString& text, bool toLower)
{
    SjisString r(text);
    const std::string_view v = text.view();
    const std::size_t size = v.size();
    auto startsAt = [&](std::size_t i, const char* what) { return v.substr(i, std::strlen(what)) == what; };
    auto isBlank = [](std::uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; };
    // States: 0 text, 1 comment, 2 inside a tag, 3 and 4 single- and
    // double-quoted value, 5 after "=", 6 declaration, 7 server code
    // ("<?" to "?>", "<%" to "%>"; it may stand inside a tag or a value and
    // gives back the state it interrupted).
    int state = 0;
    int codeReturn = 0;
    char codeClose = 0;
    std::size_t tagName = std::string_view::npos; // where the current start tag's name begins
    for (std::size_t i = 0; i < size;) {
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 2) {
            i += 2; // a double-byte character never changes the state
            continue;
        }
        const std::uint8_t b = static_cast<std::uint8_t>(v[i]);
        if (state != 1 && state != 6 && state != 7 && (startsAt(i, "<?") || startsAt(i, "<%"))) {
            codeReturn = state;
            codeClose = v[i + 1];
            state = 7;
            i += 2;
            continue;
        }
        switch (state) {
        case 0:
            if (b == '<' && i + 1 < size) {
                const std::uint8_t next = static_cast<std::uint8_t>(v[i + 1]);
                if (startsAt(i, "<!--"))
                    state = 1;
                else if (next == '!')
                    state = 6;
                else if (tagscan::isAsciiLetter(next) || next == '/') {
                    state = 2;
                    tagName = next == '/' ? std::string_view::npos : i + 1;
                }
                // Any other "<" is text ("If A < B Then").
            }
            break;
        case 1:
            if (b == '-' && startsAt(i, "-->"))
                state = 0;
            break;
        case 2:
            if (b == '>') {
                state = 0;
                // The body of SCRIPT or STYLE is code: it runs unchanged up to
                // the element's end tag, unless the tag closed itself ("/>").
                if (tagName != std::string_view::npos && namesRawTextElement(v, tagName) && v[i - 1] != '/') {
                    const std::size_t end = rawTextEnd(v, tagName, i + 1);
                    tagName = std::string_view::npos;
                    if (end == std::string_view::npos)
                        return r;
                    i = end;
                    continue;
                }
                tagName = std::string_view::npos;
            } else if (b == '"')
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
            else if (b == '>') {
                // The tag ends as it would in state 2.
                state = 2;
                continue;
            }
            break;
        case 6:
            if (b == '>')
                state = 0;
            break;
        case 7:
            if (b == static_cast<std::uint8_t>(codeClose) && i + 1 < size && v[i + 1] == '>') {
                state = codeReturn;
                i += 2;
                continue;
            }
            break;
        }
        i += 1;
    }
    return r;
}
