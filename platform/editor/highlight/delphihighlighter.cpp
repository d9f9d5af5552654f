/*
 * Colours Delphi source one line at a time, giving each byte an item. A line first finishes a
 * comment left open by the line before; then a loop tries comments, words, strings, character
 * codes and numbers in turn, and plainToken takes what is left. Only an open comment and an asm
 * block outlive a line. Both are packed into the returned state, so a line must be given the state
 * its predecessor returned.
 */
#include "platform/editor/highlight/lexcommon.h"

namespace hl {

namespace {

using namespace hl::lex;

constexpr Item kComment = 6, kAsm = 7, kStr = 8;

// Line-end states: the comment kind in the low bits, 0x10 inside an asm block.
enum State { Normal = 0, BraceComment = 1, ParenComment = 2, InAsm = 0x10 };

constexpr Bracket kDelphiBrackets[] = {
    {"{", "}", kComment},
    {"(*", "*)", kComment},
};

} // namespace

int DelphiHighlighter::lexLine(std::string_view s, int state, Item* items) const
{
    bool inAsm = (state & InAsm) != 0;
    std::size_t i = 0;
    const int comment = state & 0xF;
    if (comment == BraceComment || comment == ParenComment) {
        const std::string_view close = comment == BraceComment ? "}" : "*)";
        const std::size_t e = findClose(s, 0, close);
        if (e == std::string_view::npos) {
            fill(items, 0, s.size(), kComment);
            // Still open: the unchanged state keeps the asm bit beside the comment kind, so 0x11
            // stays 0x11.
            return state;
        }
        fill(items, 0, e + close.size(), kComment);
        i = e + close.size();
    }
    while (i < s.size()) {
        const std::uint8_t c = at(s, i);
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            fill(items, i, s.size(), kComment);
            break;
        }
        if (c == '{' || (c == '(' && i + 1 < s.size() && s[i + 1] == '*')) {
            const std::string_view close = c == '{' ? "}" : "*)";
            // The search starts after the whole opener, so the star in "(*)" cannot double as the
            // start of the closer and that comment stays open.
            const std::size_t open = c == '{' ? 1 : 2;
            const std::size_t e = findClose(s, i + open, close);
            if (e == std::string_view::npos) {
                fill(items, i, s.size(), kComment);
                return (c == '{' ? BraceComment : ParenComment) | (inAsm ? InAsm : 0);
            }
            fill(items, i, e + close.size(), kComment);
            i = e + close.size();
            continue;
        }
        if (isIdentStart(c)) {
            const std::size_t e = identEnd(s, i);
            const std::string_view w = s.substr(i, e - i);
            // The size test makes this a whole-word match in either case: "END" matches, "endp"
            // does not.
            const bool isEnd = startsWith(w, 0, "end", true) && w.size() == 3;
            const bool isAsmWord = startsWith(w, 0, "asm", true) && w.size() == 3;
            // Inside asm even reserved words get the asm item. Only "end" is coloured as it would
            // be outside, and it closes the block.
            if (inAsm && !isEnd) {
                fill(items, i, e, kAsm);
            } else {
                fill(items, i, e, m_reserved.contains(w) ? kReserve : kAnk);
                if (isEnd)
                    inAsm = false;
                else if (isAsmWord)
                    inAsm = true;
            }
            i = e;
            continue;
        }
        const Item str = inAsm ? kAsm : kStr;
        if (c == '\'') {
            // A doubled quote belongs to the string: in 'it''s' the pair at 3 and 4 moves j to 5,
            // and the quote at 6 ends the string at 7. An unclosed string runs to the line end and
            // leaves no trace in the state.
            std::size_t j = i + 1;
            while (j < s.size()) {
                if (s[j] == '\'') {
                    if (j + 1 < s.size() && s[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                j += charLen(s, j);
            }
            fill(items, i, std::min(j, s.size()), str);
            i = std::min(j, s.size());
            continue;
        }
        // Takes #13 and #$0D; a "#" without a digit after it falls through to the code below.
        if (c == '#' && i + 1 < s.size() && (isDigit(at(s, i + 1)) || (s[i + 1] == '$' && i + 2 < s.size() && isHexDigit(at(s, i + 2))))) {
            std::size_t j = i + 1;
            if (s[j] == '$') {
                ++j;
                while (j < s.size() && isHexDigit(at(s, j)))
                    ++j;
            } else {
                while (j < s.size() && isDigit(at(s, j)))
                    ++j;
            }
            fill(items, i, j, str);
            i = j;
            continue;
        }
        if (c == '$' && i + 1 < s.size() && isHexDigit(at(s, i + 1))) {
            std::size_t j = i + 1;
            while (j < s.size() && isHexDigit(at(s, j)))
                ++j;
            fill(items, i, j, inAsm ? kAsm : kInt);
            i = j;
            continue;
        }
        if (isDigit(c)) {
            const std::size_t e = numberEnd(s, i);
            fill(items, i, e, inAsm ? kAsm : kInt);
            i = e;
            continue;
        }
        if (inAsm) {
            const std::size_t n = charLen(s, i);
            fill(items, i, i + n, kAsm);
            i += n;
            continue;
        }
        i = plainToken(s, i, items, m_reserved);
    }
    // An unclosed block comment has already returned above, so only the asm bit can carry over
    // here.
    return inAsm ? InAsm : Normal;
}

std::vector<Bracket> DelphiHighlighter::brackets() const
{
    return {std::begin(kDelphiBrackets), std::end(kDelphiBrackets)};
}

} // namespace hl
