#pragma once

#include "platform/editor/regex/awkstr.h"

#include <string_view>
#include <vector>

namespace rx {

// Extended search options, stored as a bit set.
enum TExSearchOption : unsigned { soMatchCase = 1, soRegexp = 2, soFuzzy = 4, soWholeWord = 8 };
using TExSearchOptions = unsigned;

// The set a document editor keeps for a requested one: with soRegexp,
// soRegexp plus soFuzzy and soMatchCase as asked (soWholeWord dropped); without
// it, soWholeWord and soMatchCase as asked (soFuzzy dropped).
TExSearchOptions NormalizeSearchOptions(TExSearchOptions requested);

// The occurrences of findString in one logical line (no line break), as
// {1-based position, length}: without soMatchCase both sides are lower-cased
// first; with soRegexp the pattern runs through the matcher (UseFuzzyCharDic
// follows soFuzzy) over the line with CR LF appended unless the line ends the
// file (a hit covers whole characters, takes that CR LF whole or not at all,
// and a lead byte that ends the line is a character of its own); otherwise a
// plain search at character starts, occurrences never
// overlapping, each kept when soWholeWord is off or it stands as a whole word.
// An empty findString finds nothing. Throws RegexError for an invalid pattern.
int FindMatchesInLine(std::string_view line, bool lineEndsFile, std::string_view findString,
                      TExSearchOptions options, TAWKStrEx& matcher, std::vector<TMatchRecord>& list);

// Plain search at character starts only: the first occurrence of pattern at or
// after byte from, or npos.
std::size_t FindAtCharStart(std::string_view text, std::string_view pattern, std::size_t from = 0);

} // namespace rx

namespace rx {

// One occurrence in a whole text: 0-based byte offset and length.
struct TTextMatch {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    friend bool operator==(const TTextMatch&, const TTextMatch&) = default;
};

// Every occurrence in a whole text (lines ending in CR LF, LF or CR), line by
// line as FindMatchesInLine finds them, on up to `threads` threads (0: one per
// core). In text order. Throws RegexError for an invalid pattern.
std::vector<TTextMatch> FindAllInText(std::string_view text, std::string_view findString, TExSearchOptions options,
                                      unsigned threads = 0);

} // namespace rx
