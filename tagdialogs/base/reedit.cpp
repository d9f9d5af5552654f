/*
 * Opens one start tag for editing, from its text or an analyzer. ModifyTag parses, asks
 * DispatchReEdit for a target and calls the handler registered for its dialog; ModifyTagCommon
 * parses the same way but goes straight to ModifyCommonAttributes. That function fills a record,
 * runs Edit on it and replaces the selection only when Edit answers true.
 */
#include "tagdialogs/base/reedit.h"

#include "foundation/tags/taginsert.h"
#include "foundation/tags/tagscan.h"
#include "tagdialogs/base/commonparam.h"
#include "tagdialogs/base/tagdialogregistry.h"

namespace {

// Parses for re-editing: value-less attributes marked, values unescaped.
ReEditTarget parseForReEdit(THTMLAnalyzer& analyzer)
{
    analyzer.Parse(true, true, -1);
    return DispatchReEdit(analyzer);
}

} // namespace

void ModifyTag(THTMLAnalyzer& analyzer)
{
    const ReEditTarget target = parseForReEdit(analyzer);
    if (target.kind == ReEditTarget::None)
        return;
    if (target.kind == ReEditTarget::Handler) {
        // A dialog class without a registered handler gives an empty function here, and the tag
        // falls through to the common attributes.
        if (const ReEditHandler handler = TagDialogReEditHandler(target.dialog)) {
            handler(analyzer, target);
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
    // With an empty taker no dialog claims an attribute, so all but a "/" are filed in param.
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
