/*
 * Compiles a CP932 regular expression with Oniguruma and searches CP932 text with it. setRegExp
 * rewrites the user's pattern through TranslatePattern, compiles the result and keeps it; match
 * runs one search with it, and MatchAll repeats match to collect the non-empty hits. Engine error
 * codes leave as RegexError with a Japanese message. Until a pattern has compiled, match finds
 * nothing. Although match is const, it writes to the region and match parameters the object owns,
 * so one object must not search on two threads at once.
 */
#include "platform/editor/regex/awkstr.h"

#include "platform/editor/regex/fuzzy.h"
#include "platform/editor/regex/patternscan.h"

#include <oniguruma.h>

#include <mutex>

namespace rx {

namespace {

// Run by the constructor, which may be reached from several search threads at once, hence the once
// flag.
void initEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OnigEncoding encs[] = {ONIG_ENCODING_SJIS};
        onig_initialize(encs, 1);
    });
}

// What the user is told (UTF-8): the engine's own texts are English and may
// quote a piece of the CP932 pattern, so the common mistakes are named in our
// words and every other one gets the general sentence.
std::string engineMessage(int code)
{
    // Stays null for a code not listed below, and then only the general sentence is returned.
    const char* detail = nullptr;
    switch (code) {
    case ONIGERR_RETRY_LIMIT_IN_MATCH_OVER:
    case ONIGERR_RETRY_LIMIT_IN_SEARCH_OVER:
    case ONIGERR_MATCH_STACK_LIMIT_OVER:
        // Returned alone: the pattern itself is valid here, so the sentence about a wrong pattern
        // must not precede it.
        return "正規表現の照合に時間がかかりすぎるため、検索を中止しました。\n"
               "パターンを見直してください。";
    case ONIGERR_END_PATTERN_AT_ESCAPE:
        detail = "パターンが \\ で終わっています。";
        break;
    case ONIGERR_END_PATTERN_AT_LEFT_BRACKET:
    case ONIGERR_PREMATURE_END_OF_CHAR_CLASS:
        detail = "[ に対応する ] がありません。";
        break;
    case ONIGERR_EMPTY_CHAR_CLASS:
        detail = "[] の中に文字がありません。";
        break;
    case ONIGERR_END_PATTERN_WITH_UNMATCHED_PARENTHESIS:
    case ONIGERR_END_PATTERN_IN_GROUP:
        detail = "( に対応する ) がありません。";
        break;
    case ONIGERR_UNMATCHED_CLOSE_PARENTHESIS:
        detail = ") に対応する ( がありません。";
        break;
    case ONIGERR_TARGET_OF_REPEAT_OPERATOR_NOT_SPECIFIED:
    case ONIGERR_TARGET_OF_REPEAT_OPERATOR_INVALID:
        detail = "繰り返しの記号 (* + ? {n}) の前に、繰り返す文字がありません。";
        break;
    case ONIGERR_NESTED_REPEAT_OPERATOR:
        detail = "繰り返しの記号が重なっています。";
        break;
    case ONIGERR_EMPTY_RANGE_IN_CHAR_CLASS:
    case ONIGERR_UNMATCHED_RANGE_SPECIFIER_IN_CHAR_CLASS:
    case ONIGERR_CHAR_CLASS_VALUE_AT_END_OF_RANGE:
    case ONIGERR_CHAR_CLASS_VALUE_AT_START_OF_RANGE:
    case ONIGERR_MISMATCH_CODE_LENGTH_IN_CLASS_RANGE:
        detail = "[ ] の中の範囲 (a-z など) が正しくありません。";
        break;
    case ONIGERR_TOO_BIG_NUMBER:
    case ONIGERR_TOO_BIG_NUMBER_FOR_REPEAT_RANGE:
        detail = "繰り返しの回数が大きすぎます。";
        break;
    case ONIGERR_UPPER_SMALLER_THAN_LOWER_IN_REPEAT_RANGE:
        detail = "繰り返しの回数 {n,m} で、m が n より小さくなっています。";
        break;
    case ONIGERR_INVALID_BACKREF:
    case ONIGERR_TOO_BIG_BACKREF_NUMBER:
    case ONIGERR_UNDEFINED_NAME_REFERENCE:
    case ONIGERR_UNDEFINED_GROUP_REFERENCE:
        detail = "後方参照が、まだない ( ) を指しています。";
        break;
    case ONIGERR_INVALID_LOOK_BEHIND_PATTERN:
        detail = "後読み (?<= ) (?<! ) の中に、長さの決まらないパターンがあります。";
        break;
    default:
        break;
    }
    std::string out = "正規表現が正しくありません。";
    if (detail)
        out.append("\n").append(detail);
    return out;
}

// Works on tokens rather than raw bytes, so that ^ or $ inside a class, an escaped \$ or a trail
// byte is not taken for an anchor.
bool hasAnchor(std::string_view pattern)
{
    for (const PatternToken& t : ScanPattern(pattern)) {
        if (t.inClass)
            continue;
        if (t.kind == PatternToken::Caret || t.kind == PatternToken::Dollar)
            return true;
        if (t.kind == PatternToken::Escape && t.end - t.begin == 2) {
            const char c = pattern[t.begin + 1];
            if (c == 'A' || c == 'z' || c == 'Z' || c == 'G')
                return true;
        }
    }
    return false;
}

} // namespace

TAWKStr::TAWKStr()
{
    initEngine();
    m_region = onig_region_new();
    m_param = onig_new_match_param();
}

TAWKStr::~TAWKStr()
{
    // The second argument 1 frees the region structure itself along with its arrays.
    release();
    onig_region_free(static_cast<OnigRegion*>(m_region), 1);
    onig_free_match_param(static_cast<OnigMatchParam*>(m_param));
}

void TAWKStr::release()
{
    if (m_regex)
        onig_free(static_cast<OnigRegex>(m_regex));
    // Null marks "nothing compiled": match then returns false and setRegExp cannot take its
    // shortcut.
    m_regex = nullptr;
}

void TAWKStr::setRegExp(std::string_view pattern)
{
    // m_regex is tested too, so a pattern that failed to compile is tried, and reported, again.
    if (m_regex && pattern == m_pattern && UseFuzzyCharDic == m_fuzzyCompiled)
        return;
    release();
    m_pattern.assign(pattern);
    m_fuzzyCompiled = UseFuzzyCharDic;
    m_anchored = hasAnchor(pattern);
    const std::string engine = TranslatePattern(pattern, UseFuzzyCharDic);
    const auto* p = reinterpret_cast<const OnigUChar*>(engine.data());
    OnigRegex reg = nullptr;
    OnigErrorInfo info{};
    // Compiling touches the engine's shared tables; searching does not.
    static std::mutex compileLock;
    std::lock_guard<std::mutex> lock(compileLock);
    // ONIG_OPTION_CAPTURE_GROUP keeps plain ( ) groups capturing even when the pattern also has
    // named ones.
    const int r = onig_new(&reg, p, p + engine.size(), ONIG_OPTION_CAPTURE_GROUP, ONIG_ENCODING_SJIS,
                           ONIG_SYNTAX_RUBY, &info);
    if (r != ONIG_NORMAL) {
        // The old expression is already released, so after a failure the object holds neither a
        // pattern nor a regex.
        m_pattern.clear();
        throw RegexError(RegexError::Parse, engineMessage(r));
    }
    m_regex = reg;
}

bool TAWKStr::match(std::string_view text, std::size_t start, bool notBol, std::size_t& pos, std::size_t& len) const
{
    // start may equal text.size(): an empty match can still be found at the very end.
    if (!m_regex || start > text.size())
        return false;
    auto* region = static_cast<OnigRegion*>(m_region);
    auto* param = static_cast<OnigMatchParam*>(m_param);
    // Set anew for each search, because the two limits are public fields that may change between
    // calls.
    onig_initialize_match_param(param);
    onig_set_retry_limit_in_match_of_match_param(param, RetryLimit);
    onig_set_retry_limit_in_search_of_match_param(param, SearchRetryLimit);
    const auto* s = reinterpret_cast<const OnigUChar*>(text.data());
    const OnigUChar* end = s + text.size();
    // The search begins at s + start, but the engine is given the whole text, so look-behind can
    // see the bytes before start and the offsets found count from the start of text.
    const int r = onig_search_with_param(static_cast<OnigRegex>(m_regex), s, end, s + start, end, region,
                                         notBol ? ONIG_OPTION_NOTBOL : ONIG_OPTION_NONE, param);
    if (r == ONIG_MISMATCH)
        return false;
    // ONIG_MISMATCH is negative as well, so it has to be sorted out before this test.
    if (r < 0)
        throw RegexError(RegexError::RetryLimit, engineMessage(r));
    // Entry 0 of the region is the whole match; the groups come after it.
    pos = static_cast<std::size_t>(region->beg[0]);
    len = static_cast<std::size_t>(region->end[0] - region->beg[0]);
    return true;
}

void TAWKStrEx::SetRegExp(std::string_view pattern)
{
    setRegExp(pattern);
}

// Example: a* on "aab" first matches 2 bytes at 0 and records {1, 2}; the search at 2 is empty and
// steps to 3, where the empty match at the end stops the loop. The result is 1.
int TAWKStrEx::MatchAll(std::string_view text, std::vector<TMatchRecord>& list) const
{
    list.clear();
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t pos = 0, len = 0;
        // The first attempt may take the start of the text as a line start (only
        // an anchored pattern cares); every later one begins inside the line.
        if (!match(text, start, !(first && hasLineAnchor()), pos, len))
            break;
        first = false;
        if (len == 0) {
            if (pos >= text.size())
                break;
            // Without this step an empty match would be found again at the same place forever.
            start = pos + SjisCharLength(text, pos);
            continue;
        }
        list.push_back({static_cast<int>(pos) + 1, static_cast<int>(len)});
        start = pos + len;
    }
    return static_cast<int>(list.size());
}

} // namespace rx
