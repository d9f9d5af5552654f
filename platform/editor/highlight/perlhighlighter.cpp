/*
 * Colours Perl source one line at a time, turning the end state of the previous line into one item
 * per byte and the end state of this line. That integer is the sole memory between lines, so
 * whatever can span lines (a quote, a pattern, pod, a here-document) has to be packed into it.
 * Quotes and patterns go through one scanner that can stop at a line end and be resumed from the
 * unpacked state. Here-document terminators do not fit in an integer, so they are kept in a table
 * guarded by a mutex and the state carries their index.
 */
#include "platform/editor/highlight/htmllexer.h"
#include "platform/editor/highlight/lexcommon.h"

namespace hl {

namespace {

using namespace hl::lex;

// These continue the numbering after the shared items 0 to 5. An item that a delimited text can
// carry must stay below 32, because packDelim gives it five bits.
constexpr Item kComment = 6, kVar = 7, kSingle = 8, kDouble = 9, kBack = 10, kPattern = 11, kHere = 12,
               kLiteral = 13, kTagEnds = 14, kElement = 15, kAttribute = 16, kValue = 17, kDoctype = 18,
               kHtmlComment = 19, kAmpersand = 20;

constexpr Bracket kHereBrackets[] = {
    {"<!--", "-->", kHtmlComment},
    {"<![", "]>", kDoctype},
    {"<!", ">", kDoctype},
};

constexpr html::ItemMap kHereItems = {kHere, kTagEnds, kElement, kAttribute, kValue, kAmpersand, kHere, kHere,
                                      kHereBrackets, std::size(kHereBrackets), false};

// The state at the end of a line, as bits:
//   0-3   kind
//   delimited:  4-8 item, 9-16 closing delimiter, 17-22 nesting depth,
//               23 one more part follows, 24 waiting for the next part's opening delimiter
//   here-document: 4-9 HTML state, 10-30 the chain of pending here-documents (interned)
enum Kind { Normal = 0, Pod = 1, DataEnd = 2, Delimited = 3, HereDoc = 4 };

// One quote or pattern construct in progress. A close of 0 means that nothing is open, which is
// also what a default-constructed value says.
struct Delim {
    Item item = 0;
    std::uint8_t close = 0;
    int depth = 0;
    bool morePart = false;
    bool waitOpen = false;
};

// A double-quoted string left open packs as 3 | 9 << 4 | 0x22 << 9 = 17555. The fields must not
// overlap, and unpackDelim has to use the same shifts and widths.
int packDelim(const Delim& d)
{
    return Delimited | (d.item << 4) | (d.close << 9) | ((d.depth & 0x3F) << 17) | (d.morePart ? 1 << 23 : 0)
        | (d.waitOpen ? 1 << 24 : 0);
}

Delim unpackDelim(int state)
{
    Delim d;
    d.item = static_cast<Item>((state >> 4) & 0x1F);
    d.close = static_cast<std::uint8_t>((state >> 9) & 0xFF);
    d.depth = (state >> 17) & 0x3F;
    d.morePart = (state >> 23) & 1;
    d.waitOpen = (state >> 24) & 1;
    return d;
}

// A character without a partner closes itself, which is how m!...! and q|...| work.
std::uint8_t closingOf(std::uint8_t open)
{
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}
// The 0 for unpaired delimiters also switches nesting off in runDelimited: in q|a|, a second bar
// can only close.
std::uint8_t openingOf(std::uint8_t close)
{
    switch (close) {
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    case '>': return '<';
    default: return 0;
    }
}

// Runs a delimited text from i; on return d tells whether it is still open
// (d.close != 0) and i is past what was coloured.
void runDelimited(std::string_view s, std::size_t& i, Delim& d, Item* items)
{
    while (i < s.size()) {
        // Between the two parts of s{...} {...} blanks are allowed, and the line may end there.
        // The flag then travels in the state and the search goes on in the next line.
        if (d.waitOpen) {
            if (isBlank(at(s, i))) {
                items[i++] = d.item;
                continue;
            }
            const std::uint8_t open = at(s, i);
            // The character is left unconsumed and d is cleared, so the caller sees a finished
            // construct and lexes this character as ordinary code.
            if (isAlnum(open) || open >= 0x80) { // not a delimiter: give up the construct
                d = Delim{};
                return;
            }
            items[i++] = d.item;
            d.close = closingOf(open);
            d.depth = 0;
            d.waitOpen = false;
            continue;
        }
        const std::uint8_t c = at(s, i);
        const std::size_t n = charLen(s, i);
        // A trail byte can equal a backslash or a brace, as in 0x83 0x5C; looked at alone it would
        // hide or fake the closing delimiter.
        if (n == 2) {
            fill(items, i, i + 2, d.item);
            i += 2;
            continue;
        }
        // The character after a backslash is consumed unseen, so an escaped delimiter neither
        // closes nor nests. A backslash at the end of the line has nothing to skip and the text
        // simply stays open.
        if (c == '\\') {
            items[i++] = d.item;
            if (i < s.size()) {
                const std::size_t m = charLen(s, i);
                fill(items, i, i + m, d.item);
                i += m;
            }
            continue;
        }
        items[i++] = d.item;
        const std::uint8_t open = openingOf(d.close);
        // In q{a{b}c} the inner brace raises depth to 1, the first closing brace lowers it to 0
        // and only the second one ends the text. The outer opener was consumed earlier and is not
        // counted.
        if (open && c == open) {
            ++d.depth;
            continue;
        }
        if (c != d.close)
            continue;
        if (d.depth > 0) {
            --d.depth;
            continue;
        }
        // This part is closed.
        if (d.morePart) {
            // Clearing the flag makes the next close the final one. In s/a/b/ the middle slash
            // ends up here, d.close stays '/', and the last slash finishes the construct.
            d.morePart = false;
            if (open) {
                d.waitOpen = true; // s{...}{...}: the next part has its own delimiters
            } // s/.../.../: the closing delimiter opens the next part
            continue;
        }
        // Letters touching the closing delimiter, such as the gi of s/a/b/gi, belong to the
        // pattern. Strings and q-style literals share this code but take no modifiers.
        if (d.item == kPattern) { // modifiers
            while (i < s.size() && isAlpha(at(s, i)))
                items[i++] = kPattern;
        }
        // This is the signal to the callers that the text ended within the line; leaving the loop
        // without it means the text is still open.
        d.close = 0;
        return;
    }
}

// Whether the character at k can open a quote construct (q, qq, m, s, tr, y ...).
// Perl takes any punctuation; the closing brackets and "=>" after the word mean
// a hash key or a fat comma (y => 1, $h{s}) instead.
bool isQuoteDelimiter(std::string_view s, std::size_t k)
{
    // The range test drops blanks, control characters and the bytes of double-byte text, so a word
    // such as s before them stays a plain word.
    const std::uint8_t c = at(s, k);
    if (c <= 0x20 || c >= 0x7F || isAlnum(c) || c == '_')
        return false;
    if (c == ')' || c == '}' || c == ']' || c == '>')
        return false;
    return !(c == '=' && k + 1 < s.size() && s[k + 1] == '>');
}

// Words after which a filehandle or a block may stand before the list (print $fh <<EOT).
bool takesFilehandle(std::string_view w) { return w == "print" || w == "printf" || w == "say"; }

// One pending here-document of a chain: its flags (indented terminator, HTML
// colouring) and its terminator. A chain holds them in the order their bodies follow.
constexpr char kHereIndented = 1, kHereHtmlFlag = 2;
// The terminator is a view into the chain string, so that string must outlive the entry.
struct HereEntry {
    char flags = 0;
    std::string_view term;
};
// Splits off the first line of the chain: "0A\n1B" gives flags 0 and terminator A, with "1B" left
// in rest. An empty chain gives no flags and an empty terminator, which an empty line matches.
HereEntry firstHere(std::string_view chain, std::string_view* rest)
{
    HereEntry h;
    const std::size_t e = chain.find('\n');
    std::string_view first = chain.substr(0, e);
    if (!first.empty()) {
        h.flags = static_cast<char>(first[0] - '0');
        h.term = first.substr(1);
    }
    *rest = e == std::string_view::npos ? std::string_view() : chain.substr(e + 1);
    return h;
}

// Words after which an operand (and so a pattern rather than a division) follows.
bool expectsOperandAfter(std::string_view w)
{
    // lexLine asks this for words that follow "->" to decide what comes next; after other words it
    // expects an operand without consulting the list.
    static constexpr std::string_view words[] = {"and", "or", "not", "xor", "if", "unless", "while", "until",
                                                  "return", "split", "grep", "map", "join", "push", "unshift",
                                                  "print", "eq", "ne", "lt", "gt", "le", "ge", "cmp", "x", "when"};
    for (std::string_view k : words) {
        if (w == k)
            return true;
    }
    return false;
}

// Names and digit runs are tried before this, so it settles one-character variables such as $, or
// $& and the bare $$.
bool isVarPunct(std::uint8_t c)
{
    return std::string_view("&`'+!@/\\,;.<>[]|?\"-0123456789_$").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

// Equal chains always get the same index, so equal situations give equal line states. The limit of
// 1 << 20 entries keeps the index within the 21 bits the state has for it; when the table is full,
// new chains get 0, which reads back as an empty chain.
int PerlHighlighter::internTerminator(std::string_view term) const
{
    std::lock_guard<std::mutex> lock(m_termLock);
    const auto it = m_termIndex.find(std::string(term));
    if (it != m_termIndex.end())
        return it->second;
    if (m_terms.size() >= (1u << 20))
        return 0;
    m_terms.emplace_back(term);
    const int index = static_cast<int>(m_terms.size()); // 1-based; 0 = none
    m_termIndex.emplace(std::string(term), index);
    return index;
}

// Returns a copy made under the lock, so the caller can go on reading it while another thread adds
// entries.
std::string PerlHighlighter::terminator(int index) const
{
    std::lock_guard<std::mutex> lock(m_termLock);
    if (index < 1 || static_cast<std::size_t>(index) > m_terms.size())
        return {};
    return m_terms[static_cast<std::size_t>(index) - 1];
}

std::vector<Bracket> PerlHighlighter::brackets() const
{
    return {std::begin(kHereBrackets), std::end(kHereBrackets)};
}

// Items must have room for s.size() entries. State is the value returned for the line above, and 0
// (Normal) starts ordinary code.
int PerlHighlighter::lexLine(std::string_view s, int state, Item* items) const
{
    const int kind = state & 0xF;
    std::size_t i = 0;

    if (kind == DataEnd) {
        fill(items, 0, s.size(), kComment);
        return state;
    }
    if (kind == Pod) {
        fill(items, 0, s.size(), kComment);
        // The =cut line still belongs to the pod and is coloured with it; code resumes on the next
        // line. The test of the fifth character keeps "=cutter" from ending the block.
        return startsWith(s, 0, "=cut") && (s.size() == 4 || !isAlnum(at(s, 4))) ? Normal : Pod;
    }
    if (kind == HereDoc) {
        const int htmlState = (state >> 4) & 0x3F;
        const std::string chain = terminator((state >> 10) & 0x1FFFFF);
        std::string_view rest;
        const HereEntry here = firstHere(chain, &rest);
        std::string_view body = s;
        // Blanks are removed just for the comparison with the terminator; the colouring below
        // still covers the whole line.
        if (here.flags & kHereIndented) {
            while (!body.empty() && isBlank(at(body, 0)))
                body.remove_prefix(1);
        }
        // The line must equal the terminator exactly, so trailing blanks keep the body going. When
        // more bodies follow, the remaining chain is interned as a chain of its own, and the next
        // body starts with HTML state 0.
        if (body == here.term) {
            fill(items, 0, s.size(), kHere);
            // The next here-document opened on the same line starts below this one.
            return rest.empty() ? Normal : HereDoc | ((internTerminator(rest) & 0x1FFFFF) << 10);
        }
        if (!(here.flags & kHereHtmlFlag)) {
            fill(items, 0, s.size(), kHere);
            return state;
        }
        static const WordList noWords;
        const int next = html::lex(s, 0, htmlState, items, kHereItems, noWords);
        // Only bits 4 to 9 are replaced, so the index of the chain survives from line to line of
        // the body.
        return (state & ~(0x3F << 4)) | ((next & 0x3F) << 4);
    }

    Delim d;
    if (kind == Delimited) {
        // If the text closes within this line, i is left just behind it and the loop below lexes
        // the remainder as code. The tests for pod and __END__ are skipped, since the line did not
        // begin as code.
        d = unpackDelim(state);
        runDelimited(s, i, d, items);
        if (d.close || d.waitOpen)
            return packDelim(d);
    } else if (s.size() > 1 && s[0] == '=' && isAlpha(at(s, 1))) {
        fill(items, 0, s.size(), kComment);
        // A =cut outside pod colours its own line but opens nothing.
        return startsWith(s, 0, "=cut") ? Normal : Pod;
    } else if (startsWith(s, 0, "__END__") || startsWith(s, 0, "__DATA__")) {
        fill(items, 0, s.size(), kComment);
        return DataEnd;
    }

    // Tells a pattern from a division, a hash from a remainder and a here-document from a shift.
    // It is not part of the state, so it is true again at the start of each line.
    bool expectOperand = true;
    std::string hereChain; // here-documents opened on this line; their bodies start on the next
    // After print, printf or say a filehandle ($fh) or a block ({$o}) may come
    // before the list, so "<<" after it still opens a here-document.
    bool afterPrintWord = false, handleDone = false;
    int printBlockDepth = 0;
    // The state holds a single kind, so once a here-document was opened its body takes the next
    // line and the state passed in is not used.
    const auto lineEnd = [&](int open) {
        if (hereChain.empty())
            return open;
        return HereDoc | ((internTerminator(hereChain) & 0x1FFFFF) << 10);
    };
    while (i < s.size()) {
        const std::uint8_t c = at(s, i);
        if (isBlank(c)) {
            items[i++] = 0;
            continue;
        }
        // Both flags hold for one token, so they are copied and cleared here. Blanks were skipped
        // above and do not use them up, which lets "print $fh <<EOT" work across the spaces.
        const bool printContext = afterPrintWord;
        const bool handleBefore = handleDone;
        afterPrintWord = false;
        handleDone = false;
        // Braces are counted only where they are tokens; those inside strings are swallowed by
        // runDelimited and cannot upset the depth.
        if (printBlockDepth > 0) {
            if (c == '{')
                ++printBlockDepth;
            else if (c == '}' && --printBlockDepth == 0) {
                items[i++] = kSymbol;
                handleDone = true; // print {$out} <<EOT
                expectOperand = false;
                continue;
            }
        } else if (printContext && c == '{') {
            printBlockDepth = 1;
        }
        if (c == '#') {
            fill(items, i, s.size(), kComment);
            break;
        }
        if (c == '\'' || c == '"' || c == '`') {
            d = Delim{};
            d.item = c == '\'' ? kSingle : c == '"' ? kDouble : kBack;
            d.close = c;
            // The opening quote is coloured here because runDelimited has to start behind it;
            // otherwise it would take the opener for the closer.
            items[i++] = d.item;
            runDelimited(s, i, d, items);
            if (d.close)
                return lineEnd(packDelim(d));
            expectOperand = false;
            continue;
        }
        if (c == '$' || c == '@' || c == '%') {
            std::size_t e = i + 1;
            if (c == '$' && e < s.size() && s[e] == '#' && e + 1 < s.size()
                && (isIdentStart(at(s, e + 1)) || s[e + 1] == '$' || s[e + 1] == '{'))
                ++e; // $#array
            while (e < s.size() && s[e] == '$' && e + 1 < s.size() && (isIdentStart(at(s, e + 1)) || s[e + 1] == '$'))
                ++e; // $$ref, @$ref
            if (e < s.size() && (isIdentStart(at(s, e)) || (s[e] == ':' && e + 1 < s.size() && s[e + 1] == ':'))) {
                // A "::" is taken only when a name follows, so $Foo::bar is one variable while in
                // "$Foo::" the colons are left out.
                while (e < s.size()) {
                    if (isIdentChar(at(s, e)))
                        ++e;
                    else if (s[e] == ':' && e + 2 < s.size() && s[e + 1] == ':' && isIdentStart(at(s, e + 2)))
                        e += 2;
                    else
                        break;
                }
            } else if (c == '$' && e < s.size() && s[e] == '^' && e + 1 < s.size() && isAlpha(at(s, e + 1))) {
                e += 2;
            } else if (c == '$' && e == i + 1 && e < s.size() && isDigit(at(s, e))) {
                while (e < s.size() && isDigit(at(s, e)))
                    ++e;
            } else if (c == '$' && e == i + 1 && e < s.size() && isVarPunct(at(s, e))) {
                ++e;
            } else if (c == '@' && e == i + 1 && e < s.size() && s[e] == '_') {
                ++e;
            } else if (e == i + 1 && !(e < s.size() && s[e] == '{' && (c != '%' || expectOperand))) {
                // Before a brace, as in @{$r}, the sigil alone is coloured and the block is lexed
                // as ordinary tokens. Without a brace or a name it is a plain symbol.
                e = i; // not a variable
            }
            // In "$n %$m" the $n has cleared expectOperand, so % becomes a symbol and $m is lexed
            // by itself in the next round.
            if (c == '%' && !expectOperand)
                e = i; // the remainder operator
            if (e > i) {
                fill(items, i, e, kVar);
                // The blank behind the variable is required: "print $fh <<EOT" has a filehandle,
                // while "print $x<<EOT" is lexed as a shift.
                handleDone = printContext && c == '$' && e < s.size() && isBlank(at(s, e));
                i = e;
                expectOperand = false;
                continue;
            }
            items[i++] = kSymbol;
            expectOperand = true;
            continue;
        }
        if (isIdentStart(c)) {
            const std::size_t e = identEnd(s, i);
            const std::string_view w = s.substr(i, e - i);
            // Method names and file tests can look like quote words: in $o->s(1) and -s $file the
            // s must not open a substitution.
            const bool prevArrow = i >= 2 && s[i - 1] == '>' && s[i - 2] == '-';
            const bool prevDash = i >= 1 && s[i - 1] == '-';
            Item quoteItem = 0;
            bool twoParts = false;
            if (w == "q" || w == "qq" || w == "qw" || w == "qx")
                quoteItem = kLiteral;
            else if (w == "m" || w == "qr")
                quoteItem = kPattern;
            else if (w == "s" || w == "tr" || w == "y") {
                quoteItem = kPattern;
                twoParts = true;
            }
            if (quoteItem && !prevArrow && !prevDash) {
                std::size_t k = e;
                while (k < s.size() && isBlank(at(s, k)))
                    ++k;
                // After a blank, '#' starts a comment, so q#a# is a quote but "q #a" is not.
                if (k < s.size() && isQuoteDelimiter(s, k) && !(k > e && s[k] == '#')) {
                    fill(items, i, k + 1, quoteItem);
                    d = Delim{};
                    d.item = quoteItem;
                    d.close = closingOf(at(s, k));
                    d.morePart = twoParts;
                    i = k + 1;
                    runDelimited(s, i, d, items);
                    if (d.close || d.waitOpen)
                        return lineEnd(packDelim(d));
                    expectOperand = false;
                    continue;
                }
            }
            fill(items, i, e, m_reserved.contains(w) ? kReserve : kAnk);
            // After a word an operand follows (print /x/, keys %h), but not after a method name.
            expectOperand = !prevArrow || expectsOperandAfter(w);
            // A method called print takes no filehandle, hence the arrow test.
            afterPrintWord = !prevArrow && takesFilehandle(w);
            i = e;
            continue;
        }
        if (isDigit(c)) {
            const std::size_t e = numberEnd(s, i);
            fill(items, i, e, kInt);
            i = e;
            expectOperand = false;
            continue;
        }
        if (c == '/' && !expectOperand && i + 1 < s.size() && s[i + 1] == '/') {
            // "//" and "//=" after an operand: defined-or, not an empty pattern.
            const std::size_t e = i + 2 + ((i + 2 < s.size() && s[i + 2] == '=') ? 1 : 0);
            fill(items, i, e, kSymbol);
            i = e;
            expectOperand = true;
            continue;
        }
        if (c == '/' && expectOperand) {
            // An empty pattern also comes here when an operand is expected, as in split //, $s:
            // the second slash closes it at once.
            d = Delim{};
            d.item = kPattern;
            d.close = '/';
            items[i++] = kPattern;
            runDelimited(s, i, d, items);
            if (d.close)
                return lineEnd(packDelim(d));
            expectOperand = false;
            continue;
        }
        if (c == '<' && (expectOperand || handleBefore) && i + 2 < s.size() && s[i + 1] == '<') {
            std::size_t k = i + 2;
            const bool indented = s[k] == '~';
            if (indented)
                ++k;
            std::size_t q0 = k; // a quoted terminator may follow blanks: << "EOT"
            while (q0 < s.size() && isBlank(at(s, q0)))
                ++q0;
            std::size_t termBegin = 0, termEnd = 0, end = 0;
            if (q0 < s.size() && (s[q0] == '"' || s[q0] == '\'' || s[q0] == '`')) {
                // A quoted terminator has to be closed on this line. An unquoted one must touch
                // the "<<" or "<<~", because in "print $x << FOO" the operator is a shift.
                const std::size_t q = s.find(s[q0], q0 + 1);
                if (q != std::string_view::npos) {
                    termBegin = q0 + 1;
                    termEnd = q;
                    end = q + 1;
                }
            } else if (k < s.size() && isIdentStart(at(s, k))) {
                termBegin = k;
                termEnd = identEnd(s, k);
                end = termEnd;
            }
            if (end) {
                fill(items, i, end, kHere);
                if (!hereChain.empty())
                    hereChain += '\n';
                // The flags become one digit from '0' to '3'. With HereHtml set, print <<A, <<"B";
                // builds "2A\n2B", in the order in which the bodies follow.
                hereChain += static_cast<char>('0' + (indented ? kHereIndented : 0) + (HereHtml ? kHereHtmlFlag : 0));
                hereChain += s.substr(termBegin, termEnd - termBegin);
                // Only the introducer is consumed; the remainder of the line is still code and may
                // open further here-documents.
                i = end;
                expectOperand = false;
                continue;
            }
        }
        if (c >= 0x80) {
            const std::size_t n = charLen(s, i);
            fill(items, i, i + n, kDbcs);
            i += n;
            expectOperand = false;
            continue;
        }
        items[i++] = kSymbol;
        // After a closing bracket a value is complete, so the slash in ") / 2" divides, while
        // after "=" or "(" it starts a pattern.
        expectOperand = !(c == ')' || c == ']' || c == '}');
    }
    return lineEnd(Normal);
}

} // namespace hl
