#pragma once

// The completion request: what the next idle step is to offer at the caret.
// Filled by the completion command and the editor's key handling, read by the
// idle handler and the completion popup. Program-wide, one request at a time.
//
// Nothing here reaches above the foundation (the cutter, the analyzer and the
// main-window interface), so that the popup can use it from wherever it is built.

#include "platform/text/sjisstring.h"

#include <vector>

class TEditor;

// The idle handler is to pop up the completion list at the caret.
extern bool CompletionPending;
// 0 element names, 1 attribute names, 2 attribute values.
extern int CompletionMode;
// The element name of the tag at the caret, as written.
extern SjisString CompletionElement;
// The name of the attribute at the caret, upper case; empty outside an attribute.
extern SjisString CompletionAttribute;
// The names parsed from the tag at the caret: the element first, then its
// attributes, upper case (present attributes are not offered again).
extern std::vector<SjisString> CompletionAttrNames;
// A completion popup exists; no new completion is requested meanwhile.
extern bool CompletionOpen;

// Back to the state at start (tests, and a window that goes away).
void ResetCompletionRequest();

// Fills the completion request from the start tag at the active editor's
// caret (element and attribute names, the attribute at the caret's place in
// the tag) and sets CompletionPending. The caret's place is the character at
// the caret, or with atCaret the one after it (counted from the "<" as the
// analyzer counts). False, and nothing changed, when the caret is in no start
// tag.
bool PrepareAttributeCompletion(bool atCaret);

// Completion asked for at the editor's caret, by the completion command or by
// Ctrl+Space in the editor (fromKey). The selection collapses to the caret;
// right after "<" element names are requested; elsewhere inside the text a
// blank is put in first when the caret stands before a blank, a tab, a line
// break or ">", and attribute completion is prepared (from a key, with the
// caret's place at the caret when that blank went in). False when nothing was
// requested because the caret is at the start or the end of the text (a key
// is then typed as usual) or a popup is open.
bool RequestCompletionAtCaret(TEditor& editor, bool fromKey);
