#include "foundation/convert/symbolconv.h"

#include "foundation/tags/tagscan.h"

#include <string_view>

namespace {

struct Rule {
    std::string_view forwardFrom;
    std::string_view forwardTo;
    std::string_view reverseFrom;
    std::string_view reverseTo;
};

// Line-break rules write the tag before the line break they find; the reverse
// takes the tag alone back to a line break.
constexpr Rule kRules[kSymbolRuleCount] = {
    { "<", "&lt;", "&lt;", "<" },
    { ">", "&gt;", "&gt;", ">" },
    { "&", "&amp;", "&amp;", "&" },
    { "\"", "&quot;", "&quot;", "\"" },
    { "'", "&apos;", "&apos;", "'" },
    { " ", "&nbsp;", "&nbsp;", " " },
    { "\r\n", "<BR>\r\n", "<BR>", "\r\n" },
    { "\r\n", "<br>\r\n", "<br>", "\r\n" },
    { "\r\n", "<Br>\r\n", "<Br>", "\r\n" },
    { "\r\n", "<br />\r\n", "<br />", "\r\n" },
    { "\\", "\\\\", "\\\\", "\\" },
    { "/", "\\/", "\\/", "/" },
    { "\"", "\\\"", "\\\"", "\"" },
};

// The ampersand before every rule that writes an entity, the backslash before
// the rules that write backslashes; the reverse undoes them last.
constexpr int kForwardOrder[kSymbolRuleCount] = { 2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
constexpr int kReverseOrder[kSymbolRuleCount] = { 4, 5, 6, 7, 8, 9, 11, 12, 10, 0, 1, 3, 2 };

// How a side of a rule is shown in the list. A line-break rule's tag stands
// for "tag and line break" ("改行 → <br />").
QString shown(std::string_view text)
{
    if (text == " ")
        return QStringLiteral("[半角スペース]");
    if (text == "\r\n")
        return QStringLiteral("改行");
    if (text.size() > 2 && text.substr(text.size() - 2) == "\r\n")
        text.remove_suffix(2);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

QString SymbolRuleCaption(int rule, bool reverse)
{
    if (rule < 0 || rule >= kSymbolRuleCount)
        return QString();
    const Rule& r = kRules[rule];
    const std::string_view from = reverse ? r.reverseFrom : r.forwardFrom;
    const std::string_view to = reverse ? r.reverseTo : r.forwardTo;
    return shown(from) + QStringLiteral(" → ") + shown(to);
}

SjisString ConvertSymbols(const SjisString& text, const TSymbolRuleSet& rules, bool reverse)
{
    SjisString out = text;
    for (const int rule : reverse ? kReverseOrder : kForwardOrder) {
        if (!rules[std::size_t(rule)])
            continue;
        const Rule& r = kRules[rule];
        out = reverse ? tagscan::replaceAllNoCase(out, r.reverseFrom, r.reverseTo)
                      : tagscan::replaceAllNoCase(out, r.forwardFrom, r.forwardTo);
    }
    return out;
}

TSymbolRuleSet SymbolHtmlPreset(bool xhtml, int elementCase)
{
    TSymbolRuleSet set {};
    for (int rule = srLt; rule <= srNbsp; ++rule)
        set[std::size_t(rule)] = true;
    int br = srBrXhtml;
    if (!xhtml)
        br = elementCase == 1 ? srBrLower : elementCase == 2 ? srBrCapital : srBrUpper;
    set[std::size_t(br)] = true;
    return set;
}

TSymbolRuleSet SymbolJavaPreset()
{
    TSymbolRuleSet set {};
    set[srBackslash] = set[srSlash] = set[srJsQuot] = true;
    return set;
}
