#include "platform/editor/regex/awkstr.h"

#include "platform/editor/regex/fuzzy.h"
#include "platform/editor/regex/patternscan.h"

#include <oniguruma.h>

#include <mutex>

namespace rx {

namespace {

void initEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OnigEncoding encs[] = {ONIG_ENCODING_SJIS};
        onig_initialize(encs, 1);
    });
}

std::string engineMessage(int code, OnigErrorInfo* info)
{
    OnigUChar buf[ONIG_MAX_ERROR_MESSAGE_LEN];
    const int n = info ? onig_error_code_to_str(buf, code, info) : onig_error_code_to_str(buf, code);
    return std::string(reinterpret_cast<const char*>(buf), n > 0 ? static_cast<std::size_t>(n) : 0);
}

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
    release();
    onig_region_free(static_cast<OnigRegion*>(m_region), 1);
    onig_free_match_param(static_cast<OnigMatchParam*>(m_param));
}

void TAWKStr::release()
{
    if (m_regex)
        onig_free(static_cast<OnigRegex>(m_regex));
    m_regex = nullptr;
}

void TAWKStr::setRegExp(std::string_view pattern)
{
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
    const int r = onig_new(&reg, p, p + engine.size(), ONIG_OPTION_CAPTURE_GROUP, ONIG_ENCODING_SJIS,
                           ONIG_SYNTAX_RUBY, &info);
    if (r != ONIG_NORMAL) {
        m_pattern.clear();
        throw RegexError(RegexError::Parse, engineMessage(r, &info));
    }
    m_regex = reg;
}

bool TAWKStr::match(std::string_view text, std::size_t start, bool notBol, std::size_t& pos, std::size_t& len) const
{
    if (!m_regex || start > text.size())
        return false;
    auto* region = static_cast<OnigRegion*>(m_region);
    auto* param = static_cast<OnigMatchParam*>(m_param);
    onig_initialize_match_param(param);
    onig_set_retry_limit_in_match_of_match_param(param, RetryLimit);
    onig_set_retry_limit_in_search_of_match_param(param, SearchRetryLimit);
    const auto* s = reinterpret_cast<const OnigUChar*>(text.data());
    const OnigUChar* end = s + text.size();
    const int r = onig_search_with_param(static_cast<OnigRegex>(m_regex), s, end, s + start, end, region,
                                         notBol ? ONIG_OPTION_NOTBOL : ONIG_OPTION_NONE, param);
    if (r == ONIG_MISMATCH)
        return false;
    if (r < 0)
        throw RegexError(RegexError::RetryLimit, engineMessage(r, nullptr));
    pos = static_cast<std::size_t>(region->beg[0]);
    len = static_cast<std::size_t>(region->end[0] - region->beg[0]);
    return true;
}

void TAWKStrEx::SetRegExp(std::string_view pattern)
{
    setRegExp(pattern);
}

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
            start = pos + SjisCharLength(text, pos);
            continue;
        }
        list.push_back({static_cast<int>(pos) + 1, static_cast<int>(len)});
        start = pos + len;
    }
    return static_cast<int>(list.size());
}

} // namespace rx
