#pragma once

// TEditorEx: this program's extension of the editor widget: marks for
// full-width spaces, blanks, tabs and found text; a find string with extended
// search options that drives both the find marks and find next/previous; the
// replacement of the current hit; vertical lines at fixed columns; and the
// switch for double-click word selection.
//
// Positions and lengths are bytes of the CP932 text (a double-byte character
// counts two). "Logical line" is a line of the text; with word wrap on it may
// be shown on several rows.

#include "platform/editor/editor.h"
#include "platform/editor/editorprop.h"
#include "platform/editor/regex/awkstr.h"
#include "platform/editor/regex/findmatch.h"
#include "platform/text/sjisstring.h"

#include <QColor>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QPainter;
struct TEditorOption;

using rx::TExSearchOption;
using rx::TExSearchOptions;
using rx::soFuzzy;
using rx::soMatchCase;
using rx::soRegexp;
using rx::soWholeWord;

class TEditorExMarks;

// One mark of TEditorExMarks: a colour and whether it is shown. A change tells
// the marks object that owns it.
class TEditorExMark {
public:
    const QColor& Color() const { return m_mark.Color; }
    void SetColor(const QColor& c);
    bool Visible() const { return m_mark.Visible; }
    void SetVisible(bool on);
    // Both at once (one notification).
    const TEditorMark& Mark() const { return m_mark; }
    void SetMark(const TEditorMark& m);
    void Assign(const TEditorExMark& other) { SetMark(other.m_mark); }

private:
    friend class TEditorExMarks;
    explicit TEditorExMark(TEditorExMarks* owner, TEditorMark initial) : m_owner(owner), m_mark(std::move(initial)) {}
    TEditorExMark(const TEditorExMark&) = delete;
    TEditorExMark& operator=(const TEditorExMark&) = delete;
    void changed();

    TEditorExMarks* m_owner;
    TEditorMark m_mark;
};

// The four marks of the document editor: full-width space, blank, tab and the
// find mark (found text underlined). Any change raises OnChange once, or once
// at the end of an update bracket.
class TEditorExMarks {
public:
    TEditorExMarks();
    TEditorExMarks(const TEditorExMarks&) = delete;
    TEditorExMarks& operator=(const TEditorExMarks&) = delete;

    TEditorExMark& DBSpaceMark() { return m_dbSpace; }
    TEditorExMark& SpaceMark() { return m_space; }
    TEditorExMark& TabMark() { return m_tab; }
    TEditorExMark& FindMark() { return m_find; }
    const TEditorExMark& DBSpaceMark() const { return m_dbSpace; }
    const TEditorExMark& SpaceMark() const { return m_space; }
    const TEditorExMark& TabMark() const { return m_tab; }
    const TEditorExMark& FindMark() const { return m_find; }

    // Copies the four marks inside one update bracket (one notification).
    void Assign(const TEditorExMarks& other);
    bool AnyVisible() const { return m_dbSpace.Visible() || m_space.Visible() || m_tab.Visible() || m_find.Visible(); }

    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

    std::function<void()> OnChange;

private:
    friend class TEditorExMark;
    void Changed();

    TEditorExMark m_dbSpace;
    TEditorExMark m_space;
    TEditorExMark m_tab;
    TEditorExMark m_find;
    int m_updating = 0;
    bool m_pending = false;
};

class TVerticalLines;

// A vertical line at a fixed column of the text area (column 0 is the first).
class TVerticalLine {
public:
    int Position() const { return m_position; }
    void SetPosition(int column); // negative or unchanged values are ignored
    const QColor& Color() const { return m_color; }
    void SetColor(const QColor& c);
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);
    void Assign(const TVerticalLine& other);

private:
    friend class TVerticalLines;
    explicit TVerticalLine(TVerticalLines* owner) : m_owner(owner) {}
    void changed();

    TVerticalLines* m_owner;
    int m_position = 0;
    QColor m_color { Qt::black };
    bool m_visible = true;
};

// The editor's vertical lines; a change of the collection or of any item
// raises OnChange (the editor repaints itself).
class TVerticalLines {
public:
    TVerticalLines() = default;
    TVerticalLines(const TVerticalLines&) = delete;
    TVerticalLines& operator=(const TVerticalLines&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    TVerticalLine& Items(int i) { return *m_items.at(static_cast<std::size_t>(i)); }
    const TVerticalLine& Items(int i) const { return *m_items.at(static_cast<std::size_t>(i)); }
    TVerticalLine& Add();
    void Delete(int i);
    void Clear();
    // Copies the whole collection (one notification).
    void Assign(const TVerticalLines& other);

    std::function<void()> OnChange;

private:
    friend class TVerticalLine;
    void Changed();

    std::vector<std::unique_ptr<TVerticalLine>> m_items;
    bool m_assigning = false;
};

class TEditorEx : public TEditor {
    Q_OBJECT
public:
    explicit TEditorEx(QWidget* parent = nullptr);
    ~TEditorEx() override;

    // ---- marks ----
    // The marks for full-width spaces, blanks and tabs are the ones of the
    // property set (Prop().Marks, as the editor options set them); this object
    // shows them and adds the find mark. Setting them through it writes the
    // property set.
    TEditorExMarks& ExMarks();
    void SetExMarks(const TEditorExMarks& marks) { ExMarks().Assign(marks); }

    // ---- find ----
    const SjisString& FindString() const { return m_findString; }
    void SetFindString(const SjisString& s);
    TExSearchOptions ExSearchOptions() const { return m_searchOptions; }
    // With soRegexp: soRegexp plus soFuzzy and soMatchCase as asked; without
    // it: soWholeWord and soMatchCase as asked. Equal sets are ignored.
    void SetExSearchOptions(TExSearchOptions options);

    // The occurrences of FindString in the logical line of `row`, filled by
    // FindMatches: {1-based byte position in the line, length}.
    const std::vector<rx::TMatchRecord>& Matches() const { return m_matches; }
    // Fills Matches for the logical line of row (an invalid row gives none).
    // Throws rx::RegexError for an invalid regular expression.
    int FindMatches(int row);
    rx::TAWKStrEx& RegExpMatcher() { return *m_matcher; }

    // Moves to the next or previous occurrence and hits it (the hit style
    // decides whether it is selected, drawn or shown as a wide caret). False
    // (nothing changes) when there is none. Throws rx::RegexError for an
    // invalid regular expression.
    bool FindNext();
    bool FindPrev();
    // The search of FindNext without moving anything: the first occurrence at
    // or after from; *at gets its start and *length its length. False when
    // there is none. Throws rx::RegexError as FindNext does.
    bool FindForward(ed::TextPos from, ed::TextPos* at, int* length);
    // Replaces the current hit (or the selection) by text; whether it did.
    bool ReplaceHit(const SjisString& text);

    // The text of the logical line that holds row (rows before and after it
    // that belong to the same line are joined); empty for an invalid row.
    SjisString LogicalLineText(int row) const;

    // Word class of the character at a 1-based byte index (0 delimiter,
    // 1 other ASCII, 2 half-width katakana, 3 full-width digits and Latin,
    // 4 full-width katakana, 5 hiragana, 6 kanji and the rest).
    static int CharClass(std::string_view text, int index);
    static int CharClass(const SjisString& text, int index) { return CharClass(text.view(), index); }
    // Whether the occurrence at 1-based pos of length len stands as a whole word.
    static bool IsWholeWord(std::string_view text, int pos, int len);
    static bool IsWholeWord(const SjisString& text, int pos, int len) { return IsWholeWord(text.view(), pos, len); }

    // ---- vertical lines ----
    TVerticalLines& VerticalLines() { return m_verticalLines; }
    const TVerticalLines& VerticalLines() const { return m_verticalLines; }
    void SetVerticalLines(const TVerticalLines& lines) { m_verticalLines.Assign(lines); }

    // A double-click also selects the word at the caret (true after creation).
    bool DblClickSelect() const { return m_dblClickSelect; }
    void SetDblClickSelect(bool on) { m_dblClickSelect = on; }

    // The names of the files of the last drop on the editor.
    const QStringList& DroppedFiles() const { return m_droppedFiles; }

    // Marks are not drawn right of this column, and with word wrap off a match
    // that starts beyond it is not found by FindNext/FindPrev.
    static constexpr int kMaxColumn = 1000;

protected:
    void Paint(QPainter& p) override;
    void DrawRow(QPainter& p, int row, const QRect& rowRect) override;
    void DrawUnderline(QPainter& p, int row, int y) override;
    void DropFiles(const QStringList& files) override;
    void DblClick() override;
    bool DrawsBlankMarks() const override { return false; }

    // Mark drawing at x (viewport pixels) on the row inside rowRect.
    // rightHalfOnly: only the part from x + one cell shows.
    virtual void DrawDBSpaceMark(QPainter& p, const QRect& rowRect, int x, bool rightHalfOnly);
    virtual void DrawSpaceMark(QPainter& p, const QRect& rowRect, int x);
    virtual void DrawTabMark(QPainter& p, const QRect& rowRect, int x);
    // The find mark under the found text, from x1 to x2 - 1.
    virtual void DrawFindMark(QPainter& p, const QRect& rowRect, int x1, int x2);
    virtual void DrawVerticalLine(QPainter& p, int index);
    virtual void DrawVerticalLines(QPainter& p);

private:
    void CreateExMarks();
    void pullMarksFromProp();
    void marksChanged();
    // The first match in the line of row at or after byte `from` (0-based), or
    // the last one starting before `limit`; -1 when none.
    int firstMatchFrom(int from) const;
    int lastMatchBefore(int limit) const;
    void drawRowMarks(QPainter& p, int row, const QRect& rowRect);
    // The line breaks (\n) a regular expression names.
    static int lineBreaksInPattern(std::string_view pattern);

    std::unique_ptr<TEditorExMarks> m_exMarks;
    bool m_pullingMarks = false;
    SjisString m_findString;
    TExSearchOptions m_searchOptions = 0;
    TVerticalLines m_verticalLines;
    bool m_dblClickSelect = true;
    std::vector<rx::TMatchRecord> m_matches;
    std::unique_ptr<rx::TAWKStrEx> m_matcher;
    QStringList m_droppedFiles;
    // While painting: the line whose matches are in m_matches (-1: none yet),
    // and whether the pattern failed (no find marks this paint).
    int m_paintMatchLine = -1;
    bool m_paintFindFailed = false;
};

// The editor options on a document editor: everything ApplyEditorOptions sets
// on an editor control, and the colour of the find mark (pair 8). Whether the
// find mark shows is left to find and replace.
void ApplyEditorOptions(const TEditorOption& option, TEditorEx* editor);
