#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rx {

// One piece of a regular expression (Ruby syntax of the engine, CP932 bytes),
// as far as the pattern rewriting of the find code needs to know it.
struct PatternToken {
    enum Kind {
        Literal,    // one character standing for itself (one or two bytes)
        EscLiteral, // a backslash and a character standing for itself (\. \( \表)
        Escape,     // an escape with a meaning of its own (\d \b \x41 \p{..} \k<..>)
        GroupOpen,  // ( or a group head such as (?: (?<name> (?i) (?#..)
        GroupClose, // )
        Dot,        // . outside a class
        Dollar,     // $ outside a class
        Caret,      // ^ outside a class
        Alt,        // |
        Quant,      // * + ? {n,m} with a following ? or +
        ClassOpen,  // [ or [^
        ClassClose, // ]
        ClassDash,  // the - of a range inside a class
        ClassOther, // [:alpha:] and && inside a class
    };
    Kind kind;
    std::size_t begin; // byte range in the pattern
    std::size_t end;
    bool inClass;
};

std::vector<PatternToken> ScanPattern(std::string_view pattern);

// The character a Literal or EscLiteral token stands for.
std::string_view TokenChar(std::string_view pattern, const PatternToken& t);

} // namespace rx
