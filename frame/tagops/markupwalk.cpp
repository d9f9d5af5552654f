/*
 * Finds tags, blocks and character starts in a document text and rewrites comment marks, without
 * touching an editor. The tag walks set a THTMLCutter at an offset and step it piece by piece,
 * forward or backward, while the brace and rewrite scans step by character length so that a trail
 * byte is not taken for a mark. The functions share no state: each takes the text and answers with
 * offsets or a new string, so offsets must be worked out again once the text has changed.
 */
#include "frame/tagops/markupwalk.h"

#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagscan.h"
#include "foundation/tags/tagtext.h"

#include <algorithm>
#include <vector>

namespace tagops {

namespace {

// PieceStart is one less than the 0-based offset, so a cutter value of -1 means a piece at 0. A
// negative length becomes 0, which keeps end() from falling before start.
Piece pieceOf(const THTMLCutter& cutter)
{
    Piece p;
    p.start = cutter.PieceStart + 1;
    p.length = std::max(cutter.PieceLength, 0);
    p.isTag = cutter.IsTag;
    return p;
}

bool startsWith(std::string_view v, std::size_t at, std::string_view what)
{
    return v.substr(at, what.size()) == what;
}

// A cutter whose first step reads the piece at offset (held inside the text).
THTMLCutter cutterAt(const SjisString& text, long long offset)
{
    THTMLCutter cutter(text);
    cutter.Position = static_cast<int>(std::clamp<long long>(offset, 0, static_cast<long long>(text.size())));
    return cutter;
}

} // namespace

Piece PieceAt(const SjisString& text, long long offset)
{
    THTMLCutter cutter = cutterAt(text, offset);
    cutter.Next(false);
    return pieceOf(cutter);
}

bool IsStartTag(const SjisString& piece)
{
    if (piece.size() < 2 || piece[0] != '<')
        return false;
    const std::uint8_t second = piece[1];
    return second != ' ' && second != '\t' && second != '\r' && second != '\n' && second != '!' && second != '/';
}

bool IsSelfClosed(const SjisString& piece)
{
    const std::size_t n = piece.size();
    return n >= 3 && piece[n - 1] == '>' && piece[n - 2] == '/';
}

// The slash is cut only from a name that does not begin with one: "br/" gives "br", while "/div"
// keeps the slash that marks it as an end tag.
SjisString TagName(const SjisString& piece)
{
    SjisString name = THTMLAnalyzer(piece).ReadTagName();
    if (name.size() > 1 && name[name.size() - 1] == '/' && name[0] != '/')
        name.resize(name.size() - 1);
    return name;
}

// The offset must lie past the start tag itself, or that tag would count as nested. In
// "a<b>c</b></b>", searched for B from just after an outer <b>, depth goes to 1 and back to 0, and
// the second </b> is the answer.
Piece FindMatchingEndTag(const SjisString& text, long long offset, const SjisString& element, bool xhtml)
{
    const SjisString upperName = tagscan::upper(element);
    const SjisString endName = SjisString("/") + upperName;
    THTMLCutter cutter = cutterAt(text, offset);
    int depth = 0;
    do {
        cutter.Next(false);
        // In a do-while, continue jumps to the AtEnd test, so skipping a text run still ends the
        // walk at the end of the text.
        if (!cutter.IsTag)
            continue;
        const SjisString piece = cutter.GetPiece();
        const SjisString name = tagscan::upper(TagName(piece));
        if (name == upperName) {
            if (!(xhtml && IsSelfClosed(piece)))
                ++depth;
        } else if (name == endName) {
            if (depth == 0)
                return pieceOf(cutter);
            --depth;
        }
    } while (!cutter.AtEnd);
    return {};
}

SjisString FindElementToClose(const SjisString& text, long long offset, bool xhtml)
{
    THTMLCutter cutter = cutterAt(text, offset);
    // Upper-cased names of end tags passed on the way back and not yet paired. A name met twice is
    // held twice, and each start tag uses up one entry. Walking back over "<div><p>a</p>" stores
    // P, drops it at <p>, and answers "div".
    std::vector<SjisString> closed;
    do {
        cutter.Next(true);
        if (!cutter.IsTag)
            continue;
        const SjisString piece = cutter.GetPiece();
        const SjisString name = TagName(piece);
        if (name.empty())
            continue;
        if (xhtml && IsSelfClosed(piece))
            continue;
        if (name[0] == '/') {
            // An end tag: its element is closed further back.
            if (name.size() > 1 && tagscan::isAsciiLetter(name[1]))
                closed.push_back(tagscan::upper(name.mid(1)));
            continue;
        }
        // Comments, declarations, processing instructions and server code
        // ("<!", "<?", "<%") open no element.
        if (!tagscan::isAsciiLetter(name[0]))
            continue;
        const SjisString upperName = tagscan::upper(name);
        // The whole list is searched, not just its last entry, so wrongly nested end tags still
        // cancel their start tags. This comes before the EndTagOmitted test so that an explicit
        // </p> or the like is used up by its own start tag.
        auto it = std::find(closed.begin(), closed.end(), upperName);
        if (it != closed.end()) {
            closed.erase(it);
            continue;
        }
        if (!EndTagOmitted(name))
            return name;
    } while (!cutter.AtEnd);
    return {};
}

long long NextTagBoundary(const SjisString& text, long long caret)
{
    // "<" and ">" lie below 0x40 and are never trail bytes.
    const long long size = static_cast<long long>(text.size());
    // The byte at the caret is skipped so that a caret standing before a "<" moves on. In "a<b>c"
    // a caret at 1 goes to 4, just after the ">".
    for (long long i = std::max<long long>(caret + 1, 0); i < size; ++i) {
        if (text[std::size_t(i)] == '<')
            return i;
        if (text[std::size_t(i)] == '>')
            return i + 1;
    }
    return -1;
}

long long PrevTagBoundary(const SjisString& text, long long caret)
{
    const long long size = static_cast<long long>(text.size());
    // The byte just before the caret is skipped, or a caret just after a ">" would stay put. In
    // "a<b>c" a caret at 4 goes to 1.
    for (long long i = std::min(caret - 2, size - 1); i >= 0; --i) {
        if (text[std::size_t(i)] == '<')
            return i;
        if (text[std::size_t(i)] == '>')
            return i + 1;
    }
    return -1;
}

// In "p{color:red}" with the caret at 5, open is 1 and close is 11, giving start 2 and length 9.
// The outputs are written only on success.
bool FindBraceBlock(const SjisString& text, long long caret, long long& start, long long& length)
{
    // "{" and "}" can be trail bytes: only character starts count.
    const std::string_view v = text.view();
    long long open = -1;
    long long close = -1;
    // The scan starts at the top of the text, a sure character start; from the caret it could not
    // tell a lead byte from a trail byte.
    for (std::size_t i = 0; i < v.size();) {
        const long long at = static_cast<long long>(i);
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 1) {
            if (v[i] == '{' && at <= caret)
                open = at;
            else if (v[i] == '}' && at >= caret) {
                close = at;
                break;
            }
        }
        i += len;
    }
    if (open < 0 || close < 0)
        return false;
    start = open + 1;
    length = close - start;
    return true;
}

namespace {

// The rule is asked at single-byte characters only. It appends its replacement to out itself and
// returns how many input bytes that covers; 0 means the character is copied unchanged.
template <typename Rule>
SjisString rewrite(const SjisString& text, Rule rule)
{
    const std::string_view v = text.view();
    SjisString out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size();) {
        const std::size_t len = tagscan::charLen(v, i);
        if (len == 1) {
            const std::size_t used = rule(v, i, out);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        out.append(v.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace

SjisString RemoveCommentMarks(const SjisString& text)
{
    return rewrite(text, [](std::string_view v, std::size_t i, SjisString&) -> std::size_t {
        if (startsWith(v, i, "<!--"))
            return 4;
        if (startsWith(v, i, "-->"))
            return 3;
        return 0;
    });
}

// "<b>" becomes "<!--b-->", and CommentsToTags turns that back into "<b>".
SjisString TagsToComments(const SjisString& text)
{
    return rewrite(text, [](std::string_view v, std::size_t i, SjisString& out) -> std::size_t {
        if (v[i] == '<') {
            out.append("<!--");
            return 1;
        }
        if (v[i] == '>') {
            out.append("-->");
            return 1;
        }
        return 0;
    });
}

SjisString CommentsToTags(const SjisString& text)
{
    return rewrite(text, [](std::string_view v, std::size_t i, SjisString& out) -> std::size_t {
        if (startsWith(v, i, "<!--")) {
            out.append('<');
            return 4;
        }
        if (startsWith(v, i, "-->")) {
            out.append('>');
            return 3;
        }
        return 0;
    });
}

long long CharStartAt(const SjisString& text, long long offset)
{
    const std::string_view v = text.view();
    const long long size = static_cast<long long>(v.size());
    if (offset <= 0)
        return 0;
    if (offset >= size)
        return size;
    // A line feed is never a trail byte: scan from the start of the line.
    std::size_t from = v.rfind('\n', std::size_t(offset - 1));
    // Starting after the line feed keeps the scan to one line. With two double-byte characters at
    // the start of a line, offset 3 of that line falls in the second one and gives 2.
    from = from == std::string_view::npos ? 0 : from + 1;
    std::size_t i = from;
    while (i < v.size()) {
        const std::size_t len = tagscan::charLen(v, i);
        if (static_cast<long long>(i + len) > offset)
            return static_cast<long long>(i);
        i += len;
    }
    return size;
}

} // namespace tagops
