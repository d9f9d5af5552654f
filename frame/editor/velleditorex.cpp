#include "frame/editor/velleditorex.h"

#include "foundation/tags/tagscan.h"
#include "platform/text/cp932codec.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRect>
#include <QWidget>

#include <utility>

TVellEditorEx::TVellEditorEx(QWidget* parent) : TEditorEx(parent)
{
    // A reconversion handed to the input method holds until anything moves.
    connect(this, &TEditor::caretMoved, this, [this] { endReconvert(); });
    connect(this, &TEditor::selectionChanged, this, [this] { endReconvert(); });
    connect(this, &TEditor::textChanged, this, [this] { endReconvert(); });
}

TVellEditorEx::~TVellEditorEx() = default;

void TVellEditorEx::LoadText(const SjisString& text)
{
    // The text model keeps a last line without a break as it is (the row then
    // ends the file), and a text ending in a break as ending in one.
    SetText(text);
}

// ---- reconversion ---------------------------------------------------------------

bool ImeSetReconvertString(QWidget* window, const SjisString& text, int x, int y)
{
    (void)x;
    (void)y;
    if (!window || text.empty() || !window->hasFocus() || !window->testAttribute(Qt::WA_InputMethodEnabled)
        || !window->inputMethodQuery(Qt::ImEnabled).toBool())
        return false;
    QInputMethod* im = QGuiApplication::inputMethod();
    if (!im)
        return false;
    im->update(Qt::ImQueryAll);
    return true;
}

bool TVellEditorEx::Reconvert()
{
    if (!Selected())
        SelectWordFromCaret();
    if (!Selected() || ReadOnly())
        return false;
    const SjisString text = tagscan::replaceAll(SelText(), "\r\n", "\n");
    const int x = TextAreaLeft() + (Col() - LeftCol()) * CellWidth();
    const int y = RowHeight() * (Row() - TopRow()) + TextAreaTop();

    // The selection inside its lines, as the input method sees it.
    const ed::TextPos from = Core().selStartPos(), to = Core().selEndPos();
    const ed::TextModel& model = Core().model();
    SjisString lines;
    for (int l = from.line; l <= to.line; ++l) {
        if (l > from.line)
            lines.append('\n');
        lines.append(model.line(l));
    }
    const QString before = cp932::toUnicode(model.line(from.line).substr(0, static_cast<std::size_t>(from.byte)));
    ReconvertState st;
    st.text = cp932::toUnicode(text);
    st.surrounding = cp932::toUnicode(lines);
    st.anchor = static_cast<int>(before.size());
    st.cursor = st.anchor + static_cast<int>(st.text.size());
    if (Core().caretPos() == from)
        std::swap(st.anchor, st.cursor);
    st.caret = QPoint(x, y);
    st.active = true;
    m_reconvert = st;
    if (!ImeSetReconvertString(this, text, x, y)) {
        m_reconvert.active = false;
        return false;
    }
    return true;
}

QVariant TVellEditorEx::inputMethodQuery(Qt::InputMethodQuery q) const
{
    if (m_reconvert.active) {
        switch (q) {
        case Qt::ImCurrentSelection:
            return m_reconvert.text;
        case Qt::ImSurroundingText:
            return m_reconvert.surrounding;
        case Qt::ImCursorPosition:
            return m_reconvert.cursor;
        case Qt::ImAnchorPosition:
            return m_reconvert.anchor;
        case Qt::ImCursorRectangle:
            return QRect(m_reconvert.caret + viewport()->geometry().topLeft(), QSize(CellWidth(), RowHeight()));
        default:
            break;
        }
    }
    return TEditorEx::inputMethodQuery(q);
}
