#pragma once

// Small scanning helpers for markup in code page 932 text. Every one of them
// steps over double-byte characters, so that a trail byte (0x40-0x7E holds
// "@ A-Z [ \ ] ^ _ a-z { | } ~") is never taken for an ASCII character.

#include "platform/text/sjisstring.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tagscan {

// A valid trail byte of code page 932.
constexpr bool isSjisTrail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Byte length of the character at pos: 2 for a lead byte followed by a trail
// byte. A lead byte whose next byte cannot be a trail byte (malformed text, for
// example a lead byte before a quote or a line break) counts as a character of
// its own, so that the markup byte after it is still seen.
inline std::size_t charLen(std::string_view s, std::size_t pos)
{
    if (pos + 1 < s.size() && IsSjisLead(static_cast<std::uint8_t>(s[pos]))
        && isSjisTrail(static_cast<std::uint8_t>(s[pos + 1])))
        return 2;
    return 1;
}

constexpr bool isAsciiUpper(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
constexpr bool isAsciiLower(std::uint8_t b) { return b >= 'a' && b <= 'z'; }
constexpr bool isAsciiLetter(std::uint8_t b) { return isAsciiUpper(b) || isAsciiLower(b); }

// ASCII letters folded, double-byte characters untouched.
SjisString upper(const SjisString& s);
SjisString lower(const SjisString& s);

// Removes leading and trailing bytes up to and including the blank (control
// characters and blanks), as the class library's Trim does.
SjisString trim(const SjisString& s);

// Position of needle at or after from, trying only character starts; npos when absent.
std::size_t find(std::string_view text, std::string_view needle, std::size_t from = 0);
inline std::size_t find(const SjisString& text, std::string_view needle, std::size_t from = 0)
{
    return find(text.view(), needle, from);
}

// The same, from a position known to begin a character (no walk from the start).
std::size_t findFromCharStart(std::string_view text, std::string_view needle, std::size_t from);

// Every occurrence replaced, left to right, matched only at character starts.
SjisString replaceAll(const SjisString& text, std::string_view needle, std::string_view replacement);

// The same, the needle's ASCII letters matched in any letter case.
SjisString replaceAllNoCase(const SjisString& text, std::string_view needle, std::string_view replacement);

// Equal when ASCII letters are compared without regard to their case.
bool equalsNoCase(const SjisString& a, const SjisString& b);

// Comma text as the class library reads and writes it: items separated by
// commas or blanks (bytes 0x01-0x20), an item in double quotes may hold them and
// writes an inner quote doubled; two commas in a row give an empty item.
std::vector<SjisString> splitCommaText(const SjisString& text);
SjisString joinCommaText(const std::vector<SjisString>& items);

} // namespace tagscan
