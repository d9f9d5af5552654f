#pragma once

#include "platform/editor/editorcore.h"
#include "platform/editor/editorprop.h"
#include "platform/editor/highlight/highlighter.h"
#include "platform/editor/positions.h"
#include "platform/text/sjisstring.h"

#include <QAbstractScrollArea>
#include <QInputMethodEvent>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;

// MIME type under which text copied inside the program travels as exact CP932
// bytes (beside text/plain for other programs); a second type marks a box.
inline constexpr const char* kCp932MimeType = "application/x-quorvane-cp932";
inline constexpr const char* kCp932BoxMimeType = "application/x-quorvane-cp932-box";

// Adds the font substitutions of the editor (the stored Windows font names to
// an installed monospace CJK font). Called by the TEditor constructor; idempotent.
void InstallEditorFontSubstitutions();

// The editor control: a CP932 text editor over ed::EditorCore. Rows are
// display rows (a wrapped line gives several), columns are cells (a double-byte
// character is two), offsets are document bytes with CR LF counting two.
class TEditor : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TEditor(QWidget* parent = nullptr);
    ~TEditor() override;

    // The integer tag (document flags live here).
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // ---- property set ----
    const TEditorProp& Prop() const { return m_core.prop(); }
    void SetProp(const TEditorProp& p); // applies everything and repaints
    bool WordWrap() const { return m_core.wordWrap(); }
    void SetWordWrap(bool on);
    bool FreeCaret() const { return m_core.prop().Caret.FreeCaret; }
    void SetFreeCaret(bool on);
    TEditorSelectionMode SelectionMode() const { return m_core.selectionMode(); }
    void SetSelectionMode(TEditorSelectionMode m);
    bool OverWrite() const { return m_core.overWrite(); }
    void SetOverWrite(bool on);
    bool ReadOnly() const { return m_core.readOnly(); }
    void SetReadOnly(bool on) { m_core.setReadOnly(on); }
    TEditorHitStyle HitStyle() const { return m_core.prop().HitStyle; }
    void SetHitStyle(TEditorHitStyle s);
    int TabSpaceCount() const { return m_core.tabSize(); }

    // Syntax colouring: the lexer and one style per item (index = item; entry 0 unused).
    void SetHighlighter(std::shared_ptr<const hl::Highlighter> h);
    void setHighlighter(std::shared_ptr<const hl::Highlighter> h) { SetHighlighter(std::move(h)); }
    const std::shared_ptr<const hl::Highlighter>& Highlighter() const { return m_highlighter; }
    void SetHighlightStyles(std::vector<TEditorColor> styles);

    // ---- text ----
    SjisString Text() const { return m_core.text(); }
    void SetText(const SjisString& text);
    void SetText(SjisString&& text);
    ed::DocOffset TextLength() const { return m_core.model().length(); }
    bool Modified() const { return m_core.model().modified(); }
    void SetModified(bool on) { m_core.model().setModified(on); }

    // Line access (lines as a list: a final line break does not add an empty line).
    int LineCount() const;
    SjisString GetLine(int i) const;     // empty when out of range
    void SetLine(int i, const SjisString& s); // out of range: nothing
    void InsertLine(int i, const SjisString& s); // i == LineCount() appends
    void AddLine(const SjisString& s);
    void DeleteLine(int i);
    void BeginUpdate();
    void EndUpdate();

    // ---- undo ----
    bool CanUndo() const { return m_core.model().canUndo(); }
    bool CanRedo() const { return m_core.model().canRedo(); }
    void Undo();
    void Redo();

    // ---- rows ----
    int RowCount() const { return m_core.layout().rowCount(); }
    SjisString RowText(int row) const;  // empty when out of range
    int RowAttribute(int row) const;    // 1 continues, 2 ends the file without a break, 0
    int RowLine(int row) const;         // logical line of a row
    int LineRow(int line) const;        // first row of a logical line
    // Byte offset of (row, col) from the start of its logical line.
    int LineOffsetOf(int row, int col) const { return m_core.lineOffsetOf(ed::RowCol(row, col)); }
    // Caret to `offset` bytes from the start of `row` (over continuation rows).
    void SetCaretFromRow(int row, int offset);
    // Display width in cells of a text with tabs expanded (from column 0).
    int DisplayWidth(const SjisString& text) const;

    // ---- caret and view ----
    int Row() const { return m_core.caret().row; }
    int Col() const { return m_core.caret().col; }
    void SetRow(int row);
    void SetCol(int col);
    void SetRowCol(int row, int col);
    ed::TextPos CaretPos() const { return m_core.caretPos(); }
    // The caret as a document offset (also while text is selected).
    ed::DocOffset CaretOffset() const { return m_core.model().offsetOf(m_core.caretPos()); }
    void SetCaretPos(ed::TextPos p) { m_core.setCaretPos(p); }
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);
    int VisibleRows() const; // whole rows that fit
    int VisibleCols() const; // whole columns that fit
    int CellWidth() const { return m_cellWidth; }
    int RowHeight() const { return m_rowHeight; }
    // x of column 0 when not scrolled (column c is at TextAreaLeft() - HorzScrollOffset() + c * CellWidth()).
    int TextAreaLeft() const;
    // The digits of the line-number bar: the set Column, more when the
    // document's last number needs them.
    int LeftbarDigits() const;
    // The number the bar shows beside a row (empty for a row that continues a line).
    QString LeftbarNumberText(int row) const;
    // The selection as X11's primary selection offers it (read when asked for).
    QMimeData* PrimarySelectionData() const;
    int TextAreaTop() const;   // y of row TopRow in the viewport
    int HorzScrollOffset() const { return m_leftCol * m_cellWidth; }
    QPoint CaretPixelPos() const; // top-left of the caret cell, viewport coordinates
    void ScrollCaret();          // scrolls the caret into view
    QFont EditorFont() const { return m_font; }

    // ---- selection ----
    bool Selected() const { return m_core.hasSelection(); }
    ed::DocOffset SelStart() const { return m_core.selStart(); }
    std::int64_t SelLength() const { return m_core.selLength(); }
    void SetSelStart(ed::DocOffset off);
    void SetSelLength(std::int64_t n);
    SjisString SelText() const { return m_core.selectedText(); }
    void SetSelText(const SjisString& s); // replaces the selection; caret after it
    ed::RowCol SelStartRowCol() const;    // first row/col of the selection (the caret when none)
    ed::RowCol SelEndRowCol() const;
    void CleanSelection();   // ends the selection (caret stays)
    void SelectAll();
    void SelectWordFromCaret();
    void DeleteSelection();
    void Hit(int length) { m_core.hit(length); viewport()->update(); }
    int LastHitLength() const { return m_core.lastHitLength(); }

    // ---- clipboard ----
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void PasteRect(); // the clipboard's text as a box

    // ---- indent ----
    void Indent() { m_core.indentSelection(false); }
    void UnIndent() { m_core.unindentSelection(false); }
    void TabIndent() { m_core.indentSelection(true); }
    void TabUnIndent() { m_core.unindentSelection(true); }

    // ---- row marks (0..10) ----
    void PutRowMark(int n, int row);
    void DeleteRowMark(int n);
    bool HasRowMark(int n) const { return m_core.rowMarkRow(n) >= 0; }
    int RowMarkRow(int n) const { return m_core.rowMarkRow(n); }
    bool GotoRowMark(int n);

    // ---- input entry points (also for key-macro playback) ----
    // A key press with modifiers: OnKeyDown first (it may clear the key), then
    // the editor's own keys. Returns whether the key was used.
    bool KeyDown(int key, Qt::KeyboardModifiers mods);
    // One CP932 character typed: OnKeyPress first (it may clear it), then typed.
    void InputChar(const SjisString& ch);
    // Unicode text typed or committed by an input method: encoded to CP932 and
    // typed character by character, or refused whole (beep, InputRefused).
    bool InputText(const QString& text);
    // The modifiers of the key being handled (the last KeyDown), for key-press handlers.
    Qt::KeyboardModifiers LastKeyModifiers() const { return m_lastKeyMods; }

    // Answers the input method: cursor rectangle, font, surrounding text, selection.
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;

    // The core, for operations that have no widget wrapper.
    ed::EditorCore& Core() { return m_core; }
    const ed::EditorCore& Core() const { return m_core; }

    // ---- events (set by the owner; key is set to 0 to consume it) ----
    std::function<void(TEditor*, int& key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(TEditor*, SjisString& ch)> OnKeyPress;
    std::function<void(TEditor*)> OnDblClick;
    std::function<void(TEditor*)> OnChange;
    std::function<void(TEditor*, const QStringList& files)> OnDropFiles;
    // Returns true when it handled the wheel turn (the main window scrolls by its own step).
    std::function<bool(TEditor*, QWheelEvent*)> OnMouseWheel;

signals:
    void textChanged();
    void caretMoved();
    void selectionChanged();
    void modifiedChanged(bool modified);
    void inputRefused(const QString& text); // input CP932 cannot hold
    void filesDropped(const QStringList& files);
    void doubleClicked();
    // For a key-macro recorder: every key that reached KeyDown and every
    // character that reached InputChar (imeChar: it came from an input method).
    void keyDownInput(int key, Qt::KeyboardModifiers mods);
    void charInput(const QByteArray& cp932, bool imeChar);

protected:
    // ---- drawing hooks ----
    // The whole painting of the viewport. Overrides call the base first.
    virtual void Paint(QPainter& p);
    // One row: its background, text, marks and selection, inside rowRect (the
    // text-area part of the row, in viewport pixels).
    virtual void DrawRow(QPainter& p, int row, const QRect& rowRect);
    // The caret-row underline (drawn when Marks.Underline is visible).
    virtual void DrawUnderline(QPainter& p, int row, int y);
    // Dropped files: the default raises OnDropFiles and filesDropped.
    virtual void DropFiles(const QStringList& files);
    // Double click: the default raises OnDblClick and doubleClicked, then selects the word.
    virtual void DblClick();
    // Whether DrawRow draws the tab and space marks of Prop().Marks itself; a
    // subclass that draws them through hooks of its own answers false.
    virtual bool DrawsBlankMarks() const { return true; }

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool focusNextPrevChild(bool next) override;

    // Geometry helpers for subclasses.
    int RulerHeight() const;
    int LeftbarWidth() const;
    QRect TextRect() const; // the text area in viewport pixels
    int RowY(int row) const; // top of a row in viewport pixels (may be outside)
    int ColX(int col) const; // left of a cell column in viewport pixels
    ed::RowCol HitTest(QPoint viewportPos, bool nearest = true) const;

private:
    struct Style {
        QColor fg, bg;
        bool bold = false;
    };
    void applyFont();
    void updateScrollBars();
    void coreChanged();
    void coreCaretMoved();
    // The clipboard's text at the caret; as a box when asBox or when it was copied as one.
    void pasteClipboard(bool asBox);
    void paintRuler(QPainter& p);
    void paintLeftbar(QPainter& p);
    void paintCaret(QPainter& p);
    // The composition drawn at the caret, clause by clause.
    void paintPreedit(QPainter& p, int x, int y);
    // The width of the composition in cells.
    int preeditCells() const;
    // Tells the input method where the caret and its text are now.
    void updateInputMethod();
    // What the input method reads around the caret.
    struct Surrounding {
        QString text;
        int cursor = 0, anchor = 0;
    };
    Surrounding surroundingText() const;
    void offerPrimarySelection();
    void ensureLexed(int line) const;
    void linesChanged(const ed::LineChange& c);
    QColor resolve(const QColor& c, const QColor& fallback) const;
    void startDragMove();
    // One typed character through charInput and OnKeyPress (a handler may
    // change or clear it) before it goes into the text.
    void filterChar(std::string& unit, bool imeChar);
    // Where a click lands for the caret; false for a click on the ruler.
    bool clickPos(QPoint viewportPos, QPoint& pos) const;

    ed::EditorCore m_core;
    int m_tag = 0;
    QFont m_font, m_boldFont;
    int m_rulerFontHeight = 0;  // of the ruler's smaller font
    int m_cellWidth = 8, m_rowHeight = 16, m_ascent = 12;
    bool m_gridExact = true;
    int m_topRow = 0, m_leftCol = 0;
    bool m_caretVisible = true;
    int m_blinkTimer = 0;
    int m_autoScrollTimer = 0; // while a mouse selection is dragged past the text area
    QPoint m_lastMousePos;
    bool m_mouseSelecting = false;
    bool m_dragPending = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    int m_dropCaretRow = -1, m_dropCaretCol = -1;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditCursorVisible = true;
    // The clause formats of the composition (TextFormat attributes of the input method).
    QList<QInputMethodEvent::Attribute> m_preeditFormats;
    std::shared_ptr<const hl::Highlighter> m_highlighter;
    std::vector<TEditorColor> m_itemStyles;
    mutable std::vector<int> m_lexStates; // state at the start of each line
    mutable int m_lexValid = 1;           // m_lexStates[0..m_lexValid) are known
    mutable int m_lexResumeFrom = 0, m_lexResumeTo = 0; // old states that hold again once a state matches
    mutable int m_itemsLine = -1;
    bool m_dropOnSelf = false;
    mutable std::vector<hl::Item> m_items;
    Qt::KeyboardModifiers m_lastKeyMods;
};
