#pragma once

// Markup around the caret without a document tree: THTMLCutter cuts a text into
// alternating tag pieces and text pieces, THTMLAnalyzer parses one tag into its
// element name and attributes. Both work on code page 932 text.

#include "platform/text/sjisstring.h"

#include <vector>

class THTMLCutter {
public:
    // The text being cut; offsets are 0-based byte offsets into it.
    SjisString Text;
    // Where the next step looks (set by the caller before the first step).
    int Position = 0;
    // Offset of the byte just before the current piece (-1 when the piece begins the text).
    int PieceStart = 0;
    // Number of bytes of the current piece.
    int PieceLength = 0;
    // The current piece is a tag ("<" to ">" inclusive).
    bool IsTag = false;
    // The current piece reaches the end of the text (forward) or its beginning (backward).
    bool AtEnd = false;

    THTMLCutter() = default;
    explicit THTMLCutter(SjisString text) : Text(std::move(text)) {}

    // One walk step: finds the piece around Position and moves Position on.
    void Next(bool backward = false);
    // The bytes of the current piece.
    SjisString GetPiece() const;
};

// The value of an attribute written without "=" when the parse marks it.
inline constexpr const char* kNothingMarker = "<!--**nothing**-->";

class THTMLAnalyzer {
public:
    // The tag text to parse.
    SjisString Text;
    // Number of attributes after the element name; -1 when a parse committed nothing.
    int AttrCount = 0;
    // Item 0 the element name, then the attribute names; trimmed, ASCII upper case.
    std::vector<SjisString> Names;
    // Parallel to Names: the values as written without their quotes.
    std::vector<SjisString> Values;
    // The upper-cased name of the attribute whose value holds the caret offset.
    SjisString CaretAttr;

    THTMLAnalyzer() = default;
    explicit THTMLAnalyzer(SjisString text) : Text(std::move(text)) {}

    // Parses Text. markNothing: a value-less attribute gets kNothingMarker as value;
    // unescape: values go through UnescapeHTML; caretOffset: 0-based offset into
    // the tag text (Text.size() = the end of an unfinished tag) or -1.
    void Parse(bool markNothing = false, bool unescape = false, int caretOffset = -1);

    // The element name as written (letter case kept, with a leading "/" or "!"),
    // read without a full parse; empty when Text does not begin with "<".
    SjisString ReadTagName() const;
    // Item 0 of Names; out stays untouched when Names is empty.
    bool GetTagName(SjisString& out) const;
    // 1-based index of the first attribute named exactly name (upper case); 0 when none.
    int IndexOfName(const SjisString& name) const;
    // list 0 Names, 1 Values; out stays untouched when the index or list is outside.
    bool GetItem(int list, int index, SjisString& out) const;
};

// The integer value of a decimal text, 0 when it is not a number.
int SafeStrToInt(const SjisString& text);

// The NAME values of every A tag of a text, each line ending with CRLF.
SjisString ListAnchorNames(const SjisString& text);

// The selectors of a style sheet as comma text.
SjisString ExtractSelectors(const SjisString& styleText);

// The class (kind 0) or ID (kind 1) names usable on the element, each line
// ending with CRLF; duplicates (letter case ignored) are left out.
SjisString ListSelectorNames(const SjisString& elementName, const SjisString& selectors, int kind);
