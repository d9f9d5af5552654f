/*
 * Puts markup into the active editor as one replacement of its selection. An insertion first
 * obtains a writable editor, then measures the indent on the unchanged text, builds the complete
 * string and hands it to SetSelText. InsertElement builds tags for the pair and single insertions,
 * which also record their arguments on request; ReinsertLastTag feeds that record back through the
 * same two functions.
 */
#include "foundation/tags/taginsert.h"

#include "foundation/mainform.h"
#include "foundation/options.h"
#include "foundation/tags/tagscan.h"
#include "foundation/tags/tagtext.h"
#include "platform/editor/editor.h"
#include "platform/sys/beep.h"

SjisString LastInsertOpen;
SjisString LastInsertClose;
bool LastInsertLineBreak = false;

namespace {

TEditor* activeEditor()
{
    IMainForm* form = MainForm();
    return form ? form->GetActiveEditor() : nullptr;
}

// The active editor when it takes text; a read-only document refuses the
// insertion with a beep and keeps its selection.
TEditor* writableEditor()
{
    // Null also comes back, without a beep, when there is no editor; callers then return before
    // the text or the remembered insertion changes.
    TEditor* editor = activeEditor();
    if (editor && editor->ReadOnly()) {
        sys::Beep();
        return nullptr;
    }
    return editor;
}

void leaveRectSelect()
{
    if (IMainForm* form = MainForm())
        form->LeaveRectSelect();
}

// The indent text of an insertion: indent columns, or the caret line's indent.
SjisString indentFor(const TEditor& editor, int indent)
{
    // Any negative indent means the line's own, measured on the text as it stands, so callers ask
    // before they insert.
    const int width = indent < 0 ? CurrentLineIndent(editor) : indent;
    return IndentText(width, editor.TabSpaceCount(), LumoOption.TagAITab);
}

void finish(TEditor& editor)
{
    editor.setFocus();
    editor.ScrollCaret();
}

} // namespace

SjisString IndentText(int width, int tabWidth, bool useTabs)
{
    if (width <= 0)
        return {};
    if (!useTabs || tabWidth <= 0)
        return SjisString(static_cast<std::size_t>(width), ' ');
    // Width 10 with tabs of 4 gives two tabs and two blanks; the test above also keeps a tab width
    // of 0 out of the division.
    SjisString s(static_cast<std::size_t>(width / tabWidth), '\t');
    s.append(SjisString(static_cast<std::size_t>(width % tabWidth), ' '));
    return s;
}

SjisString ReindentText(const SjisString& text, const SjisString& indentText)
{
    if (indentText.empty())
        return text;
    // With two blanks of indent, "a\r\nb" becomes "a\r\n  b". A lone line feed is not matched and
    // gets no indent.
    return tagscan::replaceAll(text, "\r\n", std::string("\r\n") + indentText.bytes());
}

int CurrentLineIndent(const TEditor& editor)
{
    const ed::TextPos pos = editor.Core().model().posOf(editor.SelStart());
    const SjisString line = editor.GetLine(pos.line);
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t'))
        ++n;
    // The prefix holds only one-byte blanks and tabs, so the cut cannot split a character;
    // DisplayWidth turns the tabs into columns.
    return editor.DisplayWidth(line.mid(0, n));
}

int CurrentLineIndent()
{
    const TEditor* editor = activeEditor();
    return editor ? CurrentLineIndent(*editor) : 0;
}

void InsertTagPair(const SjisString& openText, const SjisString& closeText, bool remember, int indent, bool newline)
{
    TEditor* editor = writableEditor();
    if (!editor)
        return;
    leaveRectSelect();
    SjisString suffix = newline ? SjisString("\r\n") : SjisString();
    // Recorded before the indent is added, so that a replay can be indented for a different line.
    if (remember) {
        LastInsertOpen = openText;
        LastInsertClose = closeText;
        LastInsertLineBreak = newline;
    }
    SjisString open = openText;
    SjisString close = closeText;
    if (LumoOption.TagAIndent) {
        const SjisString indentText = indentFor(*editor, indent);
        open = ReindentText(open, indentText);
        close = ReindentText(close, indentText);
        // The added line break carries the indent too, so whatever followed the selection starts
        // its new line indented.
        if (!suffix.empty())
            suffix.append(indentText);
    }
    const std::int64_t length = editor->SelLength();
    const SjisString selected = editor->SelText();
    const SjisString inserted = open + selected + close + suffix;
    editor->SetSelText(inserted);
    // Where the text went in, taken after the insertion: with a free caret past
    // the end of a line the editor pads blanks up to the caret first.
    const std::int64_t start = editor->SelStart().value - static_cast<std::int64_t>(inserted.size());
    // With "<B>", "abc", "</B>", no line break and the caret at 110 afterwards, start is 100: case
    // 0 selects 3 bytes from 103, case 1 selects 10 bytes from 100. An added line break stays
    // outside either selection.
    switch (LumoOption.TagCursor) {
    case 0:
        editor->SetSelStart(ed::DocOffset(start + static_cast<std::int64_t>(open.size())));
        editor->SetSelLength(length);
        break;
    case 1:
        editor->SetSelStart(ed::DocOffset(start));
        editor->SetSelLength(length + static_cast<std::int64_t>(open.size() + close.size()));
        break;
    default:
        break; // the caret stays after the inserted text
    }
    finish(*editor);
}

void InsertSingleTag(const SjisString& text, bool remember, bool newline, int indent)
{
    TEditor* editor = writableEditor();
    if (!editor)
        return;
    leaveRectSelect();
    SjisString suffix = newline ? SjisString("\r\n") : SjisString();
    if (remember) {
        LastInsertOpen = text;
        // The empty closing text is what makes ReinsertLastTag take the single-tag path.
        LastInsertClose.clear();
        LastInsertLineBreak = newline;
    }
    SjisString body = text;
    if (LumoOption.TagAIndent) {
        const SjisString indentText = indentFor(*editor, indent);
        body = ReindentText(body, indentText);
        if (!suffix.empty())
            suffix.append(indentText);
    }
    if (editor->Selected()) {
        // The selected text stays: the text goes before it when auto-indent is
        // on (the indent was measured there), after it otherwise.
        const std::int64_t start = editor->SelStart().value;
        const std::int64_t at = LumoOption.TagAIndent ? start : start + editor->SelLength();
        editor->SetSelStart(ed::DocOffset(at));
    }
    editor->SetSelText(body + suffix);
    finish(*editor);
}

void InsertElement(const SjisString& name, const SjisString& attributeText, bool paired, bool newline)
{
    // The letter case is applied before the text is remembered, so a replay keeps it even if the
    // setting has changed since.
    const SjisString n = ApplyTagCase(1, name);
    if (paired) {
        InsertTagPair(SjisString("<") + n + attributeText + SjisString(">"), SjisString("</") + n + SjisString(">"),
                      true, -1, newline);
    } else {
        InsertSingleTag(SjisString("<") + n + attributeText + EmptyElementSuffix() + SjisString(">"), true, newline,
                        -1);
    }
}

void ReplaceSelectionText(const SjisString& text, int indent)
{
    TEditor* editor = writableEditor();
    if (!editor)
        return;
    SjisString body = text;
    if (LumoOption.TagAIndent)
        body = ReindentText(body, indentFor(*editor, indent));
    editor->SetSelText(body);
    editor->ScrollCaret();
}

void ReinsertLastTag()
{
    if (LastInsertOpen.empty())
        return;
    // Passing false leaves the record as it was, so the command can be repeated; -1 measures the
    // indent anew at each replay.
    if (!LastInsertClose.empty())
        InsertTagPair(LastInsertOpen, LastInsertClose, false, -1, LastInsertLineBreak);
    else
        InsertSingleTag(LastInsertOpen, false, LastInsertLineBreak, -1);
}
