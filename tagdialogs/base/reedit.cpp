#include "tagdialogs/base/reedit.h"

#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagscan.h"
#include "tagdialogs/base/commonparam.h"

#include <map>
#include <string>

namespace {

std::map<std::string, ReEditHandler>& handlers()
{
    static std::map<std::string, ReEditHandler> table;
    return table;
}

// Parses for re-editing: value-less attributes marked, values unescaped.
ReEditTarget parseForReEdit(THTMLAnalyzer& analyzer)
{
    analyzer.Parse(true, true, -1);
    return DispatchReEdit(analyzer);
}

} // namespace

void RegisterReEditHandler(const char* dialogClass, ReEditHandler handler)
{
    if (handler)
        handlers()[dialogClass] = std::move(handler);
    else
        handlers().erase(dialogClass);
}

bool HasReEditHandler(const char* dialogClass)
{
    return handlers().count(dialogClass) != 0;
}

void ModifyTag(THTMLAnalyzer& analyzer)
{
    const ReEditTarget target = parseForReEdit(analyzer);
    if (target.kind == ReEditTarget::None)
        return;
    if (target.kind == ReEditTarget::Handler) {
        auto it = handlers().find(target.dialog);
        if (it != handlers().end()) {
            it->second(analyzer, target);
            return;
        }
    }
    // No dialog of its own: the common attributes carry the whole tag.
    ModifyCommonAttributes(analyzer, target.element);
}

void ModifyTagCommon(THTMLAnalyzer& analyzer)
{
    const ReEditTarget target = parseForReEdit(analyzer);
    if (target.kind != ReEditTarget::None)
        ModifyCommonAttributes(analyzer, target.element);
}

void ModifyTagText(const SjisString& text)
{
    THTMLAnalyzer analyzer(text);
    ModifyTag(analyzer);
}

void ModifyTagTextCommon(const SjisString& text)
{
    THTMLAnalyzer analyzer(text);
    ModifyTagCommon(analyzer);
}

bool ModifyCommonAttributes(THTMLAnalyzer& analyzer, const SjisString& elementName)
{
    TCommonParam param;
    SjisString endMark;
    FillFromParsedTag(CurrentTagTextSettings(), analyzer, param, {}, &endMark);
    param.TagName = tagscan::upper(elementName);
    if (!param.Edit())
        return false;
    ReplaceSelectionWithTag(CommonTagText(CurrentTagTextSettings(), elementName, param, endMark));
    return true;
}

void ReplaceSelectionWithTag(const SjisString& text)
{
    ReplaceSelectionText(text, -1);
}
