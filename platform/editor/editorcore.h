#pragma once

#include "platform/editor/editorprop.h"
#include "platform/editor/layout.h"
#include "platform/editor/positions.h"
#include "platform/editor/textmodel.h"
#include "platform/text/sjisstring.h"

#include <QString>
#include <Qt>
#include <functional>
#include <string_view>

namespace ed {

// Sound for refused input: the program's beep (sys::Beep) unless replaced.
using BeepFunction = void (*)();
void SetBeepFunction(BeepFunction f);
void Beep();

// Length of the unit of typed text that starts at byte i: one character, or a
// CR LF pair (one line break).
inline std::size_t InputUnitLength(std::string_view s, std::size_t i)
{
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
        return 2;
    return SjisCharLength(s, i);
}

// Word classes for double-click selection and whole-word matching, by the
// character at byte pos of text (a trail byte means its character):
// 0 delimiters and symbols, 1 ASCII word characters, 2 half-width katakana,
// 3 full-width Latin and digits, 4 full-width katakana, 5 hiragana, 6 kanji and the rest.
// The same table as rx::CharClass, by a 0-based byte position.
int WordCharClass(std::string_view text, std::size_t pos);

// The editing controller without a window: the text, its rows, the caret and
// the selection, and every editing command. The widget TEditor paints it and
// feeds it keys and mouse events.
class EditorCore {
public:
    EditorCore();
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;
    ~EditorCore();

    TextModel& model() { return m_model; }
    const TextModel& model() const { return m_model; }
    const Layout& layout() const { return m_layout; }

    // Options (the view ignores what it does not paint).
    void setProp(const TEditorProp& p);
    const TEditorProp& prop() const { return m_prop; }
    void setWordWrap(bool on);
    bool wordWrap() const { return m_layout.rules().wordWrap; }
    void setFreeCaret(bool on);
    void setOverWrite(bool on) { m_overWrite = on; }
    bool overWrite() const { return m_overWrite; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool readOnly() const { return m_readOnly; }
    void setSelectionMode(TEditorSelectionMode m);
    TEditorSelectionMode selectionMode() const { return m_selMode; }
    void setPageRows(int rows) { m_pageRows = rows < 1 ? 1 : rows; }
    int tabSize() const { return m_layout.rules().tabSize; }

    // Whole text (lines joined by CR LF). Caret to the start, selection cleared, undo cleared.
    void setText(std::string_view text);
    void setText(std::string&& text);
    SjisString text() const { return m_model.text(); }

    // The caret (display row and cell column). Without the free caret the column
    // is kept on a character start inside the row.
    RowCol caret() const { return toRowCol(m_caret); }
    TextPos caretPos() const;
    void setCaret(RowCol rc, bool extendSelection = false);
    void setCaretPos(TextPos p, bool extendSelection = false);
    RowCol selAnchor() const { return toRowCol(m_anchor); }

    // Selection.
    bool hasSelection() const;
    void clearSelection(); // collapses the selection at the caret
    void selectAll();
    void selectWordAtCaret();
    void setSelection(TextPos anchor, TextPos caret);
    TextPos selStartPos() const; // stream order
    TextPos selEndPos() const;
    RowCol boxTopLeft() const;     // box selection: top row, left column
    RowCol boxBottomRight() const; // bottom row, right column (exclusive)
    SjisString selectedText() const; // box: each row's part followed by CR LF
    // Selection as document offsets (the caret offset when nothing is selected).
    DocOffset selStart() const;
    std::int64_t selLength() const;
    void setSelStart(DocOffset off); // moves the caret there and ends the selection
    void setSelLength(std::int64_t n); // selects n bytes forward from the caret (0 ends the selection)

    // Hits (find): select, mark or widen the caret by length bytes from the caret.
    void hit(int length);
    int lastHitLength() const { return m_lastHit; }
    // The drawn hit (hsDraw) or the wide caret (hsCaret); empty when none.
    bool hitRange(TextPos* from, TextPos* to) const;

    // Editing. Each is one undo group. Refused (return false) when read-only.
    bool replaceSelection(std::string_view text); // caret ends after the new text
    bool deleteSelection();
    bool insertText(std::string_view text);       // at the caret, replacing the selection
    // Typing one CP932 character (overwrite mode, free caret padding, auto-indent for CR).
    bool inputChar(std::string_view ch);
    // Unicode input (keys, IME commit): refused whole with a beep when CP932 cannot
    // encode it; then onInputRefused runs and false comes back. Otherwise typed
    // unit by unit, each through filter first (it may change the unit; an
    // emptied one is not typed), as one undo step that joins the typing run
    // unless it holds a line break.
    using InputFilter = std::function<void(std::string& unit)>;
    bool inputText(QStringView text, const InputFilter& filter = {});
    // Navigation and editing keys (Qt key codes). Returns whether the key was used.
    bool keyDown(int key, Qt::KeyboardModifiers mods);

    // Clipboard payload (exact CP932 bytes); *box tells a box selection.
    SjisString copyText(bool* box = nullptr) const;
    bool paste(std::string_view text, bool asBox);

    // Drag-move: the selected text moves to `at` (one undo step) and stays
    // selected there; false when `at` lies inside the selection or nothing is selected.
    bool moveSelection(TextPos at);

    // Lines of the selection (or the caret's line) indented by one tab stop of
    // blanks or by one tab, or unindented likewise.
    bool indentSelection(bool withTab);
    bool unindentSelection(bool withTab);

    bool undo();
    bool redo();

    // Update brackets: notifications wait until the outermost end.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    // Row marks by row (stored on the row's line).
    void putRowMark(int n, int row);
    void deleteRowMark(int n);
    int rowMarkRow(int n) const; // -1 when not set
    bool gotoRowMark(int n);

    // Moves the caret to the byte `offset` counted from the start of `row`
    // (continuing over the following rows of the same line).
    void setCaretFromRow(int row, int offset);
    // Byte offset of (row, col) from the start of its logical line.
    int lineOffsetOf(RowCol rc) const;

    // Notifications to the widget.
    std::function<void()> onTextChanged;      // after each change of the text
    std::function<void(const LineChange&)> onLinesChanged;
    std::function<void()> onCaretMoved;
    std::function<void()> onSelectionChanged;
    std::function<void(const QString&)> onInputRefused; // the refused text
    std::function<void(bool)> onModifiedChanged;

private:
    // A caret or anchor: where it is in the text, cells beyond that (free caret,
    // inside a tab), and whether it stands at the end of a wrapped row rather
    // than at the start of the next one.
    struct Spot {
        TextPos pos;
        int extra = 0;
        bool rowEnd = false;
    };
    // p clamped to the text and moved back to the start of the character that holds it.
    TextPos charStart(TextPos p) const;
    void linesChanged(const LineChange& c);
    void adjust(Spot& s, const LineChange& c) const;
    RowCol toRowCol(const Spot& s) const;
    Spot toSpot(RowCol rc) const;
    RowCol normalise(RowCol rc) const;
    void moveTo(RowCol rc, bool extend, bool keepWantCol = false);
    void moveToPos(TextPos p, bool extend, bool keepWantCol = false);
    void caretChanged(bool selectionToo);
    TextPos padToCaret(); // inserts blanks up to a free caret; returns the insertion point
    TextPos edit(TextPos from, TextPos to, std::string_view text);
    bool deleteBox();
    bool pasteBox(std::string_view text);
    void setCaretAfterEdit(TextPos p);
    // replaceSelection as one undo group; typing: a group of the typing run.
    bool replaceSelectionAs(std::string_view text, bool typing);
    bool typeChar(std::string_view ch); // inputChar past line breaks and indenting
    TextPos wordLeft(TextPos p) const;
    TextPos wordRight(TextPos p) const;
    bool backspace();
    bool deleteForward();
    bool newLine();
    std::string indentOf(int line, int uptoByte) const;
    bool refuse(const QString& text);
    void reselectLines(bool had, bool forward, int first, int last, TextPos caretWas, int shift);

    TextModel m_model;
    Layout m_layout;
    TEditorProp m_prop;
    Spot m_caret;
    Spot m_anchor;
    int m_wantCol = -1;
    TEditorSelectionMode m_selMode = smLine;
    bool m_overWrite = false;
    bool m_readOnly = false;
    int m_pageRows = 20;
    int m_lastHit = 0;
    TextPos m_hitFrom, m_hitTo;
    bool m_hitShown = false;
    int m_updateDepth = 0;
    bool m_pendingText = false;
    int m_listenerId = 0;
    bool m_typing = false; // inside a typed character: its caret move keeps the typing run
};

} // namespace ed
