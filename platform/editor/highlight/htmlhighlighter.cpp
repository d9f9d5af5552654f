#include "platform/editor/highlight/htmllexer.h"
#include "platform/editor/highlight/lexcommon.h"

namespace hl {

namespace html {

namespace {

using namespace hl::lex;

bool isNameChar(std::uint8_t c) { return isAlnum(c) || c == '-' || c == '_' || c == ':' || c == '.'; }
bool isMailLocal(std::uint8_t c) { return isAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-'; }
bool isDomainChar(std::uint8_t c) { return isAlnum(c) || c == '-'; }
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
        if (e == digits)
            return i;
    } else if (e < s.size() && isAlpha(at(s, e))) {
        while (e < s.size() && isAlnum(at(s, e)))
            ++e;
    } else {
        return i;
    }
    if (e < s.size() && s[e] == ';')
        ++e;
    return e;
}

} // namespace

int lex(std::string_view s, std::size_t from, int state, Item* items, const ItemMap& map, const WordList& reserved)
{
    std::size_t i = from;
    bool afterWord = false; // the character before i is a letter or digit (for URLs and mail)
    while (i < s.size()) {
        const std::uint8_t c = at(s, i);
        if (state >= BracketBase) {
            const Bracket& b = map.brackets[state - BracketBase];
            const std::size_t e = findClose(s, i, b.close);
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), b.item);
                return state;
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
                return state;
            }
            fill(items, i, e + 1, map.value);
            i = e + 1;
            state = TagAttr;
            continue;
        }
        case TagName:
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
            state = TagAttr;
            continue;
        case TagAttr:
        case TagValue:
            if (c == '>') {
                items[i++] = map.tagEnds;
                state = Text;
                afterWord = false;
                continue;
            }
            if (c == '<') { // a tag left open: the next one starts here
                state = Text;
                continue;
            }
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
                std::size_t e = i;
                while (e < s.size() && !isBlank(at(s, e)) && s[e] != '>')
                    e += charLen(s, e);
                fill(items, i, e, map.value);
                i = e;
                state = TagAttr;
                continue;
            } else {
                std::size_t e = i;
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
            if (n == s.size() || (n < s.size() && isAlpha(at(s, n)))) {
                fill(items, i, n, map.tagEnds);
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
        afterWord = n == 1 && isMailLocal(c);
        i += n;
    }
    return state;
}

} // namespace html

namespace {

constexpr Bracket kHtmlBrackets[] = {
    {"<!--#", "-->", 6},
    {"<!--", "-->", 8},
    {"<![", "]>", 7},
    {"<!", ">", 7},
    {"<?", "?>", 9},
    {"<%", "%>", 10},
};

constexpr html::ItemMap kHtmlItems = {0, 2, 3, 4, 5, 11, 12, 13, kHtmlBrackets, std::size(kHtmlBrackets), true};

} // namespace

int HtmlHighlighter::lexLine(std::string_view line, int state, Item* items) const
{
    if (state < 0 || state >= html::BracketBase + static_cast<int>(std::size(kHtmlBrackets)))
        state = html::Text;
    return html::lex(line, 0, state, items, kHtmlItems, m_reserved);
}

std::vector<Bracket> HtmlHighlighter::brackets() const
{
    return {std::begin(kHtmlBrackets), std::end(kHtmlBrackets)};
}

} // namespace hl
