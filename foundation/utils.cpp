/*
 * String work is written once as templates and run for two text types: SjisOps moves by whole
 * characters of one or two bytes, QOps by one UTF-16 unit. The list, comma-text and tag functions
 * mostly hand their arguments to such a template, while the path functions cut paths into items
 * with SplitToStringList, edit the item lists and rejoin them. Searches walk from the start of the
 * text even when a later position is asked for, because whether a byte is a lead or a trail byte
 * depends on the bytes before it. Inside the templates positions are 0-based with size_t(-1) for
 * none; the public search functions turn these into 1-based positions and 0. No state is kept
 * between calls.
 */
#include "foundation/utils.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// ---- per-type access: SjisString steps over double-byte characters -------

struct SjisOps {
    using Str = SjisString;
    static std::size_t size(const Str& s) { return s.size(); }
    // At a double-byte character this gives the lead byte alone, so a loop that moves on with step
    // never compares a trail byte.
    static unsigned at(const Str& s, std::size_t i) { return s[i]; }
    static std::size_t step(const Str& s, std::size_t i) { return SjisCharLength(s.view(), i); }
    static Str mid(const Str& s, std::size_t pos, std::size_t n) { return s.substr(pos, n); }
    static void appendRange(Str& out, const Str& s, std::size_t pos, std::size_t n) { out.append(s.view().substr(pos, n)); }
    static void appendAscii(Str& out, char c) { out.append(c); }
    static Str untilNul(const Str& s)
    {
        const std::size_t nul = s.view().find('\0');
        return nul == std::string_view::npos ? s : s.substr(0, nul);
    }
    static Str lower(const Str& s) { return SjisLowerCase(s); }
};

struct QOps {
    using Str = QString;
    static std::size_t size(const Str& s) { return std::size_t(s.size()); }
    static unsigned at(const Str& s, std::size_t i) { return s[qsizetype(i)].unicode(); }
    // A surrogate pair is passed as two steps. That does no harm to the scans here, since they
    // look for ASCII characters and neither half of a pair equals one.
    static std::size_t step(const Str&, std::size_t) { return 1; }
    static Str mid(const Str& s, std::size_t pos, std::size_t n) { return s.mid(qsizetype(pos), qsizetype(n)); }
    static void appendRange(Str& out, const Str& s, std::size_t pos, std::size_t n) { out += QStringView(s).mid(qsizetype(pos), qsizetype(n)); }
    static void appendAscii(Str& out, char c) { out += QLatin1Char(c); }
    static Str untilNul(const Str& s)
    {
        const qsizetype nul = s.indexOf(QChar(0));
        return nul < 0 ? s : s.left(nul);
    }
    // Folds letters outside ASCII as well, unlike SjisLowerCase, so a comparison of such letters
    // can differ between the two text types.
    static Str lower(const Str& s) { return s.toLower(); }
};

template <class Ops>
bool isBlank(unsigned c)
{
    // NUL is not a blank here; parseCommaText and splitLines cut the text at the first NUL before
    // they scan it.
    return c >= 1 && c <= ' ';
}

// Each round of the outer loop reads one item, then the blanks and at most one comma behind it.
// Blanks alone also separate, so "a b" gives two items, and "a,,b" gives three with an empty one
// in the middle.
template <class Ops>
std::vector<typename Ops::Str> parseCommaText(const typename Ops::Str& input)
{
    using Str = typename Ops::Str;
    // The cut also keeps the outer loop moving: a NUL would end an unquoted item at once and be
    // skipped neither as a blank nor as a comma, so the position would stay put while empty items
    // piled up.
    const Str text = Ops::untilNul(input);
    const std::size_t n = Ops::size(text);
    std::vector<Str> items;
    std::size_t i = 0;
    while (i < n && isBlank<Ops>(Ops::at(text, i)))
        i += Ops::step(text, i);
    while (i < n) {
        Str item;
        // Quotes group only when they open an item. Blanks and commas inside are kept, and a
        // missing closing quote lets the item run to the end of the text.
        if (Ops::at(text, i) == '"') {
            ++i;
            while (i < n) {
                if (Ops::at(text, i) == '"') {
                    // A doubled quote must be tested before the closing one, or the item would end
                    // at its first half: "a""b" in quotes reads as a"b.
                    if (i + 1 < n && Ops::at(text, i + 1) == '"') {
                        Ops::appendAscii(item, '"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                const std::size_t len = Ops::step(text, i);
                Ops::appendRange(item, text, i, len);
                i += len;
            }
        } else {
            const std::size_t start = i;
            // A quote in the middle of an unquoted item is an ordinary character, so a"b is one
            // item. At a comma the loop stops at once and the item is empty, which is how ",a"
            // gets its empty first item.
            while (i < n && Ops::at(text, i) > ' ' && Ops::at(text, i) != ',')
                i += Ops::step(text, i);
            item = Ops::mid(text, start, i - start);
        }
        items.push_back(item);
        while (i < n && isBlank<Ops>(Ops::at(text, i)))
            i += Ops::step(text, i);
        if (i < n && Ops::at(text, i) == ',') {
            // The outer loop ends with the text, so the empty item behind a final comma has to be
            // added here. "a," gives two items, but "a, " gives one, because there the comma is
            // not the last character.
            if (i + 1 == n)
                items.push_back(Str());
            do {
                i += Ops::step(text, i);
            } while (i < n && isBlank<Ops>(Ops::at(text, i)));
        }
    }
    return items;
}

// Writes items so that parseCommaText splits them at the same places; items without special
// characters go out unquoted.
template <class Ops>
typename Ops::Str buildCommaText(const std::vector<typename Ops::Str>& list)
{
    using Str = typename Ops::Str;
    Str out;
    // Without the quotes this list would be written as an empty text, which reads back as no
    // items. Longer lists need no such case, since their commas mark the empty items: two empty
    // items give ",", which reads back as two.
    if (list.size() == 1 && Ops::size(list[0]) == 0) {
        Ops::appendAscii(out, '"');
        Ops::appendAscii(out, '"');
        return out;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Str& item = list[k];
        const std::size_t n = Ops::size(item);
        bool quote = false;
        for (std::size_t i = 0; i < n; i += Ops::step(item, i)) {
            const unsigned c = Ops::at(item, i);
            // These are the characters that would end an unquoted item or open a quoted one when
            // the text is read.
            if (c <= ' ' || c == '"' || c == ',') {
                quote = true;
                break;
            }
        }
        if (k > 0)
            Ops::appendAscii(out, ',');
        if (!quote) {
            Ops::appendRange(out, item, 0, n);
            continue;
        }
        Ops::appendAscii(out, '"');
        for (std::size_t i = 0; i < n;) {
            const std::size_t len = Ops::step(item, i);
            // The extra quote goes out before the character itself is copied, so a"b becomes
            // "a""b".
            if (Ops::at(item, i) == '"')
                Ops::appendAscii(out, '"');
            Ops::appendRange(out, item, i, len);
            i += len;
        }
        Ops::appendAscii(out, '"');
    }
    return out;
}

// Lines of a text as the class library's string lists take them.
template <class Ops>
std::vector<typename Ops::Str> splitLines(const typename Ops::Str& input)
{
    using Str = typename Ops::Str;
    const Str text = Ops::untilNul(input);
    const std::size_t n = Ops::size(text);
    std::vector<Str> lines;
    std::size_t i = 0;
    // The loop tests for text left over, so a break at the very end adds no line, while two breaks
    // in a row give an empty line between them.
    while (i < n) {
        const std::size_t start = i;
        while (i < n && Ops::at(text, i) != '\r' && Ops::at(text, i) != '\n')
            i += Ops::step(text, i);
        lines.push_back(Ops::mid(text, start, i - start));
        // CR is tested before LF, so CR LF counts as one break but LF CR as two: "a", LF, CR, "b"
        // gives a, an empty line and b.
        if (i < n && Ops::at(text, i) == '\r')
            ++i;
        if (i < n && Ops::at(text, i) == '\n')
            ++i;
    }
    return lines;
}

QStringList toQStringList(const std::vector<QString>& v)
{
    return QStringList(v.begin(), v.end());
}

std::vector<QString> fromQStringList(const QStringList& l)
{
    return std::vector<QString>(l.begin(), l.end());
}

// The characters EncodeURL writes as they are. "/", ":" and "%" are not among them, so a slash
// stays a slash only through EncodeURL's own branch for it.
bool isUrlSafe(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-'
           || c == '.' || c == '@' || c == '_';
}

// Takes and returns 0-based positions. An empty pattern would match at the first start tried;
// FindTextDbcs turns it away beforehand.
std::size_t findCharStartMatch(const SjisString& pattern, const SjisString& text, std::size_t from)
{
    const std::string_view t = text.view();
    const std::string_view p = pattern.view();
    std::size_t i = 0;
    while (i < t.size()) {
        // Starts before from are walked over, not compared. If from falls on a trail byte, the
        // first candidate is the next character.
        if (i >= from && t.compare(i, p.size(), p) == 0 && i + p.size() <= t.size())
            return i;
        i += SjisCharLength(t, i);
    }
    return SjisString::npos;
}

// The walk begins at 0 whatever from is, so the cost of a call grows with the position and not
// with the distance from from.
template <class Ops>
std::size_t findForward(const typename Ops::Str& s, unsigned c, std::size_t from)
{
    const std::size_t n = Ops::size(s);
    for (std::size_t i = 0; i < n; i += Ops::step(s, i)) {
        if (i >= from && Ops::at(s, i) == c)
            return i;
    }
    return std::size_t(-1);
}

// The last c before limit (exclusive).
template <class Ops>
std::size_t findBackward(const typename Ops::Str& s, unsigned c, std::size_t limit)
{
    // Double-byte text can't be stepped backward reliably, so the scan goes forward and remembers
    // the latest match.
    std::size_t found = std::size_t(-1);
    const std::size_t n = std::min(Ops::size(s), limit);
    for (std::size_t i = 0; i < n; i += Ops::step(s, i)) {
        if (Ops::at(s, i) == c)
            found = i;
    }
    return found;
}

} // namespace

// ---- lists -------------------------------------------------------------

QStringList SplitToStringList(const QString& text, const QString& separator)
{
    // Separators are turned into line breaks and the line splitter does the rest. A leading
    // separator therefore gives an empty first item, "/home/u" splitting at "/" into "", "home"
    // and "u"; the path functions rely on this to keep a path absolute when they join it again.
    QString replaced = text;
    if (!separator.isEmpty())
        replaced.replace(separator, QStringLiteral("\r\n"));
    return toQStringList(splitLines<QOps>(replaced));
}

SjisStringList SplitToStringList(const SjisString& text, const SjisString& separator)
{
    SjisString replaced = text;
    // The replacement matches at character starts only, so a backslash as separator does not cut
    // 表, whose trail byte has the same value. An empty separator leaves the line breaks as the
    // only places to split.
    if (!separator.empty())
        ReplaceTextDbcs(replaced, separator, SjisString("\r\n"), true);
    return splitLines<SjisOps>(replaced);
}

QString JoinStringList(const QStringList& list, const QString& separator)
{
    return list.join(separator);
}

SjisString JoinStringList(const SjisStringList& list, const SjisString& separator)
{
    SjisString out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out.append(separator);
        out.append(list[i]);
    }
    return out;
}

// ---- comma texts ---------------------------------------------------------

QStringList CommaTextToList(const QString& commaText)
{
    return toQStringList(parseCommaText<QOps>(commaText));
}

SjisStringList CommaTextToList(const SjisString& commaText)
{
    return parseCommaText<SjisOps>(commaText);
}

QString ListToCommaText(const QStringList& list)
{
    return buildCommaText<QOps>(fromQStringList(list));
}

SjisString ListToCommaText(const SjisStringList& list)
{
    return buildCommaText<SjisOps>(list);
}

int CommaListCount(const QString& commaText)
{
    return int(parseCommaText<QOps>(commaText).size());
}

int CommaListCount(const SjisString& commaText)
{
    return int(parseCommaText<SjisOps>(commaText).size());
}

// The whole text is parsed on each call, so a loop over many items is cheaper with one
// CommaTextToList.
QString CommaListItem(int index, const QString& commaText)
{
    const auto items = parseCommaText<QOps>(commaText);
    if (index < 0 || std::size_t(index) >= items.size())
        return QString();
    return items[std::size_t(index)];
}

SjisString CommaListItem(int index, const SjisString& commaText)
{
    const auto items = parseCommaText<SjisOps>(commaText);
    if (index < 0 || std::size_t(index) >= items.size())
        return SjisString();
    return items[std::size_t(index)];
}

namespace {
template <class Ops>
int indexOfWord(const typename Ops::Str& word, const typename Ops::Str& commaText)
{
    // Needed because a list may hold empty items, which an empty word would otherwise match.
    if (Ops::size(word) == 0)
        return -1;
    const auto lowered = Ops::lower(word);
    const auto items = parseCommaText<Ops>(commaText);
    // With duplicates the first one wins.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Ops::lower(items[i]) == lowered)
            return int(i);
    }
    return -1;
}
} // namespace

int CommaListIndexOf(const QString& word, const QString& commaText)
{
    return indexOfWord<QOps>(word, commaText);
}

int CommaListIndexOf(const SjisString& word, const SjisString& commaText)
{
    return indexOfWord<SjisOps>(word, commaText);
}

bool ExtensionInList(const QString& extension, const QString& commaList)
{
    // One dot is dropped, so ".tar.gz" is looked up as "tar.gz". List items are not trimmed this
    // way: an item written ".html" does not match the extension "html".
    QString ext = extension;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty())
        ext = QStringLiteral("なし");
    ext = ext.toLower();
    const QStringList items = CommaTextToList(commaList);
    for (const QString& item : items) {
        if (item.toLower() == ext)
            return true;
    }
    return false;
}

// ---- paths ---------------------------------------------------------------

QString ExpandRelativePath(const QString& base, const QString& relative, const QString& separator)
{
    // The test looks at the first character alone, so a name such as ".config" also passes and is
    // appended to base.
    if (!relative.startsWith(QLatin1Char('.')))
        return relative;
    QStringList baseItems = SplitToStringList(base, separator);
    QStringList relItems = SplitToStringList(relative, separator);
    // Base "/home/u/site" with "../img/a.png" loses "site" and gives "/home/u/img/a.png". A ".."
    // beyond the last base item is dropped without effect, and one further inside the relative
    // path is kept as it is.
    while (!relItems.isEmpty() && relItems.first() == QStringLiteral("..")) {
        relItems.removeFirst();
        if (!baseItems.isEmpty())
            baseItems.removeLast();
    }
    if (!relItems.isEmpty() && relItems.first() == QStringLiteral("."))
        relItems.removeFirst();
    QString result = JoinStringList(baseItems, separator);
    // When nothing is left, as for "." or "..", no separator is added, so the result has no
    // trailing one.
    if (!relItems.isEmpty())
        result += separator + JoinStringList(relItems, separator);
    return result;
}

// Drops the leading items both paths share, then writes one step up for each base item left. Base
// is taken as a folder: a file name at its end would count as one more level.
QString MakeRelativePath(const QString& base, const QString& target, const QString& separator, Qt::CaseSensitivity cs)
{
    QStringList baseItems = SplitToStringList(base, separator);
    QStringList targetItems = SplitToStringList(target, separator);
    int common = 0;
    while (!baseItems.isEmpty() && !targetItems.isEmpty()
           && QString::compare(baseItems.first(), targetItems.first(), cs) == 0) {
        baseItems.removeFirst();
        targetItems.removeFirst();
        ++common;
    }
    // Two absolute Linux paths share at least the empty item before their first "/", so they come
    // out relative even when no folder matches: from "/home/a" to "/etc/b" gives "../../etc/b".
    if (common > 0) {
        if (baseItems.isEmpty()) {
            // The target lies in base or below it. The leading "." makes ExpandRelativePath
            // resolve the result, since it returns text without one unchanged.
            targetItems.prepend(QStringLiteral("."));
        } else {
            // From "/w/site/en" to "/w/site/img/a.png" one base item, "en", is left, giving
            // "../img/a.png".
            for (int i = 0; i < baseItems.size(); ++i)
                targetItems.prepend(QStringLiteral(".."));
        }
    }
    return JoinStringList(targetItems, separator);
}

// ---- searching document text --------------------------------------------

int FindCharForward(char c, const SjisString& text, int from)
{
    if (from < 1)
        from = 1;
    if (std::size_t(from) > text.size())
        return 0;
    // The cast to an unsigned byte matters where char is signed: a value of 0x80 or more would
    // otherwise become a huge number and match no byte of the text.
    const std::size_t at = findForward<SjisOps>(text, std::uint8_t(c), std::size_t(from - 1));
    return at == std::size_t(-1) ? 0 : int(at + 1);
}

int FindCharBackward(char c, const SjisString& text, int from)
{
    std::size_t limit = text.size();
    // A 1-based inclusive position equals a 0-based exclusive limit, so from is used without
    // subtracting 1. In "a<b<" with from 3, the bytes 0 to 2 are searched and the answer is 2. A
    // from of 0 searches nothing, and a negative one searches the whole text.
    if (from >= 0 && std::size_t(from) < limit)
        limit = std::size_t(from);
    const std::size_t at = findBackward<SjisOps>(text, std::uint8_t(c), limit);
    return at == std::size_t(-1) ? 0 : int(at + 1);
}

int FindTextDbcs(const SjisString& pattern, const SjisString& text, int from)
{
    if (pattern.empty() || text.empty())
        return 0;
    if (from < 1)
        from = 1;
    if (text.size() < std::size_t(from))
        return 0;
    const std::size_t at = findCharStartMatch(pattern, text, std::size_t(from - 1));
    return at == SjisString::npos ? 0 : int(at + 1);
}

int ReplaceTextDbcs(SjisString& text, const SjisString& pattern, const SjisString& replacement, bool all)
{
    if (pattern.empty() || text.empty())
        return 0;
    // Both views point into the arguments, so the result is built in a separate string and text is
    // assigned only after the last read.
    const std::string_view t = text.view();
    const std::string_view p = pattern.view();
    SjisString out;
    out.reserve(t.size());
    bool replaced = false;
    int behind = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        if ((all || !replaced) && i + p.size() <= t.size() && t.compare(i, p.size(), p) == 0) {
            out.append(replacement);
            replaced = true;
            // The 1-based position in the new text: replacing X in "aXb" by "YZ" has built "aYZ",
            // so the answer is 4, the place of "b".
            behind = int(out.size()) + 1;
            // The search goes on in the old text behind the match, so a replacement that contains
            // the pattern is not replaced again.
            i += p.size();
            continue;
        }
        const std::size_t len = SjisCharLength(t, i);
        out.append(t.substr(i, len));
        i += len;
    }
    if (!replaced)
        return 0;
    text = std::move(out);
    // With all the answer is 0 whether or not anything was replaced; a caller that needs to know
    // has to compare the texts.
    return all ? 0 : behind;
}

SjisString SjisLowerCase(const SjisString& text)
{
    SjisString out = text;
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = SjisCharLength(out.view(), i);
        // The length test protects trail bytes, which can have the values of letters: the second
        // byte of ア is that of "A", and changing it would make another character. Letters keep
        // their size, so the string is changed in place.
        if (len == 1 && out[i] >= 'A' && out[i] <= 'Z')
            out.set(i, std::uint8_t(out[i] + ('a' - 'A')));
        i += len;
    }
    return out;
}

SjisString SjisUpperCase(const SjisString& text)
{
    SjisString out = text;
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = SjisCharLength(out.view(), i);
        if (len == 1 && out[i] >= 'a' && out[i] <= 'z')
            out.set(i, std::uint8_t(out[i] - ('a' - 'A')));
        i += len;
    }
    return out;
}

// ---- tags ----------------------------------------------------------------

namespace {

// Copies the text between tags and jumps behind each ">". "a<b>c<d" gives "ac<d", as the last "<"
// has no end. The first ">" closes a tag even inside an attribute value, and a ">" with no "<"
// before it stays.
template <class Ops>
typename Ops::Str stripTags(const typename Ops::Str& text)
{
    using Str = typename Ops::Str;
    constexpr std::size_t none = std::size_t(-1);
    const std::size_t n = Ops::size(text);
    Str out;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t lt = findForward<Ops>(text, '<', i);
        if (lt == none) {
            Ops::appendRange(out, text, i, n - i);
            break;
        }
        const std::size_t gt = findForward<Ops>(text, '>', lt + 1);
        if (gt == none) {
            Ops::appendRange(out, text, i, n - i);
            break;
        }
        Ops::appendRange(out, text, i, lt - i);
        i = gt + 1;
    }
    return out;
}

// Cuts twice, the second time in the result of the first, so a text with a single tag loses just
// that one. The tags need not match or stand at the ends: "x<p>y</p>z" gives "xyz".
template <class Ops>
typename Ops::Str stripOuterTags(const typename Ops::Str& text)
{
    using Str = typename Ops::Str;
    constexpr std::size_t none = std::size_t(-1);
    Str s = text;
    const std::size_t lt = findForward<Ops>(s, '<', 0);
    if (lt != none) {
        const std::size_t gt = findForward<Ops>(s, '>', lt + 1);
        if (gt != none) {
            Str cut;
            Ops::appendRange(cut, s, 0, lt);
            Ops::appendRange(cut, s, gt + 1, Ops::size(s) - gt - 1);
            s = cut;
        }
    }
    const std::size_t gt = findBackward<Ops>(s, '>', Ops::size(s));
    if (gt != none) {
        // The position of ">" is passed as the exclusive limit, so the "<" found is the nearest
        // one before it.
        const std::size_t lt2 = findBackward<Ops>(s, '<', gt);
        if (lt2 != none) {
            Str cut;
            Ops::appendRange(cut, s, 0, lt2);
            Ops::appendRange(cut, s, gt + 1, Ops::size(s) - gt - 1);
            s = cut;
        }
    }
    return s;
}

} // namespace

SjisString StripTags(const SjisString& text)
{
    return stripTags<SjisOps>(text);
}

QString StripTags(const QString& text)
{
    return stripTags<QOps>(text);
}

SjisString StripOuterTags(const SjisString& text)
{
    return stripOuterTags<SjisOps>(text);
}

QString StripOuterTags(const QString& text)
{
    return stripOuterTags<QOps>(text);
}

// ---- addresses -----------------------------------------------------------

QString EncodeURL(const QString& fileName, bool percent, bool slash, bool plus)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    // Working on code points keeps a surrogate pair together, so that it becomes one four-byte
    // UTF-8 sequence; its halves have no valid encoding of their own.
    const QList<uint> codePoints = fileName.toUcs4();
    for (const uint cp : codePoints) {
        const char32_t c = char32_t(cp);
        // The order of the branches decides: a blank without plus and a slash without slash fall
        // through to the percent branch and become %20 and %2F. A "+" in the name becomes %2B
        // there, which keeps it apart from a blank; with percent off both are written "+".
        if (plus && c == U' ') {
            out += QLatin1Char('+');
        } else if (slash && (c == U'\\' || c == U'/')) {
            out += QLatin1Char('/');
        } else if (isUrlSafe(c)) {
            out += QChar(char16_t(c));
        } else if (percent) {
            const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
            for (const char b : bytes) {
                // Where char is signed, a byte of 0x80 or more would be negative and give an index
                // outside the digit table. あ has the bytes E3 81 82 and becomes %E3%81%82.
                const auto u = static_cast<unsigned char>(b);
                out += QLatin1Char('%');
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0x0F]);
            }
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    if (slash) {
        // An absolute Linux path already begins with the third slash.
        out.prepend(out.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:///"));
    }
    return out;
}

// ---- system --------------------------------------------------------------

int GetWheelScrollLines()
{
    return QApplication::wheelScrollLines();
}

TColor EnabledColor(bool enabled)
{
    return enabled ? clWindow : clBtnFace;
}

void ApplyEnabledColor(QWidget* widget, bool enabled)
{
    if (!widget)
        return;
    // A changed copy is set back, so the other colours of the widget stay. The new colour is
    // worked out from the application's palette for this kind of widget and not from the widget's
    // own, whose Base an earlier call may have replaced. Setting it without a colour group covers
    // the active, inactive and disabled states alike.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Base, ColorToQColor(EnabledColor(enabled), QApplication::palette(widget)));
    widget->setPalette(pal);
}
