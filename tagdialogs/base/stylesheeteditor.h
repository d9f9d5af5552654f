#pragma once

#include "platform/text/sjisstring.h"

#include <functional>

class QWidget;

// The editor of a declaration block ("color: red; ..."), as the tag dialogs,
// the table builder and the rule dialog call it. text is changed only when the
// user confirms; answers whether they did.
using StyleSheetEditor =
    std::function<bool(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner)>;

// Tests may answer in place of the style-sheet editor; empty: the editor.
void SetStyleSheetEditor(StyleSheetEditor editor);
bool EditStyleSheet(SjisString& text, const SjisString& prefix, const SjisString& suffix, QWidget* owner);
