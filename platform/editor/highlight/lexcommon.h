#pragma once

#include "platform/editor/highlight/highlighter.h"
#include "platform/text/sjisstring.h"

#include <cstddef>
#include <string_view>

// Small helpers shared by the line lexers. Every scan steps over double-byte
// characters whole, so that a trail byte is never read as ASCII.
namespace hl::lex {

inline std::uint8_t at(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }
inline std::size_t charLen(std::string_view s, std::size_t i) { return SjisCharLength(s, i); }

inline bool isAlpha(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(std::uint8_t c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool isAlnum(std::uint8_t c) { return isAlpha(c) || isDigit(c); }
inline bool isIdentStart(std::uint8_t c) { return isAlpha(c) || c == '_'; }
inline bool isIdentChar(std::uint8_t c) { return isAlnum(c) || c == '_'; }
inline bool isBlank(std::uint8_t c) { return c == ' ' || c == '\t'; }
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }

// Whether s at i starts with what (ASCII), optionally ignoring ASCII case.
bool startsWith(std::string_view s, std::size_t i, std::string_view what, bool ignoreCase = false);

inline void fill(Item* items, std::size_t from, std::size_t to, Item item)
{
    for (std::size_t k = from; k < to; ++k)
        items[k] = item;
}

// The end of a run of identifier characters from i.
std::size_t identEnd(std::string_view s, std::size_t i);

// The end of a number starting at i (digits, letters for bases and suffixes,
// one decimal point followed by a digit, an exponent sign).
std::size_t numberEnd(std::string_view s, std::size_t i);

// Items of the plain tokens of the program sets: blanks 0, words 2 (1 when
// reserved), double-byte and half-width kana 3, symbols 4, numbers 5. Colours
// one token at i and returns its end.
inline constexpr Item kReserve = 1, kAnk = 2, kDbcs = 3, kSymbol = 4, kInt = 5;
std::size_t plainToken(std::string_view s, std::size_t i, Item* items, const WordList& reserved);

// The first index at or after i where `close` starts (at a character start), or npos.
std::size_t findClose(std::string_view s, std::size_t i, std::string_view close);

} // namespace hl::lex
