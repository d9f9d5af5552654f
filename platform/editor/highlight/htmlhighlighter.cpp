/*
 * Colours HTML one line at a time with a state machine that a table of items and delimiter pairs
 * drives. HtmlHighlighter::lexLine checks the incoming state and hands the line to html::lex with
 * the HTML table. The lexer moves between text, tags, quoted values, script or style bodies and
 * delimiter pairs, and what is open at the line end goes into the returned state for the next
 * line. The small helpers share one convention: they return the end of what they found, and either
 * the start index or npos when they found nothing.
 */
#include "platform/editor/highlight/htmllexer.h"
#include "platform/editor/highlight/lexcommon.h"

namespace hl {

namespace html {

namespace {

using namespace hl::lex;

bool isNameChar(std::uint8_t c) { return isAlnum(c) || c == '-' || c == '_' || c == ':' || c == '.'; }
bool isMailLocal(std::uint8_t c) { return isAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-'; }
bool isDomainChar(std::uint8_t c) { return isAlnum(c) || c == '-'; }
// Quotes and angle brackets are left out, so they end a URL; parentheses are let in, so a closing
// one after a URL is coloured with it.
bool isUrlChar(std::uint8_t c)
{
    return isAlnum(c) || std::string_view("-._~:/?#[]@!$&*+,;=%()").find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr std::string_view kSchemes[] = {"http://", "https://", "ftp://", "file://", "mailto:", "news:"};

// The end of a URL at i, or i.
std::size_t urlEnd(std::string_view s, std::size_t i)
{
    for (std::string_view scheme : kSchemes) {
        if (!startsWith(s, i, scheme, true))
            continue;
        std::size_t e = i + scheme.size();
        while (e < s.size() && isUrlChar(at(s, e)))
            ++e;
        while (e > i + scheme.size() && (s[e - 1] == '.' || s[e - 1] == ',')) // the sentence's, not the address's
            --e;
        // A scheme with nothing left after it once the trimming is done is not a URL.
        return e > i + scheme.size() ? e : i;
    }
    return i;
}

// The end of a mail address at i, or i.
std::size_t mailEnd(std::string_view s, std::size_t i)
{
    std::size_t e = i;
    while (e < s.size() && isMailLocal(at(s, e)))
        ++e;
    if (e == i || e >= s.size() || s[e] != '@')
        return i;
    std::size_t d = e + 1;
    int labels = 0;
    std::size_t last = i;
    while (d < s.size() && isDomainChar(at(s, d))) {
        while (d < s.size() && isDomainChar(at(s, d)))
            ++d;
        ++labels;
        last = d;
        // A dot is taken only when another label follows: for a domain "x.y." the labels are x and
        // y, and the last dot stays outside. The caller's i comes back unless there are two
        // labels, so "x" alone is no mail domain.
        if (d + 1 < s.size() && s[d] == '.' && isDomainChar(at(s, d + 1)))
            ++d;
        else
            break;
    }
    return labels >= 2 ? last : i;
}

// The end of a character reference at i (on "&"), or i.
std::size_t referenceEnd(std::string_view s, std::size_t i)
{
    std::size_t e = i + 1;
    if (e < s.size() && s[e] == '#') {
        ++e;
        const bool hex = e < s.size() && (s[e] == 'x' || s[e] == 'X');
        if (hex)
            ++e;
        const std::size_t digits = e;
        while (e < s.size() && (hex ? isHexDigit(at(s, e)) : isDigit(at(s, e))))
            ++e;
        // "&#;" and "&#x;" have no digits and stay text.
        if (e == digits)
            return i;
    } else if (e < s.size() && isAlpha(at(s, e))) {
        bool digits = false;
        while (e < s.size() && isAlnum(at(s, e))) {
            digits = digits || isDigit(at(s, e));
            ++e;
        }
        // Without ";" only a name of letters is a reference (&amp followed by a
        // blank); "&copy2024" is text.
        if (!(e < s.size() && s[e] == ';') && digits)
            return i;
    } else {
        return i;
    }
    if (e < s.size() && s[e] == ';')
        ++e;
    return e;
}

enum RawKind { NoRaw = 0, RawScript = 1, RawStyle = 2 };

std::string_view rawName(int raw) { return raw == RawScript ? "script" : "style"; }

// The raw-text element (SCRIPT or STYLE) whose name starts at n, or NoRaw.
int rawKindAt(std::string_view s, std::size_t n)
{
    for (int raw : {RawScript, RawStyle}) {
        const std::string_view name = rawName(raw);
        // The name has to end here: "script>" and "script" at the line end match, "scripts" does
        // not.
        if (startsWith(s, n, name, true) && (n + name.size() == s.size() || !isNameChar(at(s, n + name.size()))))
            return raw;
    }
    return NoRaw;
}

// Where the end tag of a raw-text element starts at or after i, or npos.
std::size_t rawEnd(std::string_view s, std::size_t i, int raw)
{
    while (i < s.size()) {
        // The kind must be the same one, so "</style" inside a script body is skipped over.
        if (s[i] == '<' && i + 1 < s.size() && s[i + 1] == '/' && rawKindAt(s, i + 2) == raw)
            return i;
        i += charLen(s, i);
    }
    return std::string_view::npos;
}

// In a "<?" pair, the end of the quoted string whose opening quote is before i
// (past its closing quote), or npos when the line ends inside it.
std::size_t codeStringEnd(std::string_view s, std::size_t i, char quote)
{
    while (i < s.size()) {
        const std::size_t n = charLen(s, i);
        // A backslash hides the character after it, so \" does not close the string. The check of
        // n keeps this to single-byte characters, and a backslash that is last on the line just
        // ends the scan.
        if (n == 1 && s[i] == '\\') {
            i += 1 + (i + 1 < s.size() ? charLen(s, i + 1) : 0);
            continue;
        }
        if (n == 1 && s[i] == quote)
            return i + 1;
        i += n;
    }
    return std::string_view::npos;
}

// The state of the "<?" pair of a map, or -1 when the map has none.
int codeBracket(const ItemMap& map)
{
    for (std::size_t k = 0; k < map.bracketCount; ++k) {
        if (map.brackets[k].open == "<?")
            return BracketBase + static_cast<int>(k);
    }
    return -1;
}

// Like findClose, but stops at a quote too (answered in *quote).
std::size_t findCloseOrQuote(std::string_view s, std::size_t i, std::string_view close, char* quote)
{
    *quote = 0;
    while (i < s.size()) {
        if (startsWith(s, i, close))
            return i;
        if (s[i] == '"' || s[i] == '\'') {
            *quote = s[i];
            return i;
        }
        i += charLen(s, i);
    }
    return std::string_view::npos;
}

} // namespace

// Each pass of the loop either consumes bytes or changes the state so that the next pass consumes
// them. An empty line runs no pass and returns the state as it came. Bits 0-3 and bits 4-5 are
// kept apart in state and raw and are joined again by packed at every exit.
int lex(std::string_view s, std::size_t from, int stateIn, Item* items, const ItemMap& map, const WordList& reserved)
{
    std::size_t i = from;
    int state = stateIn & 0xF;
    int raw = (stateIn >> 4) & 3;
    const auto packed = [&] { return state | (raw << 4); };
    bool afterWord = false; // the character before i is a letter or digit (for URLs and mail)
    while (i < s.size()) {
        const std::uint8_t c = at(s, i);
        if (state == RawText) {
            // The body of SCRIPT or STYLE is not markup: "i<n" or an apostrophe
            // opens nothing; only its own end tag ends it.
            const std::size_t e = raw ? rawEnd(s, i, raw) : i;
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), map.text);
                return packed();
            }
            // Only the "</" is consumed here; the tag name is left to TagName. Clearing raw
            // matters, because otherwise the ">" of the end tag would lead back into RawText.
            fill(items, i, e, map.text);
            fill(items, e, e + 2, map.tagEnds);
            i = e + 2;
            raw = NoRaw;
            state = TagName;
            continue;
        }
        // Resumes a string of a "<?" pair that an earlier line left open. This test must precede
        // the one for BracketBase, because 14 and 15 are also at least 8 and would be taken for
        // pair numbers.
        if (state == CodeDq || state == CodeSq) {
            const int code = codeBracket(map);
            if (code < 0) { // not a state of this map
                state = Text;
                continue;
            }
            const std::size_t e = codeStringEnd(s, i, state == CodeDq ? '"' : '\'');
            const Item item = map.brackets[code - BracketBase].item;
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), item);
                return packed();
            }
            fill(items, i, e, item);
            i = e;
            state = code;
            continue;
        }
        if (state >= BracketBase) {
            if (state - BracketBase >= static_cast<int>(map.bracketCount)) {
                state = Text;
                continue;
            }
            const Bracket& b = map.brackets[state - BracketBase];
            const bool code = state == codeBracket(map);
            std::size_t e = i;
            char quote = 0;
            // Only a "<?" pair goes round more than once: each quoted string is skipped and the
            // search resumes behind it. For <?a "?>" b?> the first "?>" lies in the string, so the
            // second one closes. For the other pairs quote stays 0 and the first closer found ends
            // the loop.
            while (true) {
                e = code ? findCloseOrQuote(s, e, b.close, &quote) : findClose(s, e, b.close);
                if (!quote)
                    break;
                // A quoted string of the code ("?>" inside it does not end the code).
                const std::size_t q = codeStringEnd(s, e + 1, quote);
                if (q == std::string_view::npos) {
                    fill(items, i, s.size(), b.item);
                    state = quote == '"' ? CodeDq : CodeSq;
                    return packed();
                }
                e = q;
                quote = 0;
            }
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), b.item);
                return packed();
            }
            fill(items, i, e + b.close.size(), b.item);
            i = e + b.close.size();
            state = Text;
            afterWord = false;
            continue;
        }
        switch (state) {
        case TagDq:
        case TagSq: {
            const std::size_t e = findClose(s, i, state == TagDq ? "\"" : "'");
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), map.value);
                return packed();
            }
            fill(items, i, e + 1, map.value);
            i = e + 1;
            state = TagAttr;
            continue;
        }
        case TagName:
            // Blanks before the name come up when the line before ended right after "<" or "</".
            if (isBlank(c)) {
                items[i++] = map.tagEnds;
                continue;
            }
            if (isNameChar(c)) {
                std::size_t e = i;
                while (e < s.size() && isNameChar(at(s, e)))
                    ++e;
                fill(items, i, e, reserved.contains(s.substr(i, e - i)) ? kReserve : map.element);
                i = e;
            }
            // A character that cannot be in a name is not consumed here; the next pass handles it
            // as part of the attributes.
            state = TagAttr;
            continue;
        case TagAttr:
        case TagValue:
            if (c == '>') {
                items[i++] = map.tagEnds;
                // raw is still set only for a start tag of SCRIPT or STYLE, whose body follows the
                // ">".
                state = raw ? RawText : Text;
                afterWord = false;
                continue;
            }
            if (c == '<') { // a tag left open: the next one starts here
                state = Text;
                raw = NoRaw;
                continue;
            }
            // In TagValue a "=" is not taken here, so in "a==b" the first one is the separator and
            // the second belongs to the value.
            if (isBlank(c) || c == '/' || (c == '=' && state == TagAttr)) {
                items[i++] = map.tagEnds;
                if (c == '=')
                    state = TagValue;
                continue;
            }
            if (c == '"' || c == '\'') {
                items[i++] = map.value;
                state = c == '"' ? TagDq : TagSq;
                continue;
            }
            if (state == TagValue) {
                // A "/" within an unquoted value belongs to it, so "a/b" is one value. The first
                // character is neither blank nor ">", as both were handled above, so e moves on by
                // at least one character.
                std::size_t e = i;
                while (e < s.size() && !isBlank(at(s, e)) && s[e] != '>')
                    e += charLen(s, e);
                fill(items, i, e, map.value);
                i = e;
                state = TagAttr;
                continue;
            } else {
                std::size_t e = i;
                // Each character that stops this loop was dealt with above for c, so the name is
                // not empty and the outer loop advances.
                while (e < s.size()) {
                    const std::uint8_t d = at(s, e);
                    if (isBlank(d) || d == '=' || d == '>' || d == '/' || d == '"' || d == '\'' || d == '<')
                        break;
                    e += charLen(s, e);
                }
                fill(items, i, e, reserved.contains(s.substr(i, e - i)) ? kReserve : map.attribute);
                i = e;
                continue;
            }
        default:
            break;
        }
        // Text.
        if (c == '<') {
            bool opened = false;
            // The pairs are tried before tags, and only at a "<", so an opener has to begin with
            // that character. The first match wins. The closer is then searched behind the opener,
            // so "<!-->" leaves its pair open.
            for (std::size_t k = 0; k < map.bracketCount; ++k) {
                if (startsWith(s, i, map.brackets[k].open)) {
                    fill(items, i, i + map.brackets[k].open.size(), map.brackets[k].item);
                    i += map.brackets[k].open.size();
                    state = BracketBase + static_cast<int>(k);
                    opened = true;
                    break;
                }
            }
            if (opened)
                continue;
            const bool end = i + 1 < s.size() && s[i + 1] == '/';
            const std::size_t n = i + (end ? 2 : 1);
            // A "<" starts a tag only before a letter or at the line end; in "a < b" and "<3" it
            // is text.
            if (n == s.size() || (n < s.size() && isAlpha(at(s, n)))) {
                fill(items, i, n, map.tagEnds);
                raw = end ? NoRaw : rawKindAt(s, n);
                i = n;
                state = TagName;
                continue;
            }
        }
        if (c == '&') {
            const std::size_t e = referenceEnd(s, i);
            if (e > i) {
                fill(items, i, e, map.ampersand);
                i = e;
                afterWord = false;
                continue;
            }
        }
        if (map.urls && !afterWord && isAlnum(c)) {
            std::size_t e = urlEnd(s, i);
            Item item = map.url;
            if (e == i) {
                e = mailEnd(s, i);
                item = map.mail;
            }
            if (e > i) {
                fill(items, i, e, item);
                i = e;
                afterWord = false;
                continue;
            }
        }
        const std::size_t n = charLen(s, i);
        fill(items, i, i + n, map.text);
        // Dots, hyphens and the other signs allowed in a mail name count as well, so a match
        // cannot begin right behind them.
        afterWord = n == 1 && isMailLocal(c);
        i += n;
    }
    return packed();
}

} // namespace html

namespace {

// The order matters, since the first opener that matches is taken: "<!--#" must precede "<!--",
// and both must precede "<!". The six pairs use the states 8 to 13. A seventh would get 14, which
// is CodeDq, so the state layout has no room for more.
constexpr Bracket kHtmlBrackets[] = {
    {"<!--#", "-->", 6},
    {"<!--", "-->", 8},
    {"<![", "]>", 7},
    {"<!", ">", 7},
    {"<?", "?>", 9},
    {"<%", "%>", 10},
};

// The values follow the field order of ItemMap: text, tag ends, element, attribute, value,
// reference, URL, mail. Reserved words are not in the table; lex gives them kReserve whatever the
// map.
constexpr html::ItemMap kHtmlItems = {0, 2, 3, 4, 5, 11, 12, 13, kHtmlBrackets, std::size(kHtmlBrackets), true};

} // namespace

int HtmlHighlighter::lexLine(std::string_view line, int state, Item* items) const
{
    // Six bits allow 0 to 63; another value restarts the line as text rather than being cut down
    // to some unrelated state.
    if (state < 0 || state >= (1 << html::kStateBits))
        state = html::Text;
    return html::lex(line, 0, state, items, kHtmlItems, m_reserved);
}

std::vector<Bracket> HtmlHighlighter::brackets() const
{
    return {std::begin(kHtmlBrackets), std::end(kHtmlBrackets)};
}

} // namespace hl
