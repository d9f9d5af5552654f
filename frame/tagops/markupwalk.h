#pragma once

// Walks over the markup of a document text for the tag operations: the piece
// at the caret, the end tag that matches a start tag, the last element still
// open before the caret, tag boundaries, brace blocks and comment marks. All
// offsets are 0-based byte offsets into code page 932 text; every scan steps
// over double-byte characters.

#include "platform/text/sjisstring.h"

namespace tagops {

// One piece of the cutter: a tag ("<" to ">") or a text run.
struct Piece {
    long long start = -1; // offset of its first byte; -1 when there is none
    long long length = 0;
    bool isTag = false;
    bool found() const { return start >= 0; }
    long long end() const { return start + length; }
};

// The piece that holds the character just before offset (a caret just after a
// ">" is in the text run that follows).
Piece PieceAt(const SjisString& text, long long offset);

// A tag piece that opens an element: "<" followed by none of blank, tab, CR,
// LF, "!" and "/".
bool IsStartTag(const SjisString& piece);
// A tag whose next-to-last character is "/" ("<br />").
bool IsSelfClosed(const SjisString& piece);
// The element name of a tag as written ("div" of "<div id=a>", "/div" of
// "</div>", "!--" of a comment); a trailing "/" of "<br/>" left out.
SjisString TagName(const SjisString& piece);

// Walks forward from offset (the cutter set there; the first piece read is the
// one at offset) for the end tag of element (any letter case) that closes the
// element, counting nested start tags of the same element; in XHTML mode a
// self-closed one does not count. Nothing found when there is no match.
Piece FindMatchingEndTag(const SjisString& text, long long offset, const SjisString& element, bool xhtml);

// Walks backward from offset for the last element still open there: end tags
// met are remembered and cancel their start tags; elements whose end tag is
// left out, comments, declarations, processing instructions and server code
// are skipped, and in XHTML mode so are self-closed tags. The start tag's name
// as written; empty when every element is closed.
SjisString FindElementToClose(const SjisString& text, long long offset, bool xhtml);

// The caret after a move to the next tag boundary: from the second character
// after the caret on, before the first "<" or after the first ">"; -1 when there
// is none.
long long NextTagBoundary(const SjisString& text, long long caret);
// The same backward from the second character before the caret.
long long PrevTagBoundary(const SjisString& text, long long caret);

// The declarations of the style rule around the caret: after the last "{" at
// or before the caret up to the first "}" at or after it (neither included).
// False when either is missing.
bool FindBraceBlock(const SjisString& text, long long caret, long long& start, long long& length);

// Every "<!--" and "-->" deleted.
SjisString RemoveCommentMarks(const SjisString& text);
// Every "<" written as "<!--" and every ">" as "-->".
SjisString TagsToComments(const SjisString& text);
// Every "<!--" written as "<" and every "-->" as ">".
SjisString CommentsToTags(const SjisString& text);

// The start of the character that holds offset (offset itself when it starts
// one); offsets outside the text are clamped to it.
long long CharStartAt(const SjisString& text, long long offset);

} // namespace tagops
