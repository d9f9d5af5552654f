#pragma once

#include <compare>
#include <cstdint>

// Three kinds of position in an editor, kept as distinct types so that one is
// never passed where another is meant.
namespace ed {

// Byte offset into the whole document text; a line break counts two bytes (CR LF).
struct DocOffset {
    std::int64_t value = 0;
    constexpr DocOffset() = default;
    constexpr explicit DocOffset(std::int64_t v) : value(v) {}
    friend constexpr auto operator<=>(DocOffset, DocOffset) = default;
};

// A logical line (0-based) and a byte offset inside it (0 .. line length).
struct TextPos {
    int line = 0;
    int byte = 0;
    constexpr TextPos() = default;
    constexpr TextPos(int l, int b) : line(l), byte(b) {}
    friend constexpr auto operator<=>(const TextPos&, const TextPos&) = default;
};

// A display row (0-based; one logical line may wrap into several rows) and a
// cell column on it (0-based; a double-byte character takes two cells, a tab
// runs to the next tab stop).
struct RowCol {
    int row = 0;
    int col = 0;
    constexpr RowCol() = default;
    constexpr RowCol(int r, int c) : row(r), col(c) {}
    friend constexpr auto operator<=>(const RowCol&, const RowCol&) = default;
};

} // namespace ed
