/*
 * Shows and edits text held as CP932 bytes: a Qt widget around m_core, which keeps the text,
 * caret, selection and undo steps. Key, mouse, input-method and drop events become calls on the
 * core, and the core answers through the callbacks set in the constructor, which refresh the view
 * and emit the signals. The view starts at m_topRow and m_leftCol; RowY, ColX and HitTest convert
 * between cells and pixels, a one-byte character taking one cell and a two-byte character two.
 * Painting goes from Paint to DrawRow, which has ensureLexed bring the highlighter states up to
 * the line it draws.
 */
#include "platform/editor/editor.h"

#include "platform/editor/regex/sjistext.h"
#include "platform/text/cp932codec.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>

using ed::DocOffset;
using ed::RowCol;
using ed::TextPos;

void InstallEditorFontSubstitutions()
{
    // Qt's substitution table belongs to the whole application, so the first editor fills it and
    // later ones leave it alone.
    static bool done = false;
    if (done)
        return;
    done = true;
    // For a listed name that is not installed, Qt tries these families in this order.
    const QStringList targets { QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("VL Gothic"), QStringLiteral("monospace") };
    for (const QString& name : { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("ＭＳ 明朝"),
             QStringLiteral("MS Mincho"), QStringLiteral("Osaka－等幅") })
        QFont::insertSubstitutions(name, targets);
}

namespace {
constexpr int kMaxColumns = 1024; // horizontal scroll range without wrapping

// Takes the richest format on offer: the box format, then the stream format, then plain Unicode
// text. The first two carry CP932 bytes as they are, so lost can become true just for the third,
// when a character has no CP932 form.
SjisString cp932Of(const QMimeData* md, bool* box, bool* lost)
{
    *box = false;
    *lost = false;
    if (md->hasFormat(QString::fromLatin1(kCp932BoxMimeType))) {
        *box = true;
        return SjisString(md->data(QString::fromLatin1(kCp932BoxMimeType)).toStdString());
    }
    if (md->hasFormat(QString::fromLatin1(kCp932MimeType)))
        return SjisString(md->data(QString::fromLatin1(kCp932MimeType)).toStdString());
    int n = 0;
    SjisString s = cp932::fromUnicode(md->text(), &n);
    *lost = n > 0;
    return s;
}

// Offers the text twice: as Unicode for other programs and as raw CP932 bytes for cp932Of, where
// the format name also records whether it was a box. The clipboard or drag that receives the
// object owns it.
QMimeData* mimeOf(const SjisString& s, bool box)
{
    auto* md = new QMimeData;
    md->setText(cp932::toUnicode(s));
    md->setData(QString::fromLatin1(box ? kCp932BoxMimeType : kCp932MimeType), QByteArray(s.data(), static_cast<int>(s.size())));
    return md;
}

// Kinds of plain text for the view colours.
enum Kind : std::uint8_t { kAnk, kDbcs, kInt, kSymbol, kUrl, kMail };

// Bytes from 0x7F up are refused, so an address ends where Japanese text follows it without a
// space.
bool urlChar(std::uint8_t b)
{
    return b > 0x20 && b < 0x7F && b != '"' && b != '\'' && b != '<' && b != '>' && b != '`';
}
bool mailChar(std::uint8_t b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '.' || b == '_' || b == '-'
        || b == '+';
}

// Gives each byte of t a kind. Characters are classified first, then web addresses overwrite their
// range, then mail addresses overwrite theirs unless the @ lies inside a web address.
void plainKinds(std::string_view t, std::vector<std::uint8_t>& kinds)
{
    kinds.assign(t.size(), kAnk);
    for (std::size_t i = 0; i < t.size();) {
        const auto b = static_cast<std::uint8_t>(t[i]);
        const std::size_t len = SjisCharLength(t, i);
        if (len == 2) {
            // Both bytes get the kind, so the backward search for a mail address can recognise the
            // second byte of a double-byte character.
            kinds[i] = kinds[i + 1] = kDbcs;
        } else if (b >= '0' && b <= '9') {
            kinds[i] = kInt;
        } else if ((b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x7E)) {
            // Bytes that match none of these tests, such as letters and half-width kana, keep
            // kAnk.
            kinds[i] = kSymbol;
        }
        i += len;
    }
    // Addresses.
    for (const char* scheme : { "http://", "https://", "ftp://", "mailto:" }) {
        std::size_t from = 0;
        while ((from = t.find(scheme, from)) != std::string_view::npos) {
            // The second byte of a double-byte character can have the value of an ASCII letter. A
            // match that begins there is no address, and the search goes on one byte further.
            if (rx::SjisCharStartAt(t, from) != from) {
                ++from;
                continue;
            }
            // The scheme itself consists of address characters, so e ends past from and the search
            // always advances.
            std::size_t e = from;
            while (e < t.size() && urlChar(static_cast<std::uint8_t>(t[e])))
                ++e;
            std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(from), kinds.begin() + static_cast<std::ptrdiff_t>(e), kUrl);
            from = e;
        }
    }
    for (std::size_t at = t.find('@'); at != std::string_view::npos; at = t.find('@', at + 1)) {
        // 0x40, the code of @, is also a possible second byte: the double-byte space is 0x81 0x40.
        // Such a hit is skipped, as is an @ with nothing before it.
        if (at == 0 || kinds[at] == kUrl || rx::SjisCharStartAt(t, at) != at)
            continue;
        std::size_t s = at;
        // Going backwards, a second byte can look like a letter, so its kind is tested too. Going
        // forwards this is not needed, because the first byte already ends the loop.
        while (s > 0 && mailChar(static_cast<std::uint8_t>(t[s - 1])) && kinds[s - 1] != kDbcs)
            --s;
        std::size_t e = at + 1;
        bool dot = false;
        while (e < t.size() && mailChar(static_cast<std::uint8_t>(t[e]))) {
            dot = dot || t[e] == '.';
            ++e;
        }
        if (s < at && e > at + 1 && dot)
            std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(s), kinds.begin() + static_cast<std::ptrdiff_t>(e), kMail);
    }
}
} // namespace

// ---- construction ----

TEditor::TEditor(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Must come before SetProp below, which measures the font.
    InstallEditorFontSubstitutions();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // Promises Qt that painting covers the whole viewport, so Qt does not clear it first. Paint
    // keeps the promise by filling the full rectangle before anything else.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);

    // The core reports its changes through these functions, whether they come from a key, the
    // mouse or a program call, so the refresh is written once.
    m_core.onTextChanged = [this] { coreChanged(); };
    m_core.onLinesChanged = [this](const ed::LineChange& c) { linesChanged(c); };
    m_core.onCaretMoved = [this] { coreCaretMoved(); };
    m_core.onSelectionChanged = [this] {
        viewport()->update();
        offerPrimarySelection();
        emit selectionChanged();
    };
    m_core.onInputRefused = [this](const QString& t) { emit inputRefused(t); };
    m_core.onModifiedChanged = [this](bool on) { emit modifiedChanged(on); };

    TEditorProp p = m_core.prop();
    // The default selection colours come from the widget's palette; a later SetProp replaces them
    // with those of its argument.
    p.Colors.Select = TEditorColor { palette().color(QPalette::HighlightedText), palette().color(QPalette::Highlight), false };
    SetProp(p);
}

TEditor::~TEditor()
{
    // m_core is destroyed after this body, when the widget is already partly taken down. With the
    // callbacks cleared it cannot call back into it.
    m_core.onTextChanged = nullptr;
    m_core.onLinesChanged = nullptr;
    m_core.onCaretMoved = nullptr;
    m_core.onSelectionChanged = nullptr;
    m_core.onInputRefused = nullptr;
    m_core.onModifiedChanged = nullptr;
}

void TEditor::SetProp(const TEditorProp& p)
{
    // The core must have the new settings first: applyFont and the scroll bars read them from
    // m_core.prop().
    m_core.setProp(p);
    switch (p.ScrollBars) {
    case ssNone:
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    case ssVertical:
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    case ssHorizontal:
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        break;
    case ssBoth:
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        break;
    }
    // The font comes before the scroll bars, because the number of visible rows and columns is the
    // viewport size divided by the cell size set here.
    applyFont();
    updateScrollBars();
    viewport()->update();
}

// Derives the cell grid from the font. ColX, RowY, HitTest and the painting all use these numbers,
// so text, caret and mouse agree.
void TEditor::applyFont()
{
    m_font = m_core.prop().Font;
    m_font.setStyleHint(QFont::TypeWriter);
    // Kerning would move letters off their cells.
    m_font.setKerning(false);
    m_boldFont = m_font;
    m_boldFont.setBold(true);
    // The ruler's height is asked for at every scroll and layout step:
    // measured once per font.
    QFont ruler = m_font;
    // paintRuler builds its font by the same formula; the two must match, or the numbers would not
    // fit the measured height.
    ruler.setPointSizeF(std::max(6.0, m_font.pointSizeF() * 0.75));
    m_rulerFontHeight = QFontMetrics(ruler).height();
    const QFontMetrics fm(m_font);
    const int half = fm.horizontalAdvance(QLatin1Char('M'));
    const int narrow = fm.horizontalAdvance(QLatin1Char('i'));
    const int full = fm.horizontalAdvance(QChar(0x6F22)); // 漢
    const int margin = std::max(0, m_core.prop().Margin.Character);
    // A double-byte character gets two cells, so one cell is at least half its width, rounded up.
    // With half 8 and full 17 the cell is 9, plus the margin. The 1 keeps later divisions from
    // dividing by zero.
    m_cellWidth = std::max({ 1, half, (full + 1) / 2 }) + margin;
    // True when each measured width falls exactly on the grid, in bold as well. Then DrawRow can
    // draw a whole run in one call; otherwise it places each character by itself.
    m_gridExact = margin == 0 && half == narrow && full == 2 * half && QFontMetrics(m_boldFont).horizontalAdvance(QLatin1Char('M')) == half;
    m_rowHeight = std::max(1, fm.height() + std::max(0, m_core.prop().Margin.Line));
    // Half of the extra line space goes above the text: a margin of 4 makes the row 4 pixels
    // higher and lowers the baseline by 2.
    m_ascent = fm.ascent() + std::max(0, m_core.prop().Margin.Line) / 2;
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

void TEditor::SetWordWrap(bool on)
{
    m_core.setWordWrap(on);
    // Wrapping changes the number of rows and the width to scroll over, so both ranges are set
    // again.
    updateScrollBars();
    viewport()->update();
}

void TEditor::SetFreeCaret(bool on)
{
    m_core.setFreeCaret(on);
    viewport()->update();
}

void TEditor::SetSelectionMode(TEditorSelectionMode m)
{
    m_core.setSelectionMode(m);
    viewport()->update();
}

void TEditor::SetOverWrite(bool on)
{
    m_core.setOverWrite(on);
    viewport()->update();
}

void TEditor::SetHitStyle(TEditorHitStyle s)
{
    // The hit style affects neither font nor scroll bars, so it goes to the core without the
    // measuring that SetProp does.
    TEditorProp p = m_core.prop();
    p.HitStyle = s;
    m_core.setProp(p);
}

void TEditor::SetHighlighter(std::shared_ptr<const hl::Highlighter> h)
{
    m_highlighter = std::move(h);
    m_lexStates.clear();
    if (m_highlighter)
        m_lexStates.assign(static_cast<std::size_t>(m_core.model().lineCount()), 0);
    m_lexValid = 1;
    m_lexResumeFrom = m_lexResumeTo = 0;
    // Drops the items kept from the last drawn line, which came from the former highlighter.
    m_itemsLine = -1;
    viewport()->update();
}

void TEditor::SetHighlightStyles(std::vector<TEditorColor> styles)
{
    // The cached items stay usable, since DrawRow looks a style up by item number at each drawing.
    m_itemStyles = std::move(styles);
    viewport()->update();
}

// ---- text and lines ----

void TEditor::SetText(const SjisString& text) { SetText(SjisString(text)); }

void TEditor::SetText(SjisString&& text)
{
    m_core.setText(std::move(text.bytes()));
    // The fields are set first and updateScrollBars carries them to the bars, whose
    // scrollContentsBy then reads the same values back.
    m_topRow = 0;
    m_leftCol = 0;
    updateScrollBars();
    viewport()->update();
}

int TEditor::LineCount() const
{
    const auto& m = m_core.model();
    const int n = m.lineCount();
    // The model has one more, empty line after a final break, which is not counted here.
    // "a\r\nb\r\n" has three model lines and counts 2, and an empty text counts 0.
    return m.lineLength(n - 1) == 0 ? n - 1 : n;
}

SjisString TEditor::GetLine(int i) const
{
    if (i < 0 || i >= LineCount())
        return SjisString();
    return SjisString(m_core.model().line(i));
}

void TEditor::SetLine(int i, const SjisString& s)
{
    if (i < 0 || i >= LineCount())
        return;
    auto& m = m_core.model();
    // Replaces the bytes up to the line's end but not its break, so the number of lines stays as
    // it is unless s brings breaks of its own.
    m.replace(TextPos(i, 0), TextPos(i, m.lineLength(i)), s.view());
}

void TEditor::InsertLine(int i, const SjisString& s)
{
    const int count = LineCount();
    if (i < 0 || i > count)
        return;
    auto& m = m_core.model();
    // "a\r\n" with "b" inserted at 1 becomes "a\r\nb\r\n". "a" without a break takes the other
    // branch and becomes "a\r\nb".
    if (i < count || m.endsWithBreak() || count == 0) {
        // Before line i (or before the empty line that follows a final break).
        std::string t(s.view());
        t.append("\r\n");
        m.replace(TextPos(i, 0), TextPos(i, 0), t);
    } else {
        // After a last line that has no break: the text keeps ending without one.
        const TextPos e = m.endPos();
        std::string t("\r\n");
        t.append(s.view());
        m.replace(e, e, t);
    }
}

void TEditor::AddLine(const SjisString& s) { InsertLine(LineCount(), s); }

void TEditor::DeleteLine(int i)
{
    const int count = LineCount();
    if (i < 0 || i >= count)
        return;
    auto& m = m_core.model();
    if (i + 1 < m.lineCount())
        m.replace(TextPos(i, 0), TextPos(i + 1, 0), {});
    else if (i > 0)
        m.replace(TextPos(i - 1, m.lineLength(i - 1)), TextPos(i, m.lineLength(i)), {});
    else
        m.replace(TextPos(0, 0), TextPos(0, m.lineLength(0)), {});
}

void TEditor::BeginUpdate()
{
    m_core.beginUpdate();
    // Stops painting while a group of changes runs. Each call needs its EndUpdate.
    viewport()->setUpdatesEnabled(false);
}

void TEditor::EndUpdate()
{
    m_core.endUpdate();
    // Calls can be nested; the view is refreshed when the outermost one ends.
    if (!m_core.updating()) {
        viewport()->setUpdatesEnabled(true);
        updateScrollBars();
        viewport()->update();
    }
}

void TEditor::Undo()
{
    m_core.undo();
    // The core's caret callback repaints but does not scroll, so commands that should bring the
    // caret into view call ScrollCaret themselves.
    ScrollCaret();
}

void TEditor::Redo()
{
    m_core.redo();
    ScrollCaret();
}

// ---- rows ----

SjisString TEditor::RowText(int row) const
{
    if (row < 0 || row >= RowCount())
        return SjisString();
    return SjisString(m_core.layout().rowText(row));
}

// As DrawRow reads the values, 0 is a row that ends in a line break, 1 a row without a break to
// select, and 2 the row that carries the end-of-text mark. A row out of range also gives 0.
int TEditor::RowAttribute(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    return m_core.layout().row(row).attribute;
}

int TEditor::RowLine(int row) const { return m_core.layout().lineOfRow(row); }
int TEditor::LineRow(int line) const { return m_core.layout().firstRowOfLine(line); }

void TEditor::SetCaretFromRow(int row, int offset)
{
    m_core.setCaretFromRow(row, offset);
}

int TEditor::DisplayWidth(const SjisString& text) const { return ed::DisplayWidth(text.view(), m_core.tabSize()); }

// ---- caret and view ----

void TEditor::SetRow(int row) { m_core.setCaret(RowCol(row, Col())); }
void TEditor::SetCol(int col) { m_core.setCaret(RowCol(Row(), col)); }
void TEditor::SetRowCol(int row, int col) { m_core.setCaret(RowCol(row, col)); }

void TEditor::SetTopRow(int row)
{
    // The last row may become the top one, so the text can be scrolled until a single row is left
    // in view.
    row = std::clamp(row, 0, std::max(0, RowCount() - 1));
    if (row == m_topRow)
        return;
    // Set before the bar, because setValue runs scrollContentsBy, which copies the bar's value
    // back here.
    m_topRow = row;
    verticalScrollBar()->setValue(row);
    viewport()->update();
}

void TEditor::SetLeftCol(int col)
{
    col = std::max(0, col);
    // The range must grow first. Otherwise setValue would cut the value to the old maximum and
    // scrollContentsBy would copy the cut value into m_leftCol.
    if (col > horizontalScrollBar()->maximum())
        horizontalScrollBar()->setMaximum(col);
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    horizontalScrollBar()->setValue(col);
    viewport()->update();
}

int TEditor::RulerHeight() const
{
    if (!m_core.prop().Ruler.Visible)
        return 0;
    // The six pixels under the digits hold the ticks, the longest of which paintRuler draws from h
    // - 1 up to h - 7.
    return m_rulerFontHeight + 6;
}

int TEditor::LeftbarWidth() const
{
    const TEditorLeftbar& lb = m_core.prop().Leftbar;
    if (!lb.Visible)
        return 0;
    const QFontMetrics fm(m_font);
    // Digits, a gutter for the row marks on the left, and a gap before the text.
    return (LeftbarDigits() + 1) * fm.horizontalAdvance(QLatin1Char('0')) + 16;
}

int TEditor::LeftbarDigits() const
{
    const TEditorLeftbar& lb = m_core.prop().Leftbar;
    // The set digits, or as many as the last number needs: a number is never cut.
    const int count = lb.ShowNumberMode == nmRow ? RowCount() : m_core.model().lineCount();
    // The largest number that can appear: 1000 lines counted from 1 give 1000 and need four digits
    // even if three are set, while counted from 0 they give 999.
    const int last = std::max(0, count - 1 + (lb.ZeroBase ? 0 : 1));
    return std::max(std::clamp(lb.Column, 1, 8), int(QString::number(last).size()));
}

QString TEditor::LeftbarNumberText(int row) const
{
    const TEditorLeftbar& lb = m_core.prop().Leftbar;
    const int base = lb.ZeroBase ? 0 : 1;
    int number = row + base;
    if (lb.ShowNumberMode != nmRow) {
        const ed::Layout& lay = m_core.layout();
        const int line = lay.lineOfRow(row);
        // In line mode a wrapped line shows its number on its first row; the rows after it stay
        // blank.
        if (lay.firstRowOfLine(line) != row)
            return QString();
        number = line + base;
    }
    const QString s = QString::number(number);
    // With four digits and leading zeros, 7 becomes "0007".
    return lb.ZeroLead ? s.rightJustified(LeftbarDigits(), QLatin1Char('0')) : s;
}

int TEditor::TextAreaLeft() const { return LeftbarWidth() + m_core.prop().Margin.Left; }
int TEditor::TextAreaTop() const { return RulerHeight() + m_core.prop().Margin.Top; }

QRect TEditor::TextRect() const
{
    // Right of the left margin: text scrolled to the left disappears under it.
    const QRect r = viewport()->rect();
    const int left = TextAreaLeft();
    return QRect(left, RulerHeight(), std::max(0, r.width() - left), std::max(0, r.height() - RulerHeight()));
}

// Not limited to the view: a row above the top gives a smaller y and one below it a larger y, and
// the clipping in Paint hides what lies outside.
int TEditor::RowY(int row) const { return TextAreaTop() + (row - m_topRow) * m_rowHeight; }
// With the text area at 60, m_leftCol 10 and cells of 8 pixels, column 12 lies at 60 + 2 * 8 = 76.
int TEditor::ColX(int col) const { return TextAreaLeft() + (col - m_leftCol) * m_cellWidth; }

int TEditor::VisibleRows() const
{
    // Counts whole rows, and at least one even in a tiny window, so that paging and scrolling
    // still move. Paint adds one for a row that is cut at the bottom.
    return std::max(1, (viewport()->height() - TextAreaTop()) / m_rowHeight);
}

int TEditor::VisibleCols() const
{
    return std::max(1, (viewport()->width() - TextAreaLeft()) / m_cellWidth);
}

QPoint TEditor::CaretPixelPos() const
{
    const RowCol rc = m_core.caret();
    return QPoint(ColX(rc.col), RowY(rc.row));
}

void TEditor::ScrollCaret()
{
    // Up and down the view moves just far enough. Sideways it goes a quarter of the width further,
    // so that typing does not scroll at each character: with 80 columns from 0, a caret at column
    // 79 moves m_leftCol to 79 + 2 - 80 + 20 = 21.
    const RowCol rc = m_core.caret();
    const int vis = VisibleRows();
    if (rc.row < m_topRow)
        SetTopRow(rc.row);
    else if (rc.row >= m_topRow + vis)
        SetTopRow(rc.row - vis + 1);
    const int cols = VisibleCols();
    if (rc.col < m_leftCol)
        SetLeftCol(std::max(0, rc.col - cols / 4));
    else if (rc.col + 2 > m_leftCol + cols)
        SetLeftCol(rc.col + 2 - cols + cols / 4);
}

void TEditor::updateScrollBars()
{
    // The core needs the page size for the PageUp and PageDown keys it handles.
    m_core.setPageRows(VisibleRows());
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, RowCount() - 1));
    v->setPageStep(VisibleRows());
    // After lines were deleted the old top row may lie past the end.
    if (m_topRow > v->maximum())
        m_topRow = v->maximum();
    v->setValue(m_topRow);
    QScrollBar* h = horizontalScrollBar();
    // Without wrapping the width of all lines is not measured: the range covers
    // kMaxColumns and grows to wherever the caret or the view has gone.
    const int width = WordWrap() ? m_core.prop().WrapOption.WrapByte + 2
                                 : std::max({ kMaxColumns, m_core.caret().col + 2, m_leftCol + VisibleCols() });
    // With 80 visible columns and a short line the unwrapped range ends at 1024 - 80 = 944. It is
    // never smaller than m_leftCol, so a view scrolled further than that is not pulled back.
    h->setRange(0, std::max({ 0, width - VisibleCols(), WordWrap() ? 0 : m_leftCol }));
    h->setPageStep(VisibleCols());
    h->setValue(m_leftCol);
}

void TEditor::scrollContentsBy(int, int)
{
    // The bars hold the position here and the fields follow, whether the user moved a bar or
    // SetTopRow and SetLeftCol set it.
    m_topRow = verticalScrollBar()->value();
    m_leftCol = horizontalScrollBar()->value();
    viewport()->update();
    updateInputMethod();
}

void TEditor::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// ---- selection ----

void TEditor::SetSelStart(DocOffset off)
{
    m_core.setSelStart(off);
}

void TEditor::SetSelLength(std::int64_t n)
{
    m_core.setSelLength(n);
}

void TEditor::SetSelText(const SjisString& s)
{
    m_core.replaceSelection(s.view());
    ScrollCaret();
}

// Without a selection both ends are the caret. A box already has its corners in rows and columns,
// while a stream selection has text positions that the layout must convert.
RowCol TEditor::SelStartRowCol() const
{
    if (!Selected())
        return m_core.caret();
    if (SelectionMode() == smBox)
        return m_core.boxTopLeft();
    return m_core.layout().toRowCol(m_core.selStartPos());
}

RowCol TEditor::SelEndRowCol() const
{
    if (!Selected())
        return m_core.caret();
    if (SelectionMode() == smBox)
        return m_core.boxBottomRight();
    return m_core.layout().toRowCol(m_core.selEndPos());
}

void TEditor::CleanSelection() { m_core.clearSelection(); }
void TEditor::SelectAll() { m_core.selectAll(); }
void TEditor::SelectWordFromCaret() { m_core.selectWordAtCaret(); }

void TEditor::DeleteSelection()
{
    m_core.deleteSelection();
    ScrollCaret();
}

// ---- clipboard ----

void TEditor::CopyToClipboard()
{
    // Without a selection the clipboard keeps what it holds.
    if (!Selected())
        return;
    bool box = false;
    const SjisString s = m_core.copyText(&box);
    QGuiApplication::clipboard()->setMimeData(mimeOf(s, box));
}

void TEditor::CutToClipboard()
{
    // In a read-only text nothing happens at all, not even the copy.
    if (!Selected() || ReadOnly())
        return;
    CopyToClipboard();
    DeleteSelection();
}

void TEditor::PasteFromClipboard()
{
    pasteClipboard(false);
}

void TEditor::PasteRect()
{
    pasteClipboard(true);
}

void TEditor::pasteClipboard(bool asBox)
{
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    if (!md || ReadOnly())
        return;
    bool box = false, lost = false;
    const SjisString s = cp932Of(md, &box, &lost);
    // One character that CP932 lacks refuses the whole paste, so no text goes in with replaced
    // characters. The text is reported through inputRefused.
    if (lost) {
        ed::Beep();
        emit inputRefused(md->text());
        return;
    }
    // Text copied as a box is pasted as a box by the plain command too; PasteRect treats any other
    // text that way.
    m_core.paste(s.view(), asBox || box);
    ScrollCaret();
}

// ---- row marks ----

void TEditor::PutRowMark(int n, int row)
{
    m_core.putRowMark(n, row);
    viewport()->update();
}

void TEditor::DeleteRowMark(int n)
{
    m_core.deleteRowMark(n);
    viewport()->update();
}

bool TEditor::GotoRowMark(int n)
{
    const bool ok = m_core.gotoRowMark(n);
    // When the core does not go to the mark, the view stays where it is.
    if (ok)
        ScrollCaret();
    return ok;
}

// ---- input ----

bool TEditor::KeyDown(int key, Qt::KeyboardModifiers mods)
{
    // Listeners get the key as it was pressed, before OnKeyDown can change it.
    emit keyDownInput(key, mods);
    m_lastKeyMods = mods;
    int k = key;
    // The handler may replace the key in k, and the code below goes by the new one. Setting it to
    // 0 ends the key press, which then counts as used.
    if (OnKeyDown)
        OnKeyDown(this, k, mods);
    if (k == 0)
        return true;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // The clipboard keys are taken before the core sees the key, as are the scrolling keys below.
    if ((ctrl && k == Qt::Key_C) || (ctrl && k == Qt::Key_Insert)) {
        CopyToClipboard();
        return true;
    }
    if ((ctrl && k == Qt::Key_X) || (shift && k == Qt::Key_Delete)) {
        CutToClipboard();
        return true;
    }
    if ((ctrl && k == Qt::Key_V) || (shift && k == Qt::Key_Insert)) {
        PasteFromClipboard();
        return true;
    }
    if (ctrl && (k == Qt::Key_Up || k == Qt::Key_Down) && !(mods & Qt::AltModifier)) {
        // Scrolls the view a row; the caret stays.
        SetTopRow(m_topRow + (k == Qt::Key_Up ? -1 : 1));
        return true;
    }
    // Noted before the core moves the caret, since the view is to move by the same distance.
    const int rowBefore = m_core.caret().row;
    const bool used = m_core.keyDown(k, mods);
    if (used && (k == Qt::Key_PageDown || k == Qt::Key_PageUp) && !ctrl) {
        // The view moves with the caret by the same number of rows, but paging
        // down does not scroll the last page further than it shows the end.
        int top = m_topRow + m_core.caret().row - rowBefore;
        // With 150 rows, 30 of them visible and the top at 100, a caret going from 110 to 140 asks
        // for top 130 and gets 120. The inner max keeps PageDown from scrolling back when the view
        // is already past that point.
        if (k == Qt::Key_PageDown)
            top = std::min(top, std::max(m_topRow, RowCount() - VisibleRows()));
        SetTopRow(top);
    }
    if (used)
        ScrollCaret();
    return used;
}

void TEditor::filterChar(std::string& unit, bool imeChar)
{
    // unit holds the CP932 bytes of the character. Listeners see it as typed; OnKeyPress may then
    // change it, or empty it, in which case InputChar enters nothing.
    emit charInput(QByteArray(unit.data(), static_cast<int>(unit.size())), imeChar);
    if (!OnKeyPress)
        return;
    SjisString c(unit);
    OnKeyPress(this, c);
    unit = c.bytes();
}

void TEditor::InputChar(const SjisString& ch)
{
    std::string unit = ch.bytes();
    filterChar(unit, false);
    if (!unit.empty() && m_core.inputChar(unit))
        ScrollCaret();
}

bool TEditor::InputText(const QString& text)
{
    // The filter is handed to the core, so text typed as a string passes the same listeners and
    // handler as InputChar.
    const bool typed = m_core.inputText(text, [this](std::string& unit) { filterChar(unit, false); });
    if (typed)
        ScrollCaret();
    return typed;
}

void TEditor::keyPressEvent(QKeyEvent* e)
{
    // Shift+Tab reaches the handlers as Tab with Shift, as every other shifted key does.
    const int key = e->key() == Qt::Key_Backtab ? Qt::Key_Tab : e->key();
    const Qt::KeyboardModifiers mods = e->key() == Qt::Key_Backtab ? e->modifiers() | Qt::ShiftModifier : e->modifiers();
    // Commands come first; a key that KeyDown has not used can still enter text.
    if (KeyDown(key, mods)) {
        e->accept();
        return;
    }
    QString t = e->text();
    // Ctrl and Alt together are AltGr on many keyboards and do type characters, so each of these
    // tests requires that the other key is not held.
    const bool ctrlOnly = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    const bool altOnly = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
    if (t.isEmpty() || ctrlOnly || altOnly) {
        if (e->key() == Qt::Key_Space && ctrlOnly)
            t = QStringLiteral(" "); // Ctrl+Space reaches the key-press handlers as a blank
        else {
            e->ignore();
            return;
        }
    }
    // Keeps Tab and carriage return but drops other control characters and 0x7F. The text of
    // Escape is a single control character, so nothing is left and the event goes on to the
    // parent.
    QString printable;
    for (QChar c : t)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            if (c.unicode() != 0x7F)
                printable.append(c);
    if (printable.isEmpty()) {
        e->ignore();
        return;
    }
    InputText(printable);
    e->accept();
}

// Keeps Qt from using Tab to move the focus, so that Tab arrives as a key press.
bool TEditor::focusNextPrevChild(bool) { return false; }

bool TEditor::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Tab and plain typing belong to the editor, not to shortcuts.
        auto* ke = static_cast<QKeyEvent*>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && !(ke->modifiers() & Qt::ControlModifier)) {
            // Accepting this event makes Qt deliver the key as an ordinary key press instead of
            // running a shortcut bound to it. Ctrl+Tab is left to shortcuts.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// Handles the finished text first and the composition second, since one event can bring both: the
// end of one word and the start of the next.
void TEditor::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    SjisString s;
    bool refused = false;
    if (!commit.isEmpty()) {
        int lost = 0;
        s = cp932::fromUnicode(commit, &lost);
        // One character without a CP932 form refuses the whole commit, and a replacement with it.
        // The composition below is still updated.
        if (lost > 0) {
            ed::Beep();
            emit inputRefused(commit);
            refused = true;
        }
    }
    // An input method that reconverts text reads it through the surrounding
    // text and replaces it: characters relative to the caret, in the caret's line.
    const bool replace = e->replacementLength() > 0 && !refused && !ReadOnly();
    if (replace || (!commit.isEmpty() && !refused)) {
        // A reconversion replaces and types as one step; a plain commit is typing.
        if (replace)
            m_core.model().beginUndoGroup(m_core.caretPos());
        if (replace) {
            // The input method counts UTF-16 units and the core counts bytes, so the line goes to
            // Unicode and its prefixes back to CP932. In "漢字" with the caret at byte 4, start -2
            // and length 2 give units 0 to 2 and so bytes 0 to 4.
            const TextPos c = m_core.caretPos();
            const std::string_view line = m_core.model().line(c.line);
            const QString u = cp932::toUnicode(line);
            const int ci = static_cast<int>(cp932::toUnicode(line.substr(0, static_cast<std::size_t>(c.byte))).size());
            // A range that reaches beyond the line is cut to it, so a replacement stays inside the
            // caret's line.
            const int from = std::clamp(ci + e->replacementStart(), 0, static_cast<int>(u.size()));
            const int to = std::clamp(from + e->replacementLength(), from, static_cast<int>(u.size()));
            const int b1 = static_cast<int>(cp932::fromUnicode(u.left(from)).size());
            const int b2 = static_cast<int>(cp932::fromUnicode(u.left(to)).size());
            m_core.setSelection(TextPos(c.line, b1), TextPos(c.line, b2));
            // Without new text the replacement is a deletion. Otherwise the range stays selected
            // and the commit below is typed over it.
            if (commit.isEmpty())
                m_core.deleteSelection();
        }
        if (!commit.isEmpty())
            m_core.inputText(commit, [this](std::string& unit) { filterChar(unit, true); });
        if (replace)
            m_core.model().endUndoGroup();
        ScrollCaret();
    }
    m_preedit = e->preeditString();
    // Used when the event has no cursor attribute: the cursor stands after the composition and is
    // shown.
    m_preeditCursor = m_preedit.size();
    m_preeditCursorVisible = true;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp(a.start, 0, static_cast<int>(m_preedit.size()));
            // A cursor attribute of length 0 asks for a hidden cursor.
            m_preeditCursorVisible = a.length != 0;
        } else if (a.type == QInputMethodEvent::TextFormat && a.length > 0) {
            m_preeditFormats << a;
        }
    }
    viewport()->update();
    updateInputMethod();
    e->accept();
}

namespace {
// Text for the input method: its lines end in LF.
SjisString WithLfLineBreaks(const SjisString& text)
{
    std::string out;
    const std::string_view v = text.view();
    out.reserve(v.size());
    // Drops a carriage return just when a line feed follows: "a\r\nb" becomes "a\nb", and a
    // carriage return by itself stays.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!(v[i] == '\r' && i + 1 < v.size() && v[i + 1] == '\n'))
            out += v[i];
    return SjisString(std::move(out));
}
} // namespace

TEditor::Surrounding TEditor::surroundingText() const
{
    // The caret's line, or every line the selection touches so that an
    // engine can reconvert the whole selection; positions in UTF-16 units.
    const TextPos c = m_core.caretPos();
    // Without a selection the anchor equals the caret. A box is reported the same way, because it
    // is no single range of text.
    TextPos a = c;
    if (m_core.hasSelection() && m_core.selectionMode() != smBox)
        a = m_core.layout().toTextPos(m_core.selAnchor());
    const int first = std::min(a.line, c.line), last = std::max(a.line, c.line);
    const ed::TextModel& model = m_core.model();
    Surrounding s;
    int start = 0;  // where the current line starts in s.text
    for (int l = first; l <= last; ++l) {
        if (l > first)
            s.text += QLatin1Char('\n');
        start = static_cast<int>(s.text.size());
        const std::string_view line = model.line(l);
        // Turns a byte offset in the current line into an offset in s.text by converting what
        // stands before it. In "a漢b" byte 3 gives 2, plus the start of the line.
        const auto at = [&](int byte) {
            return start + static_cast<int>(cp932::toUnicode(line.substr(0, static_cast<std::size_t>(byte))).size());
        };
        if (l == c.line)
            s.cursor = at(c.byte);
        if (l == a.line)
            s.anchor = at(a.byte);
        s.text += cp932::toUnicode(line);
    }
    return s;
}

QVariant TEditor::inputMethodQuery(Qt::InputMethodQuery q) const
{
    // The input method expects widget coordinates, while CaretPixelPos counts from the viewport's
    // corner.
    const QPoint off = viewport()->geometry().topLeft();
    switch (q) {
    case Qt::ImEnabled:
        return !ReadOnly();
    case Qt::ImCursorRectangle: {
        const QPoint p = CaretPixelPos() + off;
        // During a composition the rectangle moves right by the cells before the composition's own
        // cursor, so the candidate window stays beside it.
        const int pre = m_preedit.isEmpty() ? 0 : DisplayWidth(cp932::fromUnicode(m_preedit.left(m_preeditCursor)));
        return QRect(p.x() + pre * m_cellWidth, p.y(), m_cellWidth, m_rowHeight);
    }
    case Qt::ImFont:
        return m_font;
    case Qt::ImSurroundingText:
        return surroundingText().text;
    case Qt::ImCursorPosition:
        return surroundingText().cursor;
    case Qt::ImAnchorPosition:
        return surroundingText().anchor;
    case Qt::ImCurrentSelection:
        // Line breaks are single line feeds here, as in surroundingText, so the lengths of the two
        // texts agree.
        return cp932::toUnicode(WithLfLineBreaks(m_core.selectedText()));
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(q);
    }
}

// ---- mouse ----

RowCol TEditor::HitTest(QPoint pos, bool nearest) const
{
    // A position above the text gives the row before the top one, which lets a drag scroll
    // upwards; the clamp below keeps the result inside the text.
    const int row = m_topRow + std::max(0, pos.y() - TextAreaTop()) / m_rowHeight - (pos.y() < TextAreaTop() ? 1 : 0);
    const int x = pos.x() - TextAreaLeft();
    // With cells of 8 pixels and x = 13, the nearest gap is column 2 and the cell under the
    // pointer is column 1.
    int col = m_leftCol + (nearest ? static_cast<int>(std::floor((x + m_cellWidth / 2.0) / m_cellWidth)) : x / m_cellWidth);
    col = std::max(0, col);
    const int r = std::clamp(row, 0, std::max(0, RowCount() - 1));
    if (nearest && !FreeCaret()) {
        // A click on the right half of a double-byte character goes after it.
        const std::string_view t = m_core.layout().rowText(r);
        const int b = ed::ByteOfColumn(t, col, m_core.tabSize());
        if (b < static_cast<int>(t.size())) {
            // c0 is the first column of the character and w its width, which for a tab is more
            // than two. For a double-byte character at column 4, a click at 4.9 gives 4 and one at
            // 5.2 gives 6.
            const int c0 = ed::ColumnOfByte(t, b, m_core.tabSize());
            const int w = ed::ColumnOfByte(t, b + static_cast<int>(SjisCharLength(t, static_cast<std::size_t>(b))), m_core.tabSize()) - c0;
            const double exact = m_leftCol + static_cast<double>(x) / m_cellWidth;
            col = exact - c0 >= w / 2.0 ? c0 + w : c0;
        }
    }
    return RowCol(r, col);
}

bool TEditor::clickPos(QPoint viewportPos, QPoint& pos) const
{
    if (viewportPos.y() < RulerHeight())
        return false; // the ruler is no place for the caret
    // The top margin belongs to the top row (only a drag goes above it).
    pos = QPoint(viewportPos.x(), std::max(viewportPos.y(), TextAreaTop()));
    return true;
}

void TEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QPoint pos;
    if (!clickPos(e->position().toPoint(), pos))
        return;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (pos.x() < LeftbarWidth()) {
        // The line-number bar selects whole rows.
        const RowCol rc = HitTest(pos, false);
        // Without Shift the selection starts at this row; with Shift the old start stays and the
        // selection grows to the clicked row.
        if (!shift)
            m_core.setCaret(RowCol(rc.row, 0));
        // A whole row reaches to the start of the next one, its break included. The last row has
        // no next one, so a column far to the right, 1 << 20, is used.
        m_core.setCaret(RowCol(std::min(rc.row + 1, RowCount() - 1), rc.row + 1 < RowCount() ? 0 : 1 << 20), true);
        m_mouseSelecting = true;
        return;
    }
    const RowCol rc = HitTest(pos);
    // A press inside the selection may start moving it.
    if (!shift && Selected() && m_core.prop().Caret.SelMove && SelectionMode() == smLine) {
        const TextPos p = m_core.layout().toTextPos(rc);
        if (p >= m_core.selStartPos() && p < m_core.selEndPos()) {
            // The press alone decides nothing: mouseMoveEvent starts the drag once the pointer has
            // gone far enough, and a release before that counts as a plain click.
            m_dragPending = true;
            m_pressPos = pos;
            return;
        }
    }
    m_core.setCaret(rc, shift);
    m_mouseSelecting = true;
    ScrollCaret();
}

void TEditor::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (m_dragPending && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragPending = false;
        startDragMove();
        return;
    }
    if (m_mouseSelecting && (e->buttons() & Qt::LeftButton)) {
        // Kept for the timer, which needs a position while the pointer is held still and sends no
        // events.
        m_lastMousePos = pos;
        m_core.setCaret(HitTest(pos), true);
        ScrollCaret();
        // Past the top or bottom of the text area the view keeps scrolling.
        const bool outside = pos.y() < TextAreaTop() || pos.y() >= TextAreaTop() + VisibleRows() * m_rowHeight;
        // Each tick of 50 ms moves the caret one row in timerEvent. The timer is started once and
        // stopped as soon as the pointer is back inside.
        if (outside && !m_autoScrollTimer)
            m_autoScrollTimer = startTimer(50);
        else if (!outside && m_autoScrollTimer) {
            killTimer(m_autoScrollTimer);
            m_autoScrollTimer = 0;
        }
    }
}

void TEditor::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragPending) {
        m_dragPending = false;
        // The press inside the selection did not become a drag, so the caret is placed now, as a
        // click would have done at once.
        m_core.setCaret(HitTest(e->position().toPoint()));
    }
    m_mouseSelecting = false;
    if (m_autoScrollTimer) {
        killTimer(m_autoScrollTimer);
        m_autoScrollTimer = 0;
    }
}

void TEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    QPoint pos;
    if (!clickPos(e->position().toPoint(), pos))
        return;
    // Takes the character under the pointer, not the nearest gap, so a click on the right half of
    // a word's last letter still finds that word.
    m_core.setCaret(HitTest(pos, false));
    DblClick();
    // Otherwise a small movement with the button still down would replace the word's selection.
    m_mouseSelecting = false;
}

void TEditor::DblClick()
{
    // The signal and the handler come before the word is selected, so they see the caret without
    // that selection.
    emit doubleClicked();
    if (OnDblClick)
        OnDblClick(this);
    SelectWordFromCaret();
}

void TEditor::wheelEvent(QWheelEvent* e)
{
    // A handler that returns true has used the wheel, and the view does not scroll.
    if (OnMouseWheel && OnMouseWheel(this, e)) {
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void TEditor::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    m_caretVisible = true;
    if (!m_blinkTimer) {
        // Qt gives the time of a full cycle, shown and hidden, so each phase takes half of it:
        // 1000 gives 500.
        const int ms = QGuiApplication::styleHints()->cursorFlashTime() / 2;
        m_blinkTimer = startTimer(ms > 0 ? ms : 500);
    }
    viewport()->update();
    updateInputMethod();
}

void TEditor::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    if (m_blinkTimer) {
        killTimer(m_blinkTimer);
        m_blinkTimer = 0;
    }
    m_caretVisible = false;
    viewport()->update();
}

void TEditor::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_autoScrollTimer) {
        const RowCol rc = m_core.caret();
        // The row goes on from the caret, one step per tick, while the column follows the pointer.
        const int dr = m_lastMousePos.y() < TextAreaTop() ? -1 : 1;
        m_core.setCaret(RowCol(rc.row + dr, HitTest(m_lastMousePos).col), true);
        ScrollCaret();
        return;
    }
    if (e->timerId() == m_blinkTimer) {
        m_caretVisible = !m_caretVisible;
        const QPoint p = CaretPixelPos();
        // Repaints just the caret's place, widened to the length of the last hit for the wide
        // caret and to two cells at least for a double-byte character.
        viewport()->update(QRect(p.x() - 1, p.y(), m_cellWidth * std::max(2, LastHitLength()) + 2, m_rowHeight));
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

// ---- drag and drop ----

void TEditor::startDragMove()
{
    const SjisString s = m_core.selectedText();
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeOf(s, false));
    // exec below runs its own event loop, so dropEvent can be called on this same editor before it
    // returns. The flag tells afterwards whether that happened.
    m_dropOnSelf = false;
    const Qt::DropAction a = drag->exec(ReadOnly() ? Qt::CopyAction : (Qt::MoveAction | Qt::CopyAction), Qt::MoveAction);
    // Dropped in another window, the moved text must be removed here. Dropped in this editor,
    // moveSelection has already moved it, and deleting the selection would remove the text at its
    // new place.
    if (a == Qt::MoveAction && !m_dropOnSelf && !ReadOnly())
        m_core.deleteSelection();
    m_dropOnSelf = false;
    m_dropCaretRow = -1;
    viewport()->update();
}

void TEditor::dragEnterEvent(QDragEnterEvent* e)
{
    // Files are taken even in a read-only editor, because they go to DropFiles and not into the
    // text.
    if (e->mimeData()->hasUrls() || (!ReadOnly() && (e->mimeData()->hasText() || e->mimeData()->hasFormat(QString::fromLatin1(kCp932MimeType)))))
        e->acceptProposedAction();
}

void TEditor::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasUrls()) {
        e->acceptProposedAction();
        return;
    }
    const RowCol rc = HitTest(e->position().toPoint());
    // Paint draws a thin bar at this cell while the row is not negative; leaving the editor or
    // dropping sets it back to -1.
    m_dropCaretRow = rc.row;
    m_dropCaretCol = rc.col;
    viewport()->update();
    e->acceptProposedAction();
}

void TEditor::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropCaretRow = -1;
    viewport()->update();
}

void TEditor::dropEvent(QDropEvent* e)
{
    m_dropCaretRow = -1;
    const QMimeData* md = e->mimeData();
    if (md->hasUrls()) {
        QStringList files;
        // Addresses that are not local files are left out, and a drop with none left does nothing.
        for (const QUrl& u : md->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        if (!files.isEmpty()) {
            DropFiles(files);
            e->acceptProposedAction();
        }
        return;
    }
    if (ReadOnly())
        return;
    bool box = false, lost = false;
    const SjisString s = cp932Of(md, &box, &lost);
    if (lost) {
        ed::Beep();
        emit inputRefused(md->text());
        e->ignore();
        return;
    }
    // The target is worked out before the core changes, while rows and columns still match what
    // the user sees.
    const TextPos at = m_core.layout().toTextPos(HitTest(e->position().toPoint()));
    if (e->source() == this && e->dropAction() == Qt::MoveAction && Selected()) {
        // When the core refuses the target the drop is ignored, so the drag does not end as a move
        // and the text stays.
        if (!m_core.moveSelection(at)) {
            e->ignore();
            viewport()->update();
            return;
        }
        m_dropOnSelf = true;
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        m_core.setCaretPos(at);
        m_core.paste(s.view(), box);
        e->acceptProposedAction();
    }
    ScrollCaret();
}

void TEditor::DropFiles(const QStringList& files)
{
    // The handler and the signal both receive the list; opening the files is up to them.
    if (OnDropFiles)
        OnDropFiles(this, files);
    emit filesDropped(files);
}

// ---- notifications ----

void TEditor::linesChanged(const ed::LineChange& c)
{
    if (!m_highlighter)
        return;
    // c.removed lines from c.first on became c.inserted lines. The states must keep one entry per
    // line, so entries are added or erased at the same place.
    const int delta = c.inserted - c.removed;
    const auto first = m_lexStates.begin() + c.first;
    if (delta > 0)
        m_lexStates.insert(first + c.removed, static_cast<std::size_t>(delta), 0);
    else if (delta < 0)
        m_lexStates.erase(first + c.inserted, first + c.removed);
    // States after the change may still hold: once a recomputed state equals the
    // stored one, everything up to the old limit is known again.
    const int oldValid = m_lexValid;
    if (oldValid > c.first + 1) {
        m_lexResumeFrom = c.first + c.inserted;
        m_lexResumeTo = oldValid > c.first + c.removed ? oldValid + delta : 0;
        m_lexValid = c.first + 1;
    } else if (m_lexResumeTo > c.first + 1) {
        // An edit beyond the known states: the old states hold only up to it.
        m_lexResumeTo = c.first + 1;
    }
    m_itemsLine = -1;
}

void TEditor::coreChanged()
{
    // The bars are brought up to date before the signal and the handler run, so both find the view
    // matching the new text.
    updateScrollBars();
    viewport()->update();
    updateInputMethod();
    emit textChanged();
    if (OnChange)
        OnChange(this);
}

void TEditor::coreCaretMoved()
{
    // Shows the caret at once, so it does not stay hidden for half a blink while it moves.
    m_caretVisible = true;
    viewport()->update();
    updateInputMethod();
    emit caretMoved();
}

namespace {
// The primary selection of X11: the editor's selection, read when a program
// asks for it (a large selection is not converted at every move).
class PrimarySelection : public QMimeData {
public:
    explicit PrimarySelection(const TEditor* editor) : m_editor(editor) {}
    // Nothing but plain text is offered, and retrieveData answers no other format.
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mime) const override { return mime == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType) const override
    {
        if (mime != QLatin1String("text/plain") || !m_editor)
            return QVariant();
        // Read when a program asks, so it gets the selection of that moment, which may differ from
        // the one that was offered.
        return cp932::toUnicode(m_editor->SelText());
    }

private:
    // The clipboard owns this object and may keep it longer than the editor lives; the pointer is
    // then null and no text is given.
    QPointer<const TEditor> m_editor;
};
} // namespace

QMimeData* TEditor::PrimarySelectionData() const
{
    return new PrimarySelection(this);
}

void TEditor::offerPrimarySelection()
{
    // As Linux users expect (and engines that reconvert): a selection is
    // the primary selection too.
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Does nothing on systems without a primary selection. When the selection is cleared the
    // earlier offer is left in place.
    if (!clipboard->supportsSelection() || !m_core.hasSelection())
        return;
    clipboard->setMimeData(PrimarySelectionData(), QClipboard::Selection);
}

void TEditor::updateInputMethod()
{
    // The candidate window follows the caret; an engine that reconverts reads
    // the text around it.
    if (hasFocus())
        updateMicroFocus();
}

// Works out the start states up to the given line, going on from the last known one, so the cost
// falls on lines that are drawn and the lines before them.
void TEditor::ensureLexed(int line) const
{
    if (!m_highlighter)
        return;
    const auto& model = m_core.model();
    line = std::min(line, model.lineCount() - 1);
    std::vector<hl::Item> tmp;
    while (m_lexValid <= line) {
        // Lexing line k gives the state in which line k + 1 starts, so the first unknown state
        // comes from the last line whose state is known.
        const int k = m_lexValid - 1;
        const std::string_view l = model.line(k);
        // One item more than the line has bytes, so an empty line has a buffer too.
        tmp.resize(l.size() + 1);
        const int st = m_highlighter->lexLine(l, m_lexStates[static_cast<std::size_t>(k)], tmp.data());
        const int idx = k + 1;
        // The new state equals the one stored before the edit, so the lines after it would give
        // the same results again. The loop jumps to the end of the old states and does not lex
        // them.
        if (idx >= m_lexResumeFrom && idx < m_lexResumeTo && m_lexStates[static_cast<std::size_t>(idx)] == st) {
            m_lexValid = m_lexResumeTo;
            m_lexResumeTo = 0;
            continue;
        }
        m_lexStates[static_cast<std::size_t>(idx)] = st;
        m_lexValid = idx + 1;
    }
}

QColor TEditor::resolve(const QColor& c, const QColor& fallback) const { return c.isValid() ? c : fallback; }

// ---- painting ----

void TEditor::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    Paint(p);
}

void TEditor::Paint(QPainter& p)
{
    const TEditorProp& pr = m_core.prop();
    const QColor bg = resolve(pr.Color, palette().color(QPalette::Base));
    p.fillRect(viewport()->rect(), bg);
    const QRect text = TextRect();
    p.save();
    p.setClipRect(text);
    const int rows = RowCount();
    // One more than the whole rows, for a row cut at the bottom edge.
    const int vis = VisibleRows() + 1;
    const int preRow = m_preedit.isEmpty() ? -1 : m_core.caret().row;
    for (int r = m_topRow; r < std::min(rows, m_topRow + vis); ++r) {
        const QRect rr(text.left(), RowY(r), text.width(), m_rowHeight);
        if (r != preRow) {
            DrawRow(p, r, rr);
            continue;
        }
        // The composition stands inline: what follows the caret moves aside
        // for as long as it lasts.
        const int x = ColX(m_core.caret().col);
        // The row is drawn twice: up to the caret in place, then the part after the caret moved
        // right by the composition's width, which leaves a gap for paintCaret to fill.
        const int w = preeditCells() * m_cellWidth;
        p.save();
        p.setClipRect(QRect(rr.left(), rr.top(), std::max(0, x - rr.left()), rr.height()), Qt::IntersectClip);
        DrawRow(p, r, rr);
        p.restore();
        p.save();
        // Set before the translation, so the clip stays at the gap's right edge while the text
        // moves. The 1 is needed because right() of a QRect is its last pixel.
        p.setClipRect(QRect(x + w, rr.top(), std::max(0, rr.right() + 1 - x - w), rr.height()), Qt::IntersectClip);
        p.translate(w, 0);
        DrawRow(p, r, rr);
        p.restore();
    }
    if (pr.Marks.Underline.Visible) {
        const int r = m_core.caret().row;
        if (r >= m_topRow && r < m_topRow + vis)
            DrawUnderline(p, r, RowY(r) + m_rowHeight - 1);
    }
    // Must follow the rows: the caret inverts the pixels that are already there.
    paintCaret(p);
    if (m_dropCaretRow >= 0) {
        // Where dragged text would go.
        p.fillRect(QRect(ColX(m_dropCaretCol), RowY(m_dropCaretRow), 2, m_rowHeight), resolve(pr.FontColor, palette().color(QPalette::Text)));
    }
    p.restore();
    // The ruler and the number bar lie outside the text rectangle, so they are drawn after its
    // clip is lifted.
    paintRuler(p);
    paintLeftbar(p);
}

void TEditor::DrawRow(QPainter& p, int row, const QRect& rowRect)
{
    const TEditorProp& pr = m_core.prop();
    const ed::Layout& lay = m_core.layout();
    const ed::Layout::Row rw = lay.row(row);
    const std::string_view line = m_core.model().line(rw.line);
    const std::string_view t = line.substr(static_cast<std::size_t>(rw.start), static_cast<std::size_t>(rw.end - rw.start));
    const int tab = m_core.tabSize();
    const QColor textFg = resolve(pr.FontColor, palette().color(QPalette::Text));

    // Items of the highlighter for the whole line, or kinds of plain text.
    const hl::Item* items = nullptr;
    if (m_highlighter) {
        // The items of one line are kept, so the rows of a wrapped line do not lex it again.
        if (m_itemsLine != rw.line) {
            ensureLexed(rw.line);
            m_items.resize(line.size() + 1);
            m_highlighter->lexLine(line, m_lexStates[static_cast<std::size_t>(rw.line)], m_items.data());
            m_itemsLine = rw.line;
        }
        // Items are counted from the line's start and t from the row's, so the pointer moves on by
        // rw.start.
        items = m_items.data() + rw.start;
    }
    std::vector<std::uint8_t> kinds;
    // Looks at this row alone, so an address is recognised as far as it stands within one row.
    plainKinds(t, kinds);

    // Selection on this row, as a byte range of t (stream) or a cell range (box).
    int selB1 = -1, selB2 = -1, selC1 = -1, selC2 = -1;
    bool breakSelected = false;
    if (m_core.hasSelection()) {
        if (m_core.selectionMode() == smBox) {
            const RowCol tl = m_core.boxTopLeft(), br = m_core.boxBottomRight();
            if (row >= tl.row && row <= br.row) {
                selC1 = tl.col;
                selC2 = br.col;
            }
        } else {
            const TextPos s = m_core.selStartPos(), e = m_core.selEndPos();
            const TextPos rs(rw.line, rw.start), re(rw.line, rw.end);
            if (s <= re && e >= rs) {
                // Cuts the selection to the row, counted from its start. For a row of bytes 10 to
                // 20 and a selection from 15 to a later line, the range is 5 to 10.
                selB1 = s <= rs ? 0 : s.byte - rw.start;
                selB2 = e >= re ? static_cast<int>(t.size()) : e.byte - rw.start;
                // The break counts as selected when the selection goes on past the row's end and
                // the row really ends in a break.
                breakSelected = rw.attribute != 1 && e > re;
            }
        }
    }
    TextPos hitFrom, hitTo;
    const bool hitDraw = pr.HitStyle == hsDraw && m_core.hitRange(&hitFrom, &hitTo);

    const int y = rowRect.top();
    const int baseline = y + m_ascent;
    const int firstCol = m_leftCol;
    // Two columns more than fit, so that characters cut by the right edge are drawn too.
    const int lastCol = m_leftCol + VisibleCols() + 2;
    const TEditorViewColors& vc = pr.Colors;

    auto styleAt = [&](std::size_t i, int col) {
        Style st;
        const TEditorColor* c = nullptr;
        const hl::Item it = items ? items[i] : 0;
        // Item 0, or a number without a style, falls back to the colour for its kind of plain
        // text.
        if (it > 0 && it < m_itemStyles.size())
            c = &m_itemStyles[it];
        else {
            switch (kinds[i]) {
            case kDbcs: c = &vc.DBCS; break;
            case kInt: c = &vc.Int; break;
            case kSymbol: c = &vc.Symbol; break;
            case kUrl: c = &vc.Url; break;
            case kMail: c = &vc.Mail; break;
            default: c = &vc.Ank; break;
            }
        }
        st.fg = resolve(c->Color, textFg);
        st.bg = c->BkColor.isValid() ? c->BkColor : QColor();
        st.bold = c->Bold;
        bool sel = false;
        if (selB1 >= 0)
            sel = static_cast<int>(i) >= selB1 && static_cast<int>(i) < selB2;
        else if (selC1 >= 0)
            sel = col >= selC1 && col < selC2;
        // The last search hit uses the selection's colours, so it needs testing just where the
        // real selection does not already apply.
        if (!sel && hitDraw) {
            const TextPos here(rw.line, rw.start + static_cast<int>(i));
            sel = here >= hitFrom && here < hitTo;
        }
        if (sel) {
            st.fg = resolve(vc.Select.Color, palette().color(QPalette::HighlightedText));
            st.bg = resolve(vc.Select.BkColor, palette().color(QPalette::Highlight));
        }
        return st;
    };

    // Walk the characters, drawing runs of one style.
    int col = 0;
    std::size_t i = 0;
    while (i < t.size() && col < lastCol) {
        const std::size_t len = SjisCharLength(t, i);
        const bool isTab = t[i] == '\t';
        // A tab reaches to the next multiple of its width: with width 8 at column 3 it takes 5
        // cells.
        const int w = isTab ? tab - col % tab : static_cast<int>(len);
        // Skips what lies wholly left of the view. A character that crosses the edge is drawn, and
        // the clip cuts it.
        if (col + w <= firstCol) {
            col += w;
            i += len;
            continue;
        }
        const Style st = styleAt(i, col);
        // Extend the run while the style stays and no tab interrupts it.
        std::size_t j = i + len;
        int endCol = col + w;
        if (!isTab) {
            while (j < t.size() && t[j] != '\t' && endCol < lastCol) {
                const std::size_t l2 = SjisCharLength(t, j);
                const Style s2 = styleAt(j, endCol);
                if (s2.fg != st.fg || s2.bg != st.bg || s2.bold != st.bold)
                    break;
                if (m_core.selectionMode() == smBox && selC1 >= 0 && ((endCol < selC1) != (endCol + static_cast<int>(l2) < selC1)))
                    break;
                endCol += static_cast<int>(l2);
                j += l2;
            }
        }
        const int x0 = ColX(col);
        // Filled before the text goes on top. Without a colour of its own the run keeps the
        // background that Paint has laid.
        if (st.bg.isValid())
            p.fillRect(QRect(x0, y, (endCol - col) * m_cellWidth, m_rowHeight), st.bg);
        if (isTab) {
            if (pr.Marks.TabMark.Visible && DrawsBlankMarks()) {
                p.setPen(pr.Marks.TabMark.Color);
                const int my = y + m_rowHeight / 2;
                const int d = std::max(3, m_rowHeight / 8);
                const int x1 = x0 + m_cellWidth - 1;
                p.drawLine(x0 + 1, my, x1, my);
                p.drawLine(x1, my, x1 - d, my - d);
                p.drawLine(x1, my, x1 - d, my + d);
            }
        } else {
            p.setFont(st.bold ? m_boldFont : m_font);
            p.setPen(st.fg);
            const std::string_view run = t.substr(i, j - i);
            const QString shown = m_gridExact ? cp932::toUnicode(run) : QString();
            // The stand-in for bytes that name no character comes from another
            // font, of another width: such a run is drawn cell by cell.
            if (m_gridExact && !shown.contains(QChar(cp932::kReplacementChar))) {
                // Spaces marks are drawn below; the text itself in one call.
                p.drawText(x0, baseline, shown);
            } else {
                int c = col;
                for (std::size_t k = 0; k < run.size();) {
                    const std::size_t l2 = SjisCharLength(run, k);
                    p.drawText(ColX(c), baseline, cp932::toUnicode(run.substr(k, l2)));
                    c += static_cast<int>(l2);
                    k += l2;
                }
            }
            // Space marks.
            if ((pr.Marks.DBSpaceMark.Visible || pr.Marks.SpaceMark.Visible) && DrawsBlankMarks()) {
                int c = col;
                for (std::size_t k = 0; k < run.size();) {
                    const std::size_t l2 = SjisCharLength(run, k);
                    const auto b0 = static_cast<std::uint8_t>(run[k]);
                    // 0x81 0x40 is the double-byte space of CP932; it gets a box of two cells, the
                    // plain space a lower one of one cell.
                    if (l2 == 2 && b0 == 0x81 && static_cast<std::uint8_t>(run[k + 1]) == 0x40 && pr.Marks.DBSpaceMark.Visible) {
                        p.setPen(pr.Marks.DBSpaceMark.Color);
                        p.drawRect(ColX(c) + 1, y + 1, 2 * m_cellWidth - 3, m_rowHeight - 3);
                    } else if (l2 == 1 && b0 == ' ' && pr.Marks.SpaceMark.Visible) {
                        p.setPen(pr.Marks.SpaceMark.Color);
                        p.drawRect(ColX(c) + 1, y + m_rowHeight / 2, m_cellWidth - 3, m_rowHeight / 2 - 2);
                    }
                    c += static_cast<int>(l2);
                    k += l2;
                }
            }
        }
        col = endCol;
        i = j;
    }
    if (i < t.size())
        return; // the rest lies right of the view
    // Past the end: the selected line break, then the marks.
    const int endX = ColX(std::max(col, 0));
    // A box can be wider than the row's text. The part past the end has no characters to colour,
    // so it is filled here, starting at the later of the box's left edge and the text's end.
    if (selC1 >= 0 && selC2 > col) {
        const int c1 = std::max(selC1, col);
        p.fillRect(QRect(ColX(c1), y, (selC2 - c1) * m_cellWidth, m_rowHeight),
            resolve(vc.Select.BkColor, palette().color(QPalette::Highlight)));
    }
    if (breakSelected)
        p.fillRect(QRect(endX, y, m_cellWidth, m_rowHeight), resolve(vc.Select.BkColor, palette().color(QPalette::Highlight)));
    if (rw.attribute == 0 && pr.Marks.RetMark.Visible) {
        // A down-left arrow.
        p.setPen(breakSelected ? resolve(vc.Select.Color, Qt::white) : pr.Marks.RetMark.Color);
        const int x = endX + m_cellWidth / 2;
        const int top = y + 3, bottom = y + m_rowHeight - 4;
        const int d = std::max(2, m_cellWidth / 3);
        p.drawLine(x, top, x, bottom);
        p.drawLine(x, bottom, x - d, bottom - d);
        p.drawLine(x, bottom, x + d, bottom - d);
    } else if (rw.attribute == 2 && pr.Marks.EofMark.Visible) {
        p.setPen(pr.Marks.EofMark.Color);
        p.setFont(m_font);
        // Half a cell keeps the mark apart from text before it; on an empty row it starts at the
        // edge.
        p.drawText(endX + (t.empty() ? 0 : m_cellWidth / 2), baseline, QStringLiteral("[EOF]"));
    }
}

void TEditor::DrawUnderline(QPainter& p, int, int y)
{
    p.setPen(m_core.prop().Marks.Underline.Color);
    const QRect text = TextRect();
    p.drawLine(text.left(), y, text.right(), y);
}

int TEditor::preeditCells() const
{
    int cells = 0;
    // Counts one UTF-16 unit at a time with at least one cell each, as paintPreedit does, so the
    // gap in the row is exactly as wide as what is drawn in it.
    for (int k = 0; k < m_preedit.size(); ++k)
        cells += std::max(1, ed::DisplayWidth(cp932::fromUnicode(m_preedit.mid(k, 1)).view(), 4));
    return cells;
}

void TEditor::paintPreedit(QPainter& p, int x, int y)
{
    const TEditorProp& pr = m_core.prop();
    const QColor fg = resolve(pr.FontColor, palette().color(QPalette::Text));
    const QColor bg = resolve(pr.Color, palette().color(QPalette::Base));
    p.fillRect(QRect(x, y, preeditCells() * m_cellWidth, m_rowHeight), bg);
    p.setFont(m_font);
    // Each character in the format of the clause that holds it: the clause
    // being converted on its own background, the others underlined. Without
    // formats the whole composition is underlined.
    int c = 0;
    int cursorX = x;
    for (int k = 0; k < m_preedit.size(); ++k) {
        if (k == m_preeditCursor)
            cursorX = x + c * m_cellWidth;
        const QString ch = m_preedit.mid(k, 1);
        const int w = std::max(1, ed::DisplayWidth(cp932::fromUnicode(ch).view(), 4));
        QTextCharFormat f;
        // Formats that cover the same character are merged in the order of the event, a later one
        // winning where both set something.
        for (const QInputMethodEvent::Attribute& a : m_preeditFormats)
            if (k >= a.start && k < a.start + a.length)
                f.merge(a.value.value<QTextFormat>().toCharFormat());
        const QRect cell(x + c * m_cellWidth, y, w * m_cellWidth, m_rowHeight);
        if (f.background().style() != Qt::NoBrush)
            p.fillRect(cell, f.background());
        p.setPen(f.foreground().style() != Qt::NoBrush ? f.foreground().color() : fg);
        p.drawText(cell.left(), y + m_ascent, ch);
        const bool underline = m_preeditFormats.isEmpty() || f.fontUnderline()
                               || f.underlineStyle() != QTextCharFormat::NoUnderline;
        if (underline) {
            p.setPen(f.underlineColor().isValid() ? f.underlineColor() : fg);
            p.drawLine(cell.left(), y + m_rowHeight - 2, cell.right(), y + m_rowHeight - 2);
        }
        c += w;
    }
    // A cursor after the last character is never met inside the loop.
    if (m_preeditCursor >= m_preedit.size())
        cursorX = x + c * m_cellWidth;
    if (m_preeditCursorVisible)
        p.fillRect(QRect(cursorX, y, 2, m_rowHeight), fg);
}

void TEditor::paintCaret(QPainter& p)
{
    const RowCol rc = m_core.caret();
    const int x = ColX(rc.col), y = RowY(rc.row);
    const TEditorProp& pr = m_core.prop();
    // A composition brings its own cursor, so the editor's caret is not drawn beside it.
    if (!m_preedit.isEmpty()) {
        paintPreedit(p, x, y);
        return;
    }
    if (!m_caretVisible || !hasFocus())
        return;
    // Width: the character under the caret, or the hit for the wide caret.
    const std::string_view t = m_core.layout().rowText(rc.row);
    const int b = ed::ByteOfColumn(t, rc.col, m_core.tabSize());
    int cells = b < static_cast<int>(t.size()) && SjisCharLength(t, static_cast<std::size_t>(b)) == 2 ? 2 : 1;
    TextPos hf, ht;
    const bool wide = pr.HitStyle == hsCaret && m_core.hitRange(&hf, &ht);
    // Reaches from the caret to the end of the hit. A hit that ends on a later row can give a
    // smaller column, so at least one cell is kept.
    if (wide)
        cells = std::max(1, m_core.layout().toRowCol(ht).col - rc.col);
    QRect r;
    // The brief style is a line under the character, or the full cell when overwriting. The other
    // style is a bar of two pixels, or the lower half of the cell when overwriting.
    const bool brief = pr.Caret.Style == csBrief;
    if (wide)
        r = QRect(x, y, cells * m_cellWidth, m_rowHeight);
    else if (m_core.overWrite())
        r = brief ? QRect(x, y, cells * m_cellWidth, m_rowHeight)
                  : QRect(x, y + m_rowHeight / 2, cells * m_cellWidth, m_rowHeight - m_rowHeight / 2);
    else
        r = brief ? QRect(x, y + m_rowHeight - 3, cells * m_cellWidth, 3) : QRect(x, y, 2, m_rowHeight);
    p.save();
    // XOR with white inverts the pixels, so the caret shows on any background and the character
    // under it stays readable.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(r, Qt::white);
    p.restore();
}

void TEditor::paintRuler(QPainter& p)
{
    const TEditorRuler& ru = m_core.prop().Ruler;
    if (!ru.Visible)
        return;
    const int h = RulerHeight();
    const QRect area(0, 0, viewport()->width(), h);
    p.fillRect(area, resolve(ru.BkColor, palette().color(QPalette::Window)));
    QFont f = m_font;
    f.setPointSizeF(std::max(6.0, m_font.pointSizeF() * 0.75));
    p.setFont(f);
    const QFontMetrics fm(f);
    // Any setting other than 8 counts as 10. Half of it places the middle ticks: at 5, 15 and 25,
    // or at 4, 12 and 20.
    const int range = ru.GaugeRange == 8 ? 8 : 10;
    p.setPen(ru.Color);
    const int cols = VisibleCols() + 2;
    for (int c = m_leftCol; c <= m_leftCol + cols; ++c) {
        const int x = ColX(c);
        // The caret's mark below has the same test, so nothing is drawn over the number bar's
        // side.
        if (x < TextAreaLeft())
            continue;
        if (c % range == 0) {
            p.drawLine(x, h - 1, x, h - 7);
            p.drawText(x + 2, fm.ascent() + 1, QString::number(c));
        } else if (c % (range / 2) == 0) {
            p.drawLine(x, h - 1, x, h - 5);
        } else {
            p.drawLine(x, h - 1, x, h - 3);
        }
    }
    // The caret's column.
    const int cx = ColX(m_core.caret().col);
    if (cx >= TextAreaLeft())
        p.fillRect(QRect(cx, h - 6, std::max(2, m_cellWidth), 5), ru.MarkColor);
    if (ru.Edge) {
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 0, area.right(), 0);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, h - 1, area.right(), h - 1);
    } else {
        p.setPen(ru.Color);
        p.drawLine(LeftbarWidth(), h - 1, area.right(), h - 1);
    }
}

void TEditor::paintLeftbar(QPainter& p)
{
    const TEditorLeftbar& lb = m_core.prop().Leftbar;
    if (!lb.Visible)
        return;
    const int w = LeftbarWidth();
    const int top = RulerHeight();
    const QRect area(0, top, w, viewport()->height() - top);
    p.fillRect(area, resolve(lb.BkColor, palette().color(QPalette::Window)));
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    const int rows = RowCount();
    const int vis = VisibleRows() + 1;
    // Row marks by row.
    std::vector<std::pair<int, int>> marks;
    // Collected once before the loop over the rows; a negative row means that the mark has no row
    // to show.
    for (int n = 0; n < ed::TextModel::kMarkCount; ++n)
        if (const int r = m_core.rowMarkRow(n); r >= 0)
            marks.emplace_back(r, n);
    p.save();
    p.setClipRect(area);
    for (int r = m_topRow; r < std::min(rows, m_topRow + vis); ++r) {
        const int y = RowY(r);
        if (const QString s = LeftbarNumberText(r); !s.isEmpty()) {
            p.setPen(lb.Color);
            p.drawText(QRect(0, y, w - 6, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter, s);
        }
        for (const auto& [mr, n] : marks) {
            if (mr != r)
                continue;
            // The box fills the gutter that LeftbarWidth keeps to the left of the digits.
            const QRect box(1, y + 2, fm.horizontalAdvance(QLatin1Char('0')) + 3, m_rowHeight - 4);
            p.fillRect(box, m_core.prop().Ruler.MarkColor);
            p.setPen(Qt::white);
            QFont small = m_font;
            small.setPointSizeF(std::max(5.0, m_font.pointSizeF() * 0.7));
            p.setFont(small);
            // The gutter has room for one digit, so mark 12 would show as 2.
            p.drawText(box, Qt::AlignCenter, QString::number(n % 10));
            // The next row's number needs the full-size font again.
            p.setFont(m_font);
        }
    }
    p.restore();
    if (lb.Edge) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(w - 2, top, w - 2, viewport()->height());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(w - 1, top, w - 1, viewport()->height());
    } else {
        p.setPen(lb.Color);
        p.drawLine(w - 1, top, w - 1, viewport()->height());
    }
}
