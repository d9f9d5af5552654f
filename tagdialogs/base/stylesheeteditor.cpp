/*
 * Sends each request to edit a declaration block to the function installed by SetStyleSheetEditor,
 * or to EditStyleSheetInEditor while none is set or an empty one was set.
 */
#include "tagdialogs/base/stylesheeteditor.h"

#include "tagdialogs/css/formcsseditor.h"

namespace {

StyleSheetEditor& slot()
{
    static StyleSheetEditor editor;
    return editor;
}

} // namespace

void SetStyleSheetEditor(StyleSheetEditor editor)
{
    slot() = std::move(editor);
}

bool EditStyleSheet(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner)
{
    if (slot())
        return slot()(text, prefix, suffix, owner);
    return EditStyleSheetInEditor(text, prefix, suffix, owner);
}
