/*
 * Cuts a regular expression into a flat list of tokens in one pass from left to right, without
 * building a tree. Each token begins where the one before it ended, so the list covers the pattern
 * without gaps and a caller can rewrite it piece by piece. Small helpers find where an escape, a
 * group head or a counted repeat ends, while the main loop tracks the class depth and picks the
 * kind. Nothing is refused here: malformed input still gives tokens.
 */
#include "platform/editor/regex/patternscan.h"

#include "platform/text/sjisstring.h"

namespace rx {

namespace {

bool isAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Index just after the first `close` at or after i (or the end of p).
std::size_t skipTo(std::string_view p, std::size_t i, char close)
{
    // Steps by whole characters, since a CP932 trail byte can have the value of ] or } and would
    // end the search too early.
    while (i < p.size()) {
        const std::size_t n = SjisCharLength(p, i);
        if (n == 1 && p[i] == close)
            return i + 1;
        i += n;
    }
    return p.size();
}

// The end of the escape starting with the backslash at i.
std::size_t escapeEnd(std::string_view p, std::size_t i, bool& literal)
{
    literal = false;
    if (i + 1 >= p.size())
        return p.size(); // a lone backslash: left for the engine to refuse
    const std::size_t n = SjisCharLength(p, i + 1);
    const char c = p[i + 1];
    // Only ASCII letters and digits begin an escape with a meaning; before anything else the
    // backslash just quotes. With the backslash at 4, \. ends at 6 and a quoted double-byte
    // character at 7.
    if (n == 2 || !isAsciiAlnum(c)) {
        literal = true;
        return i + 1 + n;
    }
    std::size_t j = i + 2;
    switch (c) {
    case 'x':
        // Without braces at most two hex digits belong to the escape: \x414 ends after 41, and the
        // last 4 becomes a literal of its own.
        if (j < p.size() && p[j] == '{')
            return skipTo(p, j, '}');
        for (int k = 0; k < 2 && j < p.size() && isHex(p[j]); ++k)
            ++j;
        return j;
    case 'u':
        for (int k = 0; k < 4 && j < p.size() && isHex(p[j]); ++k)
            ++j;
        return j;
    case 'p': case 'P': case 'o': case 'N':
        if (j < p.size() && p[j] == '{')
            return skipTo(p, j, '}');
        return j;
    case 'k': case 'g':
        if (j < p.size() && p[j] == '<')
            return skipTo(p, j, '>');
        if (j < p.size() && p[j] == '\'')
            return skipTo(p, j + 1, '\'');
        return j;
    case 'c':
        return j < p.size() ? j + SjisCharLength(p, j) : j;
    case 'C': case 'M':
        if (j + 1 < p.size() && p[j] == '-')
            return j + 1 + SjisCharLength(p, j + 1);
        return j;
    default:
        // A digit escape holds up to three digits, so \1234 ends after the 3. Other letters, such
        // as \d or \b, end right after the letter.
        if (isDigit(c)) {
            for (int k = 0; k < 2 && j < p.size() && isDigit(p[j]); ++k)
                ++j;
        }
        return j;
    }
}

// Whether a counted repeat {n}, {n,}, {,m}, {n,m} starts at i.
std::size_t repeatEnd(std::string_view p, std::size_t i)
{
    // The result is the index after the closing brace, or 0 when this is no repeat; a real end
    // lies past i, so 0 is free for that. In a{2,} with i at 1 the result is 5, while {,} has no
    // digit and gives 0.
    std::size_t j = i + 1;
    bool digits = false;
    while (j < p.size() && isDigit(p[j])) { ++j; digits = true; }
    if (j < p.size() && p[j] == ',') {
        ++j;
        while (j < p.size() && isDigit(p[j])) { ++j; digits = true; }
    }
    if (digits && j < p.size() && p[j] == '}')
        return j + 1;
    return 0;
}

// Finds where the head of a group ends and its body starts. The heads (?#..) and (?i) take in
// their own closing parenthesis, so no GroupClose follows them; code that pairs opens with closes
// must allow for that.
std::size_t groupHeadEnd(std::string_view p, std::size_t i)
{
    // i at "(".
    if (i + 1 >= p.size() || p[i + 1] != '?')
        return i + 1;
    const std::size_t j = i + 2;
    if (j >= p.size())
        return p.size();
    switch (p[j]) {
    case '#':
        return skipTo(p, j, ')');
    case ':': case '=': case '!': case '>': case '~':
        return j + 1;
    // Lookbehind has to be told apart before the name case, or the search for > would run into the
    // body of the group.
    case '<':
        if (j + 1 < p.size() && (p[j + 1] == '=' || p[j + 1] == '!'))
            return j + 2;
        return skipTo(p, j, '>');
    case '\'':
        return skipTo(p, j + 1, '\'');
    default: {
        // option letters: (?imx-imx) or (?imx-imx:
        std::size_t k = j;
        while (k < p.size() && (isAsciiAlnum(p[k]) || p[k] == '-'))
            ++k;
        if (k < p.size() && (p[k] == ')' || p[k] == ':'))
            return k + 1;
        return k;
    }
    }
}

} // namespace

std::vector<PatternToken> ScanPattern(std::string_view p)
{
    std::vector<PatternToken> out;
    int depth = 0;              // class nesting
    bool classStart = false;    // just after [ or [^
    std::size_t i = 0;
    // Reads depth at the moment of the call, so callers raise it before pushing ClassOpen, which
    // therefore counts as inside the class.
    auto push = [&](PatternToken::Kind k, std::size_t b, std::size_t e) {
        out.push_back({k, b, e, depth > 0});
    };
    while (i < p.size()) {
        const char c = p[i];
        const std::size_t n = SjisCharLength(p, i);
        // Double-byte characters go first, because their trail byte may equal a backslash, [ or |
        // and must not be read as syntax.
        if (n == 2) {
            push(PatternToken::Literal, i, i + 2);
            i += 2;
            classStart = false;
            continue;
        }
        if (c == '\\') {
            bool literal = false;
            const std::size_t e = escapeEnd(p, i, literal);
            push(literal ? PatternToken::EscLiteral : PatternToken::Escape, i, e);
            i = e;
            classStart = false;
            continue;
        }
        if (depth > 0) {
            const bool wasStart = classStart;
            classStart = false;
            // A ] in first place is a member of the class: []a] gives ClassOpen, the literals ]
            // and a, then ClassClose.
            if (c == ']' && !wasStart) {
                --depth;
                // Bypasses push because depth is already lowered; the outermost ] would otherwise
                // be marked as outside the class.
                out.push_back({PatternToken::ClassClose, i, i + 1, true});
                ++i;
            } else if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') {
                const std::size_t e = skipTo(p, i + 2, ']');
                push(PatternToken::ClassOther, i, e);
                i = e;
            } else if (c == '[') {
                const std::size_t e = (i + 1 < p.size() && p[i + 1] == '^') ? i + 2 : i + 1;
                ++depth;
                push(PatternToken::ClassOpen, i, e);
                i = e;
                classStart = true;
            } else if (c == '&' && i + 1 < p.size() && p[i + 1] == '&') {
                push(PatternToken::ClassOther, i, i + 2);
                // The dash below makes a range only between a literal and something other than ].
                // In [a-c] it is ClassDash, but in [-a], [a-] and [\d-x] it is a plain literal.
                i += 2;
            } else if (c == '-' && !wasStart && !out.empty()
                       && (out.back().kind == PatternToken::Literal || out.back().kind == PatternToken::EscLiteral)
                       && i + 1 < p.size() && p[i + 1] != ']') {
                push(PatternToken::ClassDash, i, i + 1);
                ++i;
            } else {
                push(PatternToken::Literal, i, i + 1);
                ++i;
            }
            continue;
        }
        switch (c) {
        case '[': {
            const std::size_t e = (i + 1 < p.size() && p[i + 1] == '^') ? i + 2 : i + 1;
            ++depth;
            push(PatternToken::ClassOpen, i, e);
            i = e;
            classStart = true;
            continue;
        }
        case '(': {
            const std::size_t e = groupHeadEnd(p, i);
            push(PatternToken::GroupOpen, i, e);
            i = e;
            continue;
        }
        case ')': push(PatternToken::GroupClose, i, i + 1); ++i; continue;
        case '.': push(PatternToken::Dot, i, i + 1); ++i; continue;
        case '$': push(PatternToken::Dollar, i, i + 1); ++i; continue;
        case '^': push(PatternToken::Caret, i, i + 1); ++i; continue;
        case '|': push(PatternToken::Alt, i, i + 1); ++i; continue;
        case '*': case '+': case '?': {
            std::size_t e = i + 1;
            if (e < p.size() && (p[e] == '?' || p[e] == '+'))
                ++e;
            push(PatternToken::Quant, i, e);
            i = e;
            continue;
        }
        case '{': {
            std::size_t e = repeatEnd(p, i);
            if (e) {
                if (e < p.size() && (p[e] == '?' || p[e] == '+'))
                    ++e;
                push(PatternToken::Quant, i, e);
                i = e;
                continue;
            }
            // A brace that starts no repeat leaves the switch and becomes a literal, as in a{x}.
            break;
        }
        default:
            break;
        }
        push(PatternToken::Literal, i, i + 1);
        ++i;
    }
    return out;
}

// The result is a view into pattern, which must outlive it and be the very string that was
// scanned, since the token holds only offsets.
std::string_view TokenChar(std::string_view pattern, const PatternToken& t)
{
    if (t.kind == PatternToken::EscLiteral)
        return pattern.substr(t.begin + 1, t.end - t.begin - 1);
    return pattern.substr(t.begin, t.end - t.begin);
}

} // namespace rx
