#pragma once

#include "platform/text/sjisstring.h"

#include <functional>

class QWidget;

// The editor of a declaration block ("color: red; ..."), as the tag dialogs,
// the table builder and the rule dialog call it. text is changed only when the
// user confirms; answers whether they did.
using StyleSheetEditor =
    std::function<bool(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner)>;

// The property-by-property editor plugs itself in here; until then a plain
// text editor of the declarations stands in.
void SetStyleSheetEditor(StyleSheetEditor editor);
bool EditStyleSheet(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner);
