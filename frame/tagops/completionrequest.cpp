/*
 * Records what an attribute completion at the caret should offer, as globals that
 * PrepareAttributeCompletion fills and ResetCompletionRequest clears.
 */
#include "frame/tagops/completionrequest.h"

#include "foundation/mainform.h"
#include "foundation/tags/htmlcutter.h"
#include "platform/editor/editor.h"

bool CompletionPending = false;
int CompletionMode = 0;
SjisString CompletionElement;
SjisString CompletionAttribute;
std::vector<SjisString> CompletionAttrNames;
bool CompletionOpen = false;

void ResetCompletionRequest()
{
    CompletionPending = false;
    CompletionMode = 0;
    CompletionElement.clear();
    CompletionAttribute.clear();
    CompletionAttrNames.clear();
    CompletionOpen = false;
}

// False leaves the globals of an earlier request untouched, because nothing is written before the
// last check has passed.
bool PrepareAttributeCompletion(bool atCaret)
{
    IMainForm* form = MainForm();
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    if (!editor)
        return false;
    const long long caret = editor->SelStart().value;
    THTMLCutter cutter(editor->Text());
    cutter.Position = static_cast<int>(caret);
    cutter.Next(false);
    if (!cutter.IsTag)
        return false;
    const SjisString tag = cutter.GetPiece();
    if (tag.size() < 2)
        return false;
    const std::uint8_t second = tag[1];
    if (second == ' ' || second == '\t' || second == '\r' || second == '\n' || second == '!' || second == '/')
        return false;
    THTMLAnalyzer analyzer(tag);
    const SjisString element = analyzer.ReadTagName();
    // PieceStart is one less than the 0-based offset. For a tag at 10 and a caret at 15, Parse
    // gets 5, or 6 with atCaret.
    const long long tagStart = cutter.PieceStart + 1;
    analyzer.Parse(false, false, static_cast<int>(caret - tagStart + (atCaret ? 1 : 0)));
    CompletionAttrNames = analyzer.Names;
    // Mode 1 means the caret is in no attribute, mode 2 that CaretAttr names the one it is in.
    CompletionMode = analyzer.CaretAttr.empty() ? 1 : 2;
    CompletionElement = element;
    CompletionAttribute = analyzer.CaretAttr;
    CompletionPending = true;
    return true;
}
