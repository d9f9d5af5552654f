#pragma once
#include <cstdint>
#include <string_view>
namespace hl {
using Item = std::uint8_t; // 0 = plain text (coloured by the view colours by character kind); 1..N = the set's items in the order of HighlighterItemCaptions
class Highlighter {
public:
    virtual ~Highlighter() = default;
    // Lexes one line (no line break) from the state at its start (0 = start of the text); writes one item per byte into items[0..line.size()) and returns the state at its end.
    virtual int lexLine(std::string_view line, int state, Item* items) const = 0;
};
}
