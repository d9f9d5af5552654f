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

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl {

// The five highlighter sets, by their index in the colour store.
enum HighlighterSetIndex { SetHtml = 0, SetPerl = 1, SetJava = 2, SetCpp = 3, SetDelphi = 4 };
inline constexpr int kHighlighterSetCount = 5;
// Items per set (1..count are used).
inline constexpr int kHighlighterItemCounts[kHighlighterSetCount] = {13, 20, 7, 8, 8};

// One delimiter pair of a set-up and the item its whole extent gets.
struct Bracket {
    std::string_view open;
    std::string_view close;
    Item item;
};

// A list of reserved words (CP932 bytes), matched exactly or ignoring ASCII case.
class WordList {
public:
    explicit WordList(bool caseSensitive = true) : m_caseSensitive(caseSensitive) {}
    void set(const std::vector<std::string>& words);
    // One word a line (CR LF, LF or CR); blanks around a word and empty lines are dropped.
    void setText(std::string_view lines);
    bool contains(std::string_view word) const;
    bool empty() const { return m_words.empty(); }
    std::size_t size() const { return m_words.size(); }
private:
    bool m_caseSensitive;
    std::unordered_set<std::string> m_words;
};

// Common base of the five: the reserved words and the set index.
class SetHighlighter : public Highlighter {
public:
    explicit SetHighlighter(int setIndex, bool caseSensitiveWords)
        : m_set(setIndex), m_reserved(caseSensitiveWords) {}
    int setIndex() const { return m_set; }
    int itemCount() const { return kHighlighterItemCounts[m_set]; }
    // The reserved words, as the keyword files hold them.
    void setReservedWords(const std::vector<std::string>& words) { m_reserved.set(words); }
    void setReservedWordsText(std::string_view lines) { m_reserved.setText(lines); }
    const WordList& reservedWords() const { return m_reserved; }
    // The delimiter pairs of this set-up (for the colour store and the tests).
    virtual std::vector<Bracket> brackets() const { return {}; }
protected:
    int m_set;
    WordList m_reserved;
};

// HTML: 1 reserved word (element and attribute names, ignoring case), 2 tag
// ends, 3 element, 4 attribute, 5 attribute value, 6 "<!--#".."-->", 7 "<![".."]>"
// and "<!"..">", 8 "<!--".."-->", 9 "<?".."?>", 10 "<%".."%>", 11 character
// reference, 12 URL, 13 mail address.
class HtmlHighlighter : public SetHighlighter {
public:
    HtmlHighlighter() : SetHighlighter(SetHtml, false) {}
    int lexLine(std::string_view line, int state, Item* items) const override;
    std::vector<Bracket> brackets() const override;
};

// Perl: 1 reserved, 2 ASCII words, 3 double-byte and half-width kana, 4 symbols,
// 5 numbers, 6 comments and POD, 7 variables, 8 '..', 9 "..", 10 `..`, 11 patterns
// (m// s/// tr/// y/// qr// //), 12 here-documents, 13 q// qq// qw// qx//; inside
// here-documents with HereHtml: 14 tag ends, 15 element, 16 attribute, 17 value,
// 18 "<![".."]>" and "<!"..">", 19 "<!--".."-->", 20 character reference.
class PerlHighlighter : public SetHighlighter {
public:
    PerlHighlighter() : SetHighlighter(SetPerl, true) {}
    bool HereHtml = false;
    int lexLine(std::string_view line, int state, Item* items) const override;
    std::vector<Bracket> brackets() const override;
private:
    int internTerminator(std::string_view term) const;
    std::string terminator(int index) const;
    mutable std::mutex m_termLock;
    mutable std::vector<std::string> m_terms;
    mutable std::unordered_map<std::string, int> m_termIndex;
};

// Java: 1 reserved, 2 words, 3 double-byte, 4 symbols, 5 numbers, 6 comments
// ("//" and "/*".."*/"), 7 strings and characters.
class JavaHighlighter : public SetHighlighter {
public:
    JavaHighlighter() : SetHighlighter(SetJava, true) {}
    int lexLine(std::string_view line, int state, Item* items) const override;
    std::vector<Bracket> brackets() const override;
};

// C++: as Java, with 7 preprocessor lines and 8 strings (raw strings too).
class CppHighlighter : public SetHighlighter {
public:
    CppHighlighter() : SetHighlighter(SetCpp, true) {}
    int lexLine(std::string_view line, int state, Item* items) const override;
    std::vector<Bracket> brackets() const override;
private:
    int internDelimiter(std::string_view d) const;
    std::string delimiter(int index) const;
    mutable std::mutex m_delimLock;
    mutable std::vector<std::string> m_delims;
    mutable std::unordered_map<std::string, int> m_delimIndex;
};

// Delphi: 1 reserved (ignoring case), 2 words, 3 double-byte, 4 symbols,
// 5 numbers, 6 comments ("//", "{".."}", "(*".."*)"), 7 asm blocks, 8 strings.
class DelphiHighlighter : public SetHighlighter {
public:
    DelphiHighlighter() : SetHighlighter(SetDelphi, false) {}
    int lexLine(std::string_view line, int state, Item* items) const override;
    std::vector<Bracket> brackets() const override;
};

// A new highlighter of a set (0-4) with an empty reserved-word list.
std::shared_ptr<SetHighlighter> CreateHighlighter(int setIndex);

// The highlighters' own reserved-word lists (empty for HTML).
std::vector<std::string> DefaultReservedWords(int setIndex);

} // namespace hl
