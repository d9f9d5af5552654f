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

// States (fit in four bits): text, inside a tag at its name, among its attributes,
// after "=", in a double- or single-quoted value, inside delimiter pair k (8 + k).
enum State { Text = 0, TagName = 1, TagAttr = 2, TagValue = 3, TagDq = 4, TagSq = 5, BracketBase = 8 };

// Lexes s[from..) from the state; returns the state at its end.
int lex(std::string_view s, std::size_t from, int state, Item* items, const ItemMap& map, const WordList& reserved);

} // namespace hl::html
