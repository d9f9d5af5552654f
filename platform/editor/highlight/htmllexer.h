#pragma once

#include "platform/editor/highlight/highlighter.h"

#include <cstddef>
#include <string_view>

// The HTML line lexer, shared by the HTML set and the here-documents of Perl.
namespace hl::html {

// The items one use of the lexer gives, and its delimiter pairs (tried in order).
struct ItemMap {
    Item text, tagEnds, element, attribute, value, ampersand, url, mail;
    const Bracket* brackets;
    std::size_t bracketCount;
    bool urls; // colour URLs and mail addresses in the text
};

// States (fit in six bits). The low four: text, inside a tag at its name, among
// its attributes, after "=", in a double- or single-quoted value, the body of a
// SCRIPT or STYLE element, inside delimiter pair k (8 + k), inside a quoted
// string of a "<?" pair (14 double, 15 single). Bits 4-5: the SCRIPT (1) or
// STYLE (2) element whose start tag is being read or whose body this is.
enum State { Text = 0, TagName = 1, TagAttr = 2, TagValue = 3, TagDq = 4, TagSq = 5, RawText = 6, BracketBase = 8,
             CodeDq = 14, CodeSq = 15 };
inline constexpr int kStateBits = 6;

// Lexes s[from..) from the state; returns the state at its end.
int lex(std::string_view s, std::size_t from, int state, Item* items, const ItemMap& map, const WordList& reserved);

} // namespace hl::html
