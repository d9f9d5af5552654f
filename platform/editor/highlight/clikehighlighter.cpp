#include "platform/editor/highlight/lexcommon.h"

namespace hl {

namespace {

using namespace hl::lex;

// Line-end states of Java and C++ (low byte; a raw string keeps its delimiter's
// index above it).
enum State {
    Normal = 0,
    BlockComment = 1,
    StringContinued = 2,  // a "..." whose line ended with a backslash
    PreContinued = 3,     // a preprocessor line ended with a backslash
    PreBlockComment = 4,  // a block comment that began on a preprocessor line
    RawString = 5,        // R"delim( ... )delim"
    TextBlock = 6,        // Java """ ... """
    LineCommentContinued = 7, // a "//" comment whose line ended with a backslash (C++)
    TemplateString = 8,   // a `...` template literal of a script (Java set)
};

constexpr Item kComment = 6;

struct Config {
    bool cpp;
    Item str;
    Item pre;
};

// Colours a quoted literal whose opening quote is before i; returns the index
// after its closing quote, or npos when the line ends inside it (continued is
// then whether the last character is a backslash escape of the line break).
std::size_t runQuoted(std::string_view s, std::size_t i, char quote, Item item, Item* items, bool& continued)
{
    continued = false;
    while (i < s.size()) {
        const std::size_t n = charLen(s, i);
        if (n == 1 && s[i] == '\\') {
            items[i++] = item;
            if (i >= s.size()) {
                continued = true;
                return std::string_view::npos;
            }
            const std::size_t m = charLen(s, i);
            fill(items, i, i + m, item);
            i += m;
            continue;
        }
        fill(items, i, i + n, item);
        if (n == 1 && s[i] == quote)
            return i + 1;
        i += n;
    }
    return std::string_view::npos;
}

// A text block's body from i up to and with its closing """: the position
// after it, or npos where the block goes on past this line.
std::size_t runTextBlock(std::string_view s, std::size_t i, Item item, Item* items)
{
    bool continued = false;
    while (true) {
        const std::size_t e = runQuoted(s, i, '"', item, items, continued);
        if (e == std::string_view::npos)
            return e;
        if (startsWith(s, e, "\"\"")) {
            fill(items, e, e + 2, item);
            return e + 2;
        }
        i = e;
    }
}

// A template literal's body from i up to and with its closing backquote: the
// position after it, or npos where it goes on past this line.
std::size_t runTemplate(std::string_view s, std::size_t i, Item item, Item* items)
{
    bool continued = false;
    const std::size_t e = runQuoted(s, i, '`', item, items, continued);
    if (e == std::string_view::npos)
        fill(items, i, s.size(), item);
    return e;
}

// A regular-expression literal of a script whose opening "/" is at i: the
// position after its flags, or npos when the line holds no closing "/" (then
// it was a division after all).
std::size_t regexLiteralEnd(std::string_view s, std::size_t i)
{
    std::size_t k = i + 1;
    bool inClass = false;
    while (k < s.size()) {
        const std::size_t n = charLen(s, k);
        if (n == 1 && s[k] == '\\') {
            k += 1 + (k + 1 < s.size() ? charLen(s, k + 1) : 0);
            continue;
        }
        if (n == 1 && s[k] == '[')
            inClass = true;
        else if (n == 1 && s[k] == ']')
            inClass = false;
        else if (n == 1 && s[k] == '/' && !inClass) {
            ++k;
            while (k < s.size() && isAlpha(at(s, k)))
                ++k;
            return k;
        }
        k += n;
    }
    return std::string_view::npos;
}

// Words after which a "/" starts a regular expression in a script.
bool operandFollowsWord(std::string_view w)
{
    return w == "return" || w == "typeof" || w == "case" || w == "in" || w == "of" || w == "new" || w == "delete"
        || w == "void" || w == "throw" || w == "instanceof" || w == "yield" || w == "await";
}

bool endsWithBackslash(std::string_view s)
{
    if (s.empty() || s.back() != '\\')
        return false;
    // The backslash must be a character of its own, not the trail byte of 表.
    std::size_t i = 0, last = 0;
    while (i < s.size()) {
        last = i;
        i += charLen(s, i);
    }
    return last == s.size() - 1;
}

template <typename RawIntern, typename RawLookup>
int lexC(std::string_view s, int state, Item* items, const WordList& reserved, const Config& cfg,
         RawIntern intern, RawLookup lookup)
{
    std::size_t i = 0;
    bool pre = false;
    const int kind = state & 0xFF;
    if (kind == BlockComment || kind == PreBlockComment) {
        const std::size_t e = findClose(s, 0, "*/");
        if (e == std::string_view::npos) {
            fill(items, 0, s.size(), kComment);
            return state;
        }
        fill(items, 0, e + 2, kComment);
        i = e + 2;
        pre = kind == PreBlockComment;
    } else if (kind == StringContinued) {
        bool continued = false;
        const std::size_t e = runQuoted(s, 0, '"', cfg.str, items, continued);
        if (e == std::string_view::npos)
            return continued ? StringContinued : Normal;
        i = e;
    } else if (kind == PreContinued) {
        pre = true;
    } else if (kind == RawString && cfg.cpp) {
        const std::string close = ")" + lookup(state >> 8) + "\"";
        const std::size_t e = findClose(s, 0, close);
        if (e == std::string_view::npos) {
            fill(items, 0, s.size(), cfg.str);
            return state;
        }
        fill(items, 0, e + close.size(), cfg.str);
        i = e + close.size();
    } else if (kind == TextBlock && !cfg.cpp) {
        i = runTextBlock(s, 0, cfg.str, items);
        if (i == std::string_view::npos)
            return TextBlock;
    } else if (kind == LineCommentContinued && cfg.cpp) {
        fill(items, 0, s.size(), kComment);
        return endsWithBackslash(s) ? LineCommentContinued : Normal;
    } else if (kind == TemplateString && !cfg.cpp) {
        i = runTemplate(s, 0, cfg.str, items);
        if (i == std::string_view::npos)
            return TemplateString;
    } else if (cfg.cpp) {
        std::size_t k = 0;
        while (k < s.size() && isBlank(at(s, k)))
            ++k;
        pre = k < s.size() && s[k] == '#';
    }

    // Whether an operand is expected at i (so that "/" opens a regular
    // expression in a script rather than dividing).
    bool expectOperand = true;
    while (i < s.size()) {
        const std::uint8_t c = at(s, i);
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            fill(items, i, s.size(), kComment);
            // In C and C++ a backslash at the end splices the next line into the comment.
            return (cfg.cpp && endsWithBackslash(s)) ? LineCommentContinued : Normal;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t e = findClose(s, i + 2, "*/");
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), kComment);
                return pre ? PreBlockComment : BlockComment;
            }
            fill(items, i, e + 2, kComment);
            i = e + 2;
            continue;
        }
        if (pre) {
            if (c == '"' || c == '\'') { // a literal of the directive: "/*" inside it opens no comment
                items[i] = cfg.pre;
                bool continued = false;
                const std::size_t e = runQuoted(s, i + 1, static_cast<char>(c), cfg.pre, items, continued);
                if (e == std::string_view::npos)
                    return continued ? PreContinued : Normal;
                i = e;
                continue;
            }
            const std::size_t n = charLen(s, i);
            fill(items, i, i + n, cfg.pre);
            i += n;
            continue;
        }
        if (!cfg.cpp && c == '`') {
            items[i] = cfg.str;
            i = runTemplate(s, i + 1, cfg.str, items);
            if (i == std::string_view::npos)
                return TemplateString;
            expectOperand = false;
            continue;
        }
        if (!cfg.cpp && c == '/' && expectOperand) {
            const std::size_t e = regexLiteralEnd(s, i);
            if (e != std::string_view::npos) {
                fill(items, i, e, cfg.str);
                i = e;
                expectOperand = false;
                continue;
            }
        }
        if (!cfg.cpp && startsWith(s, i, "\"\"\"")) {
            fill(items, i, i + 3, cfg.str);
            i = runTextBlock(s, i + 3, cfg.str, items);
            if (i == std::string_view::npos)
                return TextBlock;
            continue;
        }
        if (c == '"' || c == '\'') {
            items[i] = cfg.str;
            bool continued = false;
            const std::size_t e = runQuoted(s, i + 1, static_cast<char>(c), cfg.str, items, continued);
            if (e == std::string_view::npos)
                return (continued && cfg.cpp && c == '"') ? StringContinued : Normal;
            i = e;
            expectOperand = false;
            continue;
        }
        if (isIdentStart(c)) {
            const std::size_t e = identEnd(s, i);
            const std::string_view w = s.substr(i, e - i);
            expectOperand = operandFollowsWord(w);
            if (cfg.cpp && e < s.size() && s[e] == '"'
                && (w == "R" || w == "u8R" || w == "uR" || w == "UR" || w == "LR")) {
                std::size_t p = e + 1;
                while (p < s.size() && p - e <= 17 && s[p] != '(' && s[p] != ')' && s[p] != '\\' && !isBlank(at(s, p))
                       && at(s, p) < 0x80)
                    ++p;
                if (p < s.size() && s[p] == '(') {
                    const std::string delim(s.substr(e + 1, p - e - 1));
                    const std::string close = ")" + delim + "\"";
                    const std::size_t q = findClose(s, p + 1, close);
                    if (q == std::string_view::npos) {
                        fill(items, i, s.size(), cfg.str);
                        return RawString | (intern(delim) << 8);
                    }
                    fill(items, i, q + close.size(), cfg.str);
                    i = q + close.size();
                    continue;
                }
            }
            if (cfg.cpp && e < s.size() && (s[e] == '"' || s[e] == '\'')
                && (w == "L" || w == "u" || w == "U" || w == "u8")) {
                fill(items, i, e, cfg.str); // an encoding prefix belongs to its literal
                i = e;
                continue;
            }
            i = plainToken(s, i, items, reserved);
            continue;
        }
        if (isDigit(c)) {
            std::size_t e = numberEnd(s, i);
            while (cfg.cpp && e + 1 < s.size() && s[e] == '\'' && isHexDigit(at(s, e + 1)))
                e = numberEnd(s, e + 1); // digit separators
            fill(items, i, e, kInt);
            i = e;
            expectOperand = false;
            continue;
        }
        if (!isBlank(c))
            expectOperand = !(c == ')' || c == ']' || c == '}' || c >= 0x80);
        i = plainToken(s, i, items, reserved);
    }
    return (pre && endsWithBackslash(s)) ? PreContinued : Normal;
}

} // namespace

int JavaHighlighter::lexLine(std::string_view line, int state, Item* items) const
{
    return lexC(line, state, items, m_reserved, Config{false, 7, 7}, [](const std::string&) { return 0; },
                [](int) { return std::string(); });
}

std::vector<Bracket> JavaHighlighter::brackets() const
{
    return {{"/*", "*/", kComment}};
}

int CppHighlighter::internDelimiter(std::string_view d) const
{
    std::lock_guard<std::mutex> lock(m_delimLock);
    const auto it = m_delimIndex.find(std::string(d));
    if (it != m_delimIndex.end())
        return it->second;
    if (m_delims.size() >= (1u << 20))
        return 0;
    m_delims.emplace_back(d);
    const int index = static_cast<int>(m_delims.size()) - 1;
    m_delimIndex.emplace(std::string(d), index);
    return index;
}

std::string CppHighlighter::delimiter(int index) const
{
    std::lock_guard<std::mutex> lock(m_delimLock);
    if (index < 0 || static_cast<std::size_t>(index) >= m_delims.size())
        return {};
    return m_delims[static_cast<std::size_t>(index)];
}

int CppHighlighter::lexLine(std::string_view line, int state, Item* items) const
{
    return lexC(line, state, items, m_reserved, Config{true, 8, 7},
                [this](const std::string& d) { return internDelimiter(d); },
                [this](int index) { return delimiter(index); });
}

std::vector<Bracket> CppHighlighter::brackets() const
{
    return {{"/*", "*/", kComment}};
}

} // namespace hl
