/*
 * Holds what the highlighters share: the reserved-word lists, the creation of a highlighter by set
 * index, the default words and the scanning helpers of lex. Words are folded the same way when
 * stored and when looked up, which is what makes matching without case work. The scanning helpers
 * take a line and an index and return a new index, so a lexer's loop can chain them. Text is
 * CP932, so searches step by whole characters: the second byte of a double-byte character can
 * equal an ASCII character.
 */
#include "platform/editor/highlight/lexcommon.h"

namespace hl {

namespace {
std::string foldWord(std::string_view w, bool caseSensitive)
{
    std::string s(w);
    if (!caseSensitive) {
        // Only the first byte of each character is folded. In the pair 0x83 0x41 the second byte
        // looks like "A", and lowering it would turn the word into a different one.
        for (std::size_t i = 0; i < s.size(); i += SjisCharLength(s, i))
            s[i] = lex::lowerAscii(s[i]);
    }
    return s;
}
} // namespace

void WordList::set(const std::vector<std::string>& words)
{
    // The new list replaces the old one; empty words are dropped, and words that are equal after
    // folding become one entry.
    m_words.clear();
    for (const std::string& w : words) {
        if (!w.empty())
            m_words.insert(foldWord(w, m_caseSensitive));
    }
}

void WordList::setText(std::string_view lines)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    // The "<=" lets an empty text or one ending in a line break make a last pass with an empty
    // word, which the test below then leaves by. An empty text thus clears the list.
    while (i <= lines.size()) {
        std::size_t e = i;
        while (e < lines.size() && lines[e] != '\r' && lines[e] != '\n')
            ++e;
        std::string_view w = lines.substr(i, e - i);
        while (!w.empty() && lex::isBlank(static_cast<std::uint8_t>(w.front())))
            w.remove_prefix(1);
        while (!w.empty() && lex::isBlank(static_cast<std::uint8_t>(w.back())))
            w.remove_suffix(1);
        if (!w.empty())
            words.emplace_back(w);
        if (e >= lines.size())
            break;
        // CR LF counts as one break: in "a", CR, LF, "b" the scan stops at 1 and goes on at 3.
        i = e + ((lines[e] == '\r' && e + 1 < lines.size() && lines[e + 1] == '\n') ? 2 : 1);
    }
    set(words);
}

bool WordList::contains(std::string_view word) const
{
    if (m_words.empty() || word.empty())
        return false;
    if (m_caseSensitive)
        return m_words.count(std::string(word)) != 0;
    return m_words.count(foldWord(word, false)) != 0;
}

std::shared_ptr<SetHighlighter> CreateHighlighter(int setIndex)
{
    switch (setIndex) {
    case SetHtml: return std::make_shared<HtmlHighlighter>();
    case SetPerl: return std::make_shared<PerlHighlighter>();
    case SetJava: return std::make_shared<JavaHighlighter>();
    case SetCpp: return std::make_shared<CppHighlighter>();
    case SetDelphi: return std::make_shared<DelphiHighlighter>();
    // An index outside the five sets gives a null pointer, which the caller has to expect.
    default: return nullptr;
    }
}

namespace {
std::vector<std::string> splitWords(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t e = i;
        while (e < text.size() && text[e] != ' ')
            ++e;
        if (e > i)
            out.emplace_back(text.substr(i, e - i));
        i = e;
    }
    return out;
}
} // namespace

// The literals of a set are joined by the compiler, so each one but the last has to end in a
// blank; without it "unless" and "until" would become one word. Sets without a list here give an
// empty vector. The Delphi words are in lower case, which suits a list that ignores case.
std::vector<std::string> DefaultReservedWords(int setIndex)
{
    switch (setIndex) {
    case SetPerl:
        return splitWords("cmp do else elsif eq for foreach ge gt if le lt ne package require return sub unless "
                          "until use while");
    case SetJava:
        return splitWords("abstract boolean break byte case catch char class const continue default do double else "
                          "extends final finally float for goto if implements import instanceof int interface long "
                          "native new package private protected public return short static super switch "
                          "synchronized this throw throws transient try void volatile while");
    case SetCpp:
        return splitWords("asm auto break case catch char class const continue default delete do double else enum "
                          "extern float for friend goto if inline int long new operator private protected public "
                          "register return short signed sizeof static struct switch template this throw try "
                          "typedef union unsigned virtual void volatile while");
    case SetDelphi:
        return splitWords("absolute abstract and array as asm assembler automated begin case cdecl class const "
                          "constructor default destructor dispid dispinterface div do downto dynamic else end except "
                          "export exports external far file finalization finally for forward function goto if "
                          "implementation in inherited initialization inline interface is label library message mod "
                          "near nil nodefault not object of or out overload override packed pascal private procedure "
                          "program property protected public published raise readonly record register repeat "
                          "resident resourcestring safecall set shl shr stdcall stored string then threadvar to try "
                          "type unit until uses var virtual while with writeonly xor");
    default:
        return {};
    }
}

namespace lex {

bool startsWith(std::string_view s, std::size_t i, std::string_view what, bool ignoreCase)
{
    // This test comes before any byte is read, so callers may pass an index at or past the end and
    // get false for a non-empty what.
    if (i + what.size() > s.size())
        return false;
    for (std::size_t k = 0; k < what.size(); ++k) {
        char a = s[i + k], b = what[k];
        if (ignoreCase) {
            a = lowerAscii(a);
            b = lowerAscii(b);
        }
        if (a != b)
            return false;
    }
    return true;
}

std::size_t identEnd(std::string_view s, std::size_t i)
{
    while (i < s.size() && isIdentChar(at(s, i)))
        ++i;
    return i;
}

// Needs i to be on a digit within s. Letters are taken along, so a suffix as in "10L" belongs to
// the number.
std::size_t numberEnd(std::string_view s, std::size_t i)
{
    bool hex = false;
    if (at(s, i) == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    bool point = false;
    while (i < s.size()) {
        const std::uint8_t c = at(s, i);
        if (isIdentChar(c)) {
            // A sign is taken only after an exponent letter and before a digit: "1.5e-3" is one
            // number of six bytes. In hex "e" is a digit, so "0x1E+5" ends after "0x1E".
            const bool exponent = !hex && (c == 'e' || c == 'E');
            ++i;
            if (exponent && i + 1 < s.size() && (s[i] == '+' || s[i] == '-') && isDigit(at(s, i + 1)))
                ++i;
            continue;
        }
        // A point needs a digit behind it and is taken once: "1..5" ends after "1", and "1.2.3"
        // after "1.2".
        if (c == '.' && !point && i + 1 < s.size() && isDigit(at(s, i + 1))) {
            point = true;
            ++i;
            continue;
        }
        break;
    }
    return i;
}

// Colours the one token at i, which must lie within s, and returns the index behind it. That is
// past i in each branch, so a caller's loop always moves on.
std::size_t plainToken(std::string_view s, std::size_t i, Item* items, const WordList& reserved)
{
    const std::uint8_t c = at(s, i);
    if (isBlank(c)) {
        items[i] = 0;
        return i + 1;
    }
    if (isIdentStart(c)) {
        const std::size_t e = identEnd(s, i);
        fill(items, i, e, reserved.contains(s.substr(i, e - i)) ? kReserve : kAnk);
        return e;
    }
    if (isDigit(c)) {
        const std::size_t e = numberEnd(s, i);
        fill(items, i, e, kInt);
        return e;
    }
    // All bytes of the character get the same item, so a double-byte character is not split
    // between two colours.
    if (c >= 0x80) {
        const std::size_t n = charLen(s, i);
        fill(items, i, i + n, kDbcs);
        return i + n;
    }
    items[i] = kSymbol;
    return i + 1;
}

// Without stepping by character, the 0x7D in the pair 0x83 0x7D would pass for a "}". The answer
// npos tells the caller that the construct is still open at the line end.
std::size_t findClose(std::string_view s, std::size_t i, std::string_view close)
{
    while (i < s.size()) {
        if (startsWith(s, i, close))
            return i;
        i += charLen(s, i);
    }
    return std::string_view::npos;
}

} // namespace lex
} // namespace hl
