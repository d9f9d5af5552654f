#include "foundation/tags/completionrequest.h"

#include "foundation/mainform.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/taginsert.h"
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
    const long long tagStart = cutter.PieceStart + 1;
    analyzer.Parse(false, false, static_cast<int>(caret - tagStart + (atCaret ? 1 : 0)));
    CompletionAttrNames = analyzer.Names;
    CompletionMode = analyzer.CaretAttr.empty() ? 1 : 2;
    CompletionElement = element;
    CompletionAttribute = analyzer.CaretAttr;
    CompletionPending = true;
    return true;
}

namespace {

bool isBreakBefore(std::uint8_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '>'; }

// The byte at a document offset, 0 outside the text (the model is read
// without copying the whole document).
std::uint8_t byteAt(const TEditor& editor, long long offset)
{
    if (offset < 0 || offset >= editor.TextLength().value)
        return 0;
    const SjisString one = editor.Core().model().textRange(editor.Core().model().posOf(ed::DocOffset(offset)),
        editor.Core().model().posOf(ed::DocOffset(offset + 1)));
    return one.empty() ? 0 : one[0];
}

} // namespace

bool RequestCompletionAtCaret(TEditor& editor, bool fromKey)
{
    if (CompletionOpen)
        return false;
    editor.SetSelStart(editor.SelStart());
    const long long caret = editor.SelStart().value;
    const long long size = editor.TextLength().value;
    if (size > 0 && caret > 0 && caret <= size && byteAt(editor, caret - 1) == '<') {
        CompletionMode = 0;
        CompletionPending = true;
        return true;
    }
    if (caret <= 0 || caret >= size)
        return false;
    const bool blankFirst = isBreakBefore(byteAt(editor, caret));
    if (blankFirst) {
        InsertSingleTag(SjisString(" "), false, false, -1);
        editor.SetSelStart(ed::DocOffset(caret + 1));
    }
    PrepareAttributeCompletion(fromKey && blankFirst);
    return true;
}
