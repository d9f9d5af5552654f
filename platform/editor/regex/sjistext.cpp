/*
 * Finds character borders, lowers case and sorts characters into word classes in CP932 text, where
 * a trail byte can look like an ASCII letter or a lead byte. Lowering goes through one in-place
 * loop, which is run over the whole text or over just the literal tokens of a pattern. The word
 * test compares the classes on both sides of each end of a match.
 */
#include "platform/editor/regex/sjistext.h"

#include "platform/editor/regex/patternscan.h"

namespace rx {

std::size_t SjisCharStartAt(std::string_view text, std::size_t i)
{
    if (i == 0 || i >= text.size())
        return i;
    // The byte before the run cannot be a lead, so characters start afresh at j and pair up from
    // there. An even distance means i starts a character; an odd one makes i a trail byte. For 83
    // 5C and i = 1, j is 0 and the result is 0.
    std::size_t j = i;
    while (j > 0 && IsSjisLead(static_cast<std::uint8_t>(text[j - 1])))
        --j;
    return ((i - j) % 2 == 0) ? i : i - 1;
}

namespace {

// The lower-case form of a double-byte code, or the code itself.
unsigned lowerDbcs(unsigned code)
{
    if (code >= 0x8260 && code <= 0x8279) // full-width Latin capitals
        return code + 0x21;
    if (code >= 0x839F && code <= 0x83B6) // Greek capitals
        return code + 0x20;
    if (code >= 0x8440 && code <= 0x8460) { // Cyrillic capitals (0x847F is unused)
        // The small letters skip 0x847F: 0x844E becomes 0x847E, but 0x844F becomes 0x8480.
        unsigned lower = code + 0x30;
        return lower >= 0x847F ? lower + 1 : lower;
    }
    return code;
}

// from must be a character start. Both bytes of a pair are passed together, so a trail byte in the
// range A-Z is not lowered by itself.
void lowerInPlace(std::string& s, std::size_t from, std::size_t to)
{
    std::size_t i = from;
    while (i < to) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if (i + 1 < s.size() && IsSjisLead(b)) {
            const unsigned code = (b << 8) | static_cast<std::uint8_t>(s[i + 1]);
            const unsigned lower = lowerDbcs(code);
            if (lower != code) {
                s[i] = static_cast<char>(lower >> 8);
                s[i + 1] = static_cast<char>(lower & 0xFF);
            }
            i += 2;
            continue;
        }
        if (b >= 'A' && b <= 'Z')
            s[i] = static_cast<char>(b + 0x20);
        ++i;
    }
}

int singleByteClass(std::uint8_t b)
{
    if (b == 0 || b == '\t' || b == '\n' || b == '\r' || b == ' ')
        return 0;
    // The hyphen, 0x2D, is left out of these ranges and so falls into class 1 with letters and
    // digits; the underscore is a delimiter.
    if ((b >= 0x21 && b <= 0x2C) || b == 0x2E || b == 0x2F || (b >= 0x3A && b <= 0x40)
        || (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x7E))
        return 0;
    if (b < 0x80)
        return 1;
    if (b == 0xA1 || b == 0xA4 || b == 0xA5)
        return 0;
    if (b >= 0xA1 && b <= 0xDF)
        return 2;
    return 0; // 0x80-0xA0, 0xE0-0xFF standing alone
}

int doubleByteClass(unsigned code)
{
    if (code >= 0x889F)
        return 6;
    if (code >= 0x824F && code <= 0x829A)
        return 3;
    if (code >= 0x829F && code <= 0x82F1)
        return 5;
    if (code >= 0x8340 && code <= 0x8396)
        return 4;
    return 0; // the full-width symbols and every other code below 0x889F
}

} // namespace

void SjisLowerCaseInPlace(std::string& text)
{
    lowerInPlace(text, 0, text.size());
}

std::string SjisLowerCase(std::string_view text)
{
    std::string s(text);
    lowerInPlace(s, 0, s.size());
    return s;
}

std::string SjisLowerCasePattern(std::string_view pattern)
{
    std::string out(pattern);
    for (const PatternToken& t : ScanPattern(pattern)) {
        // Offsets from the original pattern fit the copy because lowering keeps every length.
        if (t.kind == PatternToken::Literal)
            lowerInPlace(out, t.begin, t.end);
    }
    return out;
}

int CharClass(std::string_view text, int index)
{
    if (index < 1 || static_cast<std::size_t>(index) > text.size())
        return 0;
    const std::size_t start = SjisCharStartAt(text, static_cast<std::size_t>(index - 1));
    const auto b = static_cast<std::uint8_t>(text[start]);
    if (SjisCharLength(text, start) == 2)
        return doubleByteClass((b << 8) | static_cast<std::uint8_t>(text[start + 1]));
    return singleByteClass(b);
}

bool IsWholeWord(std::string_view text, int pos, int len)
{
    if (pos < 1 || static_cast<std::size_t>(pos) > text.size())
        return false;
    // Positions 0 and size + 1 give class 0, so the ends of the text act as delimiters. In "foo
    // bar", pos 5 and len 3 compare b with the space and r with index 8, and both differ.
    return CharClass(text, pos) != CharClass(text, pos - 1)
        && CharClass(text, pos + len - 1) != CharClass(text, pos + len);
}

} // namespace rx
