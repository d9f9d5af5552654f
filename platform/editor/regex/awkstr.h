#pragma once

#include "platform/text/sjisstring.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rx {

// An error of the regular-expression engine: an invalid pattern or a match that
// ran over its retry bound; what() is the message for the user (UTF-8).
class RegexError : public std::runtime_error {
public:
    enum Kind { Parse, RetryLimit };
    RegexError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }
private:
    Kind m_kind;
};

// One occurrence: 1-based byte position in the searched text and length in bytes.
struct TMatchRecord {
    int Position = 0;
    int Length = 0;
    friend bool operator==(const TMatchRecord&, const TMatchRecord&) = default;
};

// The matcher of the editor pack: one compiled regular expression (CP932 bytes,
// the engine's Ruby syntax) searched in CP932 text. A line break in the text is
// CR LF or LF; "." never matches CR or LF and "$" matches before either.
class TAWKStr {
public:
    TAWKStr();
    virtual ~TAWKStr();
    TAWKStr(const TAWKStr&) = delete;
    TAWKStr& operator=(const TAWKStr&) = delete;

    // Fuzzy matching (full and half width, hiragana and katakana, letter case
    // alike); takes effect at the next compile.
    bool UseFuzzyCharDic = false;
    // The bound on the backtracking of one match attempt, and of one whole
    // search call (0: none; a painter may set one so that no row can hang).
    unsigned long RetryLimit = 1000000;
    unsigned long SearchRetryLimit = 0;

    // Compiles the pattern (nothing happens when it and UseFuzzyCharDic are as at
    // the last compile). Throws RegexError (Parse) telling what is wrong.
    void setRegExp(std::string_view pattern);
    const std::string& regExp() const { return m_pattern; }
    bool compiled() const { return m_regex != nullptr; }
    // Whether the pattern has a line-start or line-end anchor (^ $ \A \z \Z \G).
    bool hasLineAnchor() const { return m_anchored; }

    // The first match at or after byte start (a character start) of text. With
    // notBol the start of text does not count as the start of a line. Throws
    // RegexError (RetryLimit) when the attempt runs over the retry bound.
    bool match(std::string_view text, std::size_t start, bool notBol, std::size_t& pos, std::size_t& len) const;

private:
    void release();

    std::string m_pattern;
    bool m_fuzzyCompiled = false;
    bool m_anchored = false;
    void* m_regex = nullptr;  // OnigRegex
    void* m_region = nullptr; // OnigRegion*
    void* m_param = nullptr;  // OnigMatchParam*
};

// The system's matcher: remembers whether its first attempt may take the start
// of the text as a line start and collects all matches of a text.
class TAWKStrEx : public TAWKStr {
public:
    // Compiles the pattern and chooses the matching routine.
    void SetRegExp(std::string_view pattern);
    void SetRegExp(const SjisString& pattern) { SetRegExp(pattern.view()); }

    // Every non-empty match of text, in order, without overlaps; an empty match
    // moves on by one character (never into a double-byte character). Clears and
    // fills list; returns its size.
    int MatchAll(std::string_view text, std::vector<TMatchRecord>& list) const;
    int MatchAll(const SjisString& text, std::vector<TMatchRecord>& list) const { return MatchAll(text.view(), list); }
};

} // namespace rx
