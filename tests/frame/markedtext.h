#pragma once

// Helpers for tests of commands on the active document: document text with
// selection marks, and a fake main window that selects the piece at the caret
// as the real one does.

#include "foundation/fakemainform.h"
#include "frame/mainwindow/formvandrelmain.h"
#include "platform/editor/editor.h"

#include <string>

namespace markedtext {

// Text with "[" ... "]" around the selection or "|" at the caret -> the plain
// text, the selection start and its length.
inline void Parse(const std::string& marked, std::string& text, int& start, int& length)
{
    text.clear();
    start = -1;
    int end = -1;
    for (char ch : marked) {
        if (ch == '[' || ch == '|')
            start = int(text.size());
        else if (ch == ']')
            end = int(text.size());
        else
            text.push_back(ch);
    }
    if (start < 0)
        start = 0;
    length = end >= 0 ? end - start : 0;
}

// The reverse: the text with the selection marked.
inline std::string Marked(const std::string& text, long long start, long long length)
{
    std::string out = text;
    if (length == 0) {
        out.insert(std::size_t(start), "|");
    } else {
        out.insert(std::size_t(start + length), "]");
        out.insert(std::size_t(start), "[");
    }
    return out;
}

inline void Load(TEditor& editor, const std::string& marked)
{
    std::string text;
    int start = 0;
    int length = 0;
    Parse(marked, text, start, length);
    editor.SetText(SjisString(text));
    editor.SetSelStart(ed::DocOffset(start));
    editor.SetSelLength(length);
}

inline std::string Marked(const TEditor& editor)
{
    return Marked(editor.Text().bytes(), editor.SelStart().value, editor.SelLength());
}

// A main window that selects the piece at the caret by the real window's rule.
class PieceMainForm : public TFakeMainForm {
public:
    using TFakeMainForm::TFakeMainForm;
    int selectCalls = 0;
    bool SelectTagAtCaret(bool tagOnly, bool anyTag) override
    {
        ++selectCalls;
        TEditor* e = GetActiveEditor();
        int start = 0;
        int length = 0;
        if (!FindPieceAtCaret(e->Text(), int(e->SelStart().value), tagOnly, anyTag, start, length))
            return false;
        e->SetSelStart(ed::DocOffset(start));
        e->SetSelLength(length);
        return true;
    }
};

} // namespace markedtext
