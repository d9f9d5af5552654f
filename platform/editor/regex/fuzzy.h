#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rx {

// The characters that fuzzy matching takes as the same as ch (one CP932
// character, or a half-width kana with its voiced mark): full and half width,
// hiragana and katakana, and letter case are alike. The result always holds ch
// itself first.
std::vector<std::string> FuzzyVariants(std::string_view ch);

// The pattern the engine is given: "." does not match the CR of a line break,
// "$" also matches before CR LF, and with fuzzy on every literal character
// stands for all its variants (inside classes, its one-character variants).
std::string TranslatePattern(std::string_view pattern, bool fuzzy);

} // namespace rx
