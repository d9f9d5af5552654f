/*
 * Rewrites a user's pattern for the regex engine and supplies the character variants of fuzzy
 * matching. A table built once groups CP932 characters that share a fold key, and FuzzyVariants
 * looks a character up in it. TranslatePattern walks the tokens of ScanPattern: a literal with
 * variants becomes an alternation, while in a class the variants are added as further members. The
 * rewriting of ".", "$" and \Z for CR LF takes place whether fuzzy matching is on or not.
 */
#include "platform/editor/regex/fuzzy.h"

#include "platform/editor/regex/patternscan.h"
#include "platform/text/cp932codec.h"

#include <QString>
#include <map>
#include <unordered_map>

namespace rx {

namespace {

// Full-width katakana for the half-width forms U+FF61..U+FF9F.
constexpr char16_t kHalfKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2,                         // ｡｢｣､･ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, // ｧ-ｯ
    0x30FC,                                                                 // ｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                                 // ｱ-ｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                                 // ｶ-ｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                                 // ｻ-ｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                                 // ﾀ-ﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                                 // ﾅ-ﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                                 // ﾊ-ﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                                 // ﾏ-ﾓ
    0x30E4, 0x30E6, 0x30E8,                                                 // ﾔ-ﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                                 // ﾗ-ﾛ
    0x30EF, 0x30F3,                                                         // ﾜﾝ
    0x309B, 0x309C,                                                         // ﾞﾟ
};
// The table is indexed by distance from its first character, so a missing or extra entry would
// shift the kana after it; 63 entries are needed.
static_assert(sizeof(kHalfKana) / sizeof(kHalfKana[0]) == 0xFF9F - 0xFF61 + 1);

// Characters with the same key count as alike. Width is folded first, since the kana and case
// steps expect full-width kana and plain ASCII. Examples: U+FF71 gives U+30A2, then U+3042; U+FF21
// gives U+0041, then U+0061.
char16_t foldKey(char16_t u)
{
    if (u == 0x3000)
        u = 0x20;
    else if (u >= 0xFF01 && u <= 0xFF5E)
        u = static_cast<char16_t>(u - 0xFEE0);
    else if (u >= 0xFF61 && u <= 0xFF9F)
        u = kHalfKana[u - 0xFF61];
    // Hiragana lie 0x60 below their katakana. The long-vowel mark U+30FC is outside both ranges
    // and stays as it is.
    if (u >= 0x30A1 && u <= 0x30F6)
        u = static_cast<char16_t>(u - 0x60);
    else if (u == 0x30FD || u == 0x30FE)
        u = static_cast<char16_t>(u - 0x60);
    return QChar(u).toLower().unicode();
}

// The composed full-width kana of a half-width kana byte and a voiced mark byte
// (0xDE or 0xDF), or 0.
char16_t composeHalf(std::uint8_t kana, std::uint8_t mark)
{
    if (kana < 0xA1 || kana > 0xDD)
        return 0;
    // The bytes from 0xA1 run in the same order as U+FF61 onwards, so the same table serves.
    const char16_t full = kHalfKana[kana - 0xA1];
    QString s;
    s += QChar(full);
    s += QChar(mark == 0xDE ? char16_t(0x3099) : char16_t(0x309A));
    // Composition merges the kana and the combining mark only where a single character exists:
    // 0xB6 with 0xDE gives U+30AC. Otherwise two characters remain and the result is 0.
    s = s.normalized(QString::NormalizationForm_C);
    return s.size() == 1 ? s[0].unicode() : 0;
}

// Maps the bytes of a character, or of a half-width kana with its mark, to its whole group, itself
// included. Anything without an entry has no variants.
struct FuzzyTable {
    std::unordered_map<std::string, std::vector<std::string>> variants;

    FuzzyTable()
    {
        std::map<char16_t, std::vector<std::string>> groups;
        auto add = [&](const std::string& bytes) {
            int lost = 0;
            const QString u = cp932::toUnicode(std::string_view(bytes), &lost);
            // Byte pairs that are not one assigned character are left out; otherwise they would
            // gather in a group of their own and count as alike.
            if (lost || u.size() != 1 || u[0].unicode() == cp932::kReplacementChar)
                return;
            groups[foldKey(u[0].unicode())].push_back(bytes);
        };
        for (int b = 0x20; b <= 0x7E; ++b)
            add(std::string(1, static_cast<char>(b)));
        for (int b = 0xA1; b <= 0xDF; ++b)
            add(std::string(1, static_cast<char>(b)));
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsSjisLead(static_cast<std::uint8_t>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                add(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            }
        }
        // These pairs decode to two characters, which add would refuse, so they join their group
        // directly: B6 DE composes to U+30AC, whose key U+304C is also that of the full-width
        // hiragana and katakana.
        for (int kana = 0xA6; kana <= 0xDD; ++kana) {
            for (int mark : {0xDE, 0xDF}) {
                const char16_t composed = composeHalf(static_cast<std::uint8_t>(kana), static_cast<std::uint8_t>(mark));
                if (composed)
                    groups[foldKey(composed)].push_back(std::string{static_cast<char>(kana), static_cast<char>(mark)});
            }
        }
        // A group of one offers no alternative, so it gets no entry.
        for (auto& [key, members] : groups) {
            if (members.size() < 2)
                continue;
            for (const std::string& m : members)
                variants.emplace(m, members);
        }
    }
};

const FuzzyTable& fuzzyTable()
{
    // Built at the first fuzzy lookup. Initialization of a local static is thread-safe and the
    // table is only read afterwards, so search threads can share it.
    static const FuzzyTable table;
    return table;
}

// Only single bytes are escaped. A double-byte character may have a trail byte such as 0x5C, and a
// backslash put before it would be an additional element of the pattern.
void appendEscapedOutside(std::string& out, std::string_view ch)
{
    if (ch.size() == 1 && std::string_view(".^$|?*+()[]{}\\/#-").find(ch[0]) != std::string_view::npos)
        out += '\\';
    out += ch;
}

void appendEscapedInClass(std::string& out, std::string_view ch)
{
    // "[" would open a nested class and "&&" is the intersection operator in Ruby syntax, so both
    // characters need the backslash here.
    if (ch.size() == 1 && std::string_view("\\]^-[&").find(ch[0]) != std::string_view::npos)
        out += '\\';
    out += ch;
}

// Character code of one CP932 character for walking a range.
unsigned charCode(std::string_view ch)
{
    if (ch.size() == 2)
        return (static_cast<std::uint8_t>(ch[0]) << 8) | static_cast<std::uint8_t>(ch[1]);
    return ch.empty() ? 0 : static_cast<std::uint8_t>(ch[0]);
}

// The inverse of charCode: 0x8260 becomes the bytes 82 60, and a code up to 0xFF becomes one byte.
std::string codeChar(unsigned code)
{
    if (code > 0xFF)
        return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return std::string(1, static_cast<char>(code));
}

// The one-character variants of ch other than itself, for use inside a class.
void appendClassVariants(std::string& out, std::string_view ch)
{
    const std::vector<std::string> vs = FuzzyVariants(ch);
    // Entry 0 is ch itself, which the caller has already written, alone or as part of a range.
    for (std::size_t k = 1; k < vs.size(); ++k) {
        // A kana with its mark is two characters; in a class either half would match by itself, so
        // such pairs are left out.
        if (SjisCharLength(vs[k], 0) == vs[k].size())
            appendEscapedInClass(out, vs[k]);
    }
}

} // namespace

// The result is never empty: ch comes first and the others follow, so a size of 1 means there are
// no variants. The callers rely on both.
std::vector<std::string> FuzzyVariants(std::string_view ch)
{
    std::vector<std::string> out{std::string(ch)};
    const auto& table = fuzzyTable().variants;
    const auto it = table.find(std::string(ch));
    if (it == table.end())
        return out;
    for (const std::string& v : it->second) {
        if (v != ch)
            out.push_back(v);
    }
    return out;
}

std::string TranslatePattern(std::string_view p, bool fuzzy)
{
    const std::vector<PatternToken> tokens = ScanPattern(p);
    std::string out;
    out.reserve(p.size() * 2);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const PatternToken& t = tokens[i];
        const std::string_view text = p.substr(t.begin, t.end - t.begin);
        if (t.inClass) {
            // The class is copied as written and the variants follow inside its brackets, so a
            // negated class excludes them too.
            out += text;
            if (!fuzzy || (t.kind != PatternToken::Literal && t.kind != PatternToken::EscLiteral))
                continue;
            const std::string_view ch = TokenChar(p, t);
            const bool range = i + 2 < tokens.size() && tokens[i + 1].kind == PatternToken::ClassDash
                && (tokens[i + 2].kind == PatternToken::Literal || tokens[i + 2].kind == PatternToken::EscLiteral);
            if (!range) {
                appendClassVariants(out, ch);
                continue;
            }
            // A range: keep it, then add the variants of its members when it is small.
            const PatternToken& hi = tokens[i + 2];
            // The range has to be completed before variants are added; one written between the low
            // end and the dash would become the new low end.
            out += p.substr(tokens[i + 1].begin, hi.end - tokens[i + 1].begin);
            const unsigned lo = charCode(ch), top = charCode(TokenChar(p, hi));
            // [a-c] gains the capital and full-width forms of a, b and c. A range spanning more
            // than 512 codes, or one that runs downwards, is passed on without variants.
            if (lo <= top && top - lo <= 512) {
                for (unsigned code = lo; code <= top; ++code) {
                    const std::string c = codeChar(code);
                    // Counting from one lead byte to the next passes codes that are no characters,
                    // such as 0x8300 to 0x833F.
                    if (code > 0xFF && (!IsSjisLead(static_cast<std::uint8_t>(code >> 8)) || (code & 0xFF) < 0x40))
                        continue;
                    appendClassVariants(out, c);
                }
            }
            // The dash and the high end are already written; the loop's own increment passes the
            // low end.
            i += 2;
            continue;
        }
        switch (t.kind) {
        case PatternToken::Dot:
            // CR is excluded along with LF, so that .* stops before a CR LF instead of taking its
            // CR.
            out += "[^\\r\\n]";
            break;
        case PatternToken::Dollar:
            // The engine's $ holds before LF or at the end of the text. The look-ahead makes it
            // hold before the CR of a CR LF as well, without making the CR part of the match.
            out += "(?=\\r?$)";
            break;
        case PatternToken::Escape:
            out += text == "\\Z" ? std::string_view("(?=\\r?\\Z)") : text;
            break;
        case PatternToken::Literal:
        case PatternToken::EscLiteral: {
            if (!fuzzy) {
                out += text;
                break;
            }
            std::string ch(TokenChar(p, t));
            std::size_t last = i;
            // A half-width kana with its voiced mark is one character here.
            if (ch.size() == 1 && i + 1 < tokens.size() && tokens[i + 1].kind == PatternToken::Literal) {
                const std::string_view next = TokenChar(p, tokens[i + 1]);
                // A quantifier after the mark repeats the mark alone; joining the two would make
                // it repeat the kana as well.
                const bool quantified = i + 2 < tokens.size() && tokens[i + 2].kind == PatternToken::Quant;
                if (!quantified && next.size() == 1
                    && (static_cast<std::uint8_t>(next[0]) == 0xDE || static_cast<std::uint8_t>(next[0]) == 0xDF)
                    && composeHalf(static_cast<std::uint8_t>(ch[0]), static_cast<std::uint8_t>(next[0]))) {
                    ch += next;
                    last = i + 1;
                }
            }
            const std::vector<std::string> vs = FuzzyVariants(ch);
            if (vs.size() == 1) {
                // Copied from the source, so an escaped literal keeps its backslash.
                out += p.substr(t.begin, tokens[last].end - t.begin);
            } else {
                // The group does not capture, so back-reference numbers stay as the user counted
                // them, and a following quantifier applies to the whole alternation. The letter a
                // becomes a group of a, A and their two full-width forms.
                out += "(?:";
                for (std::size_t k = 0; k < vs.size(); ++k) {
                    if (k)
                        out += '|';
                    appendEscapedOutside(out, vs[k]);
                }
                out += ')';
            }
            // Passes the voiced mark too when it was joined to its kana.
            i = last;
            break;
        }
        default:
            out += text;
            break;
        }
    }
    return out;
}

} // namespace rx
