#include "platform/editor/regex/findmatch.h"

#include "platform/editor/regex/sjistext.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

namespace rx {

TExSearchOptions NormalizeSearchOptions(TExSearchOptions requested)
{
    if (requested & soRegexp)
        return requested & (soRegexp | soFuzzy | soMatchCase);
    return requested & (soWholeWord | soMatchCase);
}

std::size_t FindAtCharStart(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty())
        return std::string_view::npos;
    std::size_t at = text.find(pattern, from);
    while (at != std::string_view::npos && SjisCharStartAt(text, at) != at)
        at = text.find(pattern, at + 1);
    return at;
}

namespace {

// The find string as the search compares it: lower-cased when the case does
// not count. A replace-all searches again after each hit with the same find
// string, so the last one prepared is kept (one for each thread, as a search of
// a whole text runs on several).
std::string PreparedPattern(std::string_view findString, bool matchCase, bool regexp)
{
    if (matchCase)
        return std::string(findString);
    struct Last {
        std::string source, prepared;
        bool regexp = false;
        bool valid = false;
    };
    thread_local Last last;
    if (!last.valid || last.regexp != regexp || last.source != findString) {
        std::string prepared = regexp ? SjisLowerCasePattern(findString) : SjisLowerCase(findString);
        last.valid = false;
        last.source.assign(findString);
        last.prepared = std::move(prepared);
        last.regexp = regexp;
        last.valid = true;
    }
    return last.prepared;
}

// The search of one find string over many lines: the pattern is prepared once
// and the line buffer reused.
class LineFinder {
public:
    LineFinder(std::string_view findString, TExSearchOptions options, TAWKStrEx& matcher)
        : m_matchCase((options & soMatchCase) != 0), m_regexp((options & soRegexp) != 0),
          m_wholeWord((options & soWholeWord) != 0), m_matcher(matcher)
    {
        m_pattern = PreparedPattern(findString, m_matchCase, m_regexp);
        if (m_regexp) {
            m_matcher.UseFuzzyCharDic = (options & soFuzzy) != 0;
            m_matcher.SetRegExp(m_pattern);
        }
    }

    int find(std::string_view line, bool lineEndsFile, std::vector<TMatchRecord>& list)
    {
        list.clear();
        std::string_view text = line;
        // A lead byte that ends the line is a character of its own here; the
        // engine would pair it with the CR after it, or with the byte after the
        // end of the text.
        const bool loneLead = !line.empty() && IsSjisLead(static_cast<std::uint8_t>(line.back()))
            && SjisCharStartAt(line, line.size() - 1) == line.size() - 1;
        if (!m_matchCase || (m_regexp && (!lineEndsFile || loneLead))) {
            m_buffer.assign(line);
            if (!m_matchCase)
                SjisLowerCaseInPlace(m_buffer);
            if (m_regexp && loneLead)
                m_buffer.back() = kLoneLeadStandIn;
            if (m_regexp && !lineEndsFile)
                m_buffer += "\r\n";
            text = m_buffer;
        }
        if (m_regexp) {
            m_matcher.MatchAll(text, list);
            if (!lineEndsFile)
                keepBreakWhole(line.size(), list);
            return static_cast<int>(list.size());
        }
        if (m_pattern.empty())
            return 0;
        std::size_t at = FindAtCharStart(text, m_pattern);
        while (at != std::string_view::npos) {
            const int pos = static_cast<int>(at) + 1, len = static_cast<int>(m_pattern.size());
            if (!m_wholeWord || IsWholeWord(text, pos, len))
                list.push_back({pos, len});
            at = FindAtCharStart(text, m_pattern, at + m_pattern.size());
        }
        return static_cast<int>(list.size());
    }

private:
    // A single-byte character that is no line break and no letter.
    static constexpr char kLoneLeadStandIn = '\x80';

    // The appended CR LF is one line break: a hit that starts or ends between
    // its CR and its LF takes the whole break, and a hit that then begins
    // inside the one before it goes (the break is already part of that one).
    static void keepBreakWhole(std::size_t lineLength, std::vector<TMatchRecord>& list)
    {
        const int cr = static_cast<int>(lineLength); // 0-based offsets
        const int lf = cr + 1;
        int lastEnd = 0;
        std::size_t kept = 0;
        for (const TMatchRecord& m : list) {
            int start = m.Position - 1;
            int end = start + m.Length;
            if (start == lf)
                start = cr;
            if (end == lf)
                end = lf + 1;
            if (start < lastEnd)
                continue;
            list[kept++] = {start + 1, end - start};
            lastEnd = end;
        }
        list.resize(kept);
    }

    bool m_matchCase, m_regexp, m_wholeWord;
    TAWKStrEx& m_matcher;
    std::string m_pattern;
    std::string m_buffer;
};

} // namespace

int FindMatchesInLine(std::string_view line, bool lineEndsFile, std::string_view findString,
                      TExSearchOptions options, TAWKStrEx& matcher, std::vector<TMatchRecord>& list)
{
    LineFinder finder(findString, options, matcher);
    return finder.find(line, lineEndsFile, list);
}

namespace {

// The end of the line starting at i (before its break) and the start of the next.
std::size_t lineEnd(std::string_view text, std::size_t i, std::size_t& next)
{
    std::size_t e = i;
    while (e < text.size() && text[e] != '\r' && text[e] != '\n')
        ++e;
    next = e;
    if (next < text.size())
        next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    return e;
}

void findInRange(std::string_view text, std::size_t from, std::size_t to, std::string_view findString,
                 TExSearchOptions options, std::vector<TTextMatch>& out)
{
    TAWKStrEx matcher;
    LineFinder finder(findString, options, matcher);
    std::vector<TMatchRecord> list;
    std::size_t i = from;
    while (i < to) {
        std::size_t next = 0;
        const std::size_t e = lineEnd(text, i, next);
        const bool endsFile = e == text.size();
        finder.find(text.substr(i, e - i), endsFile, list);
        for (const TMatchRecord& m : list) {
            // A match may reach into the appended CR LF; it ends at the line's own break.
            const std::size_t start = i + std::size_t(m.Position) - 1;
            std::size_t len = std::size_t(m.Length);
            if (start >= e)
                continue;
            len = std::min(len, e - start + (next - e));
            out.push_back({start, len});
        }
        if (endsFile)
            break;
        i = next;
    }
}

} // namespace

std::vector<TTextMatch> FindAllInText(std::string_view text, std::string_view findString, TExSearchOptions options,
                                      unsigned threads)
{
    if (text.empty())
        return {};
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // Fewer threads for small texts; at least 1 MB per thread.
    threads = static_cast<unsigned>(std::clamp<std::size_t>(text.size() / (1u << 20), 1, threads));
    // Chunk borders at line starts.
    std::vector<std::size_t> borders{0};
    for (unsigned t = 1; t < threads; ++t) {
        std::size_t b = std::max(borders.back(), text.size() * t / threads);
        while (b < text.size() && b > 0 && text[b - 1] != '\n' && !(text[b - 1] == '\r' && text[b] != '\n'))
            ++b;
        borders.push_back(b);
    }
    borders.push_back(text.size());
    std::vector<std::vector<TTextMatch>> parts(threads);
    std::vector<std::exception_ptr> errors(threads);
    {
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            if (borders[t] == borders[t + 1])
                continue;
            workers.emplace_back([&, t] {
                try {
                    findInRange(text, borders[t], borders[t + 1], findString, options, parts[t]);
                } catch (...) {
                    errors[t] = std::current_exception();
                }
            });
        }
        for (std::thread& w : workers)
            w.join();
    }
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    std::vector<TTextMatch> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace rx
