#pragma once

#include "platform/text/sjisstring.h"

#include <cstddef>
#include <string>
#include <string_view>

// Character-aware helpers over CP932 text shared by the find code of the editor.
namespace rx {

// The start of the character that holds byte i (i itself, or i - 1 when i is a
// trail byte). Looks backwards only as far as the run of lead-range bytes before i.
std::size_t SjisCharStartAt(std::string_view text, std::size_t i);

// Lower-casing that knows double-byte characters: ASCII A-Z, full-width Latin
// (Ａ-Ｚ), Greek and Cyrillic capitals become their small letters; trail bytes
// are never touched. Lengths never change, so byte offsets stay valid.
std::string SjisLowerCase(std::string_view text);
inline SjisString SjisLowerCase(const SjisString& text) { return SjisString(SjisLowerCase(text.view())); }
void SjisLowerCaseInPlace(std::string& text);

// Lower-cases the literal parts of a regular expression and leaves its syntax
// alone: escapes (\D stays \D, \p{Alpha}, \x{..}, \k<..>), group heads such as
// (?<Name>..) and (?i) keep their letters.
std::string SjisLowerCasePattern(std::string_view pattern);

// Word class of the character at a 1-based byte index (an index on a trail byte
// means that character): 0 delimiter, 1 other ASCII, 2 half-width katakana,
// 3 full-width digits and Latin, 4 full-width katakana, 5 hiragana, 6 kanji and
// the rest; an index outside the text gives 0.
int CharClass(std::string_view text, int index);

// Whether the occurrence at 1-based position pos of length len stands as a whole
// word: the class changes at its start and after its end.
bool IsWholeWord(std::string_view text, int pos, int len);

} // namespace rx
