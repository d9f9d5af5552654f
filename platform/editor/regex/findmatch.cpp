#include "platform/editor/regex/findmatch.h"

#include "platform/editor/regex/sjistext.h"

#include <string>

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

int FindMatchesInLine(std::string_view line, bool lineEndsFile, std::string_view findString,
                      TExSearchOptions options, TAWKStrEx& matcher, std::vector<TMatchRecord>& list)
{
    list.clear();
    const bool matchCase = (options & soMatchCase) != 0;
    const bool regexp = (options & soRegexp) != 0;
    std::string text = matchCase ? std::string(line) : SjisLowerCase(line);
    if (regexp) {
        const std::string pattern = matchCase ? std::string(findString) : SjisLowerCasePattern(findString);
        matcher.UseFuzzyCharDic = (options & soFuzzy) != 0;
        matcher.SetRegExp(pattern);
        if (!lineEndsFile)
            text += "\r\n";
        return matcher.MatchAll(text, list);
    }
    if (findString.empty())
        return 0;
    const std::string pattern = matchCase ? std::string(findString) : SjisLowerCase(findString);
    const bool wholeWord = (options & soWholeWord) != 0;
    std::size_t at = FindAtCharStart(text, pattern);
    while (at != std::string::npos) {
        const int pos = static_cast<int>(at) + 1, len = static_cast<int>(pattern.size());
        if (!wholeWord || IsWholeWord(text, pos, len))
            list.push_back({pos, len});
        at = FindAtCharStart(text, pattern, at + pattern.size());
    }
    return static_cast<int>(list.size());
}

} // namespace rx
