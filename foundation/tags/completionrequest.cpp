/*
 * Works out what can be completed at the caret and leaves the answer in the global Completion
 * variables. RequestCompletionAtCaret handles a caret right after "<" itself and passes other
 * positions to PrepareAttributeCompletion, which cuts out the tag around the caret and analyses
 * it. CompletionPending tells that a request has been stored, and ResetCompletionRequest puts all
 * the variables back to their starting values.
 */
#include "foundation/tags/completionrequest.h"

#include "foundation/mainform.h"
#include "foundation/tags/htmlcutter.h"
#include "foundation/tags/taginsert.h"
#include "platform/editor/editor.h"

bool CompletionPending = false;
// 0 is a caret right after "<", 1 a caret in a tag but in no attribute, and 2 a caret in the
// attribute named by CompletionAttribute.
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
    // Has to be cleared too, since RequestCompletionAtCaret refuses while it is set.
    CompletionOpen = false;
}

namespace {

// The lines that hold the piece at the caret: back to the nearest "<" or ">"
// before it, on to the first ">" after it. The piece is found in them as in
// the whole text, without copying a large document for one tag.
SjisString linesAroundCaret(const TEditor& editor, long long caret, long long& linesStart)
{
    const ed::TextModel& model = editor.Core().model();
    const ed::TextPos at = model.posOf(ed::DocOffset(caret));
    int first = at.line;
    // Cut at the caret, so that a bracket behind it does not end the search backwards.
    std::string_view part = model.line(first).substr(0, std::size_t(at.byte));
    while (first > 0 && part.find_first_of("<>") == std::string_view::npos)
        part = model.line(--first);
    int last = at.line;
    part = model.line(last).substr(std::size_t(at.byte));
    while (last < model.lineCount() - 1 && part.find('>') == std::string_view::npos)
        part = model.line(++last);
    const ed::TextPos from(first, 0);
    const ed::TextPos to = last == model.lineCount() - 1 ? model.endPos() : ed::TextPos(last, model.lineLength(last));
    // Callers need this offset to turn positions in the excerpt into document offsets.
    linesStart = model.offsetOf(from).value;
    return model.textRange(from, to);
}

// Tells whether the byte at the caret is one before which a new attribute can be started. The 0
// that byteAt gives outside the text does not count.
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

bool PrepareAttributeCompletion(bool atCaret)
{
    IMainForm* form = MainForm();
    TEditor* editor = form ? form->GetActiveEditor() : nullptr;
    // Each return of false in this function comes before the first assignment to the globals, so a
    // failed call leaves an earlier request unchanged.
    if (!editor)
        return false;
    long long linesStart = 0;
    const long long caret = editor->SelStart().value;
    THTMLCutter cutter(linesAroundCaret(*editor, caret, linesStart));
    // The cutter knows just the excerpt, so the caret is given relative to its start.
    cutter.Position = static_cast<int>(caret - linesStart);
    cutter.Next(false);
    if (!cutter.IsTag)
        return false;
    const SjisString tag = cutter.GetPiece();
    // Guards the read of tag[1] below.
    if (tag.size() < 2)
        return false;
    const std::uint8_t second = tag[1];
    // A "<" followed by a blank, a comment or declaration, and an end tag offer no attributes.
    if (second == ' ' || second == '\t' || second == '\r' || second == '\n' || second == '!' || second == '/')
        return false;
    THTMLAnalyzer analyzer(tag);
    const SjisString element = analyzer.ReadTagName();
    const long long tagStart = linesStart + cutter.PieceStart + 1;
    // The caret is passed relative to tagStart. With linesStart 100 and PieceStart 5, tagStart is
    // 106; a caret at 110 gives 4, or 5 when atCaret is set.
    analyzer.Parse(false, false, static_cast<int>(caret - tagStart + (atCaret ? 1 : 0)));
    CompletionAttrNames = analyzer.Names;
    CompletionMode = analyzer.CaretAttr.empty() ? 1 : 2;
    CompletionElement = element;
    CompletionAttribute = analyzer.CaretAttr;
    CompletionPending = true;
    return true;
}


bool RequestCompletionAtCaret(TEditor& editor, bool fromKey)
{
    if (CompletionOpen)
        return false;
    editor.SetSelStart(editor.SelStart());
    const long long caret = editor.SelStart().value;
    const long long size = editor.TextLength().value;
    // Stands before the test for the end of the text, so a "<" typed as the last character still
    // counts. Just the mode and the pending flag are set here; the element and attribute variables
    // keep their values.
    if (size > 0 && caret > 0 && caret <= size && byteAt(editor, caret - 1) == '<') {
        CompletionMode = 0;
        CompletionPending = true;
        return true;
    }
    if (caret <= 0 || caret >= size)
        return false;
    const bool blankFirst = isBreakBefore(byteAt(editor, caret));
    // With the caret before the ">" of "<TABLE>", at offset 6, a blank goes in and the caret is
    // set to 7, so that a new attribute is separated from the name. The offset comes from the
    // value saved before the insertion.
    if (blankFirst) {
        InsertSingleTag(SjisString(" "), false, false, -1);
        editor.SetSelStart(ed::DocOffset(caret + 1));
    }
    // PrepareAttributeCompletion reads the caret again, so it must run after the blank is in and
    // the caret has been moved.
    PrepareAttributeCompletion(fromKey && blankFirst);
    return true;
}
