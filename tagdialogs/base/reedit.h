#pragma once

#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/tagtext.h"
#include "platform/text/sjisstring.h"

#include <functional>

class TCommonParam;

// Re-editing: the text of one start tag becomes a filled-in dialog again. The
// dispatch and the common-attribute operations take the parsed tag; the
// per-element handlers are plugged in by the dialogs that own them, and an
// element without a handler is edited in the common-attributes dialog.

// Where a parsed tag goes.
struct ReEditTarget {
    enum Kind { None, Handler, Common };
    Kind kind = None;
    const char* handler = "";  // handler name, e.g. "ModifyFont"
    const char* dialog = "";   // dialog class, e.g. "TFormTagFont"
    SjisString element;        // the element name in upper case
    int level = 0;             // heading level for H1..H6
};

// The dispatch table over a parsed tag (element names compared exactly, in
// upper case). End tags, comments, declarations and processing instructions
// ("/", "!", "?" and "%" names) and an empty name go nowhere.
ReEditTarget DispatchReEdit(const THTMLAnalyzer& parsed);

// A per-element re-edit handler; it fills its dialog from the parsed tag and
// shows it in re-edit mode. Each dialog class registers its handler together
// with its creator (tagdialogregistry.h).
using ReEditHandler = std::function<void(THTMLAnalyzer& parsed, const ReEditTarget& target)>;

// Parses the text of one tag (value-less attributes marked, values unescaped)
// and opens it in the dialog of its element, or in the common-attributes dialog.
void ModifyTagText(const SjisString& text);
// The same, always through the common-attributes dialog.
void ModifyTagTextCommon(const SjisString& text);

void ModifyTag(THTMLAnalyzer& analyzer);
void ModifyTagCommon(THTMLAnalyzer& analyzer);

// Edits the whole tag in the common-attributes dialog and, when confirmed,
// replaces the selection with the rewritten tag. Answers whether it was confirmed.
bool ModifyCommonAttributes(THTMLAnalyzer& analyzer, const SjisString& elementName);

// Fills a common-attribute record from a parsed tag: every attribute goes to
// take (a dialog's controls) first; what take refuses is filed with
// AddCommonAttribute. A "/" as the last attribute (XHTML empty element) sets
// *endMark to " /" when given. take may be empty.
using AttributeTaker = std::function<bool(const SjisString& upperName, const SjisString& value, bool hadValue)>;
void FillFromParsedTag(const TTagTextSettings& s, const THTMLAnalyzer& parsed, TCommonParam& common,
                       const AttributeTaker& take, SjisString* endMark = nullptr);

// The start tag the common-attributes path writes back.
SjisString CommonTagText(const TTagTextSettings& s, const SjisString& elementName, const TCommonParam& param,
                         const SjisString& endMark);

// Replaces the active editor's selection with a re-edited tag, its line breaks
// indented like the current line.
void ReplaceSelectionWithTag(const SjisString& text);
