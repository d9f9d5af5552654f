#pragma once

// Putting markup into the active document editor: wrap the selection in a
// start and an end tag, insert one tag or text, build and insert an element,
// or replace the selection with a rewritten tag. The auto-indent options
// (TagAIndent, TagAITab) and the caret option (TagCursor) apply; the last
// insertion that asks to be remembered is kept for the re-insert command.
//
// indent is a width in columns, or -1 for the indent of the line that holds
// the selection's start. newline asks for a line break after the inserted text.

#include "platform/text/sjisstring.h"

class TEditor;

// The remembered insertion, as passed to the last insertion that asked to be
// remembered (before indentation); empty at start, kept for the whole run.
extern SjisString LastInsertOpen;
extern SjisString LastInsertClose;   // empty for a single tag
extern bool LastInsertLineBreak;

// Wraps the selection in openText and closeText.
void InsertTagPair(const SjisString& openText, const SjisString& closeText, bool remember, int indent, bool newline);

// Inserts text without wrapping; the selected text stays.
void InsertSingleTag(const SjisString& text, bool remember, bool newline, int indent);

// "<" + name + attributeText + ">" (name in the element-name case), paired with
// its end tag around the selection, or alone with the empty-element suffix.
// attributeText holds each attribute with its leading blank.
void InsertElement(const SjisString& name, const SjisString& attributeText, bool paired, bool newline);

// Replaces the selection with a rewritten tag (re-indented with TagAIndent);
// box selection is not left and the focus does not move.
void ReplaceSelectionText(const SjisString& text, int indent);

// The display width in columns of the leading blanks and tabs of the line that
// holds the selection's start; 0 without an active editor.
int CurrentLineIndent();
int CurrentLineIndent(const TEditor& editor);

// The indent text for a width: blanks, or with TagAITab tabs for every run of
// tabWidth blanks from the left.
SjisString IndentText(int width, int tabWidth, bool useTabs);

// Every CRLF of text followed by the indent text (the first line stays).
SjisString ReindentText(const SjisString& text, const SjisString& indentText);

// Replays the remembered insertion (not remembered again), indented for the
// caret's line. Nothing happens while nothing is remembered.
void ReinsertLastTag();
